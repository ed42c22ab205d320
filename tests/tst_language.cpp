/*
 * Checks the text table and how the language offset is chosen. A text is looked up by its
 * identifier plus the global LanguageOffset, which is 0 for German and 1000 for English in these
 * rows. The offset is derived either from a hexadecimal locale string or from the POSIX locale
 * variables. The test also checks that MiniReg's reads of the current user's strings report
 * failure for the keys it tries.
 */
#include "languageselection.h"
#include "minireg.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QtTest>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void everyIdentifierHasBothTexts();
    void textFollowsLanguageOffset_data();
    void textFollowsLanguageOffset();
    void localeText_data();
    void localeText();
    void posixLocale_data();
    void posixLocale();
};

void TestLanguage::everyIdentifierHasBothTexts()
{
    // The checked identifiers are 13, 356 to 382 and 390 to 399. Each must have a German text at
    // its own number and an English text at the number plus 1000. 355 and 1383 (that is, 383 plus
    // 1000) fall just outside these ranges and must be empty.
    QList<int> ids{13};
    for (int id = 356; id <= 382; ++id)
        ids << id;
    for (int id = 390; id <= 399; ++id)
        ids << id;
    for (int id : ids) {
        QVERIFY2(!TextTable::entry(id).isEmpty(), qPrintable(QString::number(id)));
        QVERIFY2(!TextTable::entry(id + 1000).isEmpty(), qPrintable(QString::number(id)));
    }
    QCOMPARE(TextTable::entry(355), QString());
    QCOMPARE(TextTable::entry(1383), QString());
}

void TestLanguage::textFollowsLanguageOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    // Text::ErrorCaption gives "FEHLER" at offset 0 and "ERROR" at offset 1000.
    QTest::newRow("German error caption") << 0 << int(Text::ErrorCaption) << "FEHLER";
    QTest::newRow("English error caption") << 1000 << int(Text::ErrorCaption) << "ERROR";
    // These rows pin each string exactly, leading and trailing blanks and spelling included, so
    // any edit to the table shows up here.
    QTest::newRow("English size label keeps two blanks")
        << 1000 << int(Text::SizeLabel) << "  Size:";
    QTest::newRow("German size label") << 0 << int(Text::SizeLabel) << QString::fromUtf8("Größe:");
    QTest::newRow("English drop hint as written")
        << 1000 << int(Text::DropFileTip)
        << QString::fromUtf8("or drop a any file from it´s share on this field...");
    QTest::newRow("failure text starts with a blank")
        << 1000 << int(Text::HasFailed) << " has failed.";
    QTest::newRow("German failure prefix ends with a blank")
        << 0 << int(Text::ConnectionFailed) << "Verbindung zu ";
    // An identifier with no entry gives an empty string rather than failing.
    QTest::newRow("missing identifier is empty") << 1000 << 499 << QString();
}

void TestLanguage::textFollowsLanguageOffset()
{
    QFETCH(int, offset);
    QFETCH(int, id);
    QFETCH(QString, expected);
    // LanguageOffset is a global, and text reads it at call time, so each row sets it first.
    Torvane_Unit::LanguageOffset = offset;
    QCOMPARE(TextTable::text(Text::Id(id)), expected);
}

void TestLanguage::localeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("offset");
    // The German rows are 0407, 1407, 1007, 0807 and 0C07, padded to eight characters. The
    // lower-case "c07" row gives 1000, so the match is case-sensitive. A nine-character string
    // also gives 1000.
    QTest::newRow("Germany") << "00000407" << 0;
    QTest::newRow("Liechtenstein") << "00001407" << 0;
    QTest::newRow("Luxembourg") << "00001007" << 0;
    QTest::newRow("Switzerland") << "00000807" << 0;
    QTest::newRow("Austria") << "00000C07" << 0;
    QTest::newRow("lower-case hex letter is not German") << "00000c07" << 1000;
    QTest::newRow("United States") << "00000409" << 1000;
    QTest::newRow("empty") << "" << 1000;
    QTest::newRow("longer text") << "000004070" << 1000;
}

void TestLanguage::localeText()
{
    QFETCH(QString, locale);
    QFETCH(int, offset);
    QCOMPARE(LanguageSelection::languageOffsetFor(locale), offset);
}

void TestLanguage::posixLocale_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("offset");
    // LC_ALL takes precedence over LC_MESSAGES, which takes precedence over LANG. A German
    // language code needs a country part, since "de" alone gives 1000, and a codeset and "@euro"
    // modifier are allowed.
    QTest::newRow("de_DE") << ""
                           << ""
                           << "de_DE.UTF-8" << 0;
    QTest::newRow("de_AT with modifier") << ""
                                         << ""
                                         << "de_AT.UTF-8@euro" << 0;
    QTest::newRow("de_CH") << ""
                           << ""
                           << "de_CH" << 0;
    QTest::newRow("en_US") << ""
                           << ""
                           << "en_US.UTF-8" << 1000;
    QTest::newRow("no locale at all") << ""
                                      << ""
                                      << "" << 1000;
    QTest::newRow("C locale") << ""
                              << ""
                              << "C.UTF-8" << 1000;
    QTest::newRow("language without country") << ""
                                              << ""
                                              << "de" << 1000;
    QTest::newRow("LC_ALL wins over LANG") << "en_US.UTF-8"
                                           << ""
                                           << "de_DE.UTF-8" << 1000;
    QTest::newRow("LC_MESSAGES before LANG") << ""
                                             << "de_LU.UTF-8"
                                             << "en_US.UTF-8" << 0;
}

void TestLanguage::posixLocale()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(int, offset);
    // An empty value removes the variable, so an empty row means "unset" rather than "set to
    // empty", and no setting leaks from the previous row.
    const auto set = [](const char *name, const QString &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    };
    set("LC_ALL", lcAll);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
    QCOMPARE(LanguageSelection::languageOffsetFromLocale(), offset);

    QString text;
    // Both reads must fail: one with a full backslash-separated key path, and one with no
    // backslash at all.
    QVERIFY(!MiniReg::readCurrentUserString(
        QStringLiteral("Control Panel\\International\\sLanguage"), text));
    QVERIFY(!MiniReg::readCurrentUserString(QStringLiteral("NoBackslash"), text));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"

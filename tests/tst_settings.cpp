/*
 * Data-driven QtTest cases for two checks: SettingsValidation's port and size checks, which return
 * the typed text or a default, and DigitKeyFilter's key filter. Each _data slot fills a table of
 * named rows. QtTest then runs the matching slot once per row, which fetches the columns by name
 * and compares the result with the expected value.
 */
#include "digitkeyfilter.h"
#include "settingsvalidation.h"

#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void checkedSettings_data();
    void checkedSettings();
    void keyFilter_data();
    void keyFilter();
};

void TestSettings::checkedSettings_data()
{
    // Picks the checker for the row: true sends the text to checkedPort, false to checkedSize.
    QTest::addColumn<bool>("port");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Ports from 1024 to 65535 stay. Empty text, values out of range, letters, signs and blanks
    // all give 5020. The row with 05020 shows that accepted text comes back exactly as typed,
    // without being renormalised.
    QTest::newRow("port 1023 resets") << true << "1023"
                                      << "5020";
    QTest::newRow("port 1024 stays") << true << "1024"
                                     << "1024";
    QTest::newRow("port 65535 stays") << true << "65535"
                                      << "65535";
    QTest::newRow("port 65536 resets") << true << "65536"
                                       << "5020";
    QTest::newRow("empty port resets") << true << ""
                                       << "5020";
    QTest::newRow("port 05020 stays as typed") << true << "05020"
                                               << "05020";
    QTest::newRow("pasted port with letters resets") << true << "50x0"
                                                     << "5020";
    QTest::newRow("pasted port with a sign resets") << true << "+1024"
                                                    << "5020";
    QTest::newRow("pasted port with a leading blank resets") << true << " 1024"
                                                             << "5020";
    QTest::newRow("pasted port with a trailing blank resets") << true << "1024 "
                                                              << "5020";
    QTest::newRow("pasted size with a sign resets") << false << "+5"
                                                    << "2";
    // Twenty digits exceed even a 64-bit integer, so this row expects the default rather than a
    // wrapped number.
    QTest::newRow("huge pasted port resets") << true << "99999999999999999999"
                                             << "5020";
    // Sizes from 1 to 999 stay, while 0, empty text, 1000 or a sign give 2.
    QTest::newRow("size 0 resets") << false << "0"
                                   << "2";
    QTest::newRow("empty size resets") << false << ""
                                       << "2";
    QTest::newRow("size 1 stays") << false << "1"
                                  << "1";
    QTest::newRow("size 999 stays") << false << "999"
                                    << "999";
    QTest::newRow("size 1000 resets") << false << "1000"
                                      << "2";
}

void TestSettings::checkedSettings()
{
    QFETCH(bool, port);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The names and types in QFETCH must match the addColumn calls in the _data slot, or the row
    // cannot be fetched.
    QCOMPARE(port ? SettingsValidation::checkedPort(typed) : SettingsValidation::checkedSize(typed),
             expected);
}

void TestSettings::keyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The key code goes in as an int, together with the text that key types. Backspace, delete and
    // keys that type nothing pass, while the Ctrl+V character, letters, minus and blanks do not.
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false;
    QTest::newRow("blank") << int(Qt::Key_Space) << " " << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
    QTest::newRow("paste shortcut") << int(Qt::Key_V) << "\x16" << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << true;
    QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << "" << true;
}

void TestSettings::keyFilter()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(DigitKeyFilter::isAccepted(key, typed), accepted);
}

// A QCoreApplication is enough here, since both checks are plain static calls.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

/*
 * Unit tests of ResultListModel on its own and with a real ReportStep, without a GUI. insertTopRow
 * puts each new row at row 0, rowTexts and text read rows back, and applyReport adds a report's
 * row and may empty the list before or after it. QAbstractItemModelTester watches two of the tests
 * for inconsistent signals and indexes, and QSignalSpy counts row and header signals.
 */
#include "reportoutcome.h"
#include "reportstep.h"
#include "resultlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Four columns give time, speed, size and address; five put 2 KB before the address.
QStringList row(const QString &time, int columns = 4)
{
    QStringList texts{time, QStringLiteral("90 Mbit/s"), QStringLiteral("11 MB")};
    if (columns == 5)
        texts << QStringLiteral("2 KB");
    return texts << QStringLiteral("192.168.0.3");
}

// Rows built here always have four texts.
ReportOutcome outcome(const QString &time, bool clearBefore, bool clearAfter)
{
    ReportOutcome result;
    result.row = row(time);
    result.clearBefore = clearBefore;
    result.clearAfter = clearAfter;
    return result;
}

} // namespace

class TestResultListModel : public QObject
{
    Q_OBJECT

private slots:
    void newestRowOnTop_data();
    void newestRowOnTop();
    void textsComeBackUnchanged_data();
    void textsComeBackUnchanged();
    void missingAndSurplusTexts();
    void captions();
    void applyReport_data();
    void applyReport();
    void fullListEmptiesAtTheNextLine();
};

void TestResultListModel::newestRowOnTop_data()
{
    QTest::addColumn<int>("columns");

    QTest::newRow("server, 4 columns") << 4;
    QTest::newRow("client, 5 columns") << 5;
}

void TestResultListModel::newestRowOnTop()
{
    QFETCH(int, columns);

    ResultListModel model(columns);
    // Checks every model signal and index while the test runs and fails it on any inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    for (const char *time : {"09:05:01", "09:05:02", "09:05:03"})
        model.insertTopRow(row(time, columns));

    QCOMPARE(model.columnCount(), columns);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(inserted.size(), 3);
    // rowsInserted carries parent, first and last; 0 and 0 mean one row inserted at the top each
    // time.
    for (const QList<QVariant> &signal : inserted) {
        QCOMPARE(signal.at(1).toInt(), 0);
        QCOMPARE(signal.at(2).toInt(), 0);
    }
    QCOMPARE(model.rowTexts(0), row("09:05:03", columns));
    QCOMPARE(model.rowTexts(2), row("09:05:01", columns));
    QCOMPARE(model.index(1, 0).data().toString(), "09:05:02");
    QCOMPARE(model.index(1, columns - 1).data().toString(), "192.168.0.3");
    // Display role only: no edit data and no editable flag.
    QVERIFY(!model.index(1, 0).data(Qt::EditRole).isValid());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    // After clear the model fills again from empty.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    model.insertTopRow(row("10:00:00", columns));
    QCOMPARE(model.rowTexts(0), row("10:00:00", columns));
}

void TestResultListModel::textsComeBackUnchanged_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("95 Mbit/s \u00D8 \u6E2C");
    QTest::newRow("long") << QString(300, 'x');
    // An embedded NUL, tab and CR LF must come back unchanged, neither cut nor escaped.
    QTest::newRow("NUL inside") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("tab and line end inside") << QStringLiteral("a\tb\r\nc");
}

void TestResultListModel::textsComeBackUnchanged()
{
    QFETCH(QString, text);

    ResultListModel model(3);
    model.insertTopRow({"before", "x", "y"});
    model.insertTopRow({text, text, text});
    model.insertTopRow({"after", "x", "y"});

    // The neighbouring rows show the odd texts did not spill into other rows.
    QCOMPARE(model.rowTexts(1), QStringList({text, text, text}));
    QCOMPARE(model.rowTexts(0), QStringList({"after", "x", "y"}));
    QCOMPARE(model.rowTexts(2), QStringList({"before", "x", "y"}));
}

void TestResultListModel::missingAndSurplusTexts()
{
    ResultListModel model(3);
    model.insertTopRow({"a"});
    model.insertTopRow({"b", "c", "d", "surplus"});

    QCOMPARE(model.rowTexts(0), QStringList({"b", "c", "d"}));
    // A short row is padded with empty texts up to three columns; the surplus text of the long row
    // is dropped.
    QCOMPARE(model.rowTexts(1), QStringList({"a", "", ""}));
}

void TestResultListModel::captions()
{
    ResultListModel model(4);
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);

    QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Speed")));
    QVERIFY(model.setHeaderData(3, Qt::Horizontal, QStringLiteral("Connection"), Qt::DisplayRole));
    // Sections outside 0 to 3 and vertical headers are refused and emit nothing.
    QVERIFY(!model.setHeaderData(4, Qt::Horizontal, QStringLiteral("none")));
    QVERIFY(!model.setHeaderData(-1, Qt::Horizontal, QStringLiteral("none")));
    QVERIFY(!model.setHeaderData(0, Qt::Vertical, QStringLiteral("none")));

    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), "Speed");
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), "Connection");
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "");
    QCOMPARE(changed.size(), 2);
    // Two signals, one for each accepted caption; the first names section 1.
    QCOMPARE(changed.at(0).at(1).toInt(), 1);
}

void TestResultListModel::applyReport_data()
{
    QTest::addColumn<bool>("clearBefore");
    QTest::addColumn<bool>("clearAfter");
    QTest::addColumn<QStringList>("times");

    // Two old rows, then new: without clearing the list reads new, old 2, old 1; clearBefore
    // leaves only new; clearAfter leaves nothing.
    QTest::newRow("on top of the rows") << false << false << QStringList{"new", "old 2", "old 1"};
    QTest::newRow("row limit: emptied first") << true << false << QStringList{"new"};
    QTest::newRow("total out of range: emptied after") << false << true << QStringList{};
}

void TestResultListModel::applyReport()
{
    QFETCH(bool, clearBefore);
    QFETCH(bool, clearAfter);
    QFETCH(QStringList, times);

    ResultListModel model(4);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.insertTopRow(row("old 1"));
    model.insertTopRow(row("old 2"));
    model.applyReport(outcome("new", clearBefore, clearAfter));

    QStringList shown;
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.text(i, 0);
    QCOMPARE(shown, times);
}

// The real step and the real model together, as a window runs them, up to the row limit.
void TestResultListModel::fullListEmptiesAtTheNextLine()
{
    ResultListModel model(4);
    ReportStep step(ResultWindowKind::server());
    const TOutputValues line{"5020", "192.168.0.3", "11796480", "94371840"};
    // i runs from 0 to RowLimit, so RowLimit + 1 reports are added and all are kept.
    for (int i = 0; i <= ReportStep::RowLimit; ++i)
        model.applyReport(*step.apply(line, model.rowCount(), QTime(9, 5, 3)));
    QCOMPARE(model.rowCount(), ReportStep::RowLimit + 1);
    // The same line and time each pass make the oldest and newest rows equal.
    QCOMPARE(model.rowTexts(ReportStep::RowLimit), model.rowTexts(0));

    const TOutputValues faster{"5020", "192.168.0.4", "3000000000", "104857600"};
    // The expected row shows 3000000000 bytes as 2861 MB, which is 3000000000 / 1048576 rounded
    // down.
    const auto last = step.apply(faster, model.rowCount(), QTime(23, 59, 59));
    model.applyReport(*last);

    // Only the new row remains, so the list was emptied before this line was added.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.rowTexts(0), QStringList({"23:59:59", "100 Mbit/s", "2861 MB", "192.168.0.4"}));
    // Average, minimum and maximum all equal this line's 100 Mbit/s, so the earlier lines are not
    // counted in them.
    QCOMPARE(last->hint, QStringLiteral("100 Mbit/s \u00D8\r\n100 Mbit/s min.\r\n100 Mbit/s max."));
}

QTEST_GUILESS_MAIN(TestResultListModel)
#include "tst_resultlistmodel.moc"

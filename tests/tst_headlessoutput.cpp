#include "headlessoutput.h"
#include "reportstep.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(OutputFormat)

namespace {

constexpr qint64 Mbit = 1048576;

// One accepted client line through the real report step.
ReportOutcome clientOutcome(ReportStep &step, qint64 bitsPerSecond, const QString &bytes,
                            const QTime &time, int rowCount = 0)
{
    const auto outcome = step.apply(
        {QStringLiteral("5020"), QStringLiteral("10.0.0.2"), bytes, QString::number(bitsPerSecond)},
        rowCount, time);
    return outcome.value(); // throws, failing the test, when the line was refused
}

ResultRow clientRow(qint64 bitsPerSecond, const QString &bytes)
{
    ReportStep step(ResultWindowKind::client());
    step.setBufferText(QStringLiteral("999 KB"));
    return resultRow(ResultWindowKind::client(),
                     clientOutcome(step, bitsPerSecond, bytes, QTime(9, 5, 3)));
}

} // namespace

class TestHeadlessOutput : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void jsonKeepsSixtyFourBits();
    void summaries_data();
    void summaries();
    void tallyFollowsTheList();
    void serverLine();
};

void TestHeadlessOutput::rows_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("line");

    const QStringList csvHeader{
        QStringLiteral("time,speed_mbit_s,transfer_mb,buffer_kb,connection")};
    QTest::newRow("text as the window shows it")
        << OutputFormat::Text << "1178599424" << QStringList()
        << "09:05:03   9000 Mbit/s   1124 MB  999 KB  10.0.0.2";
    QTest::newRow("csv with bare numbers")
        << OutputFormat::Csv << "1178599424" << csvHeader << "09:05:03,9000,1124,999,10.0.0.2";
    QTest::newRow("csv quotes a raw amount with a comma")
        << OutputFormat::Csv << "1,5\"x" << csvHeader << "09:05:03,9000,\"1,5\"\"x\",999,10.0.0.2";
    QTest::newRow("json one object per line")
        << OutputFormat::Json << "1178599424" << QStringList()
        << R"({"buffer_kb":999,"connection":"10.0.0.2","speed_mbit_s":9000,"time":"09:05:03",)"
           R"("transfer_mb":1124,"type":"row"})";
    QTest::newRow("json keeps a raw amount as text")
        << OutputFormat::Json << "lots" << QStringList()
        << R"({"buffer_kb":999,"connection":"10.0.0.2","speed_mbit_s":9000,"time":"09:05:03",)"
           R"("transfer_mb":"lots","type":"row"})";
}

void TestHeadlessOutput::rows()
{
    QFETCH(OutputFormat, format);
    QFETCH(QString, bytes);
    const RowFormatter formatter(format);
    QTEST(formatter.header(), "header");
    QTEST(formatter.row(clientRow(9000 * Mbit, bytes)), "line");
}

void TestHeadlessOutput::jsonKeepsSixtyFourBits()
{
    // Amounts beyond 2^53 would lose digits as doubles.
    const qint64 bytes = std::numeric_limits<qint64>::max();
    const QString line =
        RowFormatter(OutputFormat::Json).row(clientRow(40000 * Mbit, QString::number(bytes)));
    QVERIFY2(line.contains(QStringLiteral("\"transfer_mb\":%1").arg(bytes / Mbit)),
             qPrintable(line));
    QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object().value("speed_mbit_s").toInteger(),
             40000);
}

void TestHeadlessOutput::summaries_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("text") << OutputFormat::Text << false
                          << QStringList{
                                 "summary: 3 rows from 09:05:03 to 09:05:05, average 95 Mbit/s, "
                                 "minimum 90 Mbit/s, maximum 100 Mbit/s"};
    QTest::newRow("text without rows")
        << OutputFormat::Text << true << QStringList{"summary: 0 rows"};
    QTest::newRow("csv after a blank line")
        << OutputFormat::Csv << false
        << QStringList{"", "count,average_mbit_s,minimum_mbit_s,maximum_mbit_s,first,last",
                       "3,95,90,100,09:05:03,09:05:05"};
    QTest::newRow("csv without rows")
        << OutputFormat::Csv << true
        << QStringList{"", "count,average_mbit_s,minimum_mbit_s,maximum_mbit_s,first,last",
                       "0,,,,,"};
    QTest::newRow("json") << OutputFormat::Json << false
                          << QStringList{R"({"average_mbit_s":95,"count":3,"first":"09:05:03",)"
                                         R"("last":"09:05:05","maximum_mbit_s":100,)"
                                         R"("minimum_mbit_s":90,"type":"summary"})"};
    QTest::newRow("json without rows")
        << OutputFormat::Json << true << QStringList{R"({"count":0,"type":"summary"})"};
}

void TestHeadlessOutput::summaries()
{
    QFETCH(OutputFormat, format);
    QFETCH(bool, empty);
    ReportStep step(ResultWindowKind::client());
    RunTally tally;
    if (!empty) {
        // The statistics' own example: 90, 95 and 100 average to 95.
        const QList<qint64> speeds{90, 95, 100};
        for (int i = 0; i < speeds.size(); ++i) {
            const QTime time(9, 5, 3 + i);
            tally.add(clientOutcome(step, speeds.at(i) * Mbit, QStringLiteral("1"), time, i),
                      timeText(time));
        }
    }
    QTEST(RowFormatter(format).summary(tally.summary(step.statistics())), "lines");
}

void TestHeadlessOutput::tallyFollowsTheList()
{
    ReportStep step(ResultWindowKind::client());
    RunTally tally;
    tally.add(clientOutcome(step, 90 * Mbit, QStringLiteral("1"), QTime(9, 0, 0)),
              QStringLiteral("09:00:00"));
    // Past the row limit the list empties before the new row, and the statistics restart.
    tally.add(clientOutcome(step, 50 * Mbit, QStringLiteral("1"), QTime(10, 0, 0),
                            ReportStep::RowLimit + 1),
              QStringLiteral("10:00:00"));
    const RunSummary summary = tally.summary(step.statistics());
    QCOMPARE(summary.count, 1);
    QCOMPARE(summary.first, QStringLiteral("10:00:00"));
    QCOMPARE(summary.average, 50);
    QCOMPARE(summary.maximum, 50);
}

void TestHeadlessOutput::serverLine()
{
    ReportStep step(ResultWindowKind::server());
    const QStringList lines{"20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,"
                            "94371840",
                            "20080407120006,192.168.0.2,5020,192.168.0.4,1086,4,0.0-1.0,12582912,"
                            "104857600"};
    QStringList shown;
    for (int i = 0; i < lines.size(); ++i) {
        const auto outcome =
            step.apply(readOutputValues(ParseString(lines.at(i), QLatin1Char(',')),
                                        ReportSide::Server, QStringLiteral("5020")),
                       i, QTime(9, 5, 3 + i));
        QVERIFY(outcome);
        shown << ::serverLine(resultRow(ResultWindowKind::server(), *outcome), step.statistics());
    }
    QCOMPARE(shown,
             (QStringList{"09:05:03     90 Mbit/s     11 MB  192.168.0.3  average 90 Mbit/s  "
                          "minimum 90 Mbit/s  maximum 90 Mbit/s",
                          "09:05:04    100 Mbit/s     12 MB  192.168.0.4  average 95 Mbit/s  "
                          "minimum 90 Mbit/s  maximum 100 Mbit/s"}));
}

QTEST_GUILESS_MAIN(TestHeadlessOutput)
#include "tst_headlessoutput.moc"

/*
 * Checks how the headless program turns results into lines. RowFormatter renders one ResultRow as
 * text, CSV or JSON and gives a header for CSV. It also renders a RunSummary, which RunTally
 * builds with the statistics of the ReportStep that fed it. Client rows are made by passing a
 * report line through a real ReportStep and then filling in the figures the session adds, so the
 * numbers come from the same path as in the program. Time stamps use a fixed UTC+01:00 offset, and
 * the last test checks the server's one-line form with running statistics.
 */
#include "headlessoutput.h"
#include "reportstep.h"
#include "torvaneunit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

// Needed so these types can be QTest data columns read with QFETCH.
Q_DECLARE_METATYPE(OutputFormat)
Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(ResultRow)

namespace {

// One Mbit is 2^20 bits here, so 9000 * Mbit is 9437184000 bit/s, the speed_bit_s the rows expect.
constexpr qint64 Mbit = 1048576;

// 16 December 2026 at \a time, one hour ahead of UTC.
QDateTime onTheDay(const QTime &time, const QDate &date = QDate(2026, 12, 16))
{
    // QTimeZone(3600) is a fixed offset with no daylight rule, so every stamp ends in +01:00
    // whatever the machine's zone.
    return QDateTime(date, time, QTimeZone(3600));
}

// One accepted client line through the real report step, with the figures the session adds.
ReportOutcome clientOutcome(ReportStep &step, qint64 bitsPerSecond, const QString &bytes,
                            const QDateTime &when, int rowCount = 0)
{
    // The four values are port, peer address, bytes and bits per second. rowCount is the number of
    // rows already listed, which the step weighs against its row limit.
    auto outcome = step.apply(
        {QStringLiteral("5020"), QStringLiteral("10.0.0.2"), bytes, QString::number(bitsPerSecond)},
        rowCount, when.time());
    Q_ASSERT(outcome);
    // The session's own values override what apply read. bytes.toLongLong() gives 0 for text that
    // is not a number, which is why the raw-amount rows expect transfer_bytes 0.
    outcome->bitsPerSecond = bitsPerSecond;
    outcome->bytes = bytes.toLongLong();
    outcome->measuredAt = when;
    return *outcome;
}

ResultRow clientRow(qint64 bitsPerSecond, const QString &bytes,
                    const QDateTime &when = onTheDay(QTime(9, 5, 3)))
{
    ReportStep step(ResultWindowKind::client());
    // This buffer text becomes buffer_kb 999 in CSV and JSON, and "999 KB" in the text line.
    step.setBufferText(QStringLiteral("999 KB"));
    return resultRow(ResultWindowKind::client(), clientOutcome(step, bitsPerSecond, bytes, when));
}

ResultRow refusedRow()
{
    return failedRow(onTheDay(QTime(9, 5, 3)), QStringLiteral("nas"),
                     QStringLiteral("The connection to nas has failed. (tcp connect failed: "
                                    "Connection refused)"),
                     QStringLiteral("tcp connect failed: Connection refused"));
}

} // namespace

class TestHeadlessOutput : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void timeStampsOrderAcrossMidnight();
    void jsonKeepsSixtyFourBits();
    void summaries_data();
    void summaries();
    void tallyFollowsTheList();
    void serverLine();
};

void TestHeadlessOutput::rows_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<ResultRow>("row");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("line");

    const QStringList csvHeader{
        QStringLiteral("time,unix_time,direction,speed_mbit_s,speed_bit_s,transfer_mb,"
                       "transfer_bytes,buffer_kb,connection,error")};
    // 1178599424 bytes is exactly 1124 * 1048576, so transfer_mb is 1124 with no rounding.
    const ResultRow row = clientRow(9000 * Mbit, QStringLiteral("1178599424"));
    ResultRow reverse = row;
    // Only the direction differs: text then appends "(server to client)", and CSV and JSON switch
    // the direction word.
    reverse.direction = Direction::ServerToClient;
    QTest::newRow("text as the window shows it")
        << OutputFormat::Text << row << QStringList()
        << "09:05:03   9000 Mbit/s   1124 MB  999 KB  10.0.0.2";
    QTest::newRow("text says the reverse direction")
        << OutputFormat::Text << reverse << QStringList()
        << "09:05:03   9000 Mbit/s   1124 MB  999 KB  10.0.0.2 (server to client)";
    QTest::newRow("text of a failed run")
        << OutputFormat::Text << refusedRow() << QStringList()
        << "09:05:03  The connection to nas has failed. (tcp connect failed: Connection refused)";
    QTest::newRow("csv with bare numbers")
        << OutputFormat::Csv << row << csvHeader
        << "2026-12-16T09:05:03+01:00,1797408303,client_to_server,9000,9437184000,1124,"
           "1178599424,999,10.0.0.2,";
    QTest::newRow("csv of the reverse direction")
        << OutputFormat::Csv << reverse << csvHeader
        << "2026-12-16T09:05:03+01:00,1797408303,server_to_client,9000,9437184000,1124,"
           "1178599424,999,10.0.0.2,";
    // A raw amount containing a comma and a quote is wrapped in quotes with the inner quote
    // doubled. transfer_bytes falls to 0 because the text is not a number.
    QTest::newRow("csv quotes a raw amount with a comma")
        << OutputFormat::Csv << clientRow(9000 * Mbit, QStringLiteral("1,5\"x")) << csvHeader
        << "2026-12-16T09:05:03+01:00,1797408303,client_to_server,9000,9437184000,"
           "\"1,5\"\"x\",0,999,10.0.0.2,";
    // A failed row keeps time, direction and connection but leaves every figure empty, with the
    // error last.
    QTest::newRow("csv of a failed run: empty figures and the error")
        << OutputFormat::Csv << refusedRow() << csvHeader
        << "2026-12-16T09:05:03+01:00,1797408303,client_to_server,,,,,,nas,"
           "The connection to nas has failed. (tcp connect failed: Connection refused)";
    // Keys appear in alphabetical order on a single line, and "type" tells rows apart from errors
    // and summaries.
    QTest::newRow("json one object per line")
        << OutputFormat::Json << row << QStringList()
        << R"({"buffer_kb":999,"connection":"10.0.0.2","direction":"client_to_server",)"
           R"("speed_bit_s":9437184000,"speed_mbit_s":9000,"time":"2026-12-16T09:05:03+01:00",)"
           R"("transfer_bytes":1178599424,"transfer_mb":1124,"type":"row",)"
           R"("unix_time":1797408303})";
    // A non-numeric amount is kept as a JSON string in transfer_mb instead of being dropped.
    QTest::newRow("json keeps a raw amount as text")
        << OutputFormat::Json << clientRow(9000 * Mbit, QStringLiteral("lots")) << QStringList()
        << R"({"buffer_kb":999,"connection":"10.0.0.2","direction":"client_to_server",)"
           R"("speed_bit_s":9437184000,"speed_mbit_s":9000,"time":"2026-12-16T09:05:03+01:00",)"
           R"("transfer_bytes":0,"transfer_mb":"lots","type":"row","unix_time":1797408303})";
    // The R"j(...)j" delimiter lets this piece contain )" without ending the raw literal.
    QTest::newRow("json of a failed run with the tool's words")
        << OutputFormat::Json << refusedRow() << QStringList()
        << R"({"connection":"nas","direction":"client_to_server","error":"The connection to )"
           R"j(nas has failed. (tcp connect failed: Connection refused)","time":)j"
           R"("2026-12-16T09:05:03+01:00","tool_output":"tcp connect failed: Connection )"
           R"(refused","type":"error","unix_time":1797408303})";
}

void TestHeadlessOutput::rows()
{
    QFETCH(OutputFormat, format);
    QFETCH(ResultRow, row);
    const RowFormatter formatter(format);
    // Text and JSON have no header, so an empty list is expected for them.
    QTEST(formatter.header(), "header");
    QTEST(formatter.row(row), "line");
}

void TestHeadlessOutput::timeStampsOrderAcrossMidnight()
{
    // The last second of a year, the first of the next, and a zone west of UTC on the same
    // instant: each stamp reads back as its instant, and the Unix time orders them.
    const QList<QDateTime> instants{
        onTheDay(QTime(23, 59, 59), QDate(2026, 12, 31)),
        onTheDay(QTime(0, 0, 0), QDate(2027, 1, 1)),
        QDateTime(QDate(2026, 12, 31), QTime(18, 0, 1), QTimeZone(-5 * 3600)),
    };
    // The third instant, 18:00:01 at UTC−05:00, is 00:00:01 on 1 January at +01:00, one second
    // after the second instant. Its Unix time is therefore the largest, even though its written
    // stamp sorts first as text.
    const RowFormatter csv(OutputFormat::Csv);
    QStringList stamps;
    qint64 previousUnix = 0;
    for (const QDateTime &when : instants) {
        const QStringList fields =
            csv.row(clientRow(90 * Mbit, QStringLiteral("1"), when)).split(QLatin1Char(','));
        const QDateTime read = QDateTime::fromString(fields.at(0), Qt::ISODate);
        QVERIFY2(read.isValid(), qPrintable(fields.at(0)));
        QCOMPARE(read.toSecsSinceEpoch(), when.toSecsSinceEpoch());
        QCOMPARE(fields.at(1).toLongLong(), when.toSecsSinceEpoch());
        // previousUnix starts at 0, below all of these instants, so the first row passes this
        // check.
        QVERIFY2(fields.at(1).toLongLong() > previousUnix, qPrintable(fields.at(1)));
        previousUnix = fields.at(1).toLongLong();
        stamps << fields.at(0);
    }
    // Each stamp keeps its own offset instead of being converted to one zone.
    QCOMPARE(stamps, (QStringList{"2026-12-31T23:59:59+01:00", "2027-01-01T00:00:00+01:00",
                                  "2026-12-31T18:00:01-05:00"}));
}

void TestHeadlessOutput::jsonKeepsSixtyFourBits()
{
    // Amounts beyond 2^53 would lose digits as doubles.
    const qint64 bytes = std::numeric_limits<qint64>::max();
    // INT64_MAX bytes divided by 2^20 in integer arithmetic is 2^43 − 1, 8796093022207, which must
    // appear with every digit.
    const QString line =
        RowFormatter(OutputFormat::Json).row(clientRow(40000 * Mbit, QString::number(bytes)));
    QVERIFY2(line.contains(QStringLiteral("\"transfer_mb\":%1").arg(bytes / Mbit)),
             qPrintable(line));
    // Parsing the line back gives 40000 as an integer, so speed_mbit_s is written as a plain whole
    // number.
    QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object().value("speed_mbit_s").toInteger(),
             40000);
}

void TestHeadlessOutput::summaries_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("failed");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QStringList>("lines");

    using Torvane_Unit::English;
    using Torvane_Unit::German;
    const auto forward = Direction::ClientToServer;
    // 90, 95 and 100 Mbit/s at 09:05:03, 04 and 05 give these figures. Rows with fewer than three
    // use a prefix of the same speeds.
    const QString figures = QStringLiteral(
        "summary: 3 rows from 09:05:03 to 09:05:05, average 95 Mbit/s, minimum 90 Mbit/s, "
        "maximum 100 Mbit/s");
    QTest::newRow("text") << OutputFormat::Text << English << 3 << 0 << forward
                          << QStringList{figures};
    QTest::newRow("text of one row")
        << OutputFormat::Text << English << 1 << 0 << forward
        << QStringList{"summary: 1 row from 09:05:03 to 09:05:03, average 90 Mbit/s, minimum 90 "
                       "Mbit/s, maximum 90 Mbit/s"};
    // With no rows, only the count is written, without times or speeds.
    QTest::newRow("text without rows")
        << OutputFormat::Text << English << 0 << 0 << forward << QStringList{"summary: 0 rows"};
    // Failed runs and the reverse direction are appended after the figures.
    QTest::newRow("text with failed runs, reverse")
        << OutputFormat::Text << English << 3 << 2 << Direction::ServerToClient
        << QStringList{figures + ", 2 failed runs (server to client)"};
    QTest::newRow("text in German")
        << OutputFormat::Text << German << 1 << 0 << forward
        << QStringList{"Zusammenfassung: 1 Zeile von 09:05:03 bis 09:05:03, Durchschnitt 90 "
                       "Mbit/s, Minimum 90 Mbit/s, Maximum 90 Mbit/s"};
    QTest::newRow("German without rows") << OutputFormat::Text << German << 0 << 0 << forward
                                         << QStringList{"Zusammenfassung: 0 Zeilen"};
    // CSV keeps stdout for rows, so its summary is the text line, and summaryToStderr is true for
    // CSV alone.
    QTest::newRow("csv's summary is the text one, for stderr")
        << OutputFormat::Csv << English << 3 << 0 << forward << QStringList{figures};
    QTest::newRow("json") << OutputFormat::Json << English << 3 << 1 << forward
                          << QStringList{R"({"average_mbit_s":95,"count":3,)"
                                         R"("direction":"client_to_server","failed":1,)"
                                         R"("first":"2026-12-16T09:05:03+01:00",)"
                                         R"("last":"2026-12-16T09:05:05+01:00",)"
                                         R"("maximum_mbit_s":100,"minimum_mbit_s":90,)"
                                         R"("type":"summary"})"};
    // Without rows, JSON omits the average, minimum, maximum and time keys but still gives count,
    // failed and direction.
    QTest::newRow("json without rows")
        << OutputFormat::Json << English << 0 << 0 << Direction::ServerToClient
        << QStringList{R"({"count":0,"direction":"server_to_client","failed":0,)"
                       R"("type":"summary"})"};
}

void TestHeadlessOutput::summaries()
{
    QFETCH(OutputFormat, format);
    QFETCH(int, language);
    QFETCH(int, rows);
    QFETCH(int, failed);
    QFETCH(Direction, direction);
    ReportStep step(ResultWindowKind::client());
    RunTally tally;
    // The statistics' own example: 90, 95 and 100 average to 95.
    const QList<qint64> speeds{90, 95, 100};
    // Each row's rowCount is its index, so none reaches the row limit and all stay in the
    // statistics.
    for (int i = 0; i < rows; ++i)
        tally.add(clientOutcome(step, speeds.at(i) * Mbit, QStringLiteral("1"),
                                onTheDay(QTime(9, 5, 3 + i)), i));
    for (int i = 0; i < failed; ++i)
        tally.addFailure();
    // The speed figures come from the step's statistics, which is why the same step must feed
    // every row.
    RunSummary summary = tally.summary(step.statistics());
    // Direction is set on the summary afterwards, so one set of rows serves both directions.
    summary.direction = direction;
    const int before = Torvane_Unit::LanguageOffset;
    // LanguageOffset is global, so it is restored right after formatting and before QTEST. QTEST
    // returns from the test on a mismatch and would otherwise leave German set for later tests.
    Torvane_Unit::LanguageOffset = language;
    const QStringList lines = RowFormatter(format).summary(summary);
    Torvane_Unit::LanguageOffset = before;
    QTEST(lines, "lines");
    QCOMPARE(RowFormatter(format).summaryToStderr(), format == OutputFormat::Csv);
}

void TestHeadlessOutput::tallyFollowsTheList()
{
    ReportStep step(ResultWindowKind::client());
    RunTally tally;
    tally.add(clientOutcome(step, 90 * Mbit, QStringLiteral("1"), onTheDay(QTime(9, 0, 0))));
    // Past the row limit the list empties before the new row, and the statistics restart.
    tally.add(clientOutcome(step, 50 * Mbit, QStringLiteral("1"), onTheDay(QTime(10, 0, 0)),
                            ReportStep::RowLimit + 1));
    // So the summary counts one row starting at 10:00, with average and maximum 50, where keeping
    // both rows would give two rows averaging 70.
    const RunSummary summary = tally.summary(step.statistics());
    QCOMPARE(summary.count, 1);
    QCOMPARE(summary.first, onTheDay(QTime(10, 0, 0)));
    QCOMPARE(summary.average, 50);
    QCOMPARE(summary.maximum, 50);
}

void TestHeadlessOutput::serverLine()
{
    ReportStep step(ResultWindowKind::server());
    // Bytes come second to last and bits per second last. 94371840 / 2^20 is 90 Mbit/s, and
    // 11796480 bytes is 11.25 MB, shown as 11. The second line gives 100 Mbit/s and 12 MB.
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
        // serverLine adds the running statistics to each row, so the second line shows average 95,
        // minimum 90 and maximum 100 over both rows.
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

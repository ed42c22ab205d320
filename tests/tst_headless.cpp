/*
 * Runs the torvane binary through HeadlessProcess and checks what each run leaves behind: the exit
 * code, stdout lines, stderr text, the measuring tool's pids and any temp files. The two
 * data-driven slots take one row of their `_data` table per run. startServer fills a server
 * process and its port; each caller returns at once if that setup already failed the test.
 * serverFigures and csvFigures reduce a server line and a client CSV row to the same Figures, so
 * both ends' figures for one run can be compared.
 */
#include "headlessprocess.h"

#include <csignal>

using namespace HeadlessTest;

/*!
 * The real program without a display, end to end on loopback with the real tool: a headless
 * server and client measure together, end orderly on SIGINT and SIGTERM, give up on a port
 * where nothing listens, and refuse bad options.
 */
class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void badOptions_data();
    void badOptions();
    void helpAndVersion();
    void serverAndClientShowTheSameMeasurements();
    void signalEndsEitherEnd_data();
    void signalEndsEitherEnd();
    void clientGivesUpWhereNothingListens();
    void serverOnATakenPortEnds();
    void missingTempFolderEnds();
};

namespace {

// The fields of a client CSV row or of a server line: speed, transfer, connection.
struct Figures
{
    // Megabits per second; -1 when the line did not have the expected shape, which then fails the
    // `speed > 0` checks.
    qint64 speed;
    qint64 transfer;
    // The peer address, or the whole unparsed line on a mismatch, so the failing QCOMPARE prints
    // what was actually seen.
    QString connection;
};

// The pattern is anchored at both ends, so an extra or missing field makes the whole line a
// mismatch rather than a partial parse.
Figures serverFigures(const QString &line)
{
    // 20:23:53     17 Mbit/s      2 MB  127.0.0.1  average ...
    static const QRegularExpression shape(
        QStringLiteral(R"(^\d\d:\d\d:\d\d +(\d+) Mbit/s +(\d+) MB  (\S+)  average \d+ Mbit/s  )"
                       R"(minimum \d+ Mbit/s  maximum \d+ Mbit/s$)"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch())
        return {-1, -1, line};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3)};
}

// A plain comma split with no quote handling: an error text containing a comma gives more than 10
// fields and so the -1 figures.
Figures csvFigures(const QString &line)
{
    // time,unix_time,direction,speed_mbit_s,speed_bit_s,transfer_mb,transfer_bytes,buffer_kb,
    // connection,error
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() != 10)
        return {-1, -1, line};
    // Indices 3, 5 and 8 are speed_mbit_s, transfer_mb and connection in the header order above.
    return {fields.at(3).toLongLong(), fields.at(5).toLongLong(), fields.at(8)};
}

} // namespace

// Each row pairs the arguments with the text the error message must name: an option, or HOST when
// the host is missing or empty.
void TestHeadless::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    // The whole table is tried on the parser; here the program's answer to a few of them.
    QTest::newRow("port 1023") << QStringList{"--server", "--port", "1023"} << "--port";
    QTest::newRow("size 1000") << QStringList{"--client", "nas", "--size", "1000"} << "--size";
    QTest::newRow("unknown option") << QStringList{"--client", "nas", "--speed"} << "--speed";
    QTest::newRow("missing host") << QStringList{"--client"} << "HOST";
    QTest::newRow("both modes") << QStringList{"--server", "--client", "nas"} << "--client";
    // Each of these once ran without end.
    QTest::newRow("empty count") << QStringList{"--client", "nas", "--count", ""} << "--count";
    QTest::newRow("empty inline count") << QStringList{"--client", "nas", "--count="} << "--count";
    QTest::newRow("empty host") << QStringList{"--client", ""} << "HOST";
}

// A rejected command line must exit with 2, write only to stderr with the program prefix, and
// leave no temp files.
void TestHeadless::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    HeadlessProcess torvane(arguments);
    QVERIFY(torvane.run());
    QCOMPARE(torvane.exitCode(), 2);
    QVERIFY2(torvane.err().startsWith(QStringLiteral("torvane: ")), qPrintable(torvane.err()));
    QVERIFY2(torvane.err().contains(named), qPrintable(torvane.err()));
    QVERIFY(torvane.outLines().isEmpty());
    QVERIFY(torvane.tempFiles().isEmpty());
}

// Help must exit 0 with the client usage line on stdout and nothing on stderr; version must print
// three dotted numbers.
void TestHeadless::helpAndVersion()
{
    HeadlessProcess help({QStringLiteral("--help")});
    QVERIFY(help.run());
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.outLines().join('\n').contains("torvane --client HOST [--port N]"));
    QVERIFY(help.err().isEmpty());

    HeadlessProcess version({QStringLiteral("--version")});
    QVERIFY(version.run());
    QCOMPARE(version.exitCode(), 0);
    // value(0) yields an empty string when there is no output, so the match fails instead of
    // reading past the list.
    QVERIFY(QRegularExpression(QStringLiteral(R"(^torvane \d+\.\d+\.\d+$)"))
                .match(version.outLines().value(0))
                .hasMatch());
}

// Five CSV runs against a local server, checking that the two ends agree run by run.
void TestHeadless::serverAndClientShowTheSameMeasurements()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", port, "--count", "5", "--format", "csv"});
    QVERIFY(client.run(60000));
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    // The summary goes to stderr, so stdout is one table.
    QVERIFY2(client.err().startsWith("summary: 5 rows from "), qPrintable(client.err()));
    const QStringList out = client.outLinesWithBlanks();
    // One header plus five rows; the WithBlanks variant also counts empty lines, so a stray blank
    // line fails here.
    QCOMPARE(out.size(), 6);
    QCOMPARE(out.at(0), "time,unix_time,direction,speed_mbit_s,speed_bit_s,transfer_mb,"
                        "transfer_bytes,buffer_kb,connection,error");
    QVERIFY(client.tempFiles().isEmpty());

    // The server prints one line per run, possibly after the client has already exited, hence the
    // wait of up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(server->outLines().size(), 5, 10000);
    QTest::qWait(500); // proves the client ended without a sixth run
    QCOMPARE(server->outLines().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Figures row = csvFigures(out.at(1 + i));
        const Figures line = serverFigures(server->outLines().at(i));
        QVERIFY2(row.speed > 0, qPrintable(out.at(1 + i)));
        QVERIFY2(line.speed > 0, qPrintable(server->outLines().at(i)));
        // Both ends count the same bytes; each times the transfer by its own clock.
        QCOMPARE(row.transfer, line.transfer);
        // Allowed difference is a tenth of the client's speed, at least 1: a client at 17 Mbit/s
        // allows 16 to 18 on the server, and one at 940 allows 846 to 1034.
        QVERIFY2(qAbs(row.speed - line.speed) <= qMax<qint64>(1, row.speed / 10),
                 qPrintable(out.at(1 + i) + " / " + server->outLines().at(i)));
        QCOMPARE(row.connection, "127.0.0.1");
        QCOMPARE(line.connection, "127.0.0.1");
    }

    // Both ends must end with exit code 0.
    QVERIFY(server->interrupt());
    QCOMPARE(server->exitCode(), 0);
}

void TestHeadless::signalEndsEitherEnd_data()
{
    // clientEnd picks which process gets the signal; toWholeJob sends it to the process group
    // instead of the process alone.
    QTest::addColumn<bool>("clientEnd");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toWholeJob");
    QTest::newRow("server, SIGINT") << false << SIGINT << false;
    QTest::newRow("server, SIGTERM") << false << SIGTERM << false;
    QTest::newRow("client, SIGINT") << true << SIGINT << false;
    QTest::newRow("client, SIGTERM") << true << SIGTERM << false;
    // Ctrl+C in a terminal reaches every process of the foreground job.
    QTest::newRow("server, Ctrl+C") << false << SIGINT << true;
    QTest::newRow("client, Ctrl+C") << true << SIGINT << true;
}

void TestHeadless::signalEndsEitherEnd()
{
    QFETCH(bool, clientEnd);
    QFETCH(int, signal);
    QFETCH(bool, toWholeJob);
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    // Only the server that will receive the job-wide signal is started as a job of its own.
    startServer(server, port, toWholeJob && !clientEnd);
    if (QTest::currentTestFailed())
        return;
    // A count of 0 keeps the client running until it is signalled or loses its server.
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port, "--count", "0"});
    if (toWholeJob && clientEnd)
        client.startAsJob();
    else
        client.start();
    QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(server->outLines().size() >= 1, 15000);

    HeadlessProcess &target = clientEnd ? client : *server;
    QList<qint64> tools;
    // The client's tool comes and goes with each run: catch one while it runs.
    QTRY_VERIFY_WITH_TIMEOUT(!(tools = target.toolPids()).isEmpty(), 15000);
    if (toWholeJob)
        target.signalJob(signal);
    else
        target.signal(signal);
    QVERIFY(target.waitForEnd());
    QVERIFY2(target.exitCode() == 0, qPrintable(target.err()));
    QVERIFY2(target.err().isEmpty(), qPrintable(target.err()));
    const QStringList lines = target.outLines();
    QVERIFY(lines.size() >= 2);
    // The last line is the summary, so the row count is lines minus one: two lines give "1 row",
    // four give "3 rows".
    const QString rows = lines.size() == 2 ? QStringLiteral("1 row")
                                           : QStringLiteral("%1 rows").arg(lines.size() - 1);
    QVERIFY2(lines.last().startsWith(QStringLiteral("summary: %1 from ").arg(rows)),
             qPrintable(lines.last()));
    // Every tool seen before the signal must have ended along with its parent, and no new one may
    // remain.
    for (const qint64 pid : tools)
        QVERIFY2(gone(pid), qPrintable(QString::number(pid)));
    QVERIFY(target.toolPids().isEmpty());
    QCOMPARE(target.tempFiles(), QStringList());

    // The end that was not signalled is stopped afterwards, and its exit code shows how it ended.
    if (clientEnd) {
        server->signal(SIGTERM);
        QVERIFY(server->waitForEnd());
        QCOMPARE(server->exitCode(), 0);
    } else {
        // Without its server the client gives up after three failed runs.
        QVERIFY(client.waitForEnd());
        QCOMPARE(client.exitCode(), 1);
    }
}

// Nothing listens on the port, so every run is refused and the client reports failure.
void TestHeadless::clientGivesUpWhereNothingListens()
{
    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", QString::number(freePort()), "--format", "json"});
    QVERIFY(client.run(60000));
    QCOMPARE(client.exitCode(), 1);
    QCOMPARE(client.err(), QStringLiteral("torvane: The connection to 127.0.0.1 has failed. "
                                          "(tcp connect failed: Connection refused)\n"));
    // Even with no rows, a JSON summary with zero counts is printed.
    QCOMPARE(
        client.outLines(),
        QStringList{R"({"count":0,"direction":"client_to_server","failed":0,"type":"summary"})"});
    QVERIFY(client.toolPids().isEmpty());
    QCOMPARE(client.tempFiles(), QStringList());
}

void TestHeadless::serverOnATakenPortEnds()
{
    // Port 0 lets the system choose; the listener stays open for the whole test, so the server's
    // bind fails.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    HeadlessProcess server({"--server", "--port", QString::number(taken.serverPort())});
    QVERIFY(server.run());
    QCOMPARE(server.exitCode(), 1);
    QCOMPARE(server.err(), QStringLiteral("torvane: The server cannot listen on port %1: "
                                          "listener bind failed: Address already in use\n")
                               .arg(taken.serverPort()));
    // The summary is still written to stdout after the failure.
    QCOMPARE(server.outLines(), QStringList{"summary: 0 rows"});
    QCOMPARE(server.tempFiles(), QStringList());
}

void TestHeadless::missingTempFolderEnds()
{
    // The test's own pid makes the path distinct for each test process.
    const QString missing =
        QStringLiteral("/nonexistent/torvane-%1").arg(QCoreApplication::applicationPid());
    HeadlessProcess server({QStringLiteral("--server")});
    server.setEnvironment(QStringLiteral("TMPDIR"), missing);
    QVERIFY(server.run());
    QCOMPARE(server.exitCode(), 1);
    QCOMPARE(server.err(), QStringLiteral("torvane: Temp Path %1 not found!\n").arg(missing));
    // Unlike a failed bind, a missing temp folder ends the run before any summary is printed.
    QVERIFY(server.outLines().isEmpty());
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"

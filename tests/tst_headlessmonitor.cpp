#include "headlessprocess.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <unistd.h>

using namespace HeadlessTest;

namespace {

// How long the long runs last: TORVANE_MONITOR_SECONDS, else a bounded 30 s for the suite.
int monitorSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("TORVANE_MONITOR_SECONDS");
    return seconds > 0 ? seconds : 30;
}

QString fixture(const char *name)
{
    return QStringLiteral(TORVANE_NET_FIXTURES "/") + QLatin1String(name);
}

// The fields of one CSV line; quotes as RFC 4180 writes them.
QStringList csvFields(const QString &line)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == '"' && i + 1 < line.size() && line.at(i + 1) == '"') {
            fields.last() += c;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

enum CsvColumn {
    Time,
    UnixTime,
    Dir,
    SpeedMbit,
    SpeedBits,
    TransferMb,
    Bytes,
    Buffer,
    Peer,
    Error
};

// A helper script of tests/netfixtures, ended when this goes.
class Helper
{
public:
    Helper(const char *script, const QStringList &arguments)
    {
        m_process.start(QStringLiteral("python3"), QStringList{fixture(script)} + arguments);
    }
    ~Helper()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QStringList lines()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out.split('\n', Qt::SkipEmptyParts);
    }
    bool waitForEnd(int timeout) { return m_process.waitForFinished(timeout); }

private:
    QProcess m_process;
    QString m_out;
};

// The start of process \a pid in clock ticks since boot, and its command line.
struct ToolStart
{
    qint64 ticks = 0;
    QStringList arguments;
};

std::optional<ToolStart> toolStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Field 22; the name in field 2 holds no blank here ("IPerf.exe").
    const QList<QByteArray> fields = stat.readAll().split(' ');
    if (fields.size() < 22)
        return std::nullopt;
    ToolStart start{fields.at(21).toLongLong(), {}};
    for (const QByteArray &argument : cmdline.readAll().split('\0'))
        start.arguments << QString::fromLocal8Bit(argument);
    return start;
}

} // namespace

/*!
 * The headless modes as a link monitor, end to end with the real tool on loopback: a client
 * that keeps going through resets and a server that is away, a server whose tool crashes or is
 * flooded with junk, paced and reverse runs, machine-readable rows, and the end in a pipe.
 */
class TestHeadlessMonitor : public QObject
{
    Q_OBJECT

private slots:
    void keepsGoingThroughAResettingForwarder();
    void keepsGoingWhileTheServerIsAway();
    void serverServesAgainAfterItsToolCrashes();
    void serverStopsAToolThatKeepsDying();
    void serverServesThroughJunkConnections();
    void intervalAndTimePaceTheRuns();
    void reverseRowsMatchTheServer();
    void machineReadableOutputParses();
    void endsCleanlyInAPipe_data();
    void endsCleanlyInAPipe();
};

void TestHeadlessMonitor::keepsGoingThroughAResettingForwarder()
{
    const int seconds = monitorSeconds();
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    const QString forwardPort = QString::number(freePort());
    Helper forwarder("resetting_forwarder.py",
                     {forwardPort, port, QStringLiteral("4"), QString::number(seconds + 60)});
    QTRY_COMPARE_WITH_TIMEOUT(forwarder.lines().value(0), QStringLiteral("listening"), 10000);

    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", forwardPort, "--keep-going", "--format", "csv"});
    client.start();
    QTest::qWait(seconds * 1000); // the length of the run is what is tested
    QVERIFY(client.interrupt());
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));

    const QStringList rows = client.outLines().mid(1);
    int good = 0;
    int failed = 0;
    for (const QString &line : rows) {
        const QStringList fields = csvFields(line);
        QCOMPARE(fields.size(), 10);
        const bool measured = !fields.at(SpeedMbit).isEmpty();
        QVERIFY2(measured != !fields.at(Error).isEmpty(), qPrintable(line));
        (measured ? good : failed)++;
    }
    // Every connection the forwarder took was one run: a row or an error row, but for the run
    // the SIGINT cut short.
    const qsizetype connections = forwarder.lines().size() - 1;
    qInfo("%d s: %lld connections, %d rows, %d error rows", seconds, qlonglong(connections), good,
          failed);
    QVERIFY2(
        rows.size() == connections || rows.size() == connections - 1,
        qPrintable(QStringLiteral("%1 rows, %2 connections").arg(rows.size()).arg(connections)));
    QVERIFY(good >= connections / 2);
    QVERIFY(client.tempFiles().isEmpty());
    QVERIFY(server->interrupt());
}

void TestHeadlessMonitor::keepsGoingWhileTheServerIsAway()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", port, "--keep-going", "--format", "json"});
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= 2, 15000);
    server->signal(SIGTERM);
    QVERIFY(server->waitForEnd());
    const qsizetype beforeStop = client.outLines().size();
    QTest::qWait(20000); // the server is away for 20 s
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    // Backed off to a run every 10 s at most: a row comes back by itself.
    const auto types = [&client] {
        QStringList types;
        for (const QString &line : client.outLines())
            types << QJsonDocument::fromJson(line.toUtf8()).object().value("type").toString();
        return types;
    };
    QTRY_VERIFY_WITH_TIMEOUT(types().lastIndexOf("row") > types().indexOf("error"), 20000);
    const QStringList afterStop = types().mid(beforeStop);
    // While away: error rows, backing off (1, 2, 4, 8, 10 s: some five or six in 20 s).
    const qsizetype errors = afterStop.count("error");
    QVERIFY2(errors >= 3 && errors <= 12, qPrintable(afterStop.join(' ')));
    QVERIFY(client.interrupt());
    QCOMPARE(client.exitCode(), 0);
    QVERIFY(client.tempFiles().isEmpty());
    QVERIFY(server->interrupt());
}

void TestHeadlessMonitor::serverServesAgainAfterItsToolCrashes()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    const QList<qint64> tools = server->toolPids();
    QCOMPARE(tools.size(), 1);
    ::kill(pid_t(tools.first()), SIGSEGV);
    QTRY_VERIFY_WITH_TIMEOUT(gone(tools.first()), 5000);
    // Started again on the same port, nominally within 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(!server->toolPids().isEmpty() && listening(port.toUShort()), 5000);
    QVERIFY(server->running());
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port, "--count", "1"});
    QVERIFY(client.run(30000));
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    QTRY_COMPARE_WITH_TIMEOUT(server->outLines().size(), 1, 10000);
    QCOMPARE(server->err(), QStringLiteral("torvane: The measuring tool had ended and was "
                                           "started again on port %1.\n")
                                .arg(port));
    QVERIFY(server->interrupt());
    QCOMPARE(server->exitCode(), 0);
    QVERIFY(server->tempFiles().isEmpty());
}

void TestHeadlessMonitor::serverStopsAToolThatKeepsDying()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    // The tool dies while the server is held, and someone else takes the port meanwhile:
    // every tool started from then on exits at once, unable to listen.
    const QList<qint64> tools = server->toolPids();
    QCOMPARE(tools.size(), 1);
    server->signal(SIGSTOP);
    ::kill(pid_t(tools.first()), SIGKILL);
    QTcpServer taker;
    QTRY_VERIFY_WITH_TIMEOUT(
        taker.isListening() || taker.listen(QHostAddress::Any, port.toUShort()), 5000);
    server->signal(SIGCONT);
    QVERIFY(server->waitForEnd());
    QCOMPARE(server->exitCode(), 1);
    const QStringList err = server->err().split('\n', Qt::SkipEmptyParts);
    // The crash and four exits restarted and said, then the stop with the tool's last words.
    QCOMPARE(err.size(), 6);
    QCOMPARE(err.at(1), QStringLiteral("torvane: The measuring tool had ended and was started "
                                       "again on port %1. (listener bind failed: Address already "
                                       "in use)")
                            .arg(port));
    QCOMPARE(err.last(), "torvane: The measuring tool ended 5 times within 10 seconds; the server "
                         "stops. listener bind failed: Address already in use");
    QVERIFY(server->toolPids().isEmpty());
    QVERIFY(server->tempFiles().isEmpty());
}

void TestHeadlessMonitor::serverServesThroughJunkConnections()
{
    const int seconds = monitorSeconds();
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", port, "--keep-going", "--format", "csv"});
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= 2, 15000);
    const qint64 floodStart = QDateTime::currentSecsSinceEpoch();
    Helper flood("junk_flood.py", {port, QString::number(seconds)});
    QVERIFY(flood.waitForEnd((seconds + 30) * 1000));
    const qint64 floodEnd = QDateTime::currentSecsSinceEpoch();
    // A last good row after the flood.
    const auto lastGood = [&client] {
        qint64 last = 0;
        for (const QString &line : client.outLines().mid(1)) {
            const QStringList fields = csvFields(line);
            if (!fields.value(SpeedMbit).isEmpty())
                last = fields.at(UnixTime).toLongLong();
        }
        return last;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lastGood() > floodEnd, 40000);
    QVERIFY(client.interrupt());
    QCOMPARE(client.exitCode(), 0);

    // Its rows kept coming. An idle tool dies at the first reset it is sent and is started again
    // at most once a second; a run that the dying tool broke off is a failed run, and refused
    // runs back off to one every 10 s: rows come sparser under junk, but they come.
    qint64 previous = floodStart;
    qint64 longestGap = 0;
    int good = 0;
    for (const QString &line : client.outLines().mid(1)) {
        const QStringList fields = csvFields(line);
        const qint64 at = fields.at(UnixTime).toLongLong();
        if (fields.at(SpeedMbit).isEmpty() || at < floodStart)
            continue;
        ++good;
        longestGap = qMax(longestGap, at - previous);
        previous = at;
    }
    const qsizetype restarts = server->err().count(QStringLiteral("started again"));
    qInfo("%d s of junk: %s connections, %lld tool restarts, %d good rows, longest gap %lld s",
          seconds, qPrintable(flood.lines().value(0)), qlonglong(restarts), good,
          qlonglong(longestGap));
    QVERIFY2(longestGap < 60, qPrintable(QString::number(longestGap)));
    QVERIFY2(good >= 1, qPrintable(QString::number(good)));
    QVERIFY(server->running());
    QVERIFY(server->interrupt());
    QCOMPARE(server->exitCode(), 0);
    QVERIFY(server->tempFiles().isEmpty());
}

void TestHeadlessMonitor::intervalAndTimePaceTheRuns()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port, "--interval", "5", "--time",
                            "2", "--count", "3", "--format", "csv"});
    client.start();
    // Each run's tool process, by pid: when the kernel started it and with what.
    QMap<qint64, ToolStart> starts;
    while (client.running()) {
        for (const qint64 pid : client.toolPids()) {
            if (!starts.contains(pid))
                if (const std::optional<ToolStart> start = toolStart(pid))
                    starts.insert(pid, *start);
        }
        QTest::qWait(50); // sampling: a run lasts two seconds
    }
    QVERIFY(client.waitForEnd());
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(client.outLines().size(), 4);
    QCOMPARE(starts.size(), 3);
    const double tick = double(::sysconf(_SC_CLK_TCK));
    QList<qint64> ticks;
    for (const ToolStart &start : std::as_const(starts)) {
        QVERIFY2(start.arguments.join(' ').contains(" -t 2 "),
                 qPrintable(start.arguments.join(' ')));
        ticks << start.ticks;
    }
    std::sort(ticks.begin(), ticks.end());
    for (int i = 1; i < ticks.size(); ++i) {
        const double spacing = double(ticks.at(i) - ticks.at(i - 1)) / tick;
        QVERIFY2(spacing >= 4.8 && spacing <= 5.5, qPrintable(QString::number(spacing)));
    }
    QVERIFY(server->interrupt());
}

void TestHeadlessMonitor::reverseRowsMatchTheServer()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    HeadlessProcess client(
        {"--client", "127.0.0.1", "--port", port, "--reverse", "--count", "3", "--format", "csv"});
    QVERIFY(client.run(60000));
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    QVERIFY2(client.err().contains("(server to client)"), qPrintable(client.err()));
    const QStringList rows = client.outLines().mid(1);
    QCOMPARE(rows.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(server->outLines().size(), 3, 10000);
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = csvFields(rows.at(i));
        QCOMPARE(fields.at(Dir), "server_to_client");
        // 20:23:53     17 Mbit/s      2 MB  127.0.0.1  average ...
        const QStringList line = server->outLines().at(i).simplified().split(' ');
        QCOMPARE(fields.at(TransferMb), line.value(3));
        const qint64 client = fields.at(SpeedMbit).toLongLong();
        const qint64 served = line.value(1).toLongLong();
        QVERIFY2(qAbs(client - served) <= qMax<qint64>(1, client / 10),
                 qPrintable(rows.at(i) + " / " + server->outLines().at(i)));
    }
    QVERIFY(server->interrupt());
}

void TestHeadlessMonitor::machineReadableOutputParses()
{
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    // Python's csv reader takes the whole stream as one table: no summary rows in it.
    HeadlessProcess csv(
        {"-c",
         R"("$0" --client 127.0.0.1 --port "$1" --count 3 --format csv | python3 -c '
import csv, sys
rows = list(csv.DictReader(sys.stdin))
assert len(rows) == 3, rows
assert all(len(row) == 10 and None not in row and row["speed_bit_s"] for row in rows), rows
print("read", len(rows))')",
         QStringLiteral(TORVANE_BINARY), port},
        QStringLiteral("bash"));
    QVERIFY(csv.run(60000));
    QVERIFY2(csv.exitCode() == 0, qPrintable(csv.err()));
    QCOMPARE(csv.outLines(), QStringList{"read 3"});
    QVERIFY2(csv.err().startsWith("summary: 3 rows from "), qPrintable(csv.err()));

    HeadlessProcess json(
        {"--client", "127.0.0.1", "--port", port, "--count", "2", "--format", "json"});
    QVERIFY(json.run(60000));
    QCOMPARE(json.exitCode(), 0);
    QStringList types;
    for (const QString &line : json.outLines()) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(line));
        types << object.value("type").toString();
        if (types.last() == "row")
            QVERIFY(QDateTime::fromString(object.value("time").toString(), Qt::ISODate).isValid());
    }
    QCOMPARE(types, (QStringList{"row", "row", "summary"}));
    QVERIFY(server->interrupt());
}

void TestHeadlessMonitor::endsCleanlyInAPipe_data()
{
    QTest::addColumn<QString>("pipeline");
    QTest::addColumn<bool>("interrupt");
    // $0 the program, $1 the port, $2 a folder for the log and torvane's exit code.
    QTest::newRow("| head -2") << R"("$0" --client 127.0.0.1 --port "$1" | head -2 >/dev/null;)"
                                  R"( echo "${PIPESTATUS[0]}" >"$2/status")"
                               << false;
    QTest::newRow("Ctrl+C to | tee")
        << R"("$0" --client 127.0.0.1 --port "$1" --format csv | tee "$2/log" >/dev/null;)"
           R"( echo "${PIPESTATUS[0]}" >"$2/status")"
        << true;
}

void TestHeadlessMonitor::endsCleanlyInAPipe()
{
    QFETCH(QString, pipeline);
    QFETCH(bool, interrupt);
    QString port;
    std::unique_ptr<HeadlessProcess> server;
    startServer(server, port);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir results;
    HeadlessProcess shell({"-c", pipeline, QStringLiteral(TORVANE_BINARY), port, results.path()},
                          QStringLiteral("bash"));
    shell.startAsJob();
    QList<qint64> tools;
    if (interrupt) {
        const auto logLines = [&results] {
            QFile log(results.filePath("log"));
            return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(logLines() >= 3, 20000);
        // Caught while a run's tool is up, as a user's Ctrl+C may be.
        QTRY_VERIFY_WITH_TIMEOUT(!(tools = shell.toolPids()).isEmpty(), 15000);
        shell.signalJob(SIGINT);
    }
    QVERIFY(shell.waitForEnd(30000));
    QFile status(results.filePath("status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    QCOMPARE(status.readAll().trimmed(), "0");
    for (const qint64 pid : tools)
        QVERIFY(gone(pid));
    QVERIFY(shell.toolPids().isEmpty());
    QCOMPARE(shell.tempFiles(), QStringList());
    QVERIFY(server->interrupt());
}

QTEST_GUILESS_MAIN(TestHeadlessMonitor)
#include "tst_headlessmonitor.moc"

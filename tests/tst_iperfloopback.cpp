#include "commandlines.h"
#include "freeport.h"
#include "processrunner.h"
#include "reportline.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

const QString iperfProgram = QStringLiteral(TORVANE_IPERF_BINARY);

QList<QStringList> reportLines(const QStringList &output)
{
    QList<QStringList> lines;
    for (const QString &line : output) {
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (isReportLine(fields))
            lines.append(fields);
    }
    return lines;
}

// Processes whose command line holds \a needle, read from /proc.
QStringList processesWith(const QByteArray &needle)
{
    QStringList found;
    const QStringList pids = QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray arguments = cmdline.readAll().replace('\0', ' ');
        if (arguments.contains(needle))
            found.append(pid + ": " + QString::fromLocal8Bit(arguments));
    }
    return found;
}

} // namespace

/// The real tool on loopback: one client run against a server run, both through the runner.
class TestIperfLoopback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientAndServerReport();
    void cleanupTestCase();

private:
    QString m_port;
};

void TestIperfLoopback::initTestCase()
{
    // The build embeds this tool, so it is there wherever the tests were built.
    QVERIFY2(QFileInfo(iperfProgram).isExecutable(), "iperf 2 is not installed");
    const quint16 port = TestNet::freePort();
    QVERIFY(port != 0);
    m_port = QString::number(port);
}

void TestIperfLoopback::clientAndServerReport()
{
    QStringList serverOutput;
    ProcessRunner server;
    ToolCommand serverRun = serverCommand(QDir::tempPath(), m_port);
    serverRun.program = iperfProgram;
    // Listen on loopback only; iperf cannot bind an IPv4 address while listening on IPv6 too.
    serverRun.arguments.removeAll("-V");
    serverRun.arguments << "-B"
                        << "127.0.0.1";
    server.setOutput(&serverOutput);
    server.setCommand(serverRun);
    QVERIFY(server.start());

    // The server prints nothing when it listens: the kernel's table tells.
    QTRY_VERIFY(TestNet::listening(m_port.toUShort()));
    QStringList clientOutput;
    ProcessRunner client;
    ToolCommand clientRun = clientCommand(QDir::tempPath(), "127.0.0.1", m_port, 2048);
    clientRun.program = iperfProgram;
    client.setOutput(&clientOutput);
    client.setCommand(clientRun);
    QVERIFY(client.start());
    QTRY_VERIFY_WITH_TIMEOUT(!client.isRunning(), 15000);
    QVERIFY2(clientOutput.size() == 1, qPrintable(clientOutput.join('\n')));
    const QList<QStringList> clientReports = reportLines(clientOutput);
    QCOMPARE(clientReports.size(), 1);
    QCOMPARE(clientReports.first().size(), ReportFieldCount);
    // The run ended by itself after its second, as its interval "0.0-1.0" tells.
    const QStringList interval = clientReports.first().at(6).split('-');
    QCOMPARE(interval.size(), 2);
    QCOMPARE(interval.first(), "0.0");
    QVERIFY2(interval.last().toDouble() >= 1.0, qPrintable(clientReports.first().at(6)));
    const TOutputValues clientValues =
        readOutputValues(clientReports.first(), ReportSide::Client, m_port);
    QCOMPARE(clientValues.Port, m_port);
    QCOMPARE(clientValues.Connection, "127.0.0.1");
    QVERIFY(clientValues.Speed.toLongLong() > 0);
    QVERIFY(clientValues.Transfer.toLongLong() > 0);

    QTRY_COMPARE_WITH_TIMEOUT(reportLines(serverOutput).size(), 1, 10000);
    QCOMPARE(serverOutput.size(), 1);
    QCOMPARE(reportLines(serverOutput).first().size(), ReportFieldCount);
    const TOutputValues serverValues =
        readOutputValues(reportLines(serverOutput).first(), ReportSide::Server, m_port);
    QCOMPARE(serverValues.Port, m_port);
    QCOMPARE(serverValues.Connection, "127.0.0.1");
    QVERIFY(serverValues.Speed.toLongLong() > 0);
    QVERIFY(server.isRunning());

    // A client bound to another loopback address tells which field is the far end.
    QProcess bound;
    bound.setProcessChannelMode(QProcess::MergedChannels);
    bound.start(iperfProgram, {"-c", "127.0.0.1", "-B", "127.0.0.5", "-p", m_port, "-w", "2048",
                               "-t", "1", "-y", "C"});
    QVERIFY(bound.waitForFinished(15000));
    QCOMPARE(reportLines(QString::fromLocal8Bit(bound.readAll()).split('\n')).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(reportLines(serverOutput).size(), 2, 10000);
    const TOutputValues boundValues =
        readOutputValues(reportLines(serverOutput).last(), ReportSide::Server, m_port);
    QCOMPARE(boundValues.Port, m_port);
    QCOMPARE(boundValues.Connection, "127.0.0.5");

    server.stop();
    QVERIFY(!server.isRunning());
}

void TestIperfLoopback::cleanupTestCase()
{
    if (m_port.isEmpty())
        return;
    const QStringList left = processesWith("-p " + m_port.toLatin1() + ' ');
    QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
}

QTEST_GUILESS_MAIN(TestIperfLoopback)
#include "tst_iperfloopback.moc"

/*
 * Runs the real tool inside network namespaces, as root, to check the address each side reports
 * for its far end over IPv6, IPv4 and loopback. initTestCase builds the namespaces and records
 * each one in m_made as soon as it exists. removeNamespaces deletes only those recorded names, and
 * it runs from both cleanupTestCase and the destructor. Each data row starts a server in the
 * server namespace, retries a client in the same or the other namespace until it prints a report,
 * and then compares both reports' Connection fields.
 */
#include "commandlines.h"
#include "netns.h"
#include "processrunner.h"
#include "reportline.h"
#include "roottest.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

using TestNet::runIp;

namespace {

// The tool run inside network namespace \a space.
ToolCommand inNamespace(const QString &space, const ToolCommand &command)
{
    // Builds the command "ip netns exec <space> <tool binary>" followed by the command's own
    // arguments. The command's program is not used, and the last two members are left empty and
    // null.
    return {QStringLiteral("ip"),
            QStringList{"netns", "exec", space, QStringLiteral(TORVANE_IPERF_BINARY)} +
                command.arguments,
            {},
            nullptr};
}

// Returns the fields of the first line that parses as a report, or nullopt if there is none. It
// serves both as a wait condition and as the reader.
std::optional<QStringList> firstReport(const QStringList &output)
{
    for (const QString &line : output) {
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (isReportLine(fields))
            return fields;
    }
    return std::nullopt;
}

} // namespace

/*!
 * Client and server runs over IPv6 and IPv4 between two network namespaces joined by a veth
 * pair (server fd00::1 and 10.9.0.1, client fd00::2 and 10.9.0.2), and over ::1 inside one.
 */
class TestIPv6 : public QObject
{
    Q_OBJECT

public:
    // Creating and deleting network namespaces needs root, so this is checked before the test
    // runs.
    static void initMain() { RootTest::requireRoot(); } // network namespaces
    // Also when the set-up failed half-way.
    ~TestIPv6() override { removeNamespaces(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void measuresAndShowsTheFarEnd_data();
    void measuresAndShowsTheFarEnd();

private:
    void removeNamespaces();

    // Both names include the process ID, so two runs at the same time get different namespaces.
    QString m_server = QStringLiteral("tvsrv%1").arg(::getpid());
    QString m_client = QStringLiteral("tvcli%1").arg(::getpid());
    // Holds only the namespaces that were actually added. A set-up that stops half-way still
    // removes what it made, and nothing else.
    QStringList m_made;
};

void TestIPv6::initTestCase()
{
    for (const QString &space : {m_server, m_client}) {
        QVERIFY(runIp({"netns", "add", space}));
        m_made << space;
        QVERIFY(runIp({"-n", space, "link", "set", "lo", "up"}));
    }
    // The veth end va stays in the server namespace, and its peer vb is moved into the client
    // namespace.
    QVERIFY(runIp({"-n", m_server, "link", "add", "va", "type", "veth", "peer", "name", "vb",
                   "netns", m_client}));
    // nodad skips duplicate address detection, so the IPv6 addresses can be used at once instead
    // of staying tentative.
    QVERIFY(runIp({"-n", m_server, "addr", "add", "fd00::1/64", "dev", "va", "nodad"}));
    QVERIFY(runIp({"-n", m_client, "addr", "add", "fd00::2/64", "dev", "vb", "nodad"}));
    QVERIFY(runIp({"-n", m_server, "addr", "add", "10.9.0.1/24", "dev", "va"}));
    QVERIFY(runIp({"-n", m_client, "addr", "add", "10.9.0.2/24", "dev", "vb"}));
    QVERIFY(runIp({"-n", m_server, "link", "set", "va", "up"}));
    QVERIFY(runIp({"-n", m_client, "link", "set", "vb", "up"}));
}

void TestIPv6::cleanupTestCase()
{
    removeNamespaces();
}

void TestIPv6::removeNamespaces()
{
    // Failures of "netns del" are ignored. Clearing m_made makes the destructor's second call do
    // nothing after cleanupTestCase has run.
    for (const QString &space : std::as_const(m_made))
        runIp({"netns", "del", space});
    m_made.clear();
}

// serverName is the address given to the client. serverShown is what the client must report as its
// far end, and clientShown is what the server must report.
void TestIPv6::measuresAndShowsTheFarEnd_data()
{
    QTest::addColumn<bool>("sameNamespace");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QString>("serverShown");
    QTest::addColumn<QString>("clientShown");
    QTest::newRow("::1") << true << "::1"
                         << "::1"
                         << "::1";
    QTest::newRow("IPv6 address in brackets") << false << "[fd00::1]"
                                              << "fd00::1"
                                              << "fd00::2";
    QTest::newRow("IPv4 client") << false << "10.9.0.1"
                                 << "10.9.0.1"
                                 << "10.9.0.2";
    QTest::newRow("IPv4 loopback") << true << "127.0.0.1"
                                   << "127.0.0.1"
                                   << "127.0.0.1";
}

void TestIPv6::measuresAndShowsTheFarEnd()
{
    QFETCH(bool, sameNamespace);
    QFETCH(QString, serverName);
    QFETCH(QString, serverShown);
    QFETCH(QString, clientShown);
    // Every row uses this fixed port, and each row stops its server after reading the server's
    // report.
    const QString port = QStringLiteral("5020");

    QStringList serverOutput;
    ProcessRunner server;
    server.setOutput(&serverOutput);
    server.setCommand(inNamespace(m_server, serverCommand(QDir::tempPath(), port)));
    QVERIFY(server.start());

    // The server prints nothing when it listens: retry while the connection is refused.
    QStringList clientOutput;
    ProcessRunner client;
    client.setOutput(&clientOutput);
    client.setCommand(inNamespace(sameNamespace ? m_server : m_client,
                                  clientCommand(QDir::tempPath(), serverName, port, 2048)));
    // Each try clears the output, starts the client, waits up to 15 s for it to end, and succeeds
    // only if a report line came out. A refused connection prints no report, so tries repeat for
    // up to 10 s.
    const bool reported = QTest::qWaitFor(
        [&] {
            clientOutput.clear();
            return client.start() && QTest::qWaitFor([&] { return !client.isRunning(); }, 15000) &&
                   firstReport(clientOutput).has_value();
        },
        10000);
    QVERIFY2(reported, qPrintable(clientOutput.join('\n')));
    const std::optional<QStringList> clientReport = firstReport(clientOutput);
    QVERIFY(clientReport);
    const TOutputValues clientValues = readOutputValues(*clientReport, ReportSide::Client, port);
    QCOMPARE(clientValues.Port, port);
    QCOMPARE(clientValues.Connection, serverShown);
    QVERIFY(clientValues.Speed.toLongLong() > 0);

    // The server's report can come after the client has ended, so its presence is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(firstReport(serverOutput), 10000);
    const std::optional<QStringList> serverReport = firstReport(serverOutput);
    QVERIFY(serverReport);
    const TOutputValues serverValues = readOutputValues(*serverReport, ReportSide::Server, port);
    // The server is stopped before the comparisons, because a failing QCOMPARE returns at once and
    // would otherwise leave it running.
    server.stop();
    QCOMPARE(serverValues.Port, port);
    QVERIFY(serverValues.Speed.toLongLong() > 0);
    // An IPv4 client reaches the server as ::ffff:a.b.c.d and is shown as a.b.c.d.
    QCOMPARE(serverValues.Connection, clientShown);
}

QTEST_GUILESS_MAIN(TestIPv6)
#include "tst_ipv6.moc"

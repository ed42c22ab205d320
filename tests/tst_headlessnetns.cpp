/*
 * Runs the headless program as server and client inside Linux network namespaces created with ip.
 * One test checks that a link-local IPv6 address with a scope carries a measurement. The other
 * checks that a server in a namespace with net.ipv6.bindv6only=1 warns on stderr and still serves
 * an IPv6 client. Each HeadlessProcess is given ip as its program, so inNamespace wraps the
 * program in an "ip netns exec" line. listeningIn polls ss in the same namespace until the
 * server's port is open, and only then does a client start.
 */
#include "headlessprocess.h"
#include "netns.h"

#include <unistd.h>

using namespace HeadlessTest;
using TestNet::runIp;

namespace {

// The program's arguments run inside network namespace \a space.
QStringList inNamespace(const QString &space, const QStringList &arguments)
{
    // HeadlessProcess is handed ip as its program, so this list is ip's argument list: the
    // namespace, then the program path, then the program's own arguments.
    return QStringList{"netns", "exec", space, QStringLiteral(TORVANE_BINARY)} + arguments;
}

// Whether something listens on TCP \a port inside \a space.
bool listeningIn(const QString &space, const QString &port)
{
    QProcess ss;
    ss.start(QStringLiteral("ip"),
             {"netns", "exec", space, "ss", "-Hltn", "sport", "=", ":" + port});
    // With -H, ss prints no header, so any output at all means a socket listens on that port. A
    // timeout or empty output counts as not listening, which lets QTRY_VERIFY_WITH_TIMEOUT poll
    // again.
    return ss.waitForFinished(5000) && !ss.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

/*!
 * The headless modes between network namespaces of their own: a scoped link-local IPv6
 * address measures, and a server where sockets are IPv6-only says so.
 */
class TestHeadlessNetns : public QObject
{
    Q_OBJECT

public:
    // Also when a set-up failed half-way.
    ~TestHeadlessNetns() override
    {
        // Every name is deleted whichever test ran and the result is ignored, because a namespace
        // that was never added only makes its own delete fail.
        for (const char *space : {"tvmon-a", "tvmon-b", "tvmon-v6"})
            runIp({"netns", "del", space});
    }

private slots:
    void linkLocalWithScopeMeasures();
    void ipv6OnlySocketsAreSaid();
};

void TestHeadlessNetns::linkLocalWithScopeMeasures()
{
    // Server fe80::1 on tvma in tvmon-a, client fe80::2 on tvmb in tvmon-b.
    QVERIFY(runIp({"netns", "add", "tvmon-a"}));
    QVERIFY(runIp({"netns", "add", "tvmon-b"}));
    // One veth pair whose two ends start in different namespaces, so the only path between server
    // and client is this link.
    QVERIFY(runIp({"link", "add", "tvma", "netns", "tvmon-a", "type", "veth", "peer", "name",
                   "tvmb", "netns", "tvmon-b"}));
    for (const auto &[space, link, address] : {std::tuple{"tvmon-a", "tvma", "fe80::1/64"},
                                               std::tuple{"tvmon-b", "tvmb", "fe80::2/64"}}) {
        // nodad skips duplicate address detection, so the address can be used at once instead of
        // staying tentative when the server binds.
        QVERIFY(runIp({"-n", space, "addr", "add", address, "dev", link, "nodad"}));
        QVERIFY(runIp({"-n", space, "link", "set", link, "up"}));
        QVERIFY(runIp({"-n", space, "link", "set", "lo", "up"}));
    }
    const QString port = QStringLiteral("5020");
    HeadlessProcess server(inNamespace("tvmon-a", {"--server", "--port", port}),
                           QStringLiteral("ip"));
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(listeningIn("tvmon-a", port), 15000);
    // A link-local address is ambiguous without an interface, so the client names its own end,
    // tvmb, as the scope.
    HeadlessProcess client(inNamespace("tvmon-b", {"--client", "fe80::1%tvmb", "--port", port,
                                                   "--count", "2", "--format", "csv"}),
                           QStringLiteral("ip"));
    QVERIFY(client.run(60000));
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    // mid(1) drops the CSV header. Field 3 is speed_mbit_s, which must be a positive whole number
    // in each of the two rows.
    const QStringList rows = client.outLines().mid(1);
    QCOMPARE(rows.size(), 2);
    for (const QString &row : rows)
        QVERIFY2(row.split(',').value(3).toLongLong() > 0, qPrintable(row));
    // Waits until the server has printed two lines, matching the client's count of 2, before
    // stopping it.
    QTRY_COMPARE_WITH_TIMEOUT(server.outLines().size(), 2, 10000);
    server.signal(SIGINT); // ip exec()s the program: the pid is the server's
    QVERIFY(server.waitForEnd());
    QCOMPARE(server.exitCode(), 0);
}

void TestHeadlessNetns::ipv6OnlySocketsAreSaid()
{
    QVERIFY(runIp({"netns", "add", "tvmon-v6"}));
    QVERIFY(runIp({"-n", "tvmon-v6", "link", "set", "lo", "up"}));
    QProcess sysctl;
    // The sysctl runs inside the namespace, so the host's own bindv6only setting is left alone.
    sysctl.start("ip", {"netns", "exec", "tvmon-v6", "sysctl", "-qw", "net.ipv6.bindv6only=1"});
    QVERIFY(sysctl.waitForFinished(5000) && sysctl.exitCode() == 0);
    const QString port = QStringLiteral("5020");
    HeadlessProcess server(inNamespace("tvmon-v6", {"--server", "--port", port}),
                           QStringLiteral("ip"));
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(listeningIn("tvmon-v6", port), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        server.err().contains("torvane: net.ipv6.bindv6only is 1: the server listens on IPv6 "
                              "only, IPv4 clients cannot reach it.\n"),
        5000);
    // As it says: an IPv6 client measures.
    HeadlessProcess client(
        inNamespace("tvmon-v6", {"--client", "::1", "--port", port, "--count", "1"}),
        QStringLiteral("ip"));
    QVERIFY(client.run(60000));
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    QVERIFY(server.interrupt());
    QCOMPARE(server.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    if (::geteuid() != 0) {
        std::fputs("needs root for network namespaces: skipped\n", stderr);
        // Namespaces need root, so without it the test exits before any Qt object is built, with
        // 77 and a message saying it was skipped.
        return 77;
    }
    QCoreApplication app(argc, argv);
    TestHeadlessNetns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headlessnetns.moc"

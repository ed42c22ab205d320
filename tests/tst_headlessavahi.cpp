#include "avahidiscovery.h"
#include "headlessprocess.h"
#include "roottest.h"

/*!
 * The headless server announces itself and `--browse` finds it, against a real Avahi daemon.
 * Runs inside the network namespace that avahi-netns.sh makes (the root run); skipped elsewhere.
 */
class TestHeadlessAvahi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headlessServerIsListedWhileItRuns();
};

namespace {

constexpr int kSettle = 20000;

// What `torvane --client --browse` prints, line by line; empty when it failed.
QStringList browse()
{
    HeadlessProcess browser({QStringLiteral("--client"), QStringLiteral("--browse")});
    if (!browser.run() || browser.exitCode() != 0)
        return {};
    return browser.outLines();
}

bool listedBy(const ComputerDiscovery &discovery, quint16 port)
{
    const QList<DiscoveredComputer> found = discovery.computers();
    return std::any_of(found.begin(), found.end(), [port](const DiscoveredComputer &computer) {
        return computer.torvaneServer && computer.torvanePort == port;
    });
}

} // namespace

void TestHeadlessAvahi::initTestCase()
{
    // avahi-netns.sh starts a daemon for the root run: there it must answer.
    if (!RootTest::isRootRun())
        QSKIP("runs through avahi-netns.sh, beside a daemon of its own");
    QVERIFY2(AvahiComputerDiscovery().available(),
             "the Avahi daemon of avahi-netns.sh does not answer");
}

void TestHeadlessAvahi::headlessServerIsListedWhileItRuns()
{
    const quint16 port = HeadlessTest::freePort();
    const QRegularExpression listing(QStringLiteral(R"(^\S+ %1$)").arg(port));
    AvahiComputerDiscovery discovery;
    HeadlessProcess server(
        {QStringLiteral("--server"), QStringLiteral("--port"), QString::number(port)});
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(!browse().filter(listing).isEmpty(), kSettle);
    // The computer browser's discovery sees it too, as a Torvane server.
    QTRY_VERIFY_WITH_TIMEOUT(listedBy(discovery, port), kSettle);

    server.signal(SIGTERM);
    QVERIFY(server.waitForEnd());
    QCOMPARE(server.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!listedBy(discovery, port), kSettle);
    QVERIFY(browse().filter(listing).isEmpty());
}

QTEST_GUILESS_MAIN(TestHeadlessAvahi)
#include "tst_headlessavahi.moc"

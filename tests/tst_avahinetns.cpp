#include "avahidiscovery.h"
#include "browsedialog.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "roottest.h"
#include "serverlisting.h"
#include "serviceannouncer.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QListWidget>
#include <QtTest>

using namespace ResultWindowFixture;

/*!
 * Discovery and announcement against a real Avahi daemon. Runs inside the network
 * namespace that avahi-netns.sh makes; skipped where no daemon answers.
 */
class TestAvahiNetns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void announcedServerComesAndGoes();
    void publishedServicesAppearInBrowser();
    void serverWindowAnnouncesWhileOpen();

private:
    static bool lists(const ComputerDiscovery &discovery, quint16 torvanePort);
    /// avahi-publish with \a arguments, running until the test ends it.
    std::unique_ptr<QProcess> publish(const QStringList &arguments);
};

namespace {
constexpr int kSettle = 15000;

QStringList shownTexts(ComputerBrowser &browser)
{
    auto *list = browser.findChild<QListWidget *>(QStringLiteral("Computers"));
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
} // namespace

void TestAvahiNetns::initTestCase()
{
    // avahi-netns.sh starts a daemon for the root run: there it must answer.
    if (!RootTest::isRootRun())
        QSKIP("runs through avahi-netns.sh, beside a daemon of its own");
    QVERIFY2(AvahiComputerDiscovery().available(),
             "the Avahi daemon of avahi-netns.sh does not answer");
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
}

bool TestAvahiNetns::lists(const ComputerDiscovery &discovery, quint16 torvanePort)
{
    const QList<DiscoveredComputer> found = discovery.computers();
    return std::any_of(found.begin(), found.end(), [torvanePort](const DiscoveredComputer &c) {
        return c.torvaneServer && c.torvanePort == torvanePort;
    });
}

std::unique_ptr<QProcess> TestAvahiNetns::publish(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral("avahi-publish"), arguments);
    process->waitForStarted();
    return process;
}

void TestAvahiNetns::announcedServerComesAndGoes()
{
    AvahiComputerDiscovery discovery;
    QSignalSpy changes(&discovery, &ComputerDiscovery::computersChanged);
    auto announcer = std::make_unique<ServiceAnnouncer>(QStringLiteral("Torvane test"), 5301);
    QTRY_VERIFY_WITH_TIMEOUT(announcer->announced(), kSettle);
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, 5301), kSettle);
    QVERIFY(changes.count() > 0);

    // A second server with the same name takes the next one.
    ServiceAnnouncer twin(QStringLiteral("Torvane test"), 5302);
    QTRY_VERIFY_WITH_TIMEOUT(twin.announced(), kSettle);
    QCOMPARE(twin.name(), QStringLiteral("Torvane test #2"));

    const std::optional<QList<DiscoveredComputer>> servers =
        findTorvaneServers(std::chrono::milliseconds(2000));
    QVERIFY(servers.has_value());
    QVERIFY(!servers->isEmpty());
    QVERIFY(servers->first().torvaneServer);

    announcer.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!lists(discovery, 5301), kSettle);
}

void TestAvahiNetns::publishedServicesAppearInBrowser()
{
    AvahiComputerDiscovery discovery;
    ComputerBrowser browser(nullptr, QStringLiteral("Select the server..."), discovery);
    browser.show();
    // A workstation of its own name and address, and a Torvane server on this host.
    auto address = publish({QStringLiteral("-a"), QStringLiteral("-R"),
                            QStringLiteral("box7.local"), QStringLiteral("10.77.0.9")});
    auto workstation =
        publish({QStringLiteral("-s"), QStringLiteral("-H"), QStringLiteral("box7.local"),
                 QStringLiteral("box7 [00:11:22:33:44:55]"), QStringLiteral("_workstation._tcp"),
                 QStringLiteral("9")});
    auto smb =
        publish({QStringLiteral("-s"), QStringLiteral("-H"), QStringLiteral("box7.local"),
                 QStringLiteral("BOX7"), QStringLiteral("_smb._tcp"), QStringLiteral("445")});
    auto server = publish({QStringLiteral("-s"), QStringLiteral("Published Torvane"),
                           QStringLiteral("_torvane._tcp"), QStringLiteral("5303")});

    QTRY_VERIFY_WITH_TIMEOUT(shownTexts(browser).contains(QStringLiteral("box7.local")), kSettle);
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, 5303), kSettle);
    QTRY_VERIFY_WITH_TIMEOUT(
        shownTexts(browser).first().endsWith(QStringLiteral(" (Torvane server)")), kSettle);
    QCOMPARE(shownTexts(browser).count(QStringLiteral("box7.local")), 1);

    server->terminate();
    server->waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(!lists(discovery, 5303), kSettle);
    for (QProcess *process : {workstation.get(), smb.get()}) {
        process->terminate();
        process->waitForFinished();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shownTexts(browser).contains(QStringLiteral("box7.local")), kSettle);
    address->terminate();
    address->waitForFinished();
}

void TestAvahiNetns::serverWindowAnnouncesWhileOpen()
{
    QTemporaryDir dir;
    Torvane_Unit::TempDir = dir.path();
    Torvane_Unit::LocalComputerName = QStringLiteral("netns-pc");
    FakeChooser chooser(dir.path());
    chooser.port = QString::number(freePort());
    QVERIFY(IPerfDeployment::deploy(dir.path()).ok());
    const quint16 port = chooser.port.toUShort();

    AvahiComputerDiscovery discovery;
    auto window = std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, port), kSettle);
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!lists(discovery, port), kSettle);
    window.reset();
    QTRY_COMPARE(toolProcesses(dir.path()), 0);
}

QTEST_MAIN(TestAvahiNetns)
#include "tst_avahinetns.moc"

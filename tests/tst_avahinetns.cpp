/*
 * Tests discovery and announcement of measurement servers against a live Avahi daemon, inside the
 * network and mount namespace that avahi-netns.sh provides. Each case starts ServiceAnnouncer
 * objects, server forms or avahi-publish processes. It then polls an AvahiComputerDiscovery, or
 * the "Computers" list of a ComputerBrowser, with kSettle timeouts until the expected entry
 * appears and, once the source is stopped, disappears. browsedLocalNameMeasures also bind-mounts a
 * replacement /etc/nsswitch.conf to compare two ways of resolving a .local name, and records the
 * tool's arguments through ArgumentRecorder. The cases that deploy the tool end by waiting until
 * no tool process is left in their temp folder.
 */
#include "avahidiscovery.h"
#include "browsedialog.h"
#include "imagebutton.h"
#include "processrunner.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "roottest.h"
#include "serverlisting.h"
#include "servernameedit.h"
#include "serviceannouncer.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QApplication>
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
    void browsedLocalNameMeasures_data();
    void browsedLocalNameMeasures();

private:
    /// Torvane's temp folder at \a dir with the tool in it, the chooser on a free port.
    static bool useDeployedTool(const QTemporaryDir &dir, FakeChooser &chooser);
    // True when discovery currently lists a server advertising exactly this port. The cases wait
    // on it in both directions: first for the announcement to appear, then for it to vanish.
    static bool lists(const ComputerDiscovery &discovery, quint16 torvanePort);
    /// avahi-publish with \a arguments, running until the test ends it.
    std::unique_ptr<QProcess> publish(const QStringList &arguments);
};

namespace {
// Milliseconds each QTRY wait allows for an mDNS announcement or withdrawal to reach the discovery
// side.
constexpr int kSettle = 15000;

/// The real process runner, noting the arguments of every run it starts.
class ArgumentRecorder : public ConsoleRunner
{
public:
    // Re-emits the inner ProcessRunner's finished signal as its own, so the client sees the end of
    // a run just as it would with the real runner. \a starts must outlive the recorder.
    explicit ArgumentRecorder(QList<QStringList> *starts) : m_starts(starts)
    {
        connect(&m_process, &ConsoleRunner::finished, this, &ConsoleRunner::finished);
    }
    bool start() override
    {
        // Recorded before starting, so a run that fails to start still leaves its arguments for
        // the test to check.
        m_starts->append(command().arguments);
        // Output and command are handed to the inner runner on every start, so whatever the client
        // set before calling start() is what actually runs.
        m_process.setOutput(output());
        m_process.setCommand(command());
        return m_process.start();
    }
    bool isRunning() const override { return m_process.isRunning(); }
    void stop() override { m_process.stop(); }

private:
    ProcessRunner m_process;
    // Not owned: the test's list, appended to by every recorder the client's factory creates.
    QList<QStringList> *m_starts;
};

/// /etc/nsswitch.conf replaced by \a hosts for as long as it lives, in this mount namespace.
class HostsLookupOrder
{
public:
    // The single line, for example "hosts: files dns", is written into a file in the private temp
    // folder and bind-mounted over the system file. If opening or writing fails, nothing is
    // mounted and mounted() stays false, which the caller verifies.
    explicit HostsLookupOrder(const QByteArray &hosts)
    {
        QFile file(m_dir.filePath(QStringLiteral("nsswitch.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write("hosts: " + hosts + "\n") < 0)
            return;
        file.close();
        // Only an exit code of 0 from mount counts as mounted; that decides whether the destructor
        // unmounts.
        m_mounted =
            QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), file.fileName(),
                                                        QStringLiteral("/etc/nsswitch.conf")}) == 0;
    }
    // Unmounts only what this object mounted. The destructor body runs before m_dir is destroyed,
    // so the bind source still exists while umount runs.
    ~HostsLookupOrder()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("/etc/nsswitch.conf")});
    }
    bool mounted() const { return m_mounted; }

private:
    // Holds the file that backs the bind mount; it must live as long as the mount does.
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The row texts of the browser's "Computers" list, in display order; assumes the list exists.
QStringList shownTexts(ComputerBrowser &browser)
{
    auto *list = browser.findChild<QListWidget *>(QStringLiteral("Computers"));
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
} // namespace

// Outside the root run the whole class is skipped. Inside it, a daemon that does not answer is a
// failure rather than a skip, because the script started one. The language is set to English so
// shown texts such as the " (Torvane server)" suffix match.
void TestAvahiNetns::initTestCase()
{
    // avahi-netns.sh starts a daemon for the root run: there it must answer.
    if (!RootTest::isRootRun())
        QSKIP("runs through avahi-netns.sh, beside a daemon of its own");
    QVERIFY2(AvahiComputerDiscovery().available(),
             "the Avahi daemon of avahi-netns.sh does not answer");
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
}

// Changes global Torvane_Unit state, so it must run before the forms that use it are created. Also
// writes a free port into chooser.port. Returns whether deploying the tool into \a dir succeeded.
bool TestAvahiNetns::useDeployedTool(const QTemporaryDir &dir, FakeChooser &chooser)
{
    Torvane_Unit::TempDir = dir.path();
    Torvane_Unit::LocalComputerName = QStringLiteral("netns-pc");
    chooser.port = QString::number(freePort());
    return IPerfDeployment::deploy(dir.path()).ok();
}

bool TestAvahiNetns::lists(const ComputerDiscovery &discovery, quint16 torvanePort)
{
    const QList<DiscoveredComputer> found = discovery.computers();
    return std::any_of(found.begin(), found.end(), [torvanePort](const DiscoveredComputer &c) {
        return c.torvaneServer && c.torvanePort == torvanePort;
    });
}

// The child's output is forwarded to the test's own, so daemon complaints show in the log. The
// caller terminates the process explicitly so that the published record is withdrawn at a point
// the test chooses.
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
    // Held in a unique_ptr so reset() can withdraw the announcement partway through the case.
    auto announcer = std::make_unique<ServiceAnnouncer>(QStringLiteral("Torvane test"), 5301);
    QTRY_VERIFY_WITH_TIMEOUT(announcer->announced(), kSettle);
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, 5301), kSettle);
    // At least one computersChanged was emitted on the way to the server being listed.
    QVERIFY(changes.count() > 0);

    // A second server with the same name takes the next one.
    ServiceAnnouncer twin(QStringLiteral("Torvane test"), 5302);
    QTRY_VERIFY_WITH_TIMEOUT(twin.announced(), kSettle);
    // The name clash is settled by renaming the second announcer with a " #2" suffix rather than
    // by failing.
    QCOMPARE(twin.name(), QStringLiteral("Torvane test #2"));

    // A nullopt result counts as a failure. Only the first entry is checked, and it has to be a
    // server.
    const std::optional<QList<DiscoveredComputer>> servers =
        findTorvaneServers(std::chrono::milliseconds(2000));
    QVERIFY(servers.has_value());
    QVERIFY(!servers->isEmpty());
    QVERIFY(servers->first().torvaneServer);

    // Destroying the announcer must withdraw it, which the discovery side sees as the port leaving
    // the list.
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
    // Two services on the same host; the count check further down requires that they merge into
    // one row.
    auto smb =
        publish({QStringLiteral("-s"), QStringLiteral("-H"), QStringLiteral("box7.local"),
                 QStringLiteral("BOX7"), QStringLiteral("_smb._tcp"), QStringLiteral("445")});
    auto server = publish({QStringLiteral("-s"), QStringLiteral("Published Torvane"),
                           QStringLiteral("_torvane._tcp"), QStringLiteral("5303")});

    QTRY_VERIFY_WITH_TIMEOUT(shownTexts(browser).contains(QStringLiteral("box7.local")), kSettle);
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, 5303), kSettle);
    // The server row must come first in the list and carry the suffix.
    QTRY_VERIFY_WITH_TIMEOUT(
        shownTexts(browser).first().endsWith(QStringLiteral(" (Torvane server)")), kSettle);
    QCOMPARE(shownTexts(browser).count(QStringLiteral("box7.local")), 1);

    // Stopping only the server's publisher removes the server but must leave the host row until
    // its two services are withdrawn as well. The address record goes last.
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
    FakeChooser chooser(dir.path());
    QVERIFY(useDeployedTool(dir, chooser));
    // The server form listens on the port useDeployedTool chose, so discovery is watched for
    // exactly that port.
    const quint16 port = chooser.port.toUShort();

    AvahiComputerDiscovery discovery;
    auto window = std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(lists(discovery, port), kSettle);
    // Closing the window, before it is destroyed, is enough to withdraw the announcement.
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!lists(discovery, port), kSettle);
    window.reset();
    QTRY_COMPARE(toolProcesses(dir.path()), 0);
}

// With mdns in the lookup order, the system resolves the .local name and the tool is given the
// name unchanged. Without it, the program resolves the name itself and passes the address.
void TestAvahiNetns::browsedLocalNameMeasures_data()
{
    QTest::addColumn<QByteArray>("hosts");
    QTest::addColumn<QString>("toolGets");
    QTest::newRow("the system resolves it (mdns in nsswitch.conf)")
        << QByteArray("files mdns4_minimal [NOTFOUND=return] dns") << "torvane-box.local";
    QTest::newRow("Torvane's own lookup (no mdns)") << QByteArray("files dns") << "10.77.0.2";
}

void TestAvahiNetns::browsedLocalNameMeasures()
{
    QFETCH(QByteArray, hosts);
    QFETCH(QString, toolGets);
    // Only inside the namespace avahi-netns.sh makes may the test replace a system file.
    if (qEnvironmentVariable("TORVANE_PRIVATE_MOUNTS") != QLatin1String("1"))
        QSKIP("needs the private mount namespace of avahi-netns.sh");
    // The mdns row needs the NSS module at one of the two library paths; otherwise it is skipped
    // rather than failed.
    if (hosts.contains("mdns") &&
        !QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/libnss_mdns4_minimal.so.2")) &&
        !QFile::exists(QStringLiteral("/lib/x86_64-linux-gnu/libnss_mdns4_minimal.so.2")))
        QSKIP("libnss-mdns is missing (scripts/install-deps.sh installs it)");
    // Kept alive until the end of the case, so the replaced lookup order holds for every run the
    // client starts.
    HostsLookupOrder order(hosts);
    QVERIFY(order.mounted());

    QTemporaryDir dir;
    FakeChooser chooser(dir.path());
    QVERIFY(useDeployedTool(dir, chooser));
    auto server = std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    server->show();
    // A computer of its own name, on an address of this namespace, serving Torvane.
    auto address = publish({QStringLiteral("-a"), QStringLiteral("-R"),
                            QStringLiteral("torvane-box.local"), QStringLiteral("10.77.0.2")});
    // Points at the server form's own port on torvane-box.local, so a measurement against the
    // browsed name reaches that form.
    auto service =
        publish({QStringLiteral("-s"), QStringLiteral("-H"), QStringLiteral("torvane-box.local"),
                 QStringLiteral("Box"), QStringLiteral("_torvane._tcp"), chooser.port});

    QList<QStringList> starts;
    int plays = 0;
    // Each run the client starts gets a fresh ArgumentRecorder writing into starts; the sound only
    // counts plays into plays.
    auto client = std::make_unique<TTorvane_Client_Form>(
        chooser, std::make_unique<CountingSound>(&plays),
        [&starts] { return std::make_unique<ArgumentRecorder>(&starts); });
    client->show();
    // Picked in the browse dialog, as a user does.
    QTimer poll;
    // browse() blocks in a modal dialog with its own event loop, so this timer, started before the
    // call and stopped after it, looks every 50 ms for the active ComputerBrowser. Once the
    // server's row is listed, it selects the row and accepts the dialog.
    connect(&poll, &QTimer::timeout, this, [] {
        auto *browser = qobject_cast<ComputerBrowser *>(QApplication::activeModalWidget());
        if (!browser)
            return;
        auto *list = browser->findChild<QListWidget *>(QStringLiteral("Computers"));
        const QList<QListWidgetItem *> found =
            list->findItems(QStringLiteral("torvane-box.local (Torvane server)"), Qt::MatchExactly);
        if (found.isEmpty())
            return;
        list->setCurrentItem(found.first());
        browser->accept();
    });
    poll.start(50);
    auto *edit = client->findChild<ServerNameEdit *>(QStringLiteral("Server_Edit"));
    edit->browse(QStringLiteral("Select the server..."));
    poll.stop();
    QCOMPARE(edit->text(), QStringLiteral("torvane-box.local"));

    // Starts measuring. Two or more result rows show that runs completed, and an empty
    // chooser.messages shows that no error was reported.
    client->ToggleClient();
    QTRY_VERIFY_WITH_TIMEOUT(client->rowCount() >= 2, kSettle);
    QVERIFY(chooser.messages.isEmpty());
    QVERIFY(!starts.isEmpty());
    // Every recorded start must carry toolGets as one of its arguments; on failure the whole
    // argument line is printed.
    for (const QStringList &arguments : starts)
        QVERIFY2(arguments.contains(toolGets), qPrintable(arguments.join(QLatin1Char(' '))));
    // Teardown order: client, then server, then the publishers, then a wait for every tool process
    // in the folder to exit.
    client->close();
    client.reset();
    server->close();
    server.reset();
    for (QProcess *process : {service.get(), address.get()}) {
        process->terminate();
        process->waitForFinished();
    }
    QTRY_COMPARE(toolProcesses(dir.path()), 0);
}

QTEST_MAIN(TestAvahiNetns)
#include "tst_avahinetns.moc"

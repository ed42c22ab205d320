#include "roottest.h"
#include "xdotool.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

/*!
 * Ends the real program in every way while its tool runs, the server's and a measuring
 * client's: no tool process may be left, the port must be free again, an orderly end
 * (SIGTERM, SIGHUP, SIGINT) removes the temp files and exits with 0, and so
 * does the end Qt makes when the X server is killed (exit code 1).
 *
 * Each case runs in a network namespace of its own making (port 5020 is then ours) and on
 * an Xvfb of its own, which one case kills.
 */
class TestTermination : public QObject
{
    Q_OBJECT

public:
    static void initMain() { RootTest::requireRoot(); } // network namespaces
    ~TestTermination() override { removeNamespace(); }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void noToolOutlivesTheProgram_data();
    void noToolOutlivesTheProgram();

private:
    void removeNamespace();
    bool startXvfb();
    QString inNamespaceProgram() const { return QStringLiteral("ip"); }
    QStringList inNamespace(const QStringList &command) const
    {
        return QStringList{"netns", "exec", m_namespace} + command;
    }
    bool serverMeasuresAgain();

    QString m_namespace = QStringLiteral("tvterm%1").arg(::getpid());
    bool m_namespaceMade = false;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_torvane;
    std::unique_ptr<QProcess> m_peer;
};

namespace {

const QString kPort = QStringLiteral("5020");

bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// Live (not yet reaped zombie) processes whose command line runs the tool from \a folder.
QList<qint64> toolProcesses(const QString &folder)
{
    QList<qint64> found;
    const QByteArray tool = QFile::encodeName(folder + QStringLiteral("/IPerf.exe"));
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().startsWith(tool))
            continue;
        const QString stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.mid(stat.lastIndexOf(')') + 2).startsWith('Z'))
            found << pid.toLongLong();
    }
    return found;
}

bool isAlive(qint64 pid)
{
    const QString stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    return !stat.isEmpty() && !stat.mid(stat.lastIndexOf(')') + 2).startsWith('Z');
}

QPoint windowPosition(const QString &window)
{
    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    geometry.waitForFinished(5000);
    QPoint position;
    for (const QString &line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("X=")))
            position.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            position.setY(line.mid(2).toInt());
    }
    return position;
}

} // namespace

void TestTermination::initTestCase()
{
    QVERIFY(runQuietly(QStringLiteral("ip"), {"netns", "add", m_namespace}));
    m_namespaceMade = true;
    QVERIFY(runQuietly(QStringLiteral("ip"), {"-n", m_namespace, "link", "set", "lo", "up"}));
}

void TestTermination::cleanup()
{
    for (auto *process : {m_torvane.get(), m_peer.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // Asked to end, Xvfb removes its lock and socket files.
    if (m_xvfb && m_xvfb->state() != QProcess::NotRunning) {
        m_xvfb->terminate();
        if (!m_xvfb->waitForFinished(5000))
            m_xvfb->kill();
    }
    m_torvane.reset();
    m_peer.reset();
    m_xvfb.reset();
}

void TestTermination::cleanupTestCase()
{
    removeNamespace();
}

void TestTermination::removeNamespace()
{
    if (m_namespaceMade)
        runQuietly(QStringLiteral("ip"), {"netns", "del", m_namespace});
    m_namespaceMade = false;
}

bool TestTermination::startXvfb()
{
    // Xvfb picks a free display itself and writes its number into the pipe (-displayfd), so
    // runs at the same time never race for a number.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return false;
    ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
    m_xvfb = std::make_unique<QProcess>();
    // No reset when the last client leaves: the readiness probe below is such a client, and a
    // program connecting while the server resets is refused.
    m_xvfb->start(QStringLiteral("Xvfb"), {"-displayfd", QString::number(pipe[1]), "-screen", "0",
                                           "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    const bool started = m_xvfb->waitForStarted(5000);
    ::close(pipe[1]);
    QByteArray display;
    pollfd readable = {pipe[0], POLLIN, 0};
    char c = 0;
    while (started && ::poll(&readable, 1, 10000) == 1 && ::read(pipe[0], &c, 1) == 1 && c != '\n')
        display += c;
    ::close(pipe[0]);
    if (display.isEmpty())
        return false;
    qputenv("DISPLAY", ':' + display);
    // Asked from inside the namespace, which reaches only the socket file, not the abstract
    // socket Xvfb may open first.
    return QTest::qWaitFor(
        [this] {
            return runQuietly(inNamespaceProgram(), inNamespace({QStringLiteral("xdpyinfo")}));
        },
        10000);
}

// A plain iperf server on the program's port, measured by a plain client.
bool TestTermination::serverMeasuresAgain()
{
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(inNamespaceProgram(),
                 inNamespace({QStringLiteral(TORVANE_IPERF_BINARY), "-s", "-p", kPort, "-y", "C"}));
    if (!server.waitForStarted(5000))
        return false;
    // Retried while the server is not listening yet.
    const bool measured = QTest::qWaitFor(
        [this] {
            QProcess client;
            client.setProcessChannelMode(QProcess::MergedChannels);
            client.start(inNamespaceProgram(),
                         inNamespace({QStringLiteral(TORVANE_IPERF_BINARY), "-c", "127.0.0.1", "-p",
                                      kPort, "-t", "1", "-y", "C"}));
            client.waitForFinished(15000);
            return client.readAll().count(',') >= 8;
        },
        10000);
    server.waitForReadyRead(3000);
    const QByteArray printed = server.readAll();
    server.kill();
    server.waitForFinished(5000);
    if (!measured || printed.contains("bind failed"))
        qWarning() << "server printed" << printed;
    return measured && !printed.contains("bind failed");
}

void TestTermination::noToolOutlivesTheProgram_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<QString>("ending");
    for (bool client : {false, true}) {
        const char *mode = client ? "measuring client" : "server";
        for (const char *ending :
             {"SIGTERM", "SIGTERM twice", "SIGHUP", "SIGINT", "SIGKILL", "X server killed"}) {
            QTest::addRow("%s, %s", mode, ending) << client << QString::fromLatin1(ending);
        }
    }
}

void TestTermination::noToolOutlivesTheProgram()
{
    QFETCH(bool, client);
    QFETCH(QString, ending);
    QVERIFY(startXvfb());
    QTemporaryDir temp;
    QVERIFY(temp.isValid());

    if (client) {
        m_peer = std::make_unique<QProcess>();
        m_peer->start(inNamespaceProgram(), inNamespace({QStringLiteral(TORVANE_IPERF_BINARY), "-s",
                                                         "-p", kPort, "-y", "C"}));
        QVERIFY(m_peer->waitForStarted(5000));
    }

    m_torvane = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // LeakSanitizer's own tracer crashes now and then at such an exit, while the sound's audio
    // threads end, and turns exit code 0 into 1. Leaks are not what this test looks at.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    m_torvane->setProcessEnvironment(environment);
    m_torvane->setProcessChannelMode(QProcess::MergedChannels);
    // "ip netns exec" execs the program: the pid is Torvane's own.
    m_torvane->start(inNamespaceProgram(), inNamespace({QStringLiteral(TORVANE_BINARY)}));
    QVERIFY(m_torvane->waitForStarted(5000));
    const qint64 pid = m_torvane->processId();

    QStringList windows;
    QTRY_VERIFY2_WITH_TIMEOUT((windows = Xdo::visibleWindowsOf(pid)).size() == 1,
                              qPrintable(QStringLiteral("%1 windows; %2")
                                             .arg(windows.size())
                                             .arg(QString::fromLocal8Bit(m_torvane->readAll()))),
                              15000);
    const QPoint chooser = windowPosition(windows.first());
    QVERIFY(Xdo::click(chooser + (client ? QPoint(164, 95) : QPoint(164, 159))));
    QTRY_VERIFY_WITH_TIMEOUT((windows = Xdo::visibleWindowsOf(pid)).size() == 1 &&
                                 windowPosition(windows.first()) != chooser,
                             15000);
    if (client) {
        const QPoint window = windowPosition(windows.first());
        QVERIFY(Xdo::click(window + QPoint(180, 436))); // Server_Edit
        QVERIFY(Xdo::run({QStringLiteral("type"), QStringLiteral("127.0.0.1")}));
        QVERIFY(Xdo::click(window + QPoint(185, 475))); // Start_Image
    }

    // The tool runs; a client has finished a run and started the next.
    QSet<qint64> seen;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (qint64 tool : toolProcesses(temp.path()))
                seen.insert(tool);
            return seen.size() >= (client ? 2 : 1);
        }(),
        15000);
    const QList<qint64> running = toolProcesses(temp.path());
    QVERIFY(!running.isEmpty());

    const bool orderly = ending.startsWith(QLatin1String("SIG")) && ending != "SIGKILL";
    if (ending == "X server killed") {
        m_xvfb->kill();
        m_xvfb->waitForFinished(5000);
        // Killed, it cannot remove its lock and socket files itself.
        const QString display = qEnvironmentVariable("DISPLAY").mid(1);
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(display));
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
    } else {
        const int signal = ending.startsWith(QLatin1String("SIGTERM")) ? SIGTERM
                           : ending == "SIGHUP"                        ? SIGHUP
                           : ending == "SIGINT"                        ? SIGINT
                                                                       : SIGKILL;
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        // The second comes while the first one's orderly close is under way.
        if (ending == "SIGTERM twice")
            QCOMPARE(::kill(pid_t(pid), signal), 0);
    }
    QVERIFY(m_torvane->waitForFinished(15000) || m_torvane->state() == QProcess::NotRunning);
    if (orderly) {
        QCOMPARE(m_torvane->exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_torvane->exitCode() == 0, m_torvane->readAll().constData());
    }
    // Qt ends the program by exit(1) when its display goes: no crash, so no files stay.
    if (orderly || ending == "X server killed") {
        const QStringList left =
            QDir(temp.path())
                .entryList({"IPerf*", ".IPerf*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
    for (qint64 tool : running)
        QTRY_VERIFY2_WITH_TIMEOUT(!isAlive(tool), qPrintable(QString::number(tool)), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(toolProcesses(temp.path()).isEmpty(), 5000);

    if (m_peer) {
        m_peer->kill();
        m_peer->waitForFinished(5000);
    }
    QVERIFY(serverMeasuresAgain());
}

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"

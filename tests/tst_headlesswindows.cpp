/*
 * Runs the window forms and the headless program against each other over loopback with the real
 * measuring tool. Before each test, init makes a fresh temporary directory and a FakeChooser whose
 * port field holds a free port, and both ends read that one port. The server end always starts
 * first, and the client starts only once that port is listening. Three pairings are tested: a
 * window client with a headless server, a headless client with a window server, and a window
 * server whose tool is killed with SIGSEGV and must come back on the same port and serve a client.
 */
#include "headlessprocess.h"
#include "imagebutton.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QLineEdit>

/*!
 * A window at one end and the headless program at the other, both with the real tool on
 * loopback: the two modes speak to each other.
 */
class TestHeadlessWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowClientAgainstHeadlessServer();
    void headlessClientAgainstWindowServer();
    void windowServerServesAgainAfterItsToolCrashes();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeChooser> m_chooser;
};

// Qt Test calls this before every test slot. Replacing m_dir and m_chooser destroys the previous
// ones, so each test gets an empty directory and a new port. The global LanguageOffset is set to
// English so that the tooltip compared later matches the English text.
void TestHeadlessWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Torvane_Unit::TempDir = m_dir->path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    m_chooser = std::make_unique<FakeChooser>(m_dir->path());
    // The headless process gets this port as a command-line argument, and the forms read it from
    // the chooser.
    m_chooser->port = QString::number(HeadlessTest::freePort());
}

void TestHeadlessWindows::windowClientAgainstHeadlessServer()
{
    HeadlessProcess server({QStringLiteral("--server"), QStringLiteral("--port"), m_chooser->port});
    server.start();
    // The client must not start before the server accepts connections, so the test waits up to 15
    // s for the port to listen.
    QTRY_VERIFY_WITH_TIMEOUT(HeadlessTest::listening(m_chooser->port.toUShort()), 15000);

    int plays = 0;
    TTorvane_Client_Form client(*m_chooser, std::make_unique<CountingSound>(&plays),
                                processRunners());
    client.findChild<QLineEdit *>(QStringLiteral("Server_Edit"))
        ->setText(QStringLiteral("127.0.0.1"));
    client.show();
    auto *start = client.findChild<ImageButton *>(QStringLiteral("Start_Image"));
    // The press and the release both land at point (15, 15) inside the start button, and the
    // cursor is moved to the same spot.
    QCursor::setPos(start->mapToGlobal(QPoint(15, 15)));
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(15, 15));
    // Two rows must appear in the client window before it is closed, which ends the measuring from
    // the window's side.
    QTRY_VERIFY_WITH_TIMEOUT(client.rowCount() >= 2, 20000);
    client.close();

    QTRY_VERIFY_WITH_TIMEOUT(server.outLines().size() >= 2, 10000);
    QVERIFY2(server.outLines().first().contains(QStringLiteral(" MB  127.0.0.1  average ")),
             qPrintable(server.outLines().first()));
    // SIGTERM is how the headless server is meant to end: it must exit with code 0 and print its
    // "summary: " line last.
    server.signal(SIGTERM);
    QVERIFY(server.waitForEnd());
    QCOMPARE(server.exitCode(), 0);
    QVERIFY(server.outLines().last().startsWith(QStringLiteral("summary: ")));
}

void TestHeadlessWindows::headlessClientAgainstWindowServer()
{
    TTorvane_Server_Form server(*m_chooser, processRunners());
    server.show();
    QTRY_VERIFY_WITH_TIMEOUT(HeadlessTest::listening(m_chooser->port.toUShort()), 15000);

    HeadlessProcess client({"--client", "127.0.0.1", "--port", m_chooser->port, "--count", "3"});
    client.start();
    // The window's tool runs on this event loop: keep it turning while the client measures.
    QTRY_VERIFY_WITH_TIMEOUT(!client.running(), 30000);
    QVERIFY(client.waitForEnd());
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    const QStringList lines = client.outLines();
    // With --count 3, the output is three report lines plus one summary line, which gives four
    // lines.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.last().startsWith(QStringLiteral("summary: 3 rows from ")),
             qPrintable(lines.last()));
    // The window fills its rows from its tool's output, which can arrive after the client has
    // already ended, so the compare is retried.
    QTRY_COMPARE_WITH_TIMEOUT(server.rowCount(), 3, 10000);
    server.close();
}

void TestHeadlessWindows::windowServerServesAgainAfterItsToolCrashes()
{
    TTorvane_Server_Form server(*m_chooser, processRunners());
    server.show();
    const quint16 port = m_chooser->port.toUShort();
    QTRY_VERIFY_WITH_TIMEOUT(HeadlessTest::listening(port), 15000);
    // Returns the PIDs that pgrep -f finds for the tool path in this test's directory. The path is
    // regex-escaped because pgrep treats its pattern as a regular expression.
    const auto tools = [this] {
        QProcess pgrep;
        pgrep.start("pgrep", {"-f", QRegularExpression::escape(toolPath(m_dir->path()))});
        pgrep.waitForFinished(5000);
        return QString::fromLatin1(pgrep.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList before = tools();
    // Exactly one tool process must exist, the form's own, so that PID is the one to kill.
    QCOMPARE(before.size(), 1);
    ::kill(pid_t(before.first().toLongLong()), SIGSEGV);
    // Started again on the same port, nominally within 2 s; the event loop turns meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(
        tools().size() == 1 && tools() != before && HeadlessTest::listening(port), 5000);
    auto *list = server.findChild<QWidget *>(QStringLiteral("ListView"));
    QCOMPARE(
        list->toolTip(),
        QStringLiteral("The measuring tool had ended and was started again on port %1.").arg(port));

    // One more client run shows that the restarted tool really serves.
    HeadlessProcess client({"--client", "127.0.0.1", "--port", m_chooser->port, "--count", "1"});
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(!client.running(), 30000);
    QVERIFY(client.waitForEnd());
    QVERIFY2(client.exitCode() == 0, qPrintable(client.err()));
    QTRY_COMPARE_WITH_TIMEOUT(server.rowCount(), 1, 10000);
    QVERIFY(m_chooser->messages.isEmpty()); // no box for a restart that worked
    server.close();
}

QTEST_MAIN(TestHeadlessWindows)
#include "tst_headlesswindows.moc"

/*
 * Drives the client and server result windows and the mode chooser through their widgets, then
 * checks captions, pictures, rows, message boxes and tool processes. Before every test, init gives
 * a fresh temporary directory, English texts, a FakeChooser and a deployed tool. The FakeChooser
 * records messages, port, size and deploy calls. Client windows run either on FakeRunners, whose
 * runs the test ends by hand with chosen output lines through finishRun, or on processRunners with
 * the real tool, which startServer pairs with a listening server window. Every Start or Stop is a
 * click through pressStart, so the button toggles as it would for a user.
 */
#include "acceptandclose.h"
#include "fakerunner.h"
#include "imagebutton.h"
#include "resourceids.h"
#include "resultchart.h"
#include "resultlistmodel.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "torvaneclientform.h"
#include "torvaneform.h"
#include "torvaneresources.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace ResultWindowFixture;

namespace {

// A comma-separated report line. Its byte field 11796480 times 8 is 94371840, which is 90 ×
// 1048576. After this line the chart tests expect "90 Mbit/s".
const QString kReport90 =
    QStringLiteral("19700101000000,127.0.0.1,46778,127.0.0.1,5020,1,0.0-1.0,11796480,94371840");
// The same shape as kReport90, with another source port and id. 20971520 is 20 × 1048576, so a
// client that saw only this line reports an average speed of 20.
const QString kReport20 =
    QStringLiteral("19700101000000,127.0.0.1,46779,127.0.0.1,5020,2,0.0-1.0,2097152,20971520");

// Converts the label's pixmap to RGB32, so that both sides of a QCOMPARE against bitmapImage share
// one pixel format and only the pixels decide.
QImage shown(QLabel *image)
{
    return image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Converts the resource bitmap to the same RGB32 format as shown(), so the two images can be
// compared directly.
QImage bitmapImage(int id)
{
    return TorvaneResources::bitmap(id).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs each private slot as a test. It calls init before every one, and each *_data slot
// feeds its rows to the slot of the same name without the suffix.
class TestResultWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void columnsAndPictureFollowLanguage_data();
    void columnsAndPictureFollowLanguage();
    void measuresEndToEndOnLoopback();
    void stopAndStartRunNoSecondTool();
    void closingDuringRunLeavesNoTool_data();
    void closingDuringRunLeavesNoTool();
    void failureStopsAfterThirdRun_data();
    void failureStopsAfterThirdRun();
    void failureStopsWhenNothingListens();
    void failureStopsWhenServerClosesAtOnce();
    void nameThatCannotBeHostIsRefusedAtStart();
    void emptyServerNameStartsNothing();
    void newServerNameResetsButLetterCaseDoesNot();
    void soundFollowsToggle();
    void chartShowsPreviousLineColourAndTexts();
    void serverShowsEveryLineOfOneTick();
    void serverClosedBeforeFirstTickStartsNothing();
    void serverToolFailureShowsReasonOnce_data();
    void serverToolFailureShowsReasonOnce();
    void serverOnTakenPortShowsReason();
    void deploysToolAgainWhenItVanished();
    void chooserOpensWindowsModallyAndShowsAgain_data();
    void chooserOpensWindowsModallyAndShowsAgain();

private:
    /// A client window with fake runners, or with the real tool when \a realTool.
    std::unique_ptr<TTorvane_Client_Form> makeClient(const QString &serverName,
                                                     bool realTool = false);
    /// A server window whose real tool listens on a free loopback port.
    /// A server window whose tool listens; null when it does not.
    std::unique_ptr<TTorvane_Server_Form> startServer();
    // Clicks the client's Start image, which toggles between Start and Stop depending on whether
    // the client is running.
    void pressStart(TTorvane_Client_Form *client);
    /// The client's current run prints \a lines and ends; the work it queues runs.
    void finishRun(const QStringList &lines);
    // The newest runner in m_runners. It is only meaningful once a runner has been made, and
    // stopAndStartRunNoSecondTool expects it to read null after the client has closed.
    FakeRunner *runner() const { return m_runners.last(); }
    template <typename T> static T *child(QWidget *window, const char *name)
    {
        // findChild searches recursively by objectName. It yields null when no child has that name
        // and type.
        return window->findChild<T *>(QLatin1String(name));
    }

    // A per-test directory holding the deployed tool. Replacing it in init deletes the previous
    // test's directory with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Stands in for the chooser. The tests read its recorded message boxes and deployCalls, and
    // set its port and size before building a window.
    std::unique_ptr<FakeChooser> m_chooser;
    FakeRunners m_runners;
    // Counted up by every CountingSound a client owns. Tests compare it with the number of client
    // rows.
    int m_plays = 0;
};

// Torvane_Unit::TempDir and LanguageOffset are global, so they are reset here. Otherwise the
// German row of columnsAndPictureFollowLanguage would leave German texts for the next test.
void TestResultWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Torvane_Unit::TempDir = m_dir->path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    // The chooser is built after TempDir is set, from the same path, so it and the windows work in
    // this test's directory.
    m_chooser = std::make_unique<FakeChooser>(m_dir->path());
    m_runners = FakeRunners();
    m_plays = 0;
    // Deploys the tool into the fresh directory before any window starts a run. A failure here
    // stops the test before it gives misleading results.
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
}

std::unique_ptr<TTorvane_Client_Form> TestResultWindows::makeClient(const QString &serverName,
                                                                    bool realTool)
{
    // The sound object increments m_plays on each play. Without realTool, every run goes through
    // m_runners, so runner() and m_runners.made see it.
    auto client = std::make_unique<TTorvane_Client_Form>(
        *m_chooser, std::make_unique<CountingSound>(&m_plays),
        realTool ? processRunners() : m_runners.factory());
    // The server name is typed before show(), as a user would have it in the edit before pressing
    // Start.
    child<QLineEdit>(client.get(), "Server_Edit")->setText(serverName);
    client->show();
    return client;
}

std::unique_ptr<TTorvane_Server_Form> TestResultWindows::startServer()
{
    // The port is chosen before the window is built, so the server window reads it from the
    // chooser when it starts its tool.
    m_chooser->port = QString::number(freePort());
    auto server = std::make_unique<TTorvane_Server_Form>(*m_chooser, processRunners());
    server->show();
    // Its tool prints nothing when it listens: the kernel's table tells.
    const quint16 port = m_chooser->port.toUShort();
    // qWaitFor keeps the event loop going for at most its default of five seconds. Both conditions
    // are required, because a started process does not yet mean the port is bound, and a client
    // connecting earlier would be refused.
    if (!QTest::qWaitFor([&] { return server->ToolStarted() && TestNet::listening(port); }))
        return nullptr;
    return server;
}

void TestResultWindows::pressStart(TTorvane_Client_Form *client)
{
    // Presses and releases at (15, 15) inside the button, with the real cursor moved to the same
    // spot, as a user's click would be.
    auto *start = child<ImageButton>(client, "Start_Image");
    QCursor::setPos(start->mapToGlobal(QPoint(15, 15)));
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(15, 15));
}

// Requires a runner that is still running. A QVERIFY failure here returns only from this helper;
// the calling test keeps going with the failure recorded.
void TestResultWindows::finishRun(const QStringList &lines)
{
    QVERIFY(runner() && runner()->isRunning());
    runner()->finishRun(lines);
    // Delivers the posted events the finished run queued, so its row and the next start exist
    // before the caller's checks.
    QCoreApplication::sendPostedEvents();
}

void TestResultWindows::columnsAndPictureFollowLanguage_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("serverColumns");
    QTest::addColumn<QStringList>("clientColumns");
    QTest::addColumn<int>("picture");
    // Offset 0 selects German, and the checks below treat any other offset as English. The client
    // has one more column, the buffer size.
    QTest::newRow("English") << 1000 << QStringList{"Time", "Speed", "Transfer", "Connection"}
                             << QStringList{"Time", "Speed", "Transfer", "Buffer", "Connection"}
                             << int(ResourceId::InstructionsEnglish);
    QTest::newRow("German") << 0 << QStringList{"Zeit", "Geschwindigkeit", "Transfer", "Verbindung"}
                            << QStringList{"Zeit", "Geschwindigkeit", "Transfer", "Puffer",
                                           "Verbindung"}
                            << int(ResourceId::InstructionsGerman);
}

void TestResultWindows::columnsAndPictureFollowLanguage()
{
    QFETCH(int, offset);
    QFETCH(QStringList, serverColumns);
    QFETCH(QStringList, clientColumns);
    QFETCH(int, picture);
    // Set before the windows are built, so their captions, pictures and tooltips come out in the
    // row's language.
    Torvane_Unit::LanguageOffset = offset;
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    auto client = makeClient(QString());
    // Reads the horizontal header captions from the table's model, column by column, for
    // comparison with the row's expected list.
    const auto captions = [](QWidget *window) {
        auto *model = child<QTableView>(window, "ListView")->model();
        QStringList result;
        for (int column = 0; column < model->columnCount(); ++column)
            result << model->headerData(column, Qt::Horizontal).toString();
        return result;
    };
    QCOMPARE(captions(&server), serverColumns);
    QCOMPARE(captions(client.get()), clientColumns);
    QCOMPARE(shown(child<QLabel>(&server, "Graph_Image")), bitmapImage(picture));
    QCOMPARE(shown(child<QLabel>(client.get(), "Graph_Image")), bitmapImage(picture));
    const QString editHint = child<QLineEdit>(client.get(), "Server_Edit")->toolTip();
    // The edit's tooltip spans several lines joined with CR LF.
    QVERIFY(editHint.contains(QStringLiteral("\r\n")));
    QVERIFY(editHint.startsWith(Torvane_Unit::LanguageOffset == 0
                                    ? QStringLiteral("Server angeben")
                                    : QStringLiteral("Define the server")));
    QCOMPARE(child<QWidget>(&server, "Size_Image")->toolTip(),
             offset == 0 ? QStringLiteral("Kompakt Modus...") : QStringLiteral("Compact size..."));
    server.close();
}

void TestResultWindows::measuresEndToEndOnLoopback()
{
    auto server = startServer();
    QVERIFY(server);

    // Uses the real tool against the real server on loopback, so the whole path from tool output
    // to table rows is exercised.
    auto client = makeClient(QStringLiteral("127.0.0.1"), true);
    pressStart(client.get());
    QVERIFY(client->Running());
    QCOMPARE(child<ImageButton>(client.get(), "Start_Image")->shownId(),
             int(ResourceId::StopNormal));
    // Allows ten seconds for the real tool to report at least three intervals to each side.
    QTRY_VERIFY_WITH_TIMEOUT(client->rowCount() >= 3 && server->rowCount() >= 3, 10000);

    auto *clientRows =
        qobject_cast<ResultListModel *>(child<QTableView>(client.get(), "ListView")->model());
    const QStringList row = clientRows->rowTexts(0);
    // The client row has five cells: time, speed, transfer, buffer and connection. The buffer
    // shows 2 KB by default.
    QCOMPARE(row.size(), 5);
    QVERIFY2(row[1].endsWith(QStringLiteral(" Mbit/s")), qPrintable(row.join(QLatin1Char('|'))));
    QVERIFY(row[2].endsWith(QStringLiteral(" MB")));
    QCOMPARE(row[3], QStringLiteral("2 KB"));
    QCOMPARE(row[4], QStringLiteral("127.0.0.1"));
    auto *serverRows =
        qobject_cast<ResultListModel *>(child<QTableView>(server.get(), "ListView")->model());
    // The server table has no buffer column, so its connection cell is index 3.
    QCOMPARE(serverRows->rowTexts(0).value(3), QStringLiteral("127.0.0.1"));
    QVERIFY(child<QTableView>(server.get(), "ListView")
                ->toolTip()
                .contains(QStringLiteral(" Mbit/s max.")));
    // Once samples arrive, the graph label shows the chart instead of the instructions picture.
    QVERIFY(shown(child<QLabel>(server.get(), "Graph_Image")) !=
            bitmapImage(ResourceId::InstructionsEnglish));
    // One sound per client row. The server window was given no sound object, so its rows add
    // nothing.
    QCOMPARE(m_plays, client->rowCount());

    client->close();
    server->close();
}

void TestResultWindows::stopAndStartRunNoSecondTool()
{
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    // First run: one row. Finishing it makes the client start the next run, which brings starts to
    // 2.
    finishRun({kReport90});
    QCOMPARE(client->rowCount(), 1);

    pressStart(client.get()); // Stop
    QVERIFY(!client->Running());
    pressStart(client.get()); // Start at once, while the run is still going
    QVERIFY(client->Running());
    // Still 2: the new Start waits for the run that is still going instead of launching a second
    // tool.
    QCOMPARE(runner()->starts, 2);
    finishRun({kReport20}); // measured before the Start: no row
    // Ending the old run lets the waiting Start launch its run: starts reaches 3, and the old
    // output gives no row.
    QCOMPARE(runner()->starts, 3);
    QCOMPARE(client->rowCount(), 1);
    finishRun({kReport20});
    QCOMPARE(runner()->overlappingStarts, 0);
    QCOMPARE(client->rowCount(), 2);
    client->close();
    // Closing the client releases its runner.
    QCOMPARE(runner(), nullptr);
}

void TestResultWindows::closingDuringRunLeavesNoTool_data()
{
    QTest::addColumn<bool>("stopFirst");
    QTest::newRow("close while measuring") << false;
    QTest::newRow("close right after a Stop") << true;
}

void TestResultWindows::closingDuringRunLeavesNoTool()
{
    QFETCH(bool, stopFirst);
    auto server = startServer();
    QVERIFY(server);
    auto client = makeClient(QStringLiteral("127.0.0.1"), true);
    pressStart(client.get());
    // Waits until exactly one client-mode tool process from this directory is running.
    QTRY_COMPARE(toolProcesses(m_dir->path(), QStringLiteral("-c")), 1);
    if (stopFirst)
        pressStart(client.get());
    client->close();
    // Checked without waiting: close must have ended the client's tool before it returned, whether
    // or not Stop came first.
    QCOMPARE(toolProcesses(m_dir->path(), QStringLiteral("-c")), 0);
    server->close();
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

void TestResultWindows::failureStopsAfterThirdRun_data()
{
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QString>("toolLine");
    QTest::addColumn<int>("startFailures");
    QTest::addColumn<QString>("message");
    // Each of the first five rows feeds one tool line that the client must treat as a failed
    // connection.
    const QString failed = QStringLiteral("The connection to %1 has failed.");
    QTest::newRow("connection refused")
        << "127.0.0.1"
        << "tcp connect failed: Connection refused" << 0 << failed.arg("127.0.0.1");
    QTest::newRow("name cannot be resolved")
        << "nosuchhost.invalid"
        << "nosuchhost.invalid: Unknown host" << 0 << failed.arg("nosuchhost.invalid");
    QTest::newRow("resolver failure")
        << "Srv1"
        << "Srv1: Host name lookup failure" << 0 << failed.arg("Srv1");
    // Ten comma fields, yet no report: no row from the tool's error text (as iperf 2.1.8
    // printed it for a name that now never reaches it).
    QTest::newRow("error text about a name with commas")
        << "srv"
        << "20240101000000,1,5,9.9.9.9,5020,3,0,9,999999999,: Unknown host" << 0
        << failed.arg("srv");
    // A server that accepted and closed: 1366 Mbit/s claimed for no time at all.
    QTest::newRow("connection that carried nothing")
        << "srv"
        << "19700101000000,127.0.0.1,45598,127.0.0.1,5020,1,0.0-0.0,128060,1432839160" << 0
        << failed.arg("srv") + "\r\nThe server closed the connection before any data went over it.";
    // The runner's own line is the reason: the network is not to blame.
    QTest::newRow("tool cannot start")
        << "127.0.0.1" << QString() << 3
        << QStringLiteral("error: cannot start \"<tool>\": execvp: Permission denied");
}

void TestResultWindows::failureStopsAfterThirdRun()
{
    QFETCH(QString, serverName);
    QFETCH(QString, toolLine);
    QFETCH(int, startFailures);
    QFETCH(QString, message);
    // The expected text names the deployed tool's path, which is only known at run time.
    message.replace(QStringLiteral("<tool>"), toolPath(m_dir->path()));
    m_runners.startFailures = startFailures;
    auto client = makeClient(serverName);
    pressStart(client.get());
    // Three failed runs in a row. The box must come only after the third, so the message list is
    // checked empty at the top of each round.
    for (int run = 0; run < 3; ++run) {
        QVERIFY(m_chooser->messages.isEmpty());
        if (startFailures > 0)
            client->session().tick(); // a start that failed ends no run: the timer's tick
        else
            finishRun({toolLine});
    }
    QVERIFY(!client->Running());
    QCOMPARE(runner()->starts, 3);
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].caption, QStringLiteral("ERROR"));
    QCOMPARE(m_chooser->messages[0].text, message);
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Error);
    // The failure count returns to zero after the box, so a later Start counts from nothing again.
    QCOMPARE(client->FailureCount(), 0);
    auto *start = child<ImageButton>(client.get(), "Start_Image");
    // After the stop, the window is back at its idle state: play icon, start tooltip, instructions
    // picture and no rows.
    QCOMPARE(start->shownId(), int(ResourceId::PlayNormal));
    QCOMPARE(start->toolTip(), QStringLiteral("Start the connection to the server..."));
    QCOMPARE(shown(child<QLabel>(client.get(), "Graph_Image")),
             bitmapImage(ResourceId::InstructionsEnglish));
    QCOMPARE(client->rowCount(), 0);
}

void TestResultWindows::failureStopsWhenNothingListens()
{
    // A fresh free port with nothing listening on it, so every real connection attempt is refused.
    m_chooser->port = QString::number(freePort());
    auto client = makeClient(QStringLiteral("127.0.0.1"), true);
    pressStart(client.get());
    // Gives the real tool up to fifteen seconds to fail three times.
    QTRY_VERIFY_WITH_TIMEOUT(!client->Running(), 15000);
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].text,
             QStringLiteral("The connection to 127.0.0.1 has failed."));
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

// The real tool against a server that accepts every connection and closes it at once.
void TestResultWindows::failureStopsWhenServerClosesAtOnce()
{
    m_chooser->port = QString::number(freePort());
    QProcess server;
    QVERIFY(startAcceptAndCloseServer(server, m_chooser->port));
    auto client = makeClient(QStringLiteral("127.0.0.1"), true);
    pressStart(client.get());
    // Allows thirty seconds, because each real attempt connects before the helper server closes
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(!client->Running(), 30000);
    // The helper server is killed and reaped before the checks. A failing QCOMPARE returns at once
    // and would otherwise leave the helper running.
    server.kill();
    server.waitForFinished();
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].text,
             QStringLiteral("The connection to 127.0.0.1 has failed.\r\nThe server closed the "
                            "connection before any data went over it."));
    QCOMPARE(client->rowCount(), 0);
    // No sound and no row: a connection that carried nothing counts as a failure, not as a sample.
    QCOMPARE(m_plays, 0);
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

// A name with a comma or a control character names no host: the failure message at once,
// no tool run.
void TestResultWindows::nameThatCannotBeHostIsRefusedAtStart()
{
    const QString name = QStringLiteral("20240101000000,1,5,9.9.9.9,5020,3,0,9,999999999,");
    auto client = makeClient(name);
    pressStart(client.get());
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].text,
             QStringLiteral("The connection to %1 has failed.").arg(name));
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Error);
    QVERIFY(!client->Running());
    // No runner was even made, so the refusal happens before any tool would start.
    QVERIFY(m_runners.made.isEmpty());
    QCOMPARE(client->rowCount(), 0);
    QCOMPARE(child<ImageButton>(client.get(), "Start_Image")->shownId(),
             int(ResourceId::PlayNormal));
}

void TestResultWindows::emptyServerNameStartsNothing()
{
    // A size is offered, yet the buffer text must stay at its 2 KB default, because the refusal
    // comes before anything starts.
    m_chooser->size = QStringLiteral("1000");
    auto client = makeClient(QString());
    pressStart(client.get());
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].caption, QStringLiteral("INFORMATION"));
    QCOMPARE(m_chooser->messages[0].text, QStringLiteral("Please enter the server name first."));
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Information);
    QVERIFY(!client->Running());
    QCOMPARE(client->BufferText(), QStringLiteral("2 KB"));
    QVERIFY(m_runners.made.isEmpty());
}

void TestResultWindows::newServerNameResetsButLetterCaseDoesNot()
{
    auto client = makeClient(QStringLiteral("Alpha"));
    pressStart(client.get());
    // Two rows from two runs against "Alpha".
    finishRun({kReport90});
    finishRun({kReport90});
    QCOMPARE(client->rowCount(), 2);
    pressStart(client.get());
    // Stop, then end the stopped run with no output, so nothing is running before the next Start.
    finishRun({});

    auto *edit = child<QLineEdit>(client.get(), "Server_Edit");
    edit->setText(QStringLiteral("ALPHA"));
    // "ALPHA" differs from "Alpha" only in letter case. The client keeps the old name, passes
    // "Alpha" to the tool and keeps both rows.
    pressStart(client.get());
    QCOMPARE(client->ServerName(), QStringLiteral("Alpha"));
    QVERIFY(runner()->startedCommands.last().arguments.contains(QStringLiteral("Alpha")));
    QCOMPARE(client->rowCount(), 2);
    pressStart(client.get());
    finishRun({});

    edit->setText(QStringLiteral("Beta"));
    // A really different name clears the rows, the statistics and the chart series before the new
    // run.
    pressStart(client.get());
    QCOMPARE(client->ServerName(), QStringLiteral("Beta"));
    QCOMPARE(client->rowCount(), 0);
    QCOMPARE(client->reportStep().statistics().MaxSpeed(), 0);
    QCOMPARE(client->series().Values().Count(), 0);
    finishRun({kReport20});
    QCOMPARE(client->rowCount(), 1);
    // After the reset, only kReport20's speed counts, so the average is exactly 20.
    QCOMPARE(client->reportStep().statistics().AverageSpeed(), 20);
    client->close();
}

void TestResultWindows::soundFollowsToggle()
{
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    finishRun({kReport90});
    // A line without a report adds no row, so it plays no sound. The count stays at one.
    finishRun({QStringLiteral("no report")});
    QCOMPARE(m_plays, 1);

    auto *speaker = child<ImageButton>(client.get(), "Speaker_Image");
    // Clicking the speaker image switches sound off and changes its icon and tooltip.
    QCursor::setPos(speaker->mapToGlobal(QPoint(10, 10)));
    QTest::mousePress(speaker, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(speaker, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!client->SoundOn());
    QCOMPARE(speaker->shownId(), int(ResourceId::SpeakerOffNormal));
    QCOMPARE(speaker->toolTip(), QStringLiteral("Sound off..."));
    finishRun({kReport90});
    QCOMPARE(client->rowCount(), 2);
    // The new row comes without a sound, because plays follow the toggle.
    QCOMPARE(m_plays, 1);
    client->close();
}

void TestResultWindows::chartShowsPreviousLineColourAndTexts()
{
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    finishRun({kReport90});
    QCOMPARE(client->rowCount(), 1);
    // The first sample is drawn with the settings of creation: no corner texts.
    const QImage first = client->chart().Picture();
    // The strip near the top-right corner of the picture in which the test looks for the text
    // colour.
    const QRect topRight(330, 1, 69, 14);
    // QRect's right and bottom are inclusive, so every pixel of the area is scanned. The lambda
    // returns on the first exact colour match.
    const auto hasColour = [](const QImage &image, const QRect &area, const QColor &colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const QColor grade90(51, 255, 0);
    // Although TopRightText already holds "90 Mbit/s", no pixel of that text's colour appears yet.
    QVERIFY(!hasColour(first, topRight, grade90));
    QCOMPARE(client->chart().TopRightText(), QStringLiteral("90 Mbit/s"));

    finishRun({kReport20});
    QCOMPARE(client->rowCount(), 2);
    // The second draw shows the first line's speed, in the first line's colour: the pixels
    // where "90 Mbit/s" and "20 Mbit/s" differ read "90" on the drawn picture.
    const QImage second = client->chart().Picture();
    QVERIFY(hasColour(second, topRight, grade90));
    // Renders a stand-alone chart set up like the client's, with only the given corner text in
    // grade90's colour. The result is a reference picture of each text.
    const auto cornerText = [&grade90](const QString &text) {
        TRAG chart(400, 200);
        TRAGGraph series(17);
        ResultChart::configure(chart, series);
        chart.setShowTopRightText(true);
        chart.setFontColor(RGB(grade90.red(), grade90.green(), grade90.blue()));
        chart.setTopRightText(text);
        chart.Draw(true);
        return chart.Picture();
    };
    const QImage previous = cornerText(QStringLiteral("90 Mbit/s"));
    const QImage newest = cornerText(QStringLiteral("20 Mbit/s"));
    // Only pixels where the "90" and "20" renderings differ can tell which text was drawn. Each of
    // them must match the "90" rendering in the client's picture.
    int differing = 0;
    for (int y = 0; y < previous.height(); ++y) {
        for (int x = 0; x < previous.width(); ++x) {
            if (previous.pixel(x, y) == newest.pixel(x, y))
                continue;
            ++differing;
            QCOMPARE(second.pixel(x, y), previous.pixel(x, y));
        }
    }
    // Ensures the two reference renderings differed at all, so the loop really compared something.
    QVERIFY(differing > 0);
    QCOMPARE(client->chart().TopRightText(), QStringLiteral("20 Mbit/s"));
    // The series colour has changed for the newest, slower line, while the corner text was drawn
    // in the previous one's colour.
    QCOMPARE(client->series().Color(), RGB(255, 102, 0));
    client->close();
}

void TestResultWindows::serverShowsEveryLineOfOneTick()
{
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    server.show();
    // The first tick starts the server's tool. The runner only exists after it.
    server.session().tick();
    runner()->print({kReport90, kReport20});
    // Both printed lines are read in the second tick, and each one becomes a row.
    server.session().tick();
    QCOMPARE(server.rowCount(), 2);
    auto *rows = qobject_cast<ResultListModel *>(child<QTableView>(&server, "ListView")->model());
    // Newest first: row 0 holds the second printed line, 20 Mbit/s, and row 1 holds the first, 90
    // Mbit/s.
    QCOMPARE(rows->rowTexts(0).value(1), QStringLiteral("20 Mbit/s"));
    QCOMPARE(rows->rowTexts(1).value(1), QStringLiteral("90 Mbit/s"));
    QCOMPARE(shown(child<QLabel>(&server, "Graph_Image")), server.chart().Picture());
    QVERIFY(m_chooser->messages.isEmpty());
    server.close();
}

void TestResultWindows::serverClosedBeforeFirstTickStartsNothing()
{
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    server.show();
    server.close();
    // A tick after close must not start the tool, so no runner is ever made.
    server.session().tick();
    QVERIFY(!server.ToolStarted());
    QVERIFY(m_runners.made.isEmpty());
}

void TestResultWindows::serverToolFailureShowsReasonOnce_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("startFailures");
    QTest::addColumn<QString>("reason");
    const QString bind = QStringLiteral("listener bind failed: Address already in use");
    // The box's reason is the bind line, even when another line follows it in the same tick.
    QTest::newRow("port taken") << QStringList{bind} << 0 << bind;
    QTest::newRow("port taken, another line after it in the same tick")
        << QStringList{bind, QStringLiteral("Server listening on TCP port 6001")} << 0 << bind;
    // A tool that ends while serving is started again without a box (the monitor tests).
    QTest::newRow("tool cannot start")
        << QStringList{} << 1
        << QStringLiteral("error: cannot start \"<tool>\": execvp: Permission denied");
}

void TestResultWindows::serverToolFailureShowsReasonOnce()
{
    QFETCH(QStringList, lines);
    QFETCH(int, startFailures);
    QFETCH(QString, reason);
    reason.replace(QStringLiteral("<tool>"), toolPath(m_dir->path()));
    // A fixed port, so the expected message text can name it.
    m_chooser->port = QStringLiteral("6001");
    m_runners.startFailures = startFailures;
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    server.show();
    server.session().tick();
    // A runner whose start failed is not running and has no lines to deliver.
    if (runner()->isRunning())
        runner()->finishRun(lines);
    QCoreApplication::sendPostedEvents();
    // Two more ticks. The box must not repeat and the tool must not start again, so starts stays
    // at 1.
    server.session().tick();
    server.session().tick();
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].caption, QStringLiteral("ERROR"));
    QCOMPARE(m_chooser->messages[0].text,
             QStringLiteral("The server cannot listen on port 6001:\r\n") + reason);
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Error);
    // The window stays open and shows its instructions picture after the failure.
    QVERIFY(server.isVisible());
    QCOMPARE(shown(child<QLabel>(&server, "Graph_Image")),
             bitmapImage(ResourceId::InstructionsEnglish));
    QCOMPARE(runner()->starts, 1);
    server.close();
}

void TestResultWindows::serverOnTakenPortShowsReason()
{
    QTcpServer taken;
    // Port 0 lets the system pick a free port. This server then holds it, so the real tool's bind
    // fails.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    m_chooser->port = QString::number(taken.serverPort());
    TTorvane_Server_Form server(*m_chooser, processRunners());
    server.show();
    QTRY_COMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].text,
             QStringLiteral("The server cannot listen on port %1:\r\n"
                            "listener bind failed: Address already in use")
                 .arg(m_chooser->port));
    QVERIFY(server.isVisible());
    QCOMPARE(shown(child<QLabel>(&server, "Graph_Image")),
             bitmapImage(ResourceId::InstructionsEnglish));
    server.close();
    // Closing the window adds no second box, and no tool process is left behind.
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

void TestResultWindows::deploysToolAgainWhenItVanished()
{
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    // The tool is made ready right before every start.
    pressStart(client.get());
    // The tool is deployed once per start, before launching.
    QCOMPARE(m_chooser->deployCalls, 1);
    // Removes the deployed tool while the first run is still going.
    IPerfDeployment::cleanUp(m_dir->path());
    finishRun({kReport90});
    // Ending the run triggers the next start, which deploys again and restores the executable and
    // its licence file.
    QCOMPARE(m_chooser->deployCalls, 2);
    QVERIFY(IPerfDeployment::executableIsTrusted(m_dir->path()));
    QVERIFY(QFileInfo::exists(IPerfDeployment::licensePath(m_dir->path())));
    QCOMPARE(runner()->starts, 2);
    client->close();
}

void TestResultWindows::chooserOpensWindowsModallyAndShowsAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("server mode") << "Server_Image"
                                 << "Torvane_Server_Form";
    QTest::newRow("client mode") << "Client_Image"
                                 << "Torvane_Client_Form";
}

void TestResultWindows::chooserOpensWindowsModallyAndShowsAgain()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    TTorvane_Form chooser;
    // The chooser builds result windows through createResultWindow, so the real windows open.
    chooser.setResultWindowFactory(createResultWindow);
    chooser.show();
    QString opened;
    bool chooserHidden = false;
    QTimer closer;
    // Every 200 ms, the timer looks for an open modal window. It records that window's objectName
    // and whether the chooser was hidden meanwhile, then closes it.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        opened = modal->objectName();
        chooserHidden = !chooser.isVisible();
        modal->close();
    });
    closer.start(200);
    auto *image = chooser.findChild<ImageButton *>(button);
    QCursor::setPos(image->mapToGlobal(QPoint(10, 10)));
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
    // The release opens the result window modally and returns only after the timer has closed it.
    // The checks below therefore see the end state.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened, window);
    QVERIFY(chooserHidden);
    // After the modal window closes, the chooser is shown again and no modal window remains.
    QVERIFY(chooser.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

// Builds the application object and runs every test slot of TestResultWindows in order.
QTEST_MAIN(TestResultWindows)
#include "tst_resultwindows.moc"

#include "imagebutton.h"
#include "resourceids.h"
#include "resultlistmodel.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "torvaneclientform.h"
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

const QString kReport90 =
    QStringLiteral("19700101000000,127.0.0.1,46778,127.0.0.1,5020,1,0.0-1.0,11796480,94371840");
const QString kReport20 =
    QStringLiteral("19700101000000,127.0.0.1,46779,127.0.0.1,5020,2,0.0-1.0,2097152,20971520");

QImage shown(QLabel *image)
{
    return image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage bitmapImage(int id)
{
    return TorvaneResources::bitmap(id).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestResultWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsAndPictureFollowLanguage_data();
    void columnsAndPictureFollowLanguage();
    void measuresEndToEndOnLoopback();
    void stopAndStartRunNoSecondTool();
    void closingDuringRunLeavesNoTool_data();
    void closingDuringRunLeavesNoTool();
    void failureStopsAfterThirdRun_data();
    void failureStopsAfterThirdRun();
    void emptyServerNameStartsNothing();
    void newServerNameResetsButLetterCaseDoesNot();
    void soundFollowsToggle();
    void chartShowsPreviousLineColourAndTexts();
    void serverShowsEveryLineOfOneTick();
    void serverClosedBeforeFirstTickStartsNothing();
    void deploysToolAgainWhenItVanished();
    void chooserOpensWindowsModallyAndShowsAgain_data();
    void chooserOpensWindowsModallyAndShowsAgain();

private:
    std::unique_ptr<TTorvane_Client_Form> makeClient(const QString &serverName);
    /// A server window whose real tool listens on a free loopback port.
    std::unique_ptr<TTorvane_Server_Form> startServer();
    void pressStart(TTorvane_Client_Form *client);
    template <typename T> static T *child(QWidget *window, const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeChooser> m_chooser;
    int m_plays = 0;
};

void TestResultWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Torvane_Unit::TempDir = m_dir->path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    m_chooser = std::make_unique<FakeChooser>(m_dir->path());
    m_plays = 0;
    QVERIFY(IPerfDeployment::deploy(m_dir->path()));
}

void TestResultWindows::cleanup()
{
    QTRY_COMPARE(toolProcesses(m_dir->path()), 0);
}

std::unique_ptr<TTorvane_Client_Form> TestResultWindows::makeClient(const QString &serverName)
{
    auto client = std::make_unique<TTorvane_Client_Form>(
        *m_chooser, std::make_unique<CountingSound>(&m_plays), processRunners());
    child<QLineEdit>(client.get(), "Server_Edit")->setText(serverName);
    client->show();
    return client;
}

std::unique_ptr<TTorvane_Server_Form> TestResultWindows::startServer()
{
    m_chooser->port = QString::number(freePort());
    auto server = std::make_unique<TTorvane_Server_Form>(*m_chooser, processRunners());
    server->show();
    if (QTest::qWaitFor([&server] { return server->ToolStarted(); }))
        QTest::qWait(300); // until it listens
    return server;
}

void TestResultWindows::pressStart(TTorvane_Client_Form *client)
{
    auto *start = child<ImageButton>(client, "Start_Image");
    QCursor::setPos(start->mapToGlobal(QPoint(15, 15)));
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(15, 15));
}

void TestResultWindows::columnsAndPictureFollowLanguage_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("serverColumns");
    QTest::addColumn<QStringList>("clientColumns");
    QTest::addColumn<int>("picture");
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
    Torvane_Unit::LanguageOffset = offset;
    TTorvane_Server_Form server(*m_chooser, processRunners());
    auto client = makeClient(QString());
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
    QVERIFY(server->ToolStarted());

    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QVERIFY(client->Running());
    QCOMPARE(child<ImageButton>(client.get(), "Start_Image")->shownId(),
             int(ResourceId::StopNormal));
    QTRY_VERIFY_WITH_TIMEOUT(client->rowCount() >= 3 && server->rowCount() >= 3, 10000);

    auto *clientRows =
        qobject_cast<ResultListModel *>(child<QTableView>(client.get(), "ListView")->model());
    const QStringList row = clientRows->rowTexts(0);
    QCOMPARE(row.size(), 5);
    QVERIFY2(row[1].endsWith(QStringLiteral(" Mbit/s")), qPrintable(row.join(QLatin1Char('|'))));
    QVERIFY(row[2].endsWith(QStringLiteral(" MB")));
    QCOMPARE(row[3], QStringLiteral("2 KB"));
    QCOMPARE(row[4], QStringLiteral("127.0.0.1"));
    auto *serverRows =
        qobject_cast<ResultListModel *>(child<QTableView>(server.get(), "ListView")->model());
    QCOMPARE(serverRows->rowTexts(0).value(3), QStringLiteral("127.0.0.1"));
    QVERIFY(child<QTableView>(server.get(), "ListView")
                ->toolTip()
                .contains(QStringLiteral(" Mbit/s max.")));
    QVERIFY(shown(child<QLabel>(server.get(), "Graph_Image")) !=
            bitmapImage(ResourceId::InstructionsEnglish));
    QCOMPARE(m_plays, client->rowCount());

    client->close();
    server->close();
}

void TestResultWindows::stopAndStartRunNoSecondTool()
{
    auto server = startServer();
    QVERIFY(server->ToolStarted());
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QTRY_VERIFY_WITH_TIMEOUT(client->rowCount() >= 1, 10000);

    pressStart(client.get()); // Stop
    QVERIFY(!client->Running());
    pressStart(client.get()); // Start at once, while the run may still be going
    int most = 0;
    QElapsedTimer watch;
    watch.start();
    const int rowsBefore = client->rowCount();
    while (watch.elapsed() < 3000) {
        most = std::max(most, toolProcesses(m_dir->path(), QStringLiteral("-c")));
        QTest::qWait(20);
    }
    QCOMPARE(most, 1);
    QVERIFY(client->rowCount() > rowsBefore);
    client->close();
    server->close();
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
    QVERIFY(server->ToolStarted());
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QTRY_COMPARE(toolProcesses(m_dir->path(), QStringLiteral("-c")), 1);
    if (stopFirst)
        pressStart(client.get());
    client->close();
    QCOMPARE(toolProcesses(m_dir->path(), QStringLiteral("-c")), 0);
    server->close();
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

void TestResultWindows::failureStopsAfterThirdRun_data()
{
    QTest::addColumn<bool>("realTool");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QStringList>("toolLines");
    QTest::newRow("nothing listens on the port") << true << "127.0.0.1" << QStringList();
    QTest::newRow("name cannot be resolved")
        << false << "nosuchhost.invalid" << QStringList{"nosuchhost.invalid: Unknown host"};
    QTest::newRow("resolver failure")
        << false << "Srv1" << QStringList{"Srv1: Host name lookup failure"};
    // An empty list stands for a tool file that cannot be run at all.
    QTest::newRow("tool cannot start") << false << "127.0.0.1" << QStringList();
}

void TestResultWindows::failureStopsAfterThirdRun()
{
    QFETCH(bool, realTool);
    QFETCH(QString, serverName);
    QFETCH(QStringList, toolLines);
    if (realTool)
        m_chooser->port = QString::number(freePort());
    else
        installFakeTool(m_dir->path(), toolLines, QStringLiteral("exit 1"));
    if (!realTool && toolLines.isEmpty())
        QVERIFY(QFile::setPermissions(IPerfDeployment::executablePath(m_dir->path()),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    auto client = makeClient(serverName);
    pressStart(client.get());
    QTRY_VERIFY_WITH_TIMEOUT(!client->Running(), 15000);
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].caption, QStringLiteral("ERROR"));
    if (!realTool && toolLines.isEmpty())
        QVERIFY(m_chooser->messages[0].text.startsWith(QStringLiteral("error: cannot start")));
    else
        QCOMPARE(m_chooser->messages[0].text, QStringLiteral("The connection to ") + serverName +
                                                  QStringLiteral(" has failed."));
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Error);
    QCOMPARE(client->FailureCount(), 0);
    auto *start = child<ImageButton>(client.get(), "Start_Image");
    QCOMPARE(start->shownId(), int(ResourceId::PlayNormal));
    QCOMPARE(start->toolTip(), QStringLiteral("Start the connection to the server..."));
    QCOMPARE(shown(child<QLabel>(client.get(), "Graph_Image")),
             bitmapImage(ResourceId::InstructionsEnglish));
    QTest::qWait(300);
    QCOMPARE(toolProcesses(m_dir->path()), 0);
    QCOMPARE(client->rowCount(), 0);
}

void TestResultWindows::emptyServerNameStartsNothing()
{
    m_chooser->size = QStringLiteral("1000");
    auto client = makeClient(QString());
    pressStart(client.get());
    QCOMPARE(m_chooser->messages.size(), 1);
    QCOMPARE(m_chooser->messages[0].caption, QStringLiteral("INFORMATION"));
    QCOMPARE(m_chooser->messages[0].text, QStringLiteral("Please enter the server name first."));
    QCOMPARE(m_chooser->messages[0].icon, MessageIcon::Information);
    QVERIFY(!client->Running());
    QCOMPARE(client->BufferText(), QStringLiteral("2 KB"));
    QTest::qWait(200);
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

void TestResultWindows::newServerNameResetsButLetterCaseDoesNot()
{
    installFakeTool(m_dir->path(), {kReport90});
    auto client = makeClient(QStringLiteral("Alpha"));
    pressStart(client.get());
    QTRY_VERIFY(client->rowCount() >= 2);
    pressStart(client.get());
    QTRY_COMPARE(toolProcesses(m_dir->path()), 0);

    auto *edit = child<QLineEdit>(client.get(), "Server_Edit");
    edit->setText(QStringLiteral("ALPHA"));
    const int rows = client->rowCount();
    pressStart(client.get());
    QCOMPARE(client->ServerName(), QStringLiteral("Alpha"));
    QVERIFY(client->rowCount() >= rows);
    pressStart(client.get());
    QTRY_COMPARE(toolProcesses(m_dir->path()), 0);

    edit->setText(QStringLiteral("Beta"));
    pressStart(client.get());
    QCOMPARE(client->ServerName(), QStringLiteral("Beta"));
    QCOMPARE(client->rowCount(), 0);
    QCOMPARE(client->reportStep().statistics().MaxSpeed(), 0);
    QCOMPARE(client->series().Values().Count(), 0);
    client->close();
}

void TestResultWindows::soundFollowsToggle()
{
    installFakeTool(m_dir->path(), {kReport90}, QStringLiteral("sleep 0.3"));
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QTRY_VERIFY(client->rowCount() >= 2);
    QCOMPARE(m_plays, client->rowCount());

    auto *speaker = child<ImageButton>(client.get(), "Speaker_Image");
    QCursor::setPos(speaker->mapToGlobal(QPoint(10, 10)));
    QTest::mousePress(speaker, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(speaker, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!client->SoundOn());
    QCOMPARE(speaker->shownId(), int(ResourceId::SpeakerOffNormal));
    QCOMPARE(speaker->toolTip(), QStringLiteral("Sound off..."));
    const int plays = m_plays;
    const int rows = client->rowCount();
    QTRY_VERIFY(client->rowCount() >= rows + 2);
    QCOMPARE(m_plays, plays);
    client->close();
}

void TestResultWindows::chartShowsPreviousLineColourAndTexts()
{
    // One report line per run: 90 Mbit/s, then 20 Mbit/s.
    const QString counter = m_dir->filePath(QStringLiteral("runs"));
    installFakeTool(
        m_dir->path(), {},
        QStringLiteral("if [ -e '%1' ]; then echo '%2'; sleep 5; else touch '%1'; echo '%3'; fi")
            .arg(counter, kReport20, kReport90));
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QTRY_COMPARE(client->rowCount(), 1);
    // The first sample is drawn with the settings of creation: no corner texts.
    const QImage first = client->chart().Picture();
    const QRect topRight(330, 1, 69, 14);
    const auto hasColour = [](const QImage &image, const QRect &area, const QColor &colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const QColor grade90(51, 255, 0);
    QVERIFY(!hasColour(first, topRight, grade90));
    QCOMPARE(client->chart().TopRightText(), QStringLiteral("90 Mbit/s"));

    QTRY_COMPARE(client->rowCount(), 2);
    // The second draw shows the first line's speed, in the first line's colour.
    const QImage second = client->chart().Picture();
    QVERIFY(hasColour(second, topRight, grade90));
    QCOMPARE(client->chart().TopRightText(), QStringLiteral("20 Mbit/s"));
    QCOMPARE(client->series().Color(), RGB(255, 102, 0));
    client->close();
}

void TestResultWindows::serverShowsEveryLineOfOneTick()
{
    installFakeTool(m_dir->path(), {kReport90, kReport20}, QStringLiteral("sleep 30"));
    TTorvane_Server_Form server(*m_chooser, processRunners());
    server.show();
    QTRY_COMPARE(server.rowCount(), 2);
    auto *rows = qobject_cast<ResultListModel *>(child<QTableView>(&server, "ListView")->model());
    QCOMPARE(rows->rowTexts(0).value(1), QStringLiteral("20 Mbit/s"));
    QCOMPARE(rows->rowTexts(1).value(1), QStringLiteral("90 Mbit/s"));
    server.close();
}

void TestResultWindows::serverClosedBeforeFirstTickStartsNothing()
{
    TTorvane_Server_Form server(*m_chooser, processRunners());
    server.show();
    server.close();
    QTest::qWait(300);
    QVERIFY(!server.ToolStarted());
    QCOMPARE(toolProcesses(m_dir->path()), 0);
}

void TestResultWindows::deploysToolAgainWhenItVanished()
{
    m_chooser->port = QString::number(freePort());
    installFakeTool(m_dir->path(), {kReport90});
    auto client = makeClient(QStringLiteral("127.0.0.1"));
    pressStart(client.get());
    QTRY_VERIFY(client->rowCount() >= 1);
    IPerfDeployment::cleanUp(m_dir->path());
    // The real tool comes back and fails against a port where nothing listens, but it runs.
    QTRY_VERIFY(m_chooser->deployCalls >= 1);
    QTRY_VERIFY(QFileInfo::exists(IPerfDeployment::licensePath(m_dir->path())));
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
    chooser.setResultWindowFactory(createResultWindow);
    chooser.show();
    QString opened;
    bool chooserHidden = false;
    QTimer closer;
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
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened, window);
    QVERIFY(chooserHidden);
    QVERIFY(chooser.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestResultWindows)
#include "tst_resultwindows.moc"

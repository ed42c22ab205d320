#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "screenshot.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QLineEdit>
#include <QScreen>
#include <QtTest>

using namespace ResultWindowFixture;

/*!
 * Both result windows on a real X server after some seconds of measuring on loopback: the
 * shape mask holds and screenshots are written for a look.
 */
class TestResultScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void measuringWindows();
};

void TestResultScreenshots::measuringWindows()
{
    QTemporaryDir dir;
    Torvane_Unit::TempDir = dir.path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    FakeChooser chooser(dir.path());
    chooser.port = QString::number(freePort());
    QVERIFY(IPerfDeployment::deploy(dir.path()).ok());

    TTorvane_Server_Form server(chooser, processRunners());
    server.move(0, 0);
    server.show();
    QTRY_VERIFY(server.ToolStarted());
    QTRY_VERIFY(TestNet::listening(chooser.port.toUShort()));
    int plays = 0;
    TTorvane_Client_Form client(chooser, std::make_unique<CountingSound>(&plays), processRunners());
    client.move(560, 0);
    client.findChild<QLineEdit *>(QStringLiteral("Server_Edit"))
        ->setText(QStringLiteral("127.0.0.1"));
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    client.ToggleClient();
    QTRY_VERIFY_WITH_TIMEOUT(client.rowCount() >= 8, 15000);

    for (QWidget *window : {static_cast<QWidget *>(&server), static_cast<QWidget *>(&client)}) {
        // The mask leaves out the outer corner pixels (0, 0) and (509, 515), the last pixel of a
        // 510 by 516 skin, and keeps a point inside the window.
        QVERIFY(!window->mask().contains(QPoint(0, 0)));
        QVERIFY(!window->mask().contains(QPoint(509, 515)));
        QVERIFY(window->mask().contains(QPoint(255, 60)));
    }
    Screenshot::save(&server, QStringLiteral("server-measuring.png"));
    Screenshot::save(&client, QStringLiteral("client-measuring.png"));
    client.close();
    server.close();
    QTRY_COMPARE(toolProcesses(dir.path()), 0);
}

QTEST_MAIN(TestResultScreenshots)
#include "tst_resultscreenshots.moc"

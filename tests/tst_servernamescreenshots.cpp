#include "browsedialog.h"
#include "fakediscovery.h"
#include "fakerunner.h"
#include "resultwindowfixture.h"
#include "screenshot.h"
#include "servernameedit.h"
#include "torvaneclientform.h"
#include "torvaneunit.h"

#include <QScreen>
#include <QtTest>

/*!
 * The server name entry on a real X server: a 50-character name whole in the client
 * window, and the computer browser with entries. Screenshots are written for a look.
 */
class TestServerNameScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void longNameIsWholeInClientWindow();
    void browserWithEntries();
};

void TestServerNameScreenshots::longNameIsWholeInClientWindow()
{
    QTemporaryDir dir;
    Torvane_Unit::TempDir = dir.path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    FakeChooser chooser(dir.path());
    int plays = 0;
    FakeRunners runners;
    TTorvane_Client_Form client(chooser, std::make_unique<CountingSound>(&plays),
                                runners.factory());
    client.move(0, 0);
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    auto *edit = client.findChild<ServerNameEdit *>(QStringLiteral("Server_Edit"));
    const QString name = QStringLiteral("fileserver-in-the-basement-of-building-seven-x.lan");
    QCOMPARE(name.size(), 50);
    edit->setFocus();
    QTest::keyClicks(edit, name);
    QCOMPARE(edit->text(), name);
    QTest::keyClick(edit, Qt::Key_End);

    // The edit's right border is drawn over the panel: its column differs from the panel's
    // plain black at the edit's right end.
    const QImage shot = Screenshot::save(&client, QStringLiteral("client-long-server-name.png"));
    const QRect editBox = edit->geometry();
    const QColor border = shot.pixelColor(editBox.right(), editBox.center().y());
    QVERIFY2(border != QColor(Qt::black), "the panel hides the edit's right end");
    QVERIFY(edit->visibleRegion().contains(edit->rect()));
}

void TestServerNameScreenshots::browserWithEntries()
{
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    FakeDiscovery discovery;
    discovery.setComputers(sampleComputers() + QList<DiscoveredComputer>{
                                                   {QStringLiteral("printer-hall.local"), false, 0},
                                                   {QStringLiteral("Bench-Pi.local"), true, 5020}});
    ComputerBrowser browser(nullptr, QStringLiteral("Select the server..."), discovery);
    browser.move(40, 40);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    Screenshot::save(&browser, QStringLiteral("computer-browser.png"));
}

QTEST_MAIN(TestServerNameScreenshots)
#include "tst_servernamescreenshots.moc"

/*
 * Exercises the compact layout and the transparency slider of the server and client result windows
 * on a real X server, with the real tool running on loopback so rows keep arriving while the
 * layout changes. init builds a fresh Environment and both forms at fixed places 560 pixels apart,
 * and cleanup destroys the client, then the server, and waits until no tool process is left for
 * the environment's folder. Tests switch layouts by clicking the size button with the real pointer
 * through Xdo. They then check which children are visible, positions, size, mask, opacity, the
 * stay-on-top flag, the size button's picture and the hints; data rows pick the server or the
 * client window through window().
 */
#include "compactlayout.h"
#include "resourceids.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "screenshot.h"
#include "torvaneclientform.h"
#include "torvaneresources.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"
#include "xdotool.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolTip>
#include <QtTest>

using namespace ResultWindowFixture;

namespace {

// Skin parts hidden in compact mode for both windows; the two lists below add the children each
// window shows only in its standard layout.
const QStringList kSkin{"Shape_Image", "UL_Image", "UR_Image", "LL_Image", "LR_Image"};
const QStringList kServerStandardOnly = kSkin + QStringList{"Close_Panel", "ListView"};
const QStringList kClientStandardOnly =
    kSkin + QStringList{"Server_Label", "Start_Panel", "Close_Panel",
                        "Browse_Panel", "Server_Edit", "ListView"};
// Place of the server window; the client goes 560 pixels to its right, more than the 510-pixel
// width, so the two do not overlap.
const QPoint kStandardPlace(100, 100);

// Tells which resource a label shows by comparing the pixels of its pixmap with the resource
// bitmap for the given id.
bool shows(QLabel *image, int id)
{
    return image->pixmap().toImage() == TorvaneResources::bitmap(id).toImage();
}

} // namespace

/*!
 * The compact layout and the transparency slider of both result windows on a real X server,
 * with the real tool measuring on loopback while the layout changes.
 */
class TestCompactMode : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchesBothWaysWhileMeasuring_data();
    void switchesBothWaysWhileMeasuring();
    void sliderValueSurvivesLeaving_data();
    void sliderValueSurvivesLeaving();
    void sliderHint_data();
    void sliderHint();
    void hoverHintsInBothLayouts_data();
    void hoverHintsInBothLayouts();
    void releaseOutsideChangesNothing_data();
    void releaseOutsideChangesNothing();
    void sizePanelSwitchesWithoutPointerTest_data();
    void sizePanelSwitchesWithoutPointerTest();
    void screenshotOverAnotherWindow();

private:
    /// Starts a server window and a client window measuring against it.
    void startMeasuring();
    ResultWindow *window(const QString &which) const;
    static CompactLayout *layout(QWidget *window) { return window->findChild<CompactLayout *>(); }
    static QLabel *sizeImage(QWidget *window)
    {
        return window->findChild<QLabel *>(QStringLiteral("Size_Image"));
    }
    static QSlider *slider(QWidget *window)
    {
        return window->findChild<QSlider *>(QStringLiteral("Transparency_TrackBar"));
    }
    /// A click on the size button with the real pointer.
    static void clickSizeButton(QWidget *window);

    std::unique_ptr<Environment> m_env;
    std::unique_ptr<TTorvane_Server_Form> m_server;
    std::unique_ptr<TTorvane_Client_Form> m_client;
    // Incremented by the CountingSound handed to the client.
    int m_plays = 0;
};

void TestCompactMode::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->deployed());
    // Both forms take the environment's chooser settings and processRunners(); the client also
    // gets a CountingSound that counts in m_plays.
    m_server = std::make_unique<TTorvane_Server_Form>(m_env->chooser, processRunners());
    m_client = std::make_unique<TTorvane_Client_Form>(
        m_env->chooser, std::make_unique<CountingSound>(&m_plays), processRunners());
    m_server->move(kStandardPlace);
    m_client->move(kStandardPlace + QPoint(560, 0));
}

void TestCompactMode::cleanup()
{
    m_client.reset();
    m_server.reset();
    // Waits for the tool processes of the environment's folder to end, so one test's measuring
    // does not run into the next.
    QTRY_COMPARE(toolProcesses(m_env->dir.path()), 0);
}

void TestCompactMode::startMeasuring()
{
    m_server->show();
    // The client starts only after the server's tool has started and listens on the chooser's
    // port, then the test waits up to 10 seconds until both windows show at least one row.
    QTRY_VERIFY(m_server->ToolStarted());
    QTRY_VERIFY(TestNet::listening(m_env->chooser.port.toUShort()));
    m_client->findChild<QLineEdit *>(QStringLiteral("Server_Edit"))
        ->setText(QStringLiteral("127.0.0.1"));
    m_client->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_client.get()));
    m_client->ToggleClient();
    QTRY_VERIFY_WITH_TIMEOUT(m_client->rowCount() >= 1 && m_server->rowCount() >= 1, 10000);
}

ResultWindow *TestCompactMode::window(const QString &which) const
{
    if (which == QLatin1String("server"))
        return m_server.get();
    return m_client.get();
}

void TestCompactMode::clickSizeButton(QWidget *window)
{
    // Clicks the point 20,48 in Size_Image coordinates, the same point used in both layouts.
    QVERIFY(Xdo::click(sizeImage(window)->mapToGlobal(QPoint(20, 48))));
}

void TestCompactMode::switchesBothWaysWhileMeasuring_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("standardOnly");
    QTest::addColumn<int>("graphTop");
    QTest::addColumn<int>("sizePanelTop");
    // graphTop and sizePanelTop are the standard y positions of Graph_Bevel and Size_Panel; both
    // sit 16 pixels lower in the server window than in the client window.
    QTest::newRow("server") << "server" << kServerStandardOnly << 139 << 192;
    QTest::newRow("client") << "client" << kClientStandardOnly << 123 << 176;
}

void TestCompactMode::switchesBothWaysWhileMeasuring()
{
    QFETCH(QString, which);
    QFETCH(QStringList, standardOnly);
    QFETCH(int, graphTop);
    QFETCH(int, sizePanelTop);
    startMeasuring();
    ResultWindow *shown = window(which);
    shown->raise();
    const QPoint place = shown->pos();
    const auto child = [shown](const QString &name) {
        // Direct children only, so a nested widget with the same name is not picked up.
        return shown->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    };

    clickSizeButton(shown);
    QTRY_VERIFY(layout(shown)->CompactMode());
    for (const QString &name : standardOnly)
        QVERIFY2(child(name)->isHidden(), qPrintable(name));
    for (const char *name : {"Size_Panel", "Graph_Bevel", "Graph_Image", "Transparency_TrackBar"})
        QVERIFY2(child(QLatin1String(name))->isVisible(), name);
    // Compact mode keeps the window on top at full opacity and shows the picture and hint that
    // lead back to standard size.
    QVERIFY(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(shown->windowOpacity(), 1.0);
    QVERIFY(shows(sizeImage(shown), ResourceId::SizeToStandardNormal));
    QCOMPARE(sizeImage(shown)->toolTip(), QStringLiteral("Standard size..."));
    // Shrunk to the size button, the chart and the slider, which reaches five pixels higher.
    QCOMPARE(shown->size(), QSize(470 - 13, 212));
    // Compact mode drops a 13-pixel left margin, so every x shrinks by 13 and the window moves
    // right by 13 and down by graphTop, keeping the chart where it was on screen.
    QCOMPARE(child("Transparency_TrackBar")->pos(), QPoint(454 - 13, 0));
    QCOMPARE(child("Graph_Bevel")->pos(), QPoint(53 - 13, 5));
    // The size panel sits 5 pixels lower than its standard offset from the chart because the
    // slider reaches five pixels above the chart; for the client that is 176 minus 123 plus 5, 58.
    QCOMPARE(child("Size_Panel")->pos(), QPoint(0, sizePanelTop - graphTop + 5));
    QTRY_COMPARE(shown->pos(), place + QPoint(13, graphTop));
    const QRegion shape = shown->mask();
    QVERIFY(shape.contains(child("Graph_Image")->geometry().center()));
    QVERIFY(shape.contains(child("Transparency_TrackBar")->geometry().center()));
    QVERIFY(!shape.contains(child("Size_Panel")->geometry().topLeft())); // navy beside the arrow

    // Two more rows must arrive while compact, showing that measuring goes on across the switch.
    const int rows = shown->rowCount();
    QTRY_VERIFY_WITH_TIMEOUT(shown->rowCount() >= rows + 2, 10000);

    clickSizeButton(shown);
    QTRY_VERIFY(!layout(shown)->CompactMode());
    // Back in standard mode the window is 510 by 516 at its first place; the slider is hidden but
    // sits at 456 across and 5 above the chart.
    QCOMPARE(shown->size(), QSize(510, 516));
    QTRY_COMPARE(shown->pos(), place);
    for (const QString &name : standardOnly)
        QVERIFY2(child(name)->isVisible(), qPrintable(name));
    QVERIFY(child("Transparency_TrackBar")->isHidden());
    QCOMPARE(child("Size_Panel")->pos(), QPoint(13, sizePanelTop));
    QCOMPARE(child("Graph_Bevel")->pos(), QPoint(53, graphTop));
    QCOMPARE(child("Graph_Image")->pos(), QPoint(54, graphTop + 1));
    QCOMPARE(child("Transparency_TrackBar")->pos(), QPoint(456, graphTop - 5));
    QVERIFY(!shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(shown->windowOpacity(), 1.0);
    QVERIFY(shows(sizeImage(shown), ResourceId::SizeToCompactNormal));
    QCOMPARE(sizeImage(shown)->toolTip(), QStringLiteral("Compact size..."));
    // The corners 0,0 and 509,515 are cut out of the standard shape again.
    QVERIFY(!shown->mask().contains(QPoint(0, 0)));
    QVERIFY(!shown->mask().contains(QPoint(509, 515)));
    QVERIFY(shown->mask().contains(QPoint(255, 60)));
    const int rowsBack = shown->rowCount();
    // At least one more row must arrive after switching back.
    QTRY_VERIFY_WITH_TIMEOUT(shown->rowCount() > rowsBack, 10000);
}

void TestCompactMode::sliderValueSurvivesLeaving_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("server") << "server";
    QTest::newRow("client") << "client";
}

void TestCompactMode::sliderValueSurvivesLeaving()
{
    QFETCH(QString, which);
    ResultWindow *shown = window(which);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    clickSizeButton(shown);
    QTRY_VERIFY(layout(shown)->CompactMode());
    // Opacity follows the slider as value divided by 255, so 128 gives about 0.502.
    slider(shown)->setValue(128);
    QCOMPARE(shown->windowOpacity(), 128 / 255.0);

    clickSizeButton(shown);
    QTRY_VERIFY(!layout(shown)->CompactMode());
    // Standard mode forces full opacity, but the slider keeps its value and the next switch to
    // compact applies it again.
    QCOMPARE(shown->windowOpacity(), 1.0);

    clickSizeButton(shown);
    QTRY_VERIFY(layout(shown)->CompactMode());
    QCOMPARE(shown->windowOpacity(), 128 / 255.0);
    QCOMPARE(slider(shown)->value(), 128);
}

void TestCompactMode::sliderHint_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hint");
    // Each pair maps a slider position to the percent in the hint; the percent falls as the
    // position rises, 255 giving 0 and 50 giving 80.
    const QList<std::pair<int, int>> table{{255, 0}, {191, 25}, {128, 50}, {50, 80}};
    for (const auto &[position, percent] : table) {
        // Each position gets a German row with offset 0 and an English row with offset 1000.
        QTest::addRow("German %d", position)
            << 0 << position << QStringLiteral("Transparenz: %1%").arg(percent);
        QTest::addRow("English %d", position)
            << 1000 << position << QStringLiteral("Transparency: %1%").arg(percent);
    }
}

void TestCompactMode::sliderHint()
{
    QFETCH(int, offset);
    QFETCH(int, position);
    QFETCH(QString, hint);
    // The percent is read back from the hint text: the word after the first blank, with its
    // trailing percent sign chopped off.
    QCOMPARE(CompactLayout::transparencyPercent(position),
             hint.section(QLatin1Char(' '), 1).chopped(1).toInt());
    // LanguageOffset is set before a new client is built here, because m_client was built in init
    // before this row's offset was known.
    Torvane_Unit::LanguageOffset = offset;
    TTorvane_Client_Form client(m_env->chooser, std::make_unique<CountingSound>(&m_plays),
                                processRunners());
    client.move(kStandardPlace);
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    QCOMPARE(slider(&client)->toolTip(),
             offset == 0 ? QStringLiteral("Transparenz: 0%") : QStringLiteral("Transparency: 0%"));
    clickSizeButton(&client);
    QTRY_VERIFY(layout(&client)->CompactMode());
    // The pointer is put over the slider so the hint shown next appears where the pointer is.
    QVERIFY(Xdo::moveTo(slider(&client)->mapToGlobal(QPoint(8, 100))));
    // Setting a different value first makes sure the following setValue really changes the value
    // and so updates the hint.
    slider(&client)->setValue(position == 100 ? 101 : 100);
    slider(&client)->setValue(position);
    QCOMPARE(slider(&client)->toolTip(), hint);
    // Shown at once where the pointer is, following the drag.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    // Opacity follows the row's position divided by 255.
    QCOMPARE(client.windowOpacity(), position / 255.0);
}

void TestCompactMode::hoverHintsInBothLayouts_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<QString>("hint");
    // switches counts clicks on the size button: one leaves the window compact, two bring it back
    // to standard, and the hint names the layout the next click leads to.
    QTest::newRow("compact") << 1 << QStringLiteral("Standard size...");
    QTest::newRow("standard again") << 2 << QStringLiteral("Compact size...");
}

void TestCompactMode::hoverHintsInBothLayouts()
{
    QFETCH(int, switches);
    QFETCH(QString, hint);
    m_client->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_client.get()));
    for (int i = 0; i < switches; ++i) {
        const bool compactBefore = layout(m_client.get())->CompactMode();
        clickSizeButton(m_client.get());
        QTRY_VERIFY(layout(m_client.get())->CompactMode() != compactBefore);
        // Waiting for exposure after each switch keeps the next click from landing before the
        // window is back on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_client.get()));
    }
    // Qt shows hints in the active window only: it is that again without another click.
    QTRY_VERIFY(m_client->isActiveWindow());
    // Hovered with the real pointer.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Two moves a few pixels apart make the pointer really move onto the button, so hover input
    // arrives even if it already rested there.
    QVERIFY(Xdo::moveTo(sizeImage(m_client.get())->mapToGlobal(QPoint(18, 46))));
    QVERIFY(Xdo::moveTo(sizeImage(m_client.get())->mapToGlobal(QPoint(20, 48))));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
}

void TestCompactMode::releaseOutsideChangesNothing_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("compact");
    QTest::newRow("server, standard") << "server" << false;
    QTest::newRow("client, standard") << "client" << false;
    QTest::newRow("client, compact") << "client" << true;
}

void TestCompactMode::releaseOutsideChangesNothing()
{
    QFETCH(QString, which);
    QFETCH(bool, compact);
    ResultWindow *shown = window(which);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    if (compact) {
        clickSizeButton(shown);
        QTRY_VERIFY(layout(shown)->CompactMode());
    }
    const QRect geometry = shown->geometry();
    // The pressed picture is the normal id plus one, which the check after the press relies on.
    const int normal = compact ? ResourceId::SizeToStandardNormal : ResourceId::SizeToCompactNormal;
    auto *panel = shown->findChild<QWidget *>(QStringLiteral("Size_Panel"));

    QVERIFY(Xdo::moveTo(sizeImage(shown)->mapToGlobal(QPoint(20, 48))));
    QVERIFY(Xdo::press());
    QTRY_VERIFY(shows(sizeImage(shown), normal + 1));
    // One pixel right of the panel is outside.
    QVERIFY(Xdo::moveTo(panel->mapToGlobal(QPoint(panel->width(), 48))));
    QVERIFY(Xdo::release());
    // After the release outside, the normal picture returns while the mode and geometry stay as
    // they were.
    QTRY_VERIFY(shows(sizeImage(shown), normal));
    QTest::qWait(100); // proves the mode does not change
    QCOMPARE(layout(shown)->CompactMode(), compact);
    QCOMPARE(shown->geometry(), geometry);
}

void TestCompactMode::sizePanelSwitchesWithoutPointerTest_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("switches");
    QTest::newRow("server") << "server" << true;
    QTest::newRow("client") << "client" << false;
}

void TestCompactMode::sizePanelSwitchesWithoutPointerTest()
{
    QFETCH(QString, which);
    QFETCH(bool, switches);
    ResultWindow *shown = window(which);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Parks the pointer away from the button so the QTest press below is the only input reaching
    // Size_Panel.
    QVERIFY(Xdo::moveTo(shown->mapToGlobal(QPoint(255, 20)))); // far from the size button
    auto *panel = shown->findChild<QWidget *>(QStringLiteral("Size_Panel"));
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    // With this synthetic press and release, the server's panel shows the pressed picture and
    // switches layout, while the client's does neither.
    QCOMPARE(shows(sizeImage(shown), ResourceId::SizeToCompactPressed), switches);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(layout(shown)->CompactMode(), switches);
}

void TestCompactMode::screenshotOverAnotherWindow()
{
    // A white frameless window full of wrapped text lies under the server window so the compact
    // screenshot at opacity 128 shows it through the chart.
    QWidget behind;
    behind.setWindowFlag(Qt::FramelessWindowHint);
    behind.setStyleSheet(QStringLiteral("background: white;"));
    auto *words = new QLabel(&behind);
    words->setText(QStringLiteral("A window beneath the compact chart. ").repeated(60));
    words->setWordWrap(true);
    words->setGeometry(0, 0, 700, 400);
    behind.setGeometry(0, 0, 700, 400);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));

    startMeasuring();
    m_server->move(40, 40);
    // At least four rows must be shown before the standard screenshot of the 700 by 640 area is
    // saved.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->rowCount() >= 4, 10000);
    Screenshot::saveArea(m_server->screen(), QRect(0, 0, 700, 640),
                         QStringLiteral("server-standard.png"));
    clickSizeButton(m_server.get());
    QTRY_VERIFY(layout(m_server.get())->CompactMode());
    // The compact screenshot is taken at slider value 128, over an area 700 by 400.
    slider(m_server.get())->setValue(128);
    QCOMPARE(m_server->windowOpacity(), 128 / 255.0);
    Screenshot::saveArea(m_server->screen(), QRect(0, 0, 700, 400),
                         QStringLiteral("server-compact-128.png"));
}

QTEST_MAIN(TestCompactMode)
#include "tst_compactmode.moc"

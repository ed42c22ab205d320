/*
 * Exercises the chooser form's frameless chrome on a live X server by driving the real pointer
 * through Xdo and checking the mask, the window position, the pictures the buttons show and how
 * many result windows open. Each test calls createForm, which sets LANG and TMPDIR before building
 * and showing the form, and cleanup destroys the form again. The form's result-window factory is
 * replaced with one that counts its calls in m_windowsOpened and returns a window that closes
 * itself after 50 ms. An action that would open a result window therefore shows up as a counter
 * increment and leaves no window behind.
 */
#include "colorkey.h"
#include "imagebutton.h"
#include "resourceids.h"
#include "screenshot.h"
#include "torvaneform.h"
#include "torvaneunit.h"
#include "xdotool.h"

#include <QScreen>
#include <QtTest>

namespace {

/// A plain window that counts the presses it receives.
class WindowBehind : public QWidget
{
public:
    // Incremented once for each press that reaches this widget;
    // cornersAreSeeThroughAndClickThrough reads it to tell whether a click passed through the
    // form's mask.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Result window handed out by the test factory, built with the client skin, a 510 by 516 size and
// ColorKey; it closes itself shortly after construction so no window outlives the action under
// test.
class ClosingResultWindow : public SkinnedWindow
{
public:
    ClosingResultWindow() : SkinnedWindow(ResourceId::ClientSkin, QSize(510, 516), ColorKey)
    {
        // The single-shot timer takes this window as its context, so it does not fire once the
        // window is gone.
        QTimer::singleShot(50, this, &QWidget::close);
    }
};

} // namespace

/*!
 * The shared window chrome on a real X server: shape mask, dragging, and the button protocol
 * with real pointer input.
 */
class TestChrome : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cornersAreSeeThroughAndClickThrough();
    void pressOnSurfaceDragsWindow();
    void releaseOutsideButtonDoesNothing();
    void rightButtonReleaseInsideActs();
    void lastPixelColumnIsInside_data();
    void lastPixelColumnIsInside();
    void closeButtonKeepsPictureWhileLeftDown();
    void screenshots_data();
    void screenshots();

private:
    void createForm(const QByteArray &lang = "en_US.UTF-8");
    QPoint global(const char *child, const QPoint &local) const;

    // Scratch directory handed to the form as TMPDIR; it lives as long as the test object, so
    // every form created in the run shares it.
    QTemporaryDir m_tempDir;
    std::unique_ptr<TTorvane_Form> m_form;
    // Counts calls to the result-window factory; init resets it, so each test function and each
    // data row starts from zero.
    int m_windowsOpened = 0;
};

void TestChrome::init()
{
    m_windowsOpened = 0;
}

void TestChrome::cleanup()
{
    // Destroying the form here means a test that stops early on a failed QVERIFY still leaves no
    // visible form behind for the next test.
    m_form.reset();
}

void TestChrome::createForm(const QByteArray &lang)
{
    // LANG and TMPDIR are set before construction so that anything the form reads from them while
    // it is built or in FormCreate sees this test's values; the screenshots rows pass de_DE.UTF-8
    // to get the German text.
    qputenv("LANG", lang);
    qputenv("TMPDIR", QFile::encodeName(m_tempDir.path()));
    m_form = std::make_unique<TTorvane_Form>();
    QVERIFY(m_form->FormCreate());
    // Installed after FormCreate succeeds, so every result window the form asks for from here on
    // goes through this counter.
    m_form->setResultWindowFactory([this](ResultMode, ChooserServices &) {
        ++m_windowsOpened;
        return std::make_unique<ClosingResultWindow>();
    });
    // The fixed place at 200,150 lets cornersAreSeeThroughAndClickThrough put its window at
    // 150,100 so that it lies under the form's corners.
    m_form->move(200, 150);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Start on the surface: a move to where the pointer already was reaches nobody.
    QVERIFY(Xdo::moveTo(m_form->mapToGlobal(QPoint(10, 250))));
}

// Maps a point in the named child's own coordinates to screen coordinates; the child is expected
// to exist under the form.
QPoint TestChrome::global(const char *child, const QPoint &local) const
{
    return m_form->findChild<QWidget *>(child)->mapToGlobal(local);
}

void TestChrome::cornersAreSeeThroughAndClickThrough()
{
    // The frameless window at 150,100, 430 by 400 in size, starts 50 pixels above and left of the
    // form at 200,150, so the form's pixel 0,0 lies over it.
    WindowBehind behind;
    behind.setWindowFlag(Qt::FramelessWindowHint);
    behind.setGeometry(150, 100, 430, 400);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    createForm();
    m_form->raise();

    // Points 0,0 and 325,290 must be cut out of the shape, while 163,60 and the frame edge at
    // 10,145 stay inside.
    const QRegion shape = m_form->mask();
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(325, 290)));
    QVERIFY(shape.contains(QPoint(163, 60)));
    QVERIFY(shape.contains(QPoint(10, 145))); // the frame's edge itself

    // A click on the cut-out corner falls through to the window behind and raises its count to
    // one; the later click inside the shape must leave it at one.
    QVERIFY(Xdo::click(m_form->mapToGlobal(QPoint(0, 0))));
    QTRY_COMPARE(behind.presses, 1);
    QVERIFY(Xdo::click(m_form->mapToGlobal(QPoint(163, 60))));
    QTest::qWait(100); // proves the press does not reach the window behind
    QCOMPARE(behind.presses, 1);
}

void TestChrome::pressOnSurfaceDragsWindow()
{
    createForm();
    // Dragging from 20,60 on the surface in two steps of 20,15 must move the window by exactly the
    // sum, 40,30.
    const QPoint start = m_form->pos();
    const QPoint grip = m_form->mapToGlobal(QPoint(20, 60));
    QVERIFY(Xdo::moveTo(grip));
    QVERIFY(Xdo::press());
    QVERIFY(Xdo::moveTo(grip + QPoint(20, 15)));
    QVERIFY(Xdo::moveTo(grip + QPoint(40, 30)));
    QVERIFY(Xdo::release());
    QTRY_COMPARE(m_form->pos(), start + QPoint(40, 30));

    // A press on a button moves nothing.
    const QPoint moved = m_form->pos();
    // The same press, move and release starting on Client_Image must not move the window, and
    // since the release lands 30 pixels lower, no result window opens either.
    const QPoint onButton = global("Client_Image", QPoint(130, 15));
    QVERIFY(Xdo::moveTo(onButton));
    QVERIFY(Xdo::press());
    QVERIFY(Xdo::moveTo(onButton + QPoint(0, 30)));
    QVERIFY(Xdo::release());
    QTest::qWait(100); // proves the window stays where it is
    QCOMPARE(m_form->pos(), moved);
    QCOMPARE(m_windowsOpened, 0);
}

void TestChrome::releaseOutsideButtonDoesNothing()
{
    createForm();
    // The release lands 30 pixels below the press; the form must stay visible and the close button
    // must show picture 108 afterwards.
    auto *close = m_form->findChild<ImageButton *>("Close_Image");
    QVERIFY(Xdo::moveTo(global("Close_Image", QPoint(15, 15))));
    QVERIFY(Xdo::press());
    QVERIFY(Xdo::moveTo(global("Close_Image", QPoint(15, 45))));
    QVERIFY(Xdo::release());
    QTest::qWait(100); // proves the window does not close
    QVERIFY(m_form->isVisible());
    QCOMPARE(close->shownId(), 108);
}

void TestChrome::rightButtonReleaseInsideActs()
{
    createForm();
    QVERIFY(Xdo::moveTo(global("Server_Image", QPoint(100, 15))));
    // Button 3 is the right mouse button; a right press and release inside Server_Image still
    // opens one result window, and the form stays visible afterwards.
    QVERIFY(Xdo::press(3));
    QVERIFY(Xdo::release(3));
    QTRY_COMPARE(m_windowsOpened, 1);
    QTRY_VERIFY(m_form->isVisible());
}

void TestChrome::lastPixelColumnIsInside_data()
{
    // Offsets are in Client_Panel coordinates; the rows set the edge between columns 259 and 260
    // and between rows 30 and 31, so the inside reaches 259 across and 30 down.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("inside");
    QTest::newRow("last column") << QPoint(259, 15) << true;
    QTest::newRow("one column further") << QPoint(260, 15) << false;
    QTest::newRow("last row") << QPoint(100, 30) << true;
    QTest::newRow("one row further") << QPoint(100, 31) << false;
    QTest::newRow("top left pixel") << QPoint(0, 0) << true;
}

void TestChrome::lastPixelColumnIsInside()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, inside);
    createForm();
    auto *panel = m_form->findChild<QWidget *>("Client_Panel");
    QVERIFY(Xdo::moveTo(global("Client_Image", QPoint(100, 15))));
    QVERIFY(Xdo::press());
    QVERIFY(Xdo::moveTo(panel->mapToGlobal(offset)));
    // CursorWithinControl is checked while the button is still down, and its answer must agree
    // with whether the release then opens a window.
    QCOMPARE(m_form->CursorWithinControl(panel), inside);
    QVERIFY(Xdo::release());
    if (inside) {
        QTRY_COMPARE(m_windowsOpened, 1);
    } else {
        QTest::qWait(100); // proves no window opens
        QCOMPARE(m_windowsOpened, 0);
    }
}

void TestChrome::closeButtonKeepsPictureWhileLeftDown()
{
    createForm();
    auto *close = m_form->findChild<ImageButton *>("Close_Image");
    auto *client = m_form->findChild<ImageButton *>("Client_Image");
    // Hovering the close button shows picture 109, pressing switches to 108, and a move within the
    // button while held keeps 108; the release off the panel must not close the form.
    QVERIFY(Xdo::moveTo(global("Close_Image", QPoint(10, 10))));
    QTRY_COMPARE(close->shownId(), 109);
    QVERIFY(Xdo::press());
    QCOMPARE(close->shownId(), 108);
    QVERIFY(Xdo::moveTo(global("Close_Image", QPoint(20, 20))));
    QTest::qWait(50); // proves the picture stays
    QCOMPARE(close->shownId(), 108);
    QVERIFY(Xdo::moveTo(global("Close_Image", QPoint(15, 60)))); // off the panel
    QVERIFY(Xdo::release());
    QVERIFY(m_form->isVisible());

    // A mode button highlights on every move, even with the left button held.
    QVERIFY(Xdo::moveTo(global("Client_Image", QPoint(20, 10))));
    QVERIFY(Xdo::press());
    QVERIFY(Xdo::moveTo(global("Client_Image", QPoint(30, 10))));
    // Unlike the close button, Client_Image changes to picture 121 on a move while the button is
    // held; the release 50 pixels lower is outside, so the counter stays at zero.
    QTRY_COMPARE(client->shownId(), 121);
    QVERIFY(Xdo::moveTo(global("Client_Image", QPoint(30, 60))));
    QVERIFY(Xdo::release());
    QTest::qWait(100); // proves no window opens
    QCOMPARE(m_windowsOpened, 0);
}

void TestChrome::screenshots_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("file");
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "chooser-de.png";
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << "chooser-en.png";
}

void TestChrome::screenshots()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, file);
    createForm(lang);
    // Hovering Settings_Panel brings up Size_Edit, which must be visible before the screenshot is
    // taken so the saved picture contains it.
    QVERIFY(Xdo::moveTo(global("Settings_Panel", QPoint(100, 8))));
    QTRY_VERIFY(m_form->findChild<QWidget *>("Size_Edit")->isVisible());
    // Screenshot::save returns the image it wrote, which lets the corner pixel be compared with
    // ColorKey.
    const QImage shot = Screenshot::save(m_form.get(), file);
    // The corner outside the frame shows the (black) root window, not the navy key colour.
    QCOMPARE(shot.pixelColor(0, 0) == ColorKey, false);
}

QTEST_MAIN(TestChrome)
#include "tst_chrome.moc"

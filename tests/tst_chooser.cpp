/*
 * Drives the mode chooser, TTorvane_Form, through real mouse, key and focus events. It checks
 * texts per locale, the settings strip that appears on hover, edit validation on leaving, mode
 * buttons that open a result window only on release inside their panel, deployment and removal of
 * the tool files, and the web label. init gives each case a fresh temp folder. createForm sets
 * LANG and TMPDIR, builds and shows the form, and installs a factory that records the requested
 * ResultMode and returns a FakeResultWindow instead of a real result window. https URLs go to
 * recordUrl, so clicking the web label records the URL instead of opening a browser.
 */
#include "colorkey.h"
#include "imagebutton.h"
#include "iperfdeployment.h"
#include "messageboxcatcher.h"
#include "resourceids.h"
#include "torvaneform.h"
#include "torvaneunit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

/// A result window that records how the chooser looked while it was open, then closes.
class FakeResultWindow : public SkinnedWindow
{
public:
    // The zero-delay timer fires once the event loop runs after the chooser has opened this
    // window. At that point it notes whether the chooser is hidden while this window is visible,
    // then closes itself.
    FakeResultWindow(const QWidget *chooser, bool *chooserWasHidden)
        : SkinnedWindow(ResourceId::ServerSkin, QSize(510, 516), ColorKey)
    {
        QTimer::singleShot(0, this, [this, chooser, chooserWasHidden] {
            *chooserWasHidden = !chooser->isVisible() && isVisible();
            close();
        });
    }
};

} // namespace

class TestChooser : public QObject
{
    Q_OBJECT

public slots:
    // Invoked by name through QDesktopServices::setUrlHandler, so it has to stay a slot with this
    // signature.
    void recordUrl(const QUrl &url) { m_openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void missingTempFolderShowsErrorBox();
    void texts_data();
    void texts();
    void settingsStripFollowsMouseAndFocus();
    void leavingAnEditValidates_data();
    void leavingAnEditValidates();
    void contextMenuPasteKeepsWhatWasTyped();
    void keyFilterInEdit();
    void releaseOutsideOpensNothing();
    void releaseInsideOpensModally_data();
    void releaseInsideOpensModally();
    void deploymentErrorKeepsChooser();
    void closeRemovesToolFiles();
    void webLabel_data();
    void webLabel();

private:
    void createForm(const QByteArray &lang);
    // Looks a child up by object name; returns nullptr if none exists.
    template <typename T> T *child(const char *name) { return m_form->findChild<T *>(name); }
    void clickButton(ImageButton *button, Qt::MouseButton mouseButton, const QPoint &releaseAt);
    /// Shows the settings strip and clicks into the edit \a name.
    QLineEdit *focusEdit(const QString &name);

    QString m_tempBase;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<TTorvane_Form> m_form;
    QList<ResultMode> m_openedModes;
    QList<QUrl> m_openedUrls;
    // Written by FakeResultWindow through a pointer; reset in init.
    bool m_chooserWasHidden = false;
};

void TestChooser::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    m_tempBase = QDir::tempPath(); // each form points TMPDIR at its own folder
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "recordUrl");
}

void TestChooser::init()
{
    // Each case gets its own folder under the original temp base. Replacing the pointer deletes
    // the previous case's folder.
    m_tempDir = std::make_unique<QTemporaryDir>(m_tempBase + QStringLiteral("/tst_chooser-XXXXXX"));
    QVERIFY(m_tempDir->isValid());
    m_openedModes.clear();
    m_openedUrls.clear();
    m_chooserWasHidden = false;
}

void TestChooser::cleanup()
{
    m_form.reset();
}

void TestChooser::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestChooser::createForm(const QByteArray &lang)
{
    qputenv("LANG", lang);
    // The trailing separator is deliberate: the check below expects FormCreate to have removed it.
    qputenv("TMPDIR", QFile::encodeName(m_tempDir->path() + QStringLiteral("/")));
    m_form = std::make_unique<TTorvane_Form>();
    QVERIFY(m_form->FormCreate());
    QCOMPARE(Torvane_Unit::TempDir, m_tempDir->path()); // trailing separator removed
    // m_form is the chooser the fake window watches; the ChooserServices argument goes unused.
    m_form->setResultWindowFactory([this](ResultMode mode, ChooserServices &) {
        m_openedModes << mode;
        return std::make_unique<FakeResultWindow>(m_form.get(), &m_chooserWasHidden);
    });
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Start each case with the pointer on the surface: a move to where it already is sends nothing.
    QTest::mouseMove(m_form.get(), QPoint(10, 250));
}

// Presses inside the button, moves the real cursor to \a releaseAt (global coordinates) and
// releases there. This way a release can land outside the button or even outside its panel.
void TestChooser::clickButton(ImageButton *button, Qt::MouseButton mouseButton,
                              const QPoint &releaseAt)
{
    QTest::mousePress(button, mouseButton, {}, QPoint(5, 5));
    QCursor::setPos(releaseAt);
    QTest::mouseRelease(button, mouseButton, {}, button->mapFromGlobal(releaseAt));
}

// The catcher exists before FormCreate, so it catches the box FormCreate shows for the missing
// folder. The form is never shown.
void TestChooser::missingTempFolderShowsErrorBox()
{
    const QString missing = m_tempDir->path() + QStringLiteral("/gone");
    qputenv("TMPDIR", QFile::encodeName(missing));
    TTorvane_Form form;
    MessageBoxCatcher catcher;
    QVERIFY(!form.FormCreate());
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("ERROR"));
    QCOMPARE(catcher.boxes[0].text,
             QStringLiteral(" Temp Path ") + missing + QStringLiteral(" not found!"));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!form.isVisible());
}

// Hovering the settings panel reveals the strip. Returns nullptr if the edit never becomes visible
// or never takes the focus; callers check for that with QVERIFY.
QLineEdit *TestChooser::focusEdit(const QString &name)
{
    QTest::mouseMove(child<QWidget>("Settings_Panel"), QPoint(5, 5));
    auto *edit = m_form->findChild<QLineEdit *>(name);
    if (!QTest::qWaitFor([edit] { return edit->isVisible(); }))
        return nullptr;
    QTest::mouseClick(edit, Qt::LeftButton);
    return QTest::qWaitFor([edit] { return edit->hasFocus(); }) ? edit : nullptr;
}

void TestChooser::texts_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<QString>("closeHint");
    QTest::addColumn<QString>("portHint");
    // The German row needs fromUtf8 for its umlauts; the English size label has two leading spaces
    // and is compared exactly.
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QString::fromUtf8("Größe:")
                            << "Beendet den Torvane..."
                            << QString::fromUtf8("Zulässige TCP/IP Port-Nummern: 1024..65535");
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << "  Size:"
                             << "Close the Torvane..."
                             << "Valid TCP/IP port numbers: 1024..65535";
}

void TestChooser::texts()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, sizeLabel);
    QFETCH(QString, closeHint);
    QFETCH(QString, portHint);
    createForm(lang);
    QCOMPARE(m_form->size(), QSize(326, 291));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Torvane"));
    QCOMPARE(child<QLabel>("Port_Label")->text(), QStringLiteral("Port:"));
    QCOMPARE(child<QLabel>("Size_Label")->text(), sizeLabel);
    QCOMPARE(child<QWidget>("Close_Image")->toolTip(), closeHint);
    QCOMPARE(child<QWidget>("Port_Edit")->toolTip(), portHint);
    QCOMPARE(child<QWidget>("Port_Label")->toolTip(), portHint);
    QCOMPARE(child<QLineEdit>("Port_Edit")->text(), QStringLiteral("5020"));
    QCOMPARE(child<QLineEdit>("Size_Edit")->text(), QStringLiteral("2"));
    QCOMPARE(child<QWidget>("Client_Panel")->geometry(), QRect(34, 80, 260, 31));
    QCOMPARE(child<QWidget>("Server_Panel")->geometry(), QRect(34, 144, 260, 31));
    QCOMPARE(child<QWidget>("Close_Panel")->geometry(), QRect(148, 231, 30, 30));
    QCOMPARE(child<QWidget>("Settings_Panel")->geometry(), QRect(64, 120, 200, 18));
    // Each mode button and the close button show their resting images right after creation.
    QCOMPARE(child<ImageButton>("Client_Image")->shownId(), 120);
    QCOMPARE(child<ImageButton>("Server_Image")->shownId(), 122);
    QCOMPARE(child<ImageButton>("Close_Image")->shownId(), 108);
}

void TestChooser::settingsStripFollowsMouseAndFocus()
{
    createForm("en_US.UTF-8");
    auto *panel = child<QWidget>("Settings_Panel");
    auto *portEdit = child<QLineEdit>("Port_Edit");
    // The four widgets of the strip; the checks require all of them shown or all of them hidden,
    // never a mix.
    const QList<QWidget *> strip{child<QWidget>("Port_Label"), portEdit,
                                 child<QWidget>("Size_Label"), child<QWidget>("Size_Edit")};
    const auto stripVisible = [&] {
        return std::all_of(strip.begin(), strip.end(), [](QWidget *w) { return w->isVisible(); });
    };
    const auto stripHidden = [&] {
        return std::none_of(strip.begin(), strip.end(), [](QWidget *w) { return w->isVisible(); });
    };
    QVERIFY(stripHidden());
    QTest::mouseMove(panel, QPoint(5, 5));
    QTRY_VERIFY(stripVisible());
    QTest::mouseMove(m_form.get(), QPoint(10, 250));
    QTRY_VERIFY(stripHidden());

    // A highlighted mode button goes back to normal on the surface.
    auto *client = child<ImageButton>("Client_Image");
    // Hovering a mode button switches it from image 120 to 121; moving back onto the surface
    // restores 120.
    QTest::mouseMove(client, QPoint(20, 10));
    QTRY_COMPARE(client->shownId(), 121);
    QTest::mouseMove(m_form.get(), QPoint(10, 60));
    QTRY_COMPARE(client->shownId(), 120);

    // Clicking "Port:" focuses the edit, which keeps the strip visible.
    QTest::mouseMove(panel, QPoint(5, 5));
    QTRY_VERIFY(stripVisible());
    QTest::mouseClick(child<QWidget>("Port_Label"), Qt::LeftButton);
    QTRY_VERIFY(portEdit->hasFocus());
    // A focused edit shows the "soft" bevel. Focus alone keeps the strip up after the mouse
    // leaves, which the short wait then confirms.
    QCOMPARE(portEdit->property("bevel").toString(), QStringLiteral("soft"));
    QTest::mouseMove(m_form.get(), QPoint(10, 250));
    QTest::qWait(50); // proves the strip stays
    QVERIFY(stripVisible());
}

void TestChooser::leavingAnEditValidates_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Out-of-range or empty input reverts to the default when the edit loses focus: port 1023 lies
    // below 1024 and becomes 5020, and size 0 becomes 2. The edge values 65535 and 1 are kept.
    QTest::newRow("port 1023") << "Port_Edit"
                               << "1023"
                               << "5020";
    QTest::newRow("port 65535") << "Port_Edit"
                                << "65535"
                                << "65535";
    QTest::newRow("port empty") << "Port_Edit"
                                << ""
                                << "5020";
    QTest::newRow("size 0") << "Size_Edit"
                            << "0"
                            << "2";
    QTest::newRow("size 1") << "Size_Edit"
                            << "1"
                            << "1";
}

void TestChooser::leavingAnEditValidates()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    createForm("en_US.UTF-8");
    QLineEdit *lineEdit = focusEdit(edit);
    QVERIFY(lineEdit);
    lineEdit->setText(typed);
    child<QWidget>("Settings_Panel")->setFocus();
    QTRY_VERIFY(!lineEdit->hasFocus());
    QCOMPARE(lineEdit->text(), expected);
    // Losing focus also drops the bevel back to "none".
    QCOMPARE(lineEdit->property("bevel").toString(), QStringLiteral("none"));
}

void TestChooser::contextMenuPasteKeepsWhatWasTyped()
{
    createForm("en_US.UTF-8");
    QLineEdit *port = focusEdit(QStringLiteral("Port_Edit"));
    QVERIFY(port);
    port->clear();
    QApplication::clipboard()->setText(QStringLiteral("7000"));

    // The edit's own menu takes the focus while it is open; its Paste puts 7000 in.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                port->mapToGlobal(QPoint(5, 5)));
    // The menu takes the focus while open. If that counted as leaving, the empty edit would
    // already have turned into 5020; the check below shows it has not.
    QApplication::sendEvent(port, &menuEvent);
    QWidget *menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QCOMPARE(port->text(), QString());
    const QList<QAction *> actions = menu->actions();
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *action) {
        return action->text().startsWith(QStringLiteral("&Paste"));
    });
    QVERIFY(paste != actions.cend());
    (*paste)->trigger();
    menu->close();
    QCOMPARE(port->text(), QStringLiteral("7000"));

    // Another program taking over is no leaving either.
    port->clear();
    // Focus lost to another window is treated the same way: no validation, the edit stays empty.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(port, &deactivated);
    QCOMPARE(port->text(), QString());
    port->setText(QStringLiteral("7000"));

    // Only a real move of focus within the window validates, and 7000 passes unchanged.
    child<QWidget>("Settings_Panel")->setFocus();
    QTRY_VERIFY(!port->hasFocus());
    QCOMPARE(port->text(), QStringLiteral("7000"));
}

void TestChooser::keyFilterInEdit()
{
    createForm("en_US.UTF-8");
    QLineEdit *port = focusEdit(QStringLiteral("Port_Edit"));
    QVERIFY(port);
    // Moves the cursor to the end, so every accepted key lands after "5020".
    port->end(false);
    // Letters, a minus sign and a space are all dropped; only digits and editing keys get through.
    QTest::keyClicks(port, QStringLiteral("a- x"));
    QCOMPARE(port->text(), QStringLiteral("5020"));
    QTest::keyClick(port, Qt::Key_Backspace);
    QCOMPARE(port->text(), QStringLiteral("502"));
    QTest::keyClicks(port, QStringLiteral("1"));
    QCOMPARE(port->text(), QStringLiteral("5021"));
    QTest::keyClick(port, Qt::Key_V, Qt::ControlModifier); // paste shortcut is swallowed
    QCOMPARE(port->text(), QStringLiteral("5021"));
}

void TestChooser::releaseOutsideOpensNothing()
{
    createForm("en_US.UTF-8");
    QLineEdit *port = focusEdit(QStringLiteral("Port_Edit"));
    QVERIFY(port);
    port->setText(QStringLiteral("80"));

    auto *client = child<ImageButton>("Client_Image");
    auto *panel = child<QWidget>("Client_Panel");
    // x = panel width is the first pixel past the panel's right edge, so the release counts as
    // outside. No window opens and the button returns to its resting image.
    clickButton(client, Qt::LeftButton, panel->mapToGlobal(QPoint(panel->width(), 5)));
    QVERIFY(m_openedModes.isEmpty());
    QCOMPARE(client->shownId(), 120);
    QCOMPARE(port->text(), QStringLiteral("5020")); // validated by the press all the same
    // Nothing is deployed, because deployment only happens for a release inside.
    QVERIFY(!IPerfDeployment::executableExists(m_tempDir->path()));
}

void TestChooser::releaseInsideOpensModally_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mouseButton");
    QTest::addColumn<ResultMode>("mode");
    // Left, right and middle buttons all open a mode, each checked by a row.
    QTest::newRow("client, left button")
        << "Client_Image" << int(Qt::LeftButton) << ResultMode::Client;
    QTest::newRow("server, right button")
        << "Server_Image" << int(Qt::RightButton) << ResultMode::Server;
    QTest::newRow("server, middle button")
        << "Server_Image" << int(Qt::MiddleButton) << ResultMode::Server;
}

void TestChooser::releaseInsideOpensModally()
{
    QFETCH(QString, button);
    QFETCH(int, mouseButton);
    QFETCH(ResultMode, mode);
    createForm("en_US.UTF-8");
    auto *image = m_form->findChild<ImageButton *>(button);
    auto *panel = image->parentWidget();
    // The last pixel of the panel still counts as inside.
    clickButton(image, Qt::MouseButton(mouseButton),
                panel->mapToGlobal(QPoint(panel->width() - 1, panel->height() - 1)));
    // Exactly one window of the requested mode opens. The chooser is hidden while it is open and
    // shown again afterwards, with the strip hidden.
    QCOMPARE(m_openedModes, QList<ResultMode>{mode});
    QVERIFY(m_chooserWasHidden);
    QVERIFY(m_form->isVisible());
    QVERIFY(!child<QWidget>("Port_Edit")->isVisible());
    // Opening a mode deploys the tool and its license into the temp folder first.
    QVERIFY(IPerfDeployment::executableExists(m_tempDir->path()));
    QVERIFY(QFileInfo::exists(IPerfDeployment::licensePath(m_tempDir->path())));
}

void TestChooser::deploymentErrorKeepsChooser()
{
    createForm("en_US.UTF-8");
    // A directory under the tool's file name makes deployment fail. The error box has to name it,
    // and the chooser stays open with no window opened.
    QVERIFY(QDir(m_tempDir->path()).mkdir(QStringLiteral("IPerf.exe")));
    MessageBoxCatcher catcher;
    auto *server = child<ImageButton>("Server_Image");
    clickButton(server, Qt::LeftButton, server->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("Torvane"));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(catcher.boxes[0].text.contains(QStringLiteral("IPerf.exe")),
             qPrintable(catcher.boxes[0].text));
    QVERIFY(m_openedModes.isEmpty());
    QVERIFY(m_form->isVisible());
    // The busy cursor set during deployment must be gone on the failure path as well.
    QVERIFY(!QApplication::overrideCursor());
}

void TestChooser::closeRemovesToolFiles()
{
    createForm("en_US.UTF-8");
    // Deploys directly, without opening a mode, so that the close button alone is what has to
    // remove the files.
    QVERIFY(m_form->Deploy_IPerf().ok());
    QVERIFY(!QApplication::overrideCursor());
    auto *close = child<ImageButton>("Close_Image");
    clickButton(close, Qt::LeftButton, close->mapToGlobal(QPoint(15, 15)));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!IPerfDeployment::executableExists(m_tempDir->path()));
    QVERIFY(!QFileInfo::exists(IPerfDeployment::licensePath(m_tempDir->path())));
}

void TestChooser::webLabel_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("page");
    // The locale decides the page: a German-language locale such as de_AT gives the German page,
    // while en_US or an empty LANG gives the English one.
    QTest::newRow("Austria opens the German page") << QByteArray("de_AT.UTF-8") << "/de/tools.html";
    QTest::newRow("United States opens the English page")
        << QByteArray("en_US.UTF-8") << "/en/tools.html";
    QTest::newRow("no locale opens the English page") << QByteArray("") << "/en/tools.html";
}

void TestChooser::webLabel()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, page);
    createForm(lang);
    auto *label = child<QLabel>("WWW_Label");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    // Hovering turns the label green and underlines it; leaving restores grey with no underline.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QVERIFY(label->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    QVERIFY(!label->font().underline());

    // The click ends at recordUrl through the https handler, so exactly one URL is expected.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(m_openedUrls.size(), 1);
    QVERIFY2(m_openedUrls[0].toString().endsWith(page), qPrintable(m_openedUrls[0].toString()));
}

QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"

/*
 * Exercises the server name edit inside a real client window: the name proposed from
 * DOROVAR_DBID_NODE, the 50-character limit on typing, paste filtering, URI lists dropped onto the
 * edit, the modal computer browser opened from the Browse panel, and the edit's place beside that
 * panel. init points Torvane_Unit's globals at a fresh temporary directory and clears the variable
 * before each test. Every test builds its window with makeClient and finds the edit by object
 * name. pressBrowse drives the modal browser from a polling timer, and cleanup waits until no tool
 * processes remain under the temporary directory.
 */
#include "browsedialog.h"
#include "fakediscovery.h"
#include "fakerunner.h"
#include "imagebutton.h"
#include "resultwindowfixture.h"
#include "servernameedit.h"
#include "torvaneclientform.h"
#include "torvaneunit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace ResultWindowFixture;

namespace {

/// Drop data as the window system hands it over: the raw bytes of one format, letter case
/// and all.
class ExternalDropData : public QMimeData
{
public:
    // Holds one format name and its bytes unchanged, so a test can hand the edit exactly what a
    // file manager would send, including a format the edit must refuse.
    ExternalDropData(QString format, QByteArray bytes)
        : m_format(std::move(format)), m_bytes(std::move(bytes))
    {
    }
    // Only the single stored format is offered, in its exact letter case.
    QStringList formats() const override { return {m_format}; }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        // QString's == compares case-sensitively, so a request that differs from the stored format
        // only in case gets an empty QVariant.
        return mimeType == m_format ? QVariant(m_bytes) : QVariant();
    }

private:
    QString m_format;
    QByteArray m_bytes;
};

// The format the file and share rows of droppedFilesFillEdit use; the row with any other format
// expects the drop to be refused.
const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

/*!
 * The client window's server name edit: the proposed default, typing, pasting, dropping
 * files and the computer browser, driven through the real window.
 */
class TestServerNameEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Each _data slot fills the rows that QFETCH reads in the slot of the same name without the
    // suffix.
    void defaultFromEnvironment_data();
    void defaultFromEnvironment();
    void firstStartWithDefaultDoesNotReset();
    void typingStopsAtFiftyOutsideTextIsWhole();
    void pastedLineBreakIsCut();
    void droppedFilesFillEdit_data();
    void droppedFilesFillEdit();
    void nameFromOutsideShowsItsBeginning_data();
    void nameFromOutsideShowsItsBeginning();
    void browserListsServersFirstAndFollowsChanges();
    void browserChoiceFillsEditCancelLeavesIt_data();
    void browserChoiceFillsEditCancelLeavesIt();
    void noNeighbourhoodMeansNoBrowser();
    void editIsWholeBesideBrowsePanel();

private:
    std::unique_ptr<TTorvane_Client_Form> makeClient();
    // findChild returns nullptr when no child has that name, so every caller relies on the window
    // creating Server_Edit.
    ServerNameEdit *edit(QWidget *client)
    {
        return client->findChild<ServerNameEdit *>(QStringLiteral("Server_Edit"));
    }
    /// Releases the Browse button inside its panel; \a inDialog runs in any dialog it opens.
    void pressBrowse(TTorvane_Client_Form *client,
                     const std::function<void(ComputerBrowser *)> &inDialog);

    // Recreated in init for each test, so every test starts with an empty directory that is also
    // Torvane_Unit::TempDir and the chooser's base.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeChooser> m_chooser;
    // Its address is handed to the CountingSound of each client that makeClient builds.
    int m_plays = 0;
    // Supplies the runner factory to every client made by makeClient.
    FakeRunners m_runners;
};

void TestServerNameEntry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The unit's globals are process-wide, so each test sets them again rather than relying on
    // values left by the previous test.
    Torvane_Unit::TempDir = m_dir->path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    // The edit treats this as this computer: the pc7 row of defaultFromEnvironment proposes
    // nothing, and a dropped local file fills in PC7.
    Torvane_Unit::LocalComputerName = QStringLiteral("PC7");
    m_chooser = std::make_unique<FakeChooser>(m_dir->path());
    // Cleared so a value set by an earlier test cannot become the next window's default.
    qunsetenv("DOROVAR_DBID_NODE");
}

void TestServerNameEntry::cleanup()
{
    qunsetenv("DOROVAR_DBID_NODE");
    // QTRY_COMPARE keeps processing events until the count is zero or its timeout runs out, so a
    // tool a test started has time to end before the directory is removed.
    QTRY_COMPARE(toolProcesses(m_dir->path()), 0);
}

std::unique_ptr<TTorvane_Client_Form> TestServerNameEntry::makeClient()
{
    auto client = std::make_unique<TTorvane_Client_Form>(
        *m_chooser, std::make_unique<CountingSound>(&m_plays), m_runners.factory());
    // Shown so that geometry, painting, childAt and focus behave as they do on screen.
    client->show();
    return client;
}

void TestServerNameEntry::pressBrowse(TTorvane_Client_Form *client,
                                      const std::function<void(ComputerBrowser *)> &inDialog)
{
    // The dialog is modal: the test's part runs from the event loop it spins.
    QTimer poll;
    // Makes inDialog run at most once, even if the dialog is still active on later timer ticks.
    bool handled = false;
    connect(&poll, &QTimer::timeout, this, [&] {
        // qobject_cast gives nullptr until a ComputerBrowser is the active modal widget, so ticks
        // before the dialog opens, or while another modal dialog is active, do nothing.
        auto *browser = qobject_cast<ComputerBrowser *>(QApplication::activeModalWidget());
        if (!browser || handled)
            return;
        handled = true;
        inDialog(browser);
        // Rejecting a dialog that inDialog left open ends its modal loop, so the button release
        // below returns instead of blocking the test.
        if (browser->isVisible())
            browser->reject();
    });
    // The timer lives on this stack frame, so it stops when pressBrowse returns and cannot fire in
    // a later test.
    poll.start(20);
    auto *browse = client->findChild<ImageButton *>(QStringLiteral("Browse_Image"));
    QCursor::setPos(browse->mapToGlobal(QPoint(10, 10)));
    QTest::mousePress(browse, Qt::LeftButton, {}, QPoint(10, 10));
    // If no browser opens, the release returns at once and the timer never finds a
    // ComputerBrowser, which is what noNeighbourhoodMeansNoBrowser checks.
    QTest::mouseRelease(browse, Qt::LeftButton, {}, QPoint(10, 10));
}

void TestServerNameEntry::defaultFromEnvironment_data()
{
    // An invalid QVariant in node means the variable stays unset, which an empty string could not
    // tell apart from a variable set to nothing.
    QTest::addColumn<QVariant>("node");
    QTest::addColumn<QString>("shown");
    QTest::newRow("variable unset") << QVariant() << "";
    // Differs from LocalComputerName only in letter case, and the edit still proposes nothing.
    QTest::newRow("this computer in another case") << QVariant("pc7") << "";
    QTest::newRow("another computer") << QVariant("srv1") << "srv1";
    // All 64 characters are taken, although typing stops at 50.
    QTest::newRow("another computer, longer than 50")
        << QVariant(QString(64, QLatin1Char('x'))) << QString(64, QLatin1Char('x'));
    // Everything from the first line break on is dropped, leaving srv1.
    QTest::newRow("a line break and more") << QVariant("srv1\r\n-s") << "srv1";
}

void TestServerNameEntry::defaultFromEnvironment()
{
    QFETCH(QVariant, node);
    QFETCH(QString, shown);
    if (node.isValid())
        qputenv("DOROVAR_DBID_NODE", node.toString().toUtf8());
    auto client = makeClient();
    QCOMPARE(edit(client.get())->text(), shown);
    // ServerName() must agree with what the edit shows.
    QCOMPARE(client->ServerName(), shown);
}

void TestServerNameEntry::firstStartWithDefaultDoesNotReset()
{
    qputenv("DOROVAR_DBID_NODE", "srv1");
    auto client = makeClient();
    QCOMPARE(edit(client.get())->text(), QStringLiteral("srv1"));
    // Starts the client with the proposed name; the second call at the end stops it again before
    // cleanup counts tool processes.
    client->ToggleClient();
    QVERIFY(client->Running());
    // A reset would have switched the chart's corner texts on.
    QVERIFY(!client->chart().ShowTopLeftText());
    QCOMPARE(client->ServerName(), QStringLiteral("srv1"));
    client->ToggleClient();
}

void TestServerNameEntry::typingStopsAtFiftyOutsideTextIsWhole()
{
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    name->setFocus();
    // 60 keystrokes, but only 50 characters land.
    QTest::keyClicks(name, QString(60, QLatin1Char('a')));
    QCOMPARE(name->text().size(), 50);

    const QString outside(70, QLatin1Char('b'));
    // takeWhole is not bound by the typing limit: all 70 characters stay.
    name->takeWhole(outside);
    QCOMPARE(name->text(), outside);
    QTest::keyClick(name, Qt::Key_End);
    // At 70 characters, already over the limit, a typed c is refused.
    QTest::keyClicks(name, QStringLiteral("c"));
    QCOMPARE(name->text(), outside);
    QTest::keyClick(name, Qt::Key_Backspace);
    // Backspace leaves 69; both c keystrokes are refused because 69 is still over 50, so the
    // length stays 69.
    QTest::keyClicks(name, QStringLiteral("cc"));
    QCOMPARE(name->text().size(), 69);
}

void TestServerNameEntry::pastedLineBreakIsCut()
{
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    // Only the part before the line break is taken.
    QApplication::clipboard()->setText(QStringLiteral("srv1\nfailed: planted"));
    name->setFocus();
    QTest::keySequence(name, QKeySequence::Paste);
    QCOMPARE(name->text(), QStringLiteral("srv1"));
    name->clear();
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, \x012 would be one character instead of \x01 followed by 2. The tab and the
    // control character are removed, leaving srv2.
    QApplication::clipboard()->setText(QStringLiteral("s\trv\x01"
                                                      "2"));
    QTest::keySequence(name, QKeySequence::Paste);
    QCOMPARE(name->text(), QStringLiteral("srv2"));
}

void TestServerNameEntry::droppedFilesFillEdit_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shown");
    // The host is taken as written, in upper case.
    QTest::newRow("smb URL keeps the letter case")
        << kUriList << QByteArray("smb://SRV1/share/f\r\n") << true << "SRV1";
    // The mount reader set below maps /mnt/cifs to the share //SRV9/share, so a file under it
    // gives SRV9.
    QTest::newRow("file on a cifs mount")
        << kUriList << QByteArray("file:///mnt/cifs/f\r\n") << true << "SRV9";
    // The server comes from the server= part of the GVfs directory name.
    QTest::newRow("GVfs share")
        << kUriList
        << QByteArray("file:///run/user/1000/gvfs/smb-share:server=srv2,share=public/f\r\n") << true
        << "srv2";
    // A file on no network mount belongs to this computer, so LocalComputerName appears.
    QTest::newRow("local file") << kUriList << QByteArray("file:///home/me/f\r\n") << true << "PC7";
    // The comment line is skipped and the first file decides: /mnt/cifs gives SRV9, and the smb
    // URL after it does not count.
    QTest::newRow("three files, LF only")
        << kUriList
        << QByteArray("# from a file manager\nfile:///mnt/cifs/a\nsmb://SRV1/s/b\nfile:///c\n")
        << true << "SRV9";
    // The drop is accepted, yet the text keeps its old value.
    QTest::newRow("empty name changes nothing")
        << kUriList << QByteArray("smb://SRV1\r\n") << true << "before";
    QTest::newRow("web link refused")
        << kUriList << QByteArray("http://srv7/page.html\r\n") << false << "before";
    QTest::newRow("secure web link refused")
        << kUriList << QByteArray("https://srv7/\r\n") << false << "before";
    QTest::newRow("mail address refused")
        << kUriList << QByteArray("mailto:me@srv7\r\n") << false << "before";
    // The first URL decides, so a web link ahead of a usable file refuses the whole drop.
    QTest::newRow("link first, file second refused")
        << kUriList << QByteArray("http://srv7/\r\nfile:///mnt/cifs/a\r\n") << false << "before";
    QTest::newRow("plain text refused")
        << QStringLiteral("text/plain") << QByteArray("srv7") << false << "before";
}

void TestServerNameEntry::droppedFilesFillEdit()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, dropped);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    name->setText(QStringLiteral("before"));
    // A cursor inside the old text shows that an accepted drop replaces the whole text rather than
    // inserting at the cursor.
    name->setCursorPosition(3);
    // One line in the Linux mountinfo layout: mount point /mnt/cifs, file system type cifs, source
    // //SRV9/share.
    name->setMountInfoReader(
        [] { return QStringLiteral("30 22 0:30 / /mnt/cifs rw - cifs //SRV9/share rw\n"); });

    ExternalDropData data(format, dropped);
    const QPoint at(10, 10);
    // Enter, move and drop are sent straight to the edit, as a drag from another application
    // arrives, and each must be accepted or refused alike.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &move);
    QCOMPARE(move.isAccepted(), taken);
    // Let go over the edit all the same: nothing is inserted.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);
    QCOMPARE(drop.isAccepted(), taken);
    QCOMPARE(name->text(), shown);
}

void TestServerNameEntry::nameFromOutsideShowsItsBeginning_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("default from the environment") << false;
    QTest::newRow("dropped") << true;
}

void TestServerNameEntry::nameFromOutsideShowsItsBeginning()
{
    QFETCH(bool, dropped);
    // 6 + 70 + 4 = 80 characters, well over the 50 that typing allows.
    const QString longName =
        QStringLiteral("begin-") + QString(70, QLatin1Char('x')) + QStringLiteral("-end");
    if (!dropped)
        qputenv("DOROVAR_DBID_NODE", longName.toUtf8());
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    if (dropped) {
        name->setText(QStringLiteral("before"));
        QApplication::processEvents(); // painted once with the short name
        ExternalDropData data(kUriList, "smb://" + longName.toUtf8() + "/share/f");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(name, &enter);
        QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(name, &drop);
    }
    QCOMPARE(name->text(), longName);
    // Without focus the edit draws no text cursor, which would otherwise differ between the two
    // grabs.
    name->clearFocus();

    // The same edit holding only the name's beginning draws the same left part.
    ServerNameEdit beginning(client.get());
    // A second edit of the same geometry, holding the first 30 characters with the cursor at 0,
    // shows how the beginning looks when the text is scrolled to its start.
    beginning.setGeometry(name->geometry());
    beginning.setText(longName.left(30));
    beginning.setCursorPosition(0);
    beginning.show();
    const QImage shown = name->grab().toImage();
    const QImage expected = beginning.grab().toImage();
    // Only the left half is compared, since the two texts differ further to the right.
    const QRect leftPart(0, 0, shown.width() / 2, shown.height());
    QCOMPARE(shown.copy(leftPart), expected.copy(leftPart));
}

void TestServerNameEntry::browserListsServersFirstAndFollowsChanges()
{
    FakeDiscovery discovery;
    discovery.setComputers(sampleComputers());
    ComputerBrowser browser(nullptr, QStringLiteral("Select the server..."), discovery);
    QCOMPARE(browser.windowTitle(), QStringLiteral("Select the server..."));
    auto *list = browser.findChild<QListWidget *>(QStringLiteral("Computers"));
    auto texts = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        return shown;
    };
    // Servers come first with a suffix, then the others sorted regardless of letter case:
    // Alpha.local before zeta.local.
    QCOMPARE(texts(), QStringList({"nas.local (Torvane server)", "Alpha.local", "zeta.local"}));
    // OK stays disabled while no row is chosen.
    QVERIFY(!browser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());

    // The chosen computer stays chosen while others come and go.
    list->setCurrentRow(2);
    // The new list drops nas.local and Alpha.local and adds two computers while zeta.local stays.
    discovery.setComputers({{QStringLiteral("beta.local"), false, 0},
                            {QStringLiteral("zeta.local"), false, 0},
                            {QStringLiteral("pi.local"), true, 6000}});
    // pi.local is a server, so it leads; zeta.local is still chosen after the list is rebuilt.
    QCOMPARE(texts(), QStringList({"pi.local (Torvane server)", "beta.local", "zeta.local"}));
    QCOMPARE(browser.chosenName(), QStringLiteral("zeta.local"));
    discovery.setComputers({});
    QCOMPARE(list->count(), 0);
    // An emptied list leaves nothing chosen.
    QCOMPARE(browser.chosenName(), QString());

    // The suffix follows the language current when the list is rebuilt; English is restored
    // afterwards.
    Torvane_Unit::LanguageOffset = Torvane_Unit::German;
    discovery.setComputers(sampleComputers());
    QCOMPARE(list->item(0)->text(), QStringLiteral("nas.local (Torvane-Server)"));
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
}

void TestServerNameEntry::browserChoiceFillsEditCancelLeavesIt_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("shown");
    QTest::newRow("OK on a computer") << true << "Alpha.local";
    QTest::newRow("Cancel") << false << "before";
}

void TestServerNameEntry::browserChoiceFillsEditCancelLeavesIt()
{
    QFETCH(bool, confirm);
    QFETCH(QString, shown);
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    name->setText(QStringLiteral("before"));
    // The edit gets a fake discovery holding sampleComputers instead of the system's.
    name->setDiscoveryFactory(FakeDiscovery::feeding(sampleComputers()));
    bool opened = false;
    pressBrowse(client.get(), [&](ComputerBrowser *browser) {
        opened = true;
        QCOMPARE(browser->windowTitle(), QStringLiteral("Select the server..."));
        QVERIFY(browser->isModal());
        auto *list = browser->findChild<QListWidget *>(QStringLiteral("Computers"));
        // Row 1 is Alpha.local, just after the server in row 0, in the order
        // browserListsServersFirstAndFollowsChanges checks.
        list->setCurrentRow(1);
        auto *buttons = browser->findChild<QDialogButtonBox *>();
        QTest::mouseClick(
            buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(name->text(), shown);
    // Neither choosing nor cancelling makes the window show a message through the chooser.
    QCOMPARE(m_chooser->messages.size(), 0);
}

void TestServerNameEntry::noNeighbourhoodMeansNoBrowser()
{
    // Avahi's client finds its daemon through the system bus: make that unreachable.
    const QByteArray bus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // A socket path that cannot exist, so discovery through the system bus has nothing to reach.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/torvane-test-bus");
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    name->setText(QStringLiteral("before"));
    bool opened = false;
    pressBrowse(client.get(), [&](ComputerBrowser *) { opened = true; });
    QTest::qWait(100); // proves no browser opens
    QVERIFY(!opened);

    // A fake discovery fed with false as its second argument opens no browser either.
    name->setDiscoveryFactory(FakeDiscovery::feeding(sampleComputers(), false));
    pressBrowse(client.get(), [&](ComputerBrowser *) { opened = true; });
    QTest::qWait(100); // proves no browser opens
    QVERIFY(!opened);
    QCOMPARE(name->text(), QStringLiteral("before"));
    QCOMPARE(m_chooser->messages.size(), 0);
    // qgetenv returns a null array for an unset variable, so an unset variable is unset again
    // instead of being set to an empty value.
    if (bus.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus);
}

void TestServerNameEntry::editIsWholeBesideBrowsePanel()
{
    auto client = makeClient();
    ServerNameEdit *name = edit(client.get());
    // The edit spans x 127 to 391 and y 426 to 446; the panel spans x 375 to 479 and y 408 to 467,
    // so they overlap at x 375 to 391.
    QCOMPARE(name->geometry(), QRect(127, 426, 265, 21));
    QCOMPARE(client->findChild<QWidget *>(QStringLiteral("Browse_Panel"))->geometry(),
             QRect(375, 408, 105, 60));
    // The right end of the edit, where the panel lies beneath it.
    for (const QPoint &at : {QPoint(390, 436), QPoint(376, 427), QPoint(380, 446)})
        QCOMPARE(client->childAt(at), name);
    // Each point checked above lies in that overlap, and childAt returning the edit there means
    // the edit is stacked above the panel; a visibleRegion that holds the whole rect means no
    // sibling hides any part of it.
    QVERIFY(name->visibleRegion().contains(name->rect()));
}

// QTEST_MAIN creates a QApplication, which the widgets and the clipboard need; the moc include is
// needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(TestServerNameEntry)
#include "tst_servernameentry.moc"

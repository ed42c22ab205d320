/*
 * Builds the program's chooser and result windows under a chosen LANG, shows them on a real X
 * server and checks how they look, saving screenshots and reading back pixels, fonts and shortcut
 * texts. init points TMPDIR at the test's own folder before any form exists, and each test calls
 * createChooser first, because the server and client windows are made from the chosen chooser and
 * the fake runner factory. Result windows are locals of each test; cleanup then drops the chooser.
 */
#include "fakerunner.h"
#include "resultlistmodel.h"
#include "resultwindowfixture.h"
#include "screenshot.h"
#include "torvaneclientform.h"
#include "torvaneform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"
#include "xdotool.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QtTest>

/*!
 * What a new user saw on screen in the windows' lists, the chooser's settings and the German
 * menus, each checked on a real X server and written as a screenshot.
 */
class TestWindowLook : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so whatever the forms write to the temp folder lands in m_dir and
    // not in the shared one.
    void init();
    void cleanup();
    void headerRightOfLastColumnIsFilled();
    void cutCaptionShowsItIsCut();
    void settingsLabelsAreBold();
    void germanMenuShowsGermanKeys();

private:
    // LANG is set before the chooser is constructed, since the language is picked while it is
    // created; FormCreate must succeed or the test stops.
    void createChooser(const QByteArray &lang);
    // Puts three sample rows into the window's list so the header and columns are drawn over real
    // content.
    void fillRows(ResultWindow *window);

    // One folder for the whole test object, shared by every test through TMPDIR.
    QTemporaryDir m_dir;
    std::unique_ptr<TTorvane_Form> m_chooser;
    // Gives the result windows runners that start no real tool.
    FakeRunners m_runners;
};

namespace {

QHeaderView *header(QWidget *window)
{
    return window->findChild<QTableView *>(QStringLiteral("ListView"))->horizontalHeader();
}

// Gray level below 96 of 255 counts as dark, so text or black fill fails and a light header
// background passes.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 96;
}

} // namespace

void TestWindowLook::init()
{
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

void TestWindowLook::cleanup()
{
    m_chooser.reset();
}

void TestWindowLook::createChooser(const QByteArray &lang)
{
    qputenv("LANG", lang);
    m_chooser = std::make_unique<TTorvane_Form>();
    QVERIFY(m_chooser->FormCreate());
}

void TestWindowLook::fillRows(ResultWindow *window)
{
    auto *list = window->findChild<QTableView *>(QStringLiteral("ListView"));
    auto *rows = qobject_cast<ResultListModel *>(list->model());
    for (int row = 0; row < 3; ++row) {
        // Rows read 20:10:00, 20:11:00 and 20:12:00; each is inserted at the top, so the last one
        // ends up first.
        QStringList texts{QStringLiteral("20:1%1:00").arg(row), QStringLiteral("90 Mbit/s"),
                          QStringLiteral("11 MB"), QStringLiteral("2 KB"),
                          QStringLiteral("127.0.0.1")};
        // A four-column model has no column for the fourth text, so "2 KB" is dropped to match the
        // column count.
        if (rows->columnCount() == 4)
            texts.removeAt(3);
        rows->insertTopRow(texts);
    }
}

void TestWindowLook::headerRightOfLastColumnIsFilled()
{
    createChooser("en_US.UTF-8");
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    fillRows(&server);
    server.move(40, 40);
    server.show();
    QVERIFY(QTest::qWaitForWindowExposed(&server));
    QHeaderView *top = header(&server);
    // The shot starts 20 px left of and above the header's top-left, so header point (x, y) is
    // shot pixel (x + 20, y + 20).
    const QRect area(top->mapToGlobal(QPoint(0, 0)) - QPoint(20, 20), QSize(440, 140));
    const QImage shot =
        Screenshot::saveArea(server.screen(), area, QStringLiteral("header-end-server.png"));
    const int lastEnd =
        top->sectionViewportPosition(top->count() - 1) + top->sectionSize(top->count() - 1);
    // At least 8 px of header must lie past the last section, so the point 6 px beyond it is empty
    // header and not a column.
    QVERIFY(lastEnd < top->width() - 8);
    // Beyond the last column the header looks like a header: not see-through, not black.
    const QPoint beyond = top->mapTo(&server, QPoint(lastEnd + 6, top->height() / 2));
    // The point must be inside the window's shape, or the desktop behind would show through there.
    QVERIFY(server.mask().contains(beyond));
    const QRgb filled = shot.pixel(QPoint(lastEnd + 6 + 20, top->height() / 2 + 20));
    QVERIFY2(!isDark(filled), qPrintable(QColor(filled).name()));
    server.close();
}

void TestWindowLook::cutCaptionShowsItIsCut()
{
    createChooser("de_DE.UTF-8");
    TTorvane_Client_Form client(*m_chooser, std::make_unique<CountingSound>(nullptr),
                                m_runners.factory());
    fillRows(&client);
    client.move(40, 40);
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    QHeaderView *top = header(&client);
    QCOMPARE(top->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Geschwindigkeit"));
    QCOMPARE(top->sectionSize(1), 90);
    const QRect area(top->mapToGlobal(QPoint(0, 0)) - QPoint(20, 20), QSize(440, 140));
    const QImage shot =
        Screenshot::saveArea(client.screen(), area, QStringLiteral("header-caption-client-de.png"));
    // A caption that does not fit ends in an ellipsis short of the column's edge, instead of
    // letters running into it.
    QVERIFY(top->fontMetrics().horizontalAdvance(QStringLiteral("Geschwindigkeit")) > 80);
    // Section 2's start plus the 20 px offset is column 1's right edge in the shot. For example,
    // with section 2 at 150, the pixel columns 166 to 168 must stay light, leaving 3 px free at
    // the top and bottom.
    const int edge = top->sectionViewportPosition(2) + 20;
    for (int x = edge - 4; x < edge - 1; ++x) {
        for (int y = 20 + 3; y < 20 + top->height() - 3; ++y)
            QVERIFY2(!isDark(shot.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    client.close();
}

void TestWindowLook::settingsLabelsAreBold()
{
    createChooser("de_DE.UTF-8");
    m_chooser->move(100, 100);
    m_chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_chooser.get()));
    auto *settings = m_chooser->findChild<QWidget *>(QStringLiteral("Settings_Panel"));
    // The test waits for Size_Edit to become visible only after the pointer rests on the panel.
    QVERIFY(Xdo::moveTo(settings->mapToGlobal(QPoint(100, 8))));
    QTRY_VERIFY(m_chooser->findChild<QWidget *>(QStringLiteral("Size_Edit"))->isVisible());
    Screenshot::save(m_chooser.get(), QStringLiteral("chooser-settings-de.png"));
    for (const char *name : {"Port_Label", "Size_Label", "Port_Edit", "Size_Edit"}) {
        auto *control = m_chooser->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control->fontInfo().bold(), name);
        QCOMPARE(control->fontInfo().pixelSize(), 11);
    }
    for (const char *name : {"Port_Label", "Size_Label"}) {
        auto *label = m_chooser->findChild<QLabel *>(QLatin1String(name));
        // Each label's text must fit its width, with no clipped letters.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
    }
}

void TestWindowLook::germanMenuShowsGermanKeys()
{
    createChooser("de_DE.UTF-8");
    // A German LANG must switch the program to German before the server window is built.
    QCOMPARE(Torvane_Unit::LanguageOffset, Torvane_Unit::German);
    TTorvane_Server_Form server(*m_chooser, m_runners.factory());
    fillRows(&server);
    server.move(40, 40);
    server.show();
    QVERIFY(QTest::qWaitForWindowExposed(&server));
    auto *menu = server.findChild<QMenu *>(QStringLiteral("PopupMenu"));
    auto *list = server.findChild<QTableView *>(QStringLiteral("ListView"));
    menu->popup(list->viewport()->mapToGlobal(QPoint(40, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    Screenshot::saveArea(server.screen(), menu->geometry().adjusted(-60, -40, 40, 20),
                         QStringLiteral("menu-de.png"));
    // The shortcuts are read from the window's actions, so the menu can be closed first.
    menu->close();
    auto *copy = server.findChild<QAction *>(QStringLiteral("Copy2Clipboard"));
    auto *selectAll = server.findChild<QAction *>(QStringLiteral("SelectAll"));
    // NativeText writes the locale's key names, so German expects Strg for Ctrl.
    QCOMPARE(copy->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+C"));
    QCOMPARE(selectAll->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+A"));
    server.close();
}

// QTEST_MAIN creates a full GUI application, which these widgets and screenshots need.
QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"

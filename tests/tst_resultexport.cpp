/*
 * Drives the server and client result windows on a real X display: each test opens a window, fills
 * its list with three report rows, clicks it to give it focus, then selects and copies by menu
 * action or by shortcut key. The clipboard text must be the selected rows joined by TAB, each
 * ended by CR LF, newest first, and Copy with nothing selected must leave the clipboard as it was.
 * init builds a fresh Environment, and cleanup destroys the window and waits until no tool process
 * remains in the environment's directory.
 */
#include "reportoutcome.h"
#include "resultlistmodel.h"
#include "resultwindowfixture.h"
#include "resultwindows.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"
#include "xdotool.h"

#include <QAction>
#include <QClipboard>
#include <QTableView>
#include <QtTest>

using namespace ResultWindowFixture;

/*!
 * Select all and Copy on the result lists, through the real X clipboard: the selected rows as
 * TAB-separated lines with CR LF, newest first.
 */
class TestResultExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiesSelectedRowsNewestFirst_data();
    void copiesSelectedRowsNewestFirst();
    void selectAllCopiesEveryRow_data();
    void selectAllCopiesEveryRow();
    void nothingSelectedLeavesClipboard_data();
    void nothingSelectedLeavesClipboard();

private:
    /// A shown, active window of \a which kind holding three rows, the newest on top.
    ResultWindow *windowWithRows(const QString &which);
    // Looked up by object name on each call, so it refers to the current window's list.
    QTableView *list() const
    {
        return m_window->findChild<QTableView *>(QStringLiteral("ListView"));
    }
    /// Chooses a menu item, or presses its key on the focused list.
    void trigger(const char *action, bool byKey);
    static void addColumns();

    // Replaced by each init.
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<ResultWindow> m_window;
    // Counts sound plays through the client window's CountingSound.
    int m_plays = 0;
};

namespace {

/// Rows as the report step makes them, oldest first; the server's have no buffer column.
QList<QStringList> rows(const QString &which)
{
    // Rows are oldest first; once applyReport has put each on top, the list shows 20:00:03 first.
    QList<QStringList> result{
        {"20:00:01", "94 Mbit/s", "11 MB", "2 KB", "192.168.1.20"},
        {"20:00:02", "20 Mbit/s", "2 MB", "2 KB", "192.168.1.21"},
        {"20:00:03", "1 Mbit/s", "0 MB", "2 KB", "192.168.1.22"},
    };
    if (which == QLatin1String("server")) {
        // Removing index 3 drops the 2 KB column, leaving four texts per server row.
        for (QStringList &row : result)
            row.removeAt(3);
    }
    return result;
}

QString line(const QStringList &row)
{
    return row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

} // namespace

void TestResultExport::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->deployed());
}

void TestResultExport::cleanup()
{
    m_window.reset();
    // The window is destroyed first, so its tools can end before the count is awaited.
    QTRY_COMPARE(toolProcesses(m_env->dir.path()), 0);
}

ResultWindow *TestResultExport::windowWithRows(const QString &which)
{
    if (which == QLatin1String("server"))
        m_window = std::make_unique<TTorvane_Server_Form>(m_env->chooser, processRunners());
    else
        m_window = std::make_unique<TTorvane_Client_Form>(
            m_env->chooser, std::make_unique<CountingSound>(&m_plays), processRunners());
    m_window->move(100, 100);
    m_window->show();
    // nullptr makes the caller's QVERIFY fail instead of working on a window that never showed.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    auto *model = qobject_cast<ResultListModel *>(list()->model());
    for (const QStringList &row : rows(which)) {
        ReportOutcome outcome;
        outcome.row = row;
        model->applyReport(outcome);
    }
    // A click gives the window and the list the focus, as a user's would.
    Xdo::click(list()->viewport()->mapToGlobal(QPoint(200, list()->viewport()->height() - 4)));
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return nullptr;
    // The click may have selected a row; clearing lets each test choose its own.
    list()->clearSelection();
    return m_window.get();
}

void TestResultExport::trigger(const char *action, bool byKey)
{
    auto *item = m_window->findChild<QAction *>(QLatin1String(action));
    if (!byKey) {
        item->trigger();
        return;
    }
    QTRY_VERIFY(list()->hasFocus());
    // Only the shortcut's first key combination is sent, to the list, once it holds the focus.
    const QKeyCombination key = item->shortcut()[0];
    QTest::keyClick(list(), key.key(), key.keyboardModifiers());
}

void TestResultExport::addColumns()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("server, menu") << "server" << false;
    QTest::newRow("server, key") << "server" << true;
    QTest::newRow("client, menu") << "client" << false;
    QTest::newRow("client, key") << "client" << true;
}

void TestResultExport::copiesSelectedRowsNewestFirst_data()
{
    addColumns();
}

void TestResultExport::copiesSelectedRowsNewestFirst()
{
    QFETCH(QString, which);
    QFETCH(bool, byKey);
    QVERIFY(windowWithRows(which));
    // The oldest row is chosen first; the copy still follows the list.
    auto *selection = list()->selectionModel();
    const auto rowsFlag = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Row 2 is the oldest, 20:00:01, and row 0 the newest, 20:00:03.
    selection->select(list()->model()->index(2, 0), rowsFlag);
    selection->select(list()->model()->index(0, 0), rowsFlag);

    trigger("Copy2Clipboard", byKey);
    const QList<QStringList> added = rows(which);
    // added[2] is the newest row, so the text runs newest then oldest, whatever order the rows
    // were selected in.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), line(added[2]) + line(added[0]));
}

void TestResultExport::selectAllCopiesEveryRow_data()
{
    addColumns();
}

void TestResultExport::selectAllCopiesEveryRow()
{
    QFETCH(QString, which);
    QFETCH(bool, byKey);
    QVERIFY(windowWithRows(which));
    trigger("SelectAll", byKey);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 3);
    trigger("Copy2Clipboard", byKey);
    const QList<QStringList> added = rows(which);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(),
                 line(added[2]) + line(added[1]) + line(added[0]));
}

void TestResultExport::nothingSelectedLeavesClipboard_data()
{
    addColumns();
}

void TestResultExport::nothingSelectedLeavesClipboard()
{
    QFETCH(QString, which);
    QFETCH(bool, byKey);
    QVERIFY(windowWithRows(which));
    // A known text is set and awaited first, because the X clipboard updates asynchronously.
    const QString before = QStringLiteral("what was there before");
    QGuiApplication::clipboard()->setText(before);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), before);
    trigger("Copy2Clipboard", byKey);
    QTest::qWait(100); // proves the clipboard keeps its text
    QCOMPARE(QGuiApplication::clipboard()->text(), before);
}

QTEST_MAIN(TestResultExport)
#include "tst_resultexport.moc"

#include "xdotool.h"

#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

/*!
 * Runs the real program: with the temp folder pointing nowhere it must show one error box
 * and end with exit code 0; the sound's libraries load only with a client window.
 */
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void missingTempFolderShowsOneBoxAndEnds();
    void soundLoadsWithTheClientWindow();
    void windowsCarryTheIcon();
};

namespace {

bool mapsLibrary(qint64 pid, const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Starts the real program with its temp folder at \a tempDir; \a windows gets its first ones.
void startTorvane(QProcess &torvane, const QString &tempDir, QStringList &windows)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tempDir);
    environment.insert(QStringLiteral("LANG"),
                       QStringLiteral("de_DE.UTF-8")); // same text in both languages
    torvane.setProcessEnvironment(environment);
    torvane.start(QStringLiteral(TORVANE_BINARY));
    QVERIFY(torvane.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = Xdo::visibleWindowsOf(torvane.processId())).isEmpty(),
                             15000);
}

QString windowName(const QString &window)
{
    QProcess name;
    name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    name.waitForFinished(5000);
    return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
}

/// A click on the chooser's Client mode button, whose panel lies at 34, 80.
bool chooseClientMode(const QString &chooser)
{
    return Xdo::run({QStringLiteral("mousemove"), QStringLiteral("--window"), chooser,
                     QStringLiteral("160"), QStringLiteral("95"), QStringLiteral("click"),
                     QStringLiteral("1")});
}

/// The size of the first icon a window hands task bars and switchers (_NET_WM_ICON: width,
/// height, pixels...); empty without one.
QString iconSize(const QString &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-len"), QStringLiteral("16"), QStringLiteral("-id"), window,
                 QStringLiteral("-f"), QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"),
                 QStringLiteral("_NET_WM_ICON")});
    xprop.waitForFinished(10000);
    static const QRegularExpression size(QStringLiteral("= (\\d+), (\\d+)"));
    const QRegularExpressionMatch found =
        size.match(QString::fromLatin1(xprop.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(1) + QStringLiteral(" x ") + found.captured(2)
                            : QString();
}

} // namespace

void TestStartup::missingTempFolderShowsOneBoxAndEnds()
{
    const QString missing =
        QStringLiteral("/nonexistent/torvane-%1").arg(QCoreApplication::applicationPid());
    QProcess torvane;
    QStringList windows;
    startTorvane(torvane, missing, windows);
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(300); // proves no second window follows
    windows = Xdo::visibleWindowsOf(torvane.processId());
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windowName(windows[0]), QStringLiteral("ERROR"));

    // A click makes the box the active window, which then takes the key. (Its text is
    // checked in-process by the chooser's tests.)
    QVERIFY(Xdo::run({QStringLiteral("mousemove"), QStringLiteral("--window"), windows[0],
                      QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("click"),
                      QStringLiteral("1")}));
    QVERIFY(Xdo::run({QStringLiteral("key"), QStringLiteral("Return")}));
    // It may have ended already while the key was delivered.
    QVERIFY(torvane.state() == QProcess::NotRunning || torvane.waitForFinished(10000));
    QCOMPARE(torvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(torvane.exitCode(), 0);
}

void TestStartup::soundLoadsWithTheClientWindow()
{
    QTemporaryDir tempDir;
    QProcess torvane;
    QStringList windows;
    startTorvane(torvane, tempDir.path(), windows);
    if (QTest::currentTestFailed())
        return;
    // The chooser does not need the multimedia libraries: they stay out of start-up.
    QVERIFY(!mapsLibrary(torvane.processId(), "libQt6Multimedia"));

    QVERIFY(chooseClientMode(windows[0]));
    QTRY_VERIFY_WITH_TIMEOUT(mapsLibrary(torvane.processId(), "libtorvane_sound"), 15000);
    QVERIFY(mapsLibrary(torvane.processId(), "libQt6Multimedia"));
    torvane.kill();
    QVERIFY(torvane.waitForFinished(10000));
}

void TestStartup::windowsCarryTheIcon()
{
    QTemporaryDir tempDir;
    QProcess torvane;
    QStringList windows;
    startTorvane(torvane, tempDir.path(), windows);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(iconSize(windows[0]), QStringLiteral("256 x 256"));

    // The client window, opened from the chooser, carries it too.
    QVERIFY(chooseClientMode(windows[0]));
    QStringList clientWindows;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(clientWindows = Xdo::visibleWindowsOf(torvane.processId())).isEmpty() &&
            clientWindows != windows,
        15000);
    for (const QString &window : clientWindows)
        QCOMPARE(iconSize(window), QStringLiteral("256 x 256"));
    torvane.kill();
    QVERIFY(torvane.waitForFinished(10000));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

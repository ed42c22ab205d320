#include "xdotool.h"

#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

/*!
 * Runs the real program: with the temp folder pointing nowhere it must show one error box
 * and end with exit code 0.
 */
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void missingTempFolderShowsOneBoxAndEnds();
};

namespace {

QStringList visibleWindowsOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString windowName(const QString &window)
{
    QProcess name;
    name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    name.waitForFinished(5000);
    return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
}

} // namespace

void TestStartup::missingTempFolderShowsOneBoxAndEnds()
{
    const QString missing =
        QStringLiteral("/nonexistent/torvane-%1").arg(QCoreApplication::applicationPid());
    QProcess torvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), missing);
    environment.insert(QStringLiteral("LANG"),
                       QStringLiteral("de_DE.UTF-8")); // same text in both languages
    torvane.setProcessEnvironment(environment);
    torvane.start(QStringLiteral(TORVANE_BINARY));
    QVERIFY(torvane.waitForStarted());

    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = visibleWindowsOf(torvane.processId())).isEmpty(), 15000);
    QTest::qWait(300);
    windows = visibleWindowsOf(torvane.processId());
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windowName(windows[0]), QStringLiteral("ERROR"));

    // A click makes the box the active window, which then takes the key. (Its text is
    // checked in-process by the chooser's tests.)
    QVERIFY(Xdo::run({QStringLiteral("mousemove"), QStringLiteral("--window"), windows[0],
                      QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("click"),
                      QStringLiteral("1")}));
    QVERIFY(Xdo::run({QStringLiteral("key"), QStringLiteral("Return")}));
    // It may have ended already while the key was being delivered.
    QVERIFY(torvane.state() == QProcess::NotRunning || torvane.waitForFinished(10000));
    QCOMPARE(torvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(torvane.exitCode(), 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

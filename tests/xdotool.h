#pragma once

#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QtTest>

/*!
 * \brief Real X input through xdotool, for tests that run under Xvfb.
 */
namespace Xdo {

inline bool run(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    const bool ok = xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
    // Input at a hand's pace: the window takes each step before the next one is sent. There
    // is no event to wait for: a step may land outside every window of this process.
    QTest::qWait(30);
    return ok;
}

/// The visible windows of process \a pid.
inline QStringList visibleWindowsOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline bool moveTo(const QPoint &global)
{
    return run(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

inline bool press(int button = 1)
{
    return run({QStringLiteral("mousedown"), QString::number(button)});
}

inline bool release(int button = 1)
{
    return run({QStringLiteral("mouseup"), QString::number(button)});
}

inline bool click(const QPoint &global, int button = 1)
{
    return moveTo(global) && press(button) && release(button);
}

} // namespace Xdo

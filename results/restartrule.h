#pragma once

#include <QList>

/*!
 * \brief When a server tool that ended is started again: at most once a second, and not at
 * all once it has ended by itself DeathLimit times within DeathWindow, since a tool that keeps
 * exiting (or cannot start or listen) will not serve. A crash does not count: the tool was
 * serving and something it was sent killed it, which stray bytes to its port can do at any
 * rate. Times are milliseconds of any steady clock.
 */
class RestartRule
{
public:
    static constexpr int DeathLimit = 5;
    static constexpr qint64 DeathWindow = 10000;
    static constexpr qint64 MinimumSpacing = 1000;

    /// The tool was started at \a now.
    void started(qint64 now) { m_lastStart = now; }
    /// The tool ended at \a now, by a signal when \a crashed: how long to wait before the next
    /// start, or -1 when it has ended too often to be started again.
    qint64 ended(qint64 now, bool crashed);

private:
    QList<qint64> m_deaths;
    qint64 m_lastStart = 0;
};

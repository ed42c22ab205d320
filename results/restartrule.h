#pragma once

#include <QList>

/*!
 * \brief When a server tool that ended is started again: at most once a second, and not at
 * all once it has ended DeathLimit times within DeathWindow, since a tool that keeps dying at
 * once will not serve. Times are milliseconds of any steady clock.
 */
class RestartRule
{
public:
    static constexpr int DeathLimit = 5;
    static constexpr qint64 DeathWindow = 10000;
    static constexpr qint64 MinimumSpacing = 1000;

    /// The tool was started at \a now.
    void started(qint64 now) { m_lastStart = now; }
    /// The tool ended at \a now: how long to wait before the next start, or -1 when it has
    /// died too often to be started again.
    qint64 ended(qint64 now);

private:
    QList<qint64> m_deaths;
    qint64 m_lastStart = 0;
};

#pragma once

#include <QList>

/*!
 * \brief When a server tool that ended is started again: at most once a second, and not at
 * all once it has ended DeathLimit times within DeathWindow without having served, since a
 * tool that keeps dying at once will not serve. An end after serving does not count: what a
 * peer sent ended it (stray bytes to its port can, at any rate), and the next tool serves
 * again. Times are milliseconds of any steady clock.
 */
class RestartRule
{
public:
    static constexpr int DeathLimit = 5;
    static constexpr qint64 DeathWindow = 10000;
    static constexpr qint64 MinimumSpacing = 1000;

    /// The tool was started at \a now.
    void started(qint64 now) { m_lastStart = now; }
    /// The tool ended at \a now, after it had \a served: how long to wait before the next start,
    /// or -1 when it has died at once too often to be started again.
    qint64 ended(qint64 now, bool served);

private:
    QList<qint64> m_deaths;
    qint64 m_lastStart = 0;
};

#pragma once

#include "consolerunner.h"
#include "processrunner.h"

#include <QList>

#include <functional>

/// \brief One run of the tool as the recording runner saw it.
struct RecordedRun
{
    qint64 startNs = 0; ///< when start() was asked for, monotonic clock
    qint64 endNs = 0;   ///< when the run's end was reported, 0 while it goes on
    QStringList reportLines;
};

/// \brief The real process runner, with the start and end of every run noted on the way
/// through, and the report lines each run leaves in the output list.
class RecordingRunner final : public ConsoleRunner
{
    Q_OBJECT

public:
    /// \a runs must outlive the runner; \a onStart is called after each start.
    RecordingRunner(QList<RecordedRun> *runs, std::function<void()> onStart);

    bool start() override;
    bool isRunning() const override { return m_process.isRunning(); }
    void stop() override { m_process.stop(); }

private:
    void noteEnd();

    ProcessRunner m_process;
    QList<RecordedRun> *m_runs;
    std::function<void()> m_onStart;
};

/// \brief A run that prints the lines the benchmark feeds it and ends when told to.
class FeedRunner final : public ConsoleRunner
{
    Q_OBJECT

public:
    using ConsoleRunner::ConsoleRunner;

    bool start() override { return m_running = true; }
    bool isRunning() const override { return m_running; }
    void stop() override { m_running = false; }
    /// Prints \a line; with \a endRun the run ends after it, as a client's run does.
    void feed(const QString &line, bool endRun)
    {
        appendLines({line});
        if (endRun) {
            m_running = false;
            emit finished();
        }
    }

private:
    bool m_running = false;
};

/// The monotonic clock in nanoseconds.
qint64 monotonicNs();

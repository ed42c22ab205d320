/*
 * Starts console processes and records the monotonic time of each start request and of each end,
 * together with the output lines shaped like reports. Every successful start appends one run to
 * the shared list. Each end completes the last run in that list.
 */
#include "benchrunners.h"

#include "reportline.h"

#include <ctime>

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

RecordingRunner::RecordingRunner(QList<RecordedRun> *runs, std::function<void()> onStart)
    : m_runs(runs), m_onStart(std::move(onStart))
{
    connect(&m_process, &ConsoleRunner::finished, this, &RecordingRunner::noteEnd);
}

bool RecordingRunner::start()
{
    // The time is taken before the process starts, so the recorded run includes its start-up.
    const qint64 asked = monotonicNs();
    m_process.setOutput(output());
    m_process.setCommand(command());
    const bool started = m_process.start();
    if (started) {
        m_runs->append({asked, 0, {}});
        if (m_onStart)
            m_onStart();
    }
    return started;
}

void RecordingRunner::noteEnd()
{
    // This assumes the run being finished is the last one that start appended.
    RecordedRun &run = m_runs->last();
    run.endNs = monotonicNs();
    for (const QString &line : *output()) {
        // Only lines that split on commas into at least ReportFieldCount fields are kept as report
        // lines.
        if (ParseString(line, QLatin1Char(',')).size() >= ReportFieldCount)
            run.reportLines.append(line);
    }
    emit finished();
}

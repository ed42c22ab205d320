#pragma once

#include "consolerunner.h"
#include "toolsession.h"

#include <QList>
#include <QPointer>

/*!
 * \brief A console runner that the test drives: a start begins a run at once (or fails on
 * demand, with the real runner's line), lines come and runs end when the test says so.
 */
class FakeRunner : public ConsoleRunner
{
    Q_OBJECT

public:
    bool start() override
    {
        if (m_running) {
            ++overlappingStarts;
            return false;
        }
        ++starts;
        startedCommands << command();
        if (startFailures > 0) {
            --startFailures;
            appendLines({QStringLiteral("error: cannot start \"%1\": execvp: Permission denied")
                             .arg(command().program)});
            return false;
        }
        m_running = true;
        return true;
    }
    bool isRunning() const override { return m_running; }
    void stop() override
    {
        if (!m_running)
            return;
        ++stops;
        m_running = false;
        emit finished();
    }

    /// The tool prints \a lines and goes on running.
    void print(const QStringList &lines) { appendLines(lines); }
    /// The tool prints \a lines and ends, by itself or, with \a crash, by a signal.
    void finishRun(const QStringList &lines = {}, bool crash = false)
    {
        Q_ASSERT(m_running);
        appendLines(lines);
        setCrashed(crash);
        m_running = false;
        emit finished();
    }

    /// Starts still to fail, one after another.
    int startFailures = 0;
    int starts = 0;
    /// Starts asked for while a run was going: never allowed.
    int overlappingStarts = 0;
    int stops = 0;
    QList<ToolCommand> startedCommands;

private:
    bool m_running = false;
};

/*!
 * \brief Makes fake runners for a session or a window and keeps track of them.
 */
class FakeRunners
{
public:
    RunnerFactory factory()
    {
        return [this] {
            auto runner = std::make_unique<FakeRunner>();
            runner->startFailures = startFailures;
            made << runner.get();
            return runner;
        };
    }
    /// The runner made last; null before the first or after it was released.
    FakeRunner *last() const { return made.isEmpty() ? nullptr : made.last().data(); }

    /// Start failures that each new runner begins with.
    int startFailures = 0;
    QList<QPointer<FakeRunner>> made;
};

#pragma once

#include "commandlines.h"

#include <QObject>
#include <QStringList>

/// \brief Runs one console command at a time and appends every line it prints to a list.
///
/// A session hands over its output list and a command, starts, and polls isRunning() and the
/// list's count from a timer, and at once when finished() says that a run has ended. Lines are
/// appended on the thread that owns the runner, each one complete, so the count alone tells new
/// lines. Standard output and standard error arrive in one list, in the order printed.
///
/// isRunning() is false before the first start, true from a successful start() until the
/// child has ended and all of its output is in the list, and false after that and after
/// stop(). A child that cannot be started adds one line beginning with "error: " that names
/// the program and the reason; its run counts as ended at once.
class ConsoleRunner : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The list that receives the lines; owned by the caller, who must outlive every run.
    void setOutput(QStringList *ToolOutput) { m_output = ToolOutput; }
    /// The command of the next start().
    void setCommand(const ToolCommand &command) { m_command = command; }
    QString CommandLine() const { return m_command.CommandLine(); }

    /// Starts the command; false (and nothing started) while a run is still going or when
    /// the child cannot be started.
    virtual bool start() = 0;
    virtual bool isRunning() const = 0;
    /// Whether the last run ended by a signal (a crash) that stop() did not send.
    bool crashed() const { return m_crashed; }
    /// Kills a running child and returns when nothing more can arrive; an unfinished last
    /// line is dropped, since the child may have been cut off in the middle of it.
    virtual void stop() = 0;

signals:
    /// A run that start() began has ended, by itself or by stop().
    void finished();

protected:
    const ToolCommand &command() const { return m_command; }
    /// The list given by setOutput(), for a runner that hands it on to another.
    QStringList *output() const { return m_output; }
    void appendLines(const QStringList &lines);
    void setCrashed(bool crashed) { m_crashed = crashed; }

private:
    QStringList *m_output = nullptr;
    ToolCommand m_command;
    bool m_crashed = false;
};

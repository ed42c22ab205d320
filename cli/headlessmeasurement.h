#pragma once

#include "headlessoutput.h"
#include "toolsession.h"

#include <QObject>
#include <QTextStream>

/// The tool as the headless modes reach it: the real runners, written again when missing.
ToolAccess headlessToolAccess();

/*!
 * \brief What the headless server and client share: the session's rows go out as lines, and
 * the end closes the session, prints the summary and removes the tool's files.
 *
 * A reader of stdout that leaves (a closed pipe, `| head`) ends the measurement the same
 * orderly way, with exit code 0; any other write error with 1.
 */
class HeadlessMeasurement : public QObject
{
    Q_OBJECT

public:
    /// Ends the measurement once: the tool is ended, the summary printed and the tool's files
    /// removed; then finished() tells the exit code.
    void finish(int exitCode);

signals:
    /// A result was taken: its row and the summary so far. For anything that follows the
    /// results without reading the output.
    void measured(const ResultRow &row, const RunSummary &soFar);
    /// A run failed and the measurement goes on (--keep-going).
    void runFailed(const ResultRow &row);
    /// The end has begun: nothing is measured any more.
    void finishing();
    void finished(int exitCode);

protected:
    HeadlessMeasurement(OutputFormat summaryFormat, QTextStream &out, QTextStream &err);

    /// Connects the session's signals that both modes treat alike.
    void follow(ToolSession &session);
    /// The row of an accepted report, counted for the summary and told by measured().
    ResultRow take(const ReportOutcome &outcome);
    /// A failed run's row, counted for the summary and told by runFailed().
    ResultRow takeFailure(const QString &farEnd, const QString &error, const QString &toolText);
    void setDirection(Direction direction) { m_direction = direction; }
    /// Writes \a line on stdout; a write that fails ends the measurement.
    void writeOut(const QString &line);
    /// Writes \a line on stderr, prefixed with the program's name.
    void writeErr(const QString &line);
    /// Reports \a message on stderr and finishes with exit code 1.
    void fail(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;

private:
    ToolSession *m_session = nullptr;
    RowFormatter m_summaryFormatter;
    RunSummary summary() const;

    RunTally m_tally;
    Direction m_direction = Direction::ClientToServer;
    bool m_outBroken = false;
    bool m_finished = false;
};

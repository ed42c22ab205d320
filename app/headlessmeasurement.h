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
 */
class HeadlessMeasurement : public QObject
{
    Q_OBJECT

public:
    /// Ends the measurement once: the tool is ended, the summary printed and the tool's files
    /// removed; then finished() tells the exit code.
    void finish(int exitCode);

signals:
    /// The end has begun: nothing is measured any more.
    void finishing();
    void finished(int exitCode);

protected:
    HeadlessMeasurement(OutputFormat summaryFormat, QTextStream &out, QTextStream &err);

    /// Connects the session's signals that both modes treat alike.
    void follow(ToolSession &session);
    /// The row of an accepted report, counted for the summary.
    ResultRow take(const ReportOutcome &outcome);
    void writeOut(const QString &line);
    /// Reports \a message on stderr and finishes with exit code 1.
    void fail(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;

private:
    ToolSession *m_session = nullptr;
    RowFormatter m_summaryFormatter;
    RunTally m_tally;
    bool m_finished = false;
};

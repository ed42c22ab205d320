/*
 * Holds the headless server's and client's common run. follow() binds one ToolSession, and it must
 * come before take() or finish(), which use that session. Each report passes through take(), which
 * turns it into a row and counts it. fail() or finish() then ends the run once: the session is
 * closed, the summary is printed, the tool's files are removed and the exit code is emitted.
 */
#include "headlessmeasurement.h"

#include "iperfdeployment.h"
#include "torvaneunit.h"

using Torvane_Unit::TempDir;

ToolAccess headlessToolAccess()
{
    // The lambda deploys the tool again each time it is called, so every start gets a freshly
    // checked executable or the deployment's error.
    return {TempDir, processRunners(), [] {
                const DeployResult deployed = IPerfDeployment::deploy(TempDir);
                return PreparedTool{deployed.error(), deployed.executable()};
            }};
}

HeadlessMeasurement::HeadlessMeasurement(OutputFormat summaryFormat, QTextStream &out,
                                         QTextStream &err)
    : m_out(out), m_err(err), m_summaryFormatter(summaryFormat)
{
}

void HeadlessMeasurement::follow(ToolSession &session)
{
    m_session = &session;
    connect(&session, &ToolSession::toolNotReady, this, &HeadlessMeasurement::fail);
}

ResultRow HeadlessMeasurement::take(const ReportOutcome &outcome)
{
    // The report step's window kind gives the column order of the outcome's texts.
    const ResultRow row = resultRow(m_session->reportStep().kind(), outcome);
    m_tally.add(outcome, row.time);
    return row;
}

void HeadlessMeasurement::writeOut(const QString &line)
{
    // Flushed per line: a script or a pipe sees each row when it is measured.
    m_out << line << '\n' << Qt::flush;
}

void HeadlessMeasurement::fail(const QString &message)
{
    // A failure after the end has begun is dropped, so at most one error line and one summary are
    // printed.
    if (m_finished)
        return;
    m_err << "torvane: " << message << '\n' << Qt::flush;
    finish(1);
}

void HeadlessMeasurement::finish(int exitCode)
{
    if (m_finished)
        return;
    m_finished = true;
    // The session is closed and finishing() is emitted before the summary, so that listeners such
    // as the server's announcement stop first.
    m_session->close();
    emit finishing();
    for (const QString &line :
         m_summaryFormatter.summary(m_tally.summary(m_session->reportStep().statistics())))
        writeOut(line);
    // The files are removed only after the tool has been closed.
    IPerfDeployment::cleanUp(TempDir);
    emit finished(exitCode);
}

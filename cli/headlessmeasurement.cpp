#include "headlessmeasurement.h"

#include "iperfdeployment.h"
#include "torvaneunit.h"

#include <cerrno>

using Torvane_Unit::TempDir;

ToolAccess headlessToolAccess()
{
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
    ResultRow row = resultRow(m_session->reportStep().kind(), outcome);
    row.direction = m_direction;
    m_tally.add(outcome);
    emit measured(row, summary());
    return row;
}

ResultRow HeadlessMeasurement::takeFailure(const QString &farEnd, const QString &error,
                                           const QString &toolText)
{
    ResultRow row = failedRow(QDateTime::currentDateTime(), farEnd, error, toolText);
    row.direction = m_direction;
    m_tally.addFailure();
    emit runFailed(row);
    return row;
}

RunSummary HeadlessMeasurement::summary() const
{
    RunSummary summary = m_tally.summary(m_session->reportStep().statistics());
    summary.direction = m_direction;
    return summary;
}

void HeadlessMeasurement::writeOut(const QString &line)
{
    if (m_outBroken)
        return;
    // Flushed per line: a script or a pipe sees each row when it is measured.
    errno = 0;
    m_out << line << '\n' << Qt::flush;
    if (m_out.status() == QTextStream::Ok)
        return;
    // The reader has gone (EPIPE: SIGPIPE is caught, not fatal): the orderly end. It left on
    // purpose, as `| head` does, so that is no failure; any other write error is one.
    const int error = errno;
    m_outBroken = true;
    if (error == EPIPE) {
        finish(0);
    } else {
        writeErr(QStringLiteral("cannot write the output: %1").arg(qt_error_string(error)));
        finish(1);
    }
}

void HeadlessMeasurement::writeErr(const QString &line)
{
    m_err << "torvane: " << line << '\n' << Qt::flush;
}

void HeadlessMeasurement::fail(const QString &message)
{
    if (m_finished)
        return;
    writeErr(message);
    finish(1);
}

void HeadlessMeasurement::finish(int exitCode)
{
    if (m_finished)
        return;
    m_finished = true;
    m_session->close();
    emit finishing();
    for (const QString &line : m_summaryFormatter.summary(summary())) {
        // A CSV stream stays one table: its summary is for the person watching.
        if (m_summaryFormatter.summaryToStderr())
            m_err << line << '\n' << Qt::flush;
        else
            writeOut(line);
    }
    IPerfDeployment::cleanUp(TempDir);
    emit finished(exitCode);
}

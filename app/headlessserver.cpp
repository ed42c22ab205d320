#include "headlessserver.h"

HeadlessServer::HeadlessServer(const QString &portText, QTextStream &out, QTextStream &err)
    : HeadlessMeasurement(OutputFormat::Text, out, err),
      m_session(headlessToolAccess(), [portText] { return portText; })
{
    follow(m_session);
    connect(&m_session, &ToolSession::reported, this, &HeadlessServer::onReported);
    connect(&m_session, &ServerSession::toolFailed, this, &HeadlessServer::onToolFailed);
}

void HeadlessServer::onReported(const ReportOutcome &outcome)
{
    writeOut(serverLine(take(outcome), m_session.reportStep().statistics()));
}

void HeadlessServer::onToolFailed(const QString &toolText)
{
    // The window just stays empty; without a window nobody would notice, so say it and end.
    fail(toolText.isEmpty() ? QStringLiteral("the measuring tool has ended")
                            : QStringLiteral("the measuring tool has ended: ") + toolText);
}

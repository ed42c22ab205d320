#include "headlessserver.h"

#include "failuretexts.h"
#include "torvaneunit.h"

HeadlessServer::HeadlessServer(const QString &portText, QTextStream &out, QTextStream &err)
    : HeadlessMeasurement(OutputFormat::Text, out, err),
      m_session(headlessToolAccess(), [portText] { return portText; }),
      m_announcement(m_session, Torvane_Unit::LocalComputerName)
{
    follow(m_session);
    connect(&m_session, &ToolSession::reported, this, &HeadlessServer::onReported);
    connect(&m_session, &ServerSession::toolFailed, this, &HeadlessServer::onToolFailed);
    // Withdrawn before the summary: the server no longer listens.
    connect(this, &HeadlessMeasurement::finishing, &m_announcement, &ServerAnnouncement::withdraw);
}

void HeadlessServer::onReported(const ReportOutcome &outcome)
{
    writeOut(serverLine(take(outcome), m_session.reportStep().statistics()));
}

void HeadlessServer::onToolFailed(const QString &toolText)
{
    // The window's message on one line; the server ends, as there is nothing left to wait for.
    fail(FailureTexts::serverCannotListen(m_session.listeningPort(), toolText)
             .replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

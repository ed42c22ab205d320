#include "headlessserver.h"

#include "failuretexts.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QFile>

namespace {

// One line for stderr of a text the window shows on two.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// Whether sockets of this network namespace listen on IPv6 only unless told otherwise.
bool ipv6OnlySockets()
{
    QFile file(QStringLiteral("/proc/sys/net/ipv6/bindv6only"));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

} // namespace

HeadlessServer::HeadlessServer(const QString &portText, QTextStream &out, QTextStream &err)
    : HeadlessMeasurement(OutputFormat::Text, out, err),
      m_session(headlessToolAccess(), [portText] { return portText; }),
      m_announcement(m_session, Torvane_Unit::LocalComputerName)
{
    follow(m_session);
    connect(&m_session, &ToolSession::reported, this, &HeadlessServer::onReported);
    connect(&m_session, &ServerSession::toolFailed, this, &HeadlessServer::onToolFailed);
    connect(&m_session, &ServerSession::started, this, &HeadlessServer::onStarted);
    connect(&m_session, &ServerSession::restarted, this, [this](const QString &toolText) {
        writeErr(FailureTexts::serverToolRestarted(m_session.listeningPort(), toolText));
    });
    // Withdrawn before the summary: the server no longer listens.
    connect(this, &HeadlessMeasurement::finishing, &m_announcement, &ServerAnnouncement::withdraw);
}

void HeadlessServer::onStarted()
{
    // The tool listens on IPv6 and IPv4 through one socket, which this setting forbids.
    if (ipv6OnlySockets())
        writeErr(TextTable::text(Text::IPv6OnlyListening));
}

void HeadlessServer::onReported(const ReportOutcome &outcome)
{
    writeOut(serverLine(take(outcome), m_session.reportStep().statistics()));
}

void HeadlessServer::onToolFailed(ServerSession::Failure failure, const QString &toolText)
{
    // The window's message on one line; the server ends, as there is nothing left to wait for.
    fail(oneLine(failure == ServerSession::Failure::CannotListen
                     ? FailureTexts::serverCannotListen(m_session.listeningPort(), toolText)
                     : FailureTexts::serverToolKeepsEnding(
                           RestartRule::DeathLimit, RestartRule::DeathWindow / 1000, toolText)));
}

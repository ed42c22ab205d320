/*
 * Runs the client side of the headless program by wiring a ClientSession to handlers that turn its
 * outcomes into stdout rows or failures. The constructor follows the session and sets its pace,
 * which must be done before start() prints the formatter's header and launches the session with
 * the parsed buffer size. An accepted report becomes a row through take(). A failure that ends the
 * session goes to fail(), while a failed run under keep-going becomes a row of its own.
 */
#include "headlessclient.h"

#include "failuretexts.h"
#include "mdnsnamelookup.h"
#include "texttable.h"

HeadlessClient::HeadlessClient(const HeadlessOptions &options, QTextStream &out, QTextStream &err)
    : HeadlessMeasurement(options.format, out, err), m_options(options),
      m_formatter(options.format), m_session(headlessToolAccess())
{
    follow(m_session);
    m_session.setServerLookup(std::make_unique<MdnsNameLookup>());
    connect(&m_session, &ToolSession::reported, this, &HeadlessClient::onReported);
    connect(&m_session, &ClientSession::failed, this, &HeadlessClient::onFailed);
    connect(&m_session, &ClientSession::runFailed, this, &HeadlessClient::onRunFailed);
    ClientSession::Pace pace;
    pace.run.seconds = options.timeSeconds;
    pace.run.reverse = options.reverse;
    pace.interval = std::chrono::seconds(options.intervalSeconds);
    pace.keepGoing = options.keepGoing;
    m_session.setPace(pace);
    setDirection(options.reverse ? Direction::ServerToClient : Direction::ClientToServer);
}

void HeadlessClient::start()
{
    for (const QString &line : m_formatter.header())
        writeOut(line);
    const BufferSize buffer = readBufferSize(m_options.sizeText);
    m_session.reportStep().setBufferText(buffer.BufferText);
    m_session.start(m_options.host, m_options.portText, buffer.bytes);
}

void HeadlessClient::onReported(const ReportOutcome &outcome)
{
    writeOut(m_formatter.row(take(outcome)));
    // A count of 0 means no end, because the short-circuit only advances the row counter when a
    // count was given; with --count 3 the third row finishes with exit code 0.
    if (m_options.count > 0 && ++m_rows >= m_options.count)
        finish(0);
}

void HeadlessClient::onFailed(ClientSession::StopReason reason, const QString &toolText)
{
    fail(failureText(reason, toolText));
}

void HeadlessClient::onRunFailed(ClientSession::StopReason reason, const QString &toolText)
{
    writeOut(m_formatter.row(takeFailure(m_options.host, failureText(reason, toolText), toolText)));
}

QString HeadlessClient::failureText(ClientSession::StopReason reason, const QString &toolText) const
{
    // As the window says it: a tool that cannot start is no fault of the network. The tool's
    // own words follow, which the window's box leaves out.
    if (reason == ClientSession::StopReason::ToolCannotStart)
        return toolText;
    // Only a server that closed the connection gets the fixed table text; any other reason
    // explains itself with the tool's own words.
    const QString why = reason == ClientSession::StopReason::ServerClosedConnection
                            ? TextTable::text(Text::ServerClosedConnection)
                            : toolText;
    const QString failed = FailureTexts::connectionFailed(m_options.host);
    // With no explaining text the result is the bare connection-failed text; otherwise the reason
    // follows in parentheses.
    return why.isEmpty() ? failed : failed + QStringLiteral(" (") + why + QLatin1Char(')');
}

#pragma once

#include "headlessmeasurement.h"
#include "serverannouncement.h"
#include "serversession.h"

/*!
 * \brief `torvane --server`: runs the tool as the server window does, announced on the
 * network as the window is, and prints a line per measurement until it is told to finish.
 * A tool that ends while serving is started again (ServerSession), said on stderr.
 */
class HeadlessServer : public HeadlessMeasurement
{
    Q_OBJECT

public:
    HeadlessServer(const QString &portText, QTextStream &out, QTextStream &err);

private:
    void onStarted();
    void onReported(const ReportOutcome &outcome);
    void onToolFailed(ServerSession::Failure failure, const QString &toolText);

    ServerSession m_session;
    ServerAnnouncement m_announcement;
};

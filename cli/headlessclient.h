#pragma once

#include "clientsession.h"
#include "headlessmeasurement.h"
#include "headlessoptions.h"

/*!
 * \brief `torvane --client HOST`: the client window's run cycle, a row per measurement on
 * stdout, until the count is reached, the third failure, or it is told to finish. With
 * --keep-going a failed run is a row of its own and never the end.
 */
class HeadlessClient : public HeadlessMeasurement
{
    Q_OBJECT

public:
    HeadlessClient(const HeadlessOptions &options, QTextStream &out, QTextStream &err);

    /// Starts the first run; the end comes through finished().
    void start();
    const ClientSession &session() const { return m_session; }
    const QString &host() const { return m_options.host; }

private:
    void onReported(const ReportOutcome &outcome);
    void onFailed(ClientSession::StopReason reason, const QString &toolText);
    void onRunFailed(ClientSession::StopReason reason, const QString &toolText);
    /// The failure text of a run whose tool printed \a toolText, as the window says it.
    QString failureText(ClientSession::StopReason reason, const QString &toolText) const;

    HeadlessOptions m_options;
    RowFormatter m_formatter;
    ClientSession m_session;
    qint64 m_rows = 0;
};

/*
 * Ties a network announcement to a server session: a ServiceAnnouncer is made when the session
 * reports its port and dropped when the tool fails or withdraw() is called.
 */
#include "serverannouncement.h"

#include "serversession.h"
#include "serviceannouncer.h"

ServerAnnouncement::ServerAnnouncement(ServerSession &session, QString computerName,
                                       QObject *parent)
    : QObject(parent), m_computerName(std::move(computerName))
{
    connect(&session, &ServerSession::started, this, [this](const QString &port) {
        // Each start replaces any earlier announcer with one for the new port.
        m_announcer =
            std::make_unique<ServiceAnnouncer>(torvaneServiceName(m_computerName), port.toUShort());
    });
    connect(&session, &ServerSession::toolFailed, this, &ServerAnnouncement::withdraw);
}

ServerAnnouncement::~ServerAnnouncement() = default;

void ServerAnnouncement::withdraw()
{
    m_announcer.reset();
}

#pragma once

#include <QObject>

#include <memory>

class ServerSession;
class ServiceAnnouncer;

/*!
 * \brief Announces a server session's tool on the network from its start until it fails,
 * withdraw() is called or this object ends; the window and the headless server share it.
 */
class ServerAnnouncement : public QObject
{
    Q_OBJECT

public:
    /// Announces under the name of \a computerName.
    ServerAnnouncement(ServerSession &session, QString computerName, QObject *parent = nullptr);
    ~ServerAnnouncement() override;

    void withdraw();
    /// Whether an announcement is standing, confirmed by the daemon or not.
    bool standing() const { return m_announcer != nullptr; }

private:
    QString m_computerName;
    std::unique_ptr<ServiceAnnouncer> m_announcer;
};

#pragma once

#include <QString>

#include <avahi-client/publish.h>

#include <memory>

class AvahiConnection;

/*!
 * \brief Announces a listening Torvane server as a DNS-SD service of type `_torvane._tcp`
 * for as long as the object lives. Without a reachable Avahi daemon nothing is announced,
 * and nothing is said.
 *
 * \code
 * auto announcement = std::make_unique<ServiceAnnouncer>(QStringLiteral("Torvane on srv1"), 5020);
 * ...
 * announcement.reset(); // withdrawn
 * \endcode
 */
class ServiceAnnouncer
{
public:
    ServiceAnnouncer(const QString &name, quint16 port);
    ~ServiceAnnouncer();
    ServiceAnnouncer(const ServiceAnnouncer &) = delete;
    ServiceAnnouncer &operator=(const ServiceAnnouncer &) = delete;

    /// The daemon has confirmed the service on the network.
    bool announced() const { return m_announced; }
    /// The instance name in use; another one when the first was taken on the network.
    QString name() const { return m_name; }

private:
    void onState(AvahiClient *client, AvahiClientState state);
    void publish(AvahiClient *client);
    void takeNextName();
    static void groupChanged(AvahiEntryGroup *group, AvahiEntryGroupState state, void *userdata);

    QString m_name;
    quint16 m_port;
    bool m_announced = false;
    AvahiEntryGroup *m_group = nullptr;
    std::unique_ptr<AvahiConnection> m_connection;
};

/// The name a server on this computer announces itself with.
QString torvaneServiceName(const QString &computerName);

/*
 * Publishes one DNS-SD service through an Avahi entry group, driven by the client's state callback
 * and the group's own. When the client runs, publish() adds the service to an empty group and
 * commits it; a name taken on this daemon or on the network makes takeNextName() pick an
 * alternative and publishing starts over. m_announced follows the group's state, true only once
 * established. Host-name changes and failures clear it, and the next running state publishes
 * again.
 */
#include "serviceannouncer.h"

#include "avahiconnection.h"
#include "computerdiscovery.h"

#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

ServiceAnnouncer::ServiceAnnouncer(const QString &name, quint16 port) : m_name(name), m_port(port)
{
    m_connection = std::make_unique<AvahiConnection>(
        [this](AvahiClient *client, AvahiClientState state) { onState(client, state); });
}

ServiceAnnouncer::~ServiceAnnouncer() = default;

void ServiceAnnouncer::onState(AvahiClient *client, AvahiClientState state)
{
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        publish(client);
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host name changes; the daemon asks for the services again once it runs.
        m_announced = false;
        if (m_group)
            avahi_entry_group_reset(m_group);
        break;
    case AVAHI_CLIENT_FAILURE:
        m_announced = false;
        break;
    case AVAHI_CLIENT_CONNECTING:
        break;
    }
}

void ServiceAnnouncer::publish(AvahiClient *client)
{
    if (!m_group)
        m_group = avahi_entry_group_new(client, groupChanged, this);
    // A group that already holds the service is left alone, so a repeated running state adds
    // nothing twice.
    if (!m_group || !avahi_entry_group_is_empty(m_group))
        return;
    int result = AVAHI_ERR_COLLISION;
    // The loop ends on any result but a collision; only success is committed, and any other error
    // leaves nothing announced.
    while (result == AVAHI_ERR_COLLISION) {
        result = avahi_entry_group_add_service(
            m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
            m_name.toUtf8().constData(), TorvaneServiceType, nullptr, nullptr, m_port, nullptr);
        // This daemon has the name already (another server on this computer).
        if (result == AVAHI_ERR_COLLISION)
            takeNextName();
    }
    if (result == AVAHI_OK)
        avahi_entry_group_commit(m_group);
}

void ServiceAnnouncer::takeNextName()
{
    char *next = avahi_alternative_service_name(m_name.toUtf8().constData());
    m_name = QString::fromUtf8(next);
    avahi_free(next);
}

void ServiceAnnouncer::groupChanged(AvahiEntryGroup *group, AvahiEntryGroupState state,
                                    void *userdata)
{
    auto *self = static_cast<ServiceAnnouncer *>(userdata);
    // Any other state, registering or collision included, clears the flag.
    self->m_announced = state == AVAHI_ENTRY_GROUP_ESTABLISHED;
    if (state != AVAHI_ENTRY_GROUP_COLLISION)
        return;
    // Another computer has the name: take the next one ("name #2") and try again.
    self->takeNextName();
    // Emptying the group lets publish() pass its emptiness check and add the service under the new
    // name.
    avahi_entry_group_reset(group);
    self->publish(avahi_entry_group_get_client(group));
}

QString torvaneServiceName(const QString &computerName)
{
    // Example: "srv1" gives "Torvane on srv1".
    return QStringLiteral("Torvane on %1").arg(computerName);
}

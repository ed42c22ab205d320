#pragma once

#include "serverlookup.h"

#include <avahi-client/lookup.h>

#include <QProcess>

#include <memory>
#include <optional>

class AvahiConnection;

/*!
 * \brief An mDNS name (`nas.local`) that the system cannot resolve (no nss-mdns) goes to the
 * tool as the address the Avahi daemon finds for it; any other name as it is.
 *
 * The system and Avahi are asked at once. The system is asked through `getent ahosts`, a
 * child process: a slow resolver never blocks the event loop, and an abandoned question is
 * simply ended. Without a daemon, or when neither finds the name, the name goes as it is and
 * the tool's own failure says so.
 */
class MdnsNameLookup : public ServerLookup
{
    Q_OBJECT

public:
    explicit MdnsNameLookup(QObject *parent = nullptr);
    ~MdnsNameLookup() override;

    /// Whether \a name lies in the mDNS domain `local`.
    static bool isMdnsName(const QString &name);

    bool lookUp(const QString &name) override;

private:
    void askSystem();
    void askAvahi(AvahiProtocol protocol);
    void avahiAnswered(const QString &address);
    void decide();
    void abandon();
    static void resolved(AvahiHostNameResolver *resolver, AvahiIfIndex interface,
                         AvahiProtocol protocol, AvahiResolverEvent event, const char *name,
                         const AvahiAddress *address, AvahiLookupResultFlags flags, void *userdata);

    QString m_name;
    bool m_pending = false;
    std::unique_ptr<QProcess> m_system;
    std::optional<bool> m_systemResolves;
    std::optional<QString> m_avahiAddress;
    AvahiProtocol m_asking = AVAHI_PROTO_INET;
    AvahiHostNameResolver *m_resolver = nullptr;
    // Last: freeing the client frees the resolver above.
    std::unique_ptr<AvahiConnection> m_avahi;
};

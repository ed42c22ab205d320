#pragma once

#include "computerdiscovery.h"

#include <avahi-client/lookup.h>

#include <map>
#include <vector>

class AvahiConnection;

/*!
 * \brief Computers that DNS-SD announces through the Avahi daemon: workstations, SMB
 * servers and Torvane servers, each named by the host name its service resolves to.
 */
class AvahiComputerDiscovery : public ComputerDiscovery
{
    Q_OBJECT
public:
    enum class Scope { AllComputers, TorvaneServers };

    explicit AvahiComputerDiscovery(Scope scope = Scope::AllComputers);
    ~AvahiComputerDiscovery() override;

    bool available() const override;
    QList<DiscoveredComputer> computers() const override;

private:
    struct Resolving;
    struct Service
    {
        QString host;
        bool torvane = false;
        quint16 port = 0;
    };

    void onState(AvahiClient *client, AvahiClientState state);
    void browse(AvahiClient *client);
    void forget();
    static void browsed(AvahiServiceBrowser *browser, AvahiIfIndex interface,
                        AvahiProtocol protocol, AvahiBrowserEvent event, const char *name,
                        const char *type, const char *domain, AvahiLookupResultFlags flags,
                        void *userdata);
    static void resolved(AvahiServiceResolver *resolver, AvahiIfIndex interface,
                         AvahiProtocol protocol, AvahiResolverEvent event, const char *name,
                         const char *type, const char *domain, const char *hostName,
                         const AvahiAddress *address, uint16_t port, AvahiStringList *txt,
                         AvahiLookupResultFlags flags, void *userdata);

    Scope m_scope;
    bool m_running = false;
    std::vector<AvahiServiceBrowser *> m_browsers;
    std::map<QString, std::unique_ptr<Resolving>> m_resolving;
    std::map<QString, Service> m_services;
    // Last: freeing the client frees the browsers and resolvers above.
    std::unique_ptr<AvahiConnection> m_connection;
};

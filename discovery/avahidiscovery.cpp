/*
 * Finds computers on the local network through the Avahi daemon. The connection's state callback
 * starts browsing once the daemon is usable, and drops everything when the daemon fails. Each
 * newly browsed service gets a resolver, and each resolved one is stored under its service key.
 * computers() folds the stored services into one entry per host, and computersChanged is emitted
 * whenever the stored set changes.
 */
#include "avahidiscovery.h"

#include "avahiconnection.h"

#include <QHash>

namespace {

// Service types announced by ordinary computers; they are browsed only for Scope::AllComputers.
constexpr const char *kComputerTypes[] = {"_workstation._tcp", "_smb._tcp"};

/// One service instance as the daemon tells it apart.
QString serviceKey(AvahiIfIndex interface, AvahiProtocol protocol, const char *name,
                   const char *type, const char *domain)
{
    // The key joins interface, protocol, type, domain and name, so the same name seen on two
    // interfaces, or over IPv4 and IPv6, gives two keys.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(interface)
        .arg(protocol)
        .arg(QString::fromUtf8(type), QString::fromUtf8(domain), QString::fromUtf8(name));
}

} // namespace

// Passed to a resolver as its userdata, so the resolved callback can reach its owner and drop the
// pending entry by key.
struct AvahiComputerDiscovery::Resolving
{
    AvahiComputerDiscovery *discovery;
    QString key;
    AvahiServiceResolver *resolver = nullptr;
};

AvahiComputerDiscovery::AvahiComputerDiscovery(Scope scope) : m_scope(scope)
{
    m_connection = std::make_unique<AvahiConnection>(
        [this](AvahiClient *client, AvahiClientState state) { onState(client, state); });
}

AvahiComputerDiscovery::~AvahiComputerDiscovery()
{
    // The connection goes first, so no Avahi callback can reach this object while its containers
    // are being destroyed.
    m_connection.reset();
}

bool AvahiComputerDiscovery::available() const
{
    return m_connection->client() != nullptr && m_running;
}

void AvahiComputerDiscovery::onState(AvahiClient *client, AvahiClientState state)
{
    // Connecting means the daemon is not there yet. Any other state, registering included, starts
    // browsing, and m_running makes sure a later state change adds no second set of browsers.
    if (state == AVAHI_CLIENT_FAILURE) {
        // The daemon went away: what it told us is void.
        m_running = false;
        forget();
    } else if (state != AVAHI_CLIENT_CONNECTING && !m_running) {
        // Browsing works while the daemon still registers its own host name.
        m_running = true;
        browse(client);
    }
}

void AvahiComputerDiscovery::browse(AvahiClient *client)
{
    // The Torvane type is always browsed. A browser that cannot be made is skipped without any
    // report.
    std::vector<const char *> types = {TorvaneServiceType};
    if (m_scope == Scope::AllComputers)
        types.insert(types.end(), std::begin(kComputerTypes), std::end(kComputerTypes));
    for (const char *type : types) {
        if (AvahiServiceBrowser *browser =
                avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type,
                                          nullptr, AvahiLookupFlags(0), browsed, this))
            m_browsers.push_back(browser);
    }
}

void AvahiComputerDiscovery::forget()
{
    // Pending resolvers are freed before the browsers. The services go too, with one
    // computersChanged emitted only if something was listed.
    for (const auto &[key, resolving] : m_resolving)
        avahi_service_resolver_free(resolving->resolver);
    m_resolving.clear();
    for (AvahiServiceBrowser *browser : m_browsers)
        avahi_service_browser_free(browser);
    m_browsers.clear();
    const bool hadAny = !m_services.empty();
    m_services.clear();
    if (hadAny)
        emit computersChanged();
}

void AvahiComputerDiscovery::browsed(AvahiServiceBrowser *browser, AvahiIfIndex interface,
                                     AvahiProtocol protocol, AvahiBrowserEvent event,
                                     const char *name, const char *type, const char *domain,
                                     AvahiLookupResultFlags, void *userdata)
{
    auto *self = static_cast<AvahiComputerDiscovery *>(userdata);
    if (event != AVAHI_BROWSER_NEW && event != AVAHI_BROWSER_REMOVE)
        return;
    const QString key = serviceKey(interface, protocol, name, type, domain);
    // Any pending resolve for this key is dropped either way: a removal makes it moot, and a
    // repeated NEW starts it afresh.
    if (const auto pending = self->m_resolving.find(key); pending != self->m_resolving.end()) {
        avahi_service_resolver_free(pending->second->resolver);
        self->m_resolving.erase(pending);
    }
    if (event == AVAHI_BROWSER_REMOVE) {
        if (self->m_services.erase(key))
            emit self->computersChanged();
        return;
    }
    auto resolving = std::make_unique<Resolving>(Resolving{self, key});
    resolving->resolver = avahi_service_resolver_new(
        avahi_service_browser_get_client(browser), interface, protocol, name, type, domain,
        AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), resolved, resolving.get());
    // If no resolver could be made, the Resolving is freed here and the service stays unlisted.
    if (resolving->resolver)
        self->m_resolving[key] = std::move(resolving);
}

void AvahiComputerDiscovery::resolved(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol,
                                      AvahiResolverEvent event, const char *, const char *type,
                                      const char *, const char *hostName, const AvahiAddress *,
                                      uint16_t port, AvahiStringList *, AvahiLookupResultFlags,
                                      void *userdata)
{
    auto *resolving = static_cast<Resolving *>(userdata);
    AvahiComputerDiscovery *self = resolving->discovery;
    // The key is copied first, because erasing the entry destroys the Resolving that userdata
    // points to.
    const QString key = resolving->key;
    avahi_service_resolver_free(resolver);
    self->m_resolving.erase(key);
    // A failed resolve stores nothing, and any earlier result under the same key stays.
    if (event != AVAHI_RESOLVER_FOUND || !hostName)
        return;
    const bool torvane = qstrcmp(type, TorvaneServiceType) == 0;
    self->m_services[key] = {QString::fromUtf8(hostName), torvane, torvane ? port : quint16(0)};
    emit self->computersChanged();
}

QList<DiscoveredComputer> AvahiComputerDiscovery::computers() const
{
    // One entry per host, whichever services and interfaces announce it.
    QHash<QString, DiscoveredComputer> byHost;
    for (const auto &[key, service] : m_services) {
        // Hosts are grouped case-insensitively, and the spelling of the first service visited
        // names the entry.
        DiscoveredComputer &computer = byHost[service.host.toLower()];
        if (computer.name.isEmpty())
            computer.name = service.host;
        // When one host has several Torvane services, the port of the last one visited wins.
        if (service.torvane) {
            computer.torvaneServer = true;
            computer.torvanePort = service.port;
        }
    }
    return byHost.values();
}

/*
 * Collects Torvane servers by letting a discovery fill its list while a local event loop runs for
 * a fixed wait, then keeping the servers and sorting them.
 */
#include "serverlisting.h"

#include "avahidiscovery.h"

#include <QEventLoop>
#include <QTimer>

std::optional<QList<DiscoveredComputer>> findTorvaneServers(std::chrono::milliseconds wait)
{
    // The discovery lives only for this call, so its connection ends on return.
    AvahiComputerDiscovery discovery(AvahiComputerDiscovery::Scope::TorvaneServers);
    return findTorvaneServers(discovery, wait);
}

std::optional<QList<DiscoveredComputer>> findTorvaneServers(ComputerDiscovery &discovery,
                                                            std::chrono::milliseconds wait)
{
    if (!discovery.available())
        return std::nullopt;
    // The loop delivers Avahi's socket and timer events meanwhile; the single-shot timer quits it
    // after wait.
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec();
    QList<DiscoveredComputer> servers;
    for (const DiscoveredComputer &computer : discovery.computers()) {
        if (computer.torvaneServer)
            servers.append(computer);
    }
    return sortedForBrowsing(servers);
}

#pragma once

#include "computerdiscovery.h"

#include <chrono>
#include <optional>

/*!
 * \brief The Torvane servers announced on the network, gathered for \a wait with the
 * event loop running, sorted by name; nothing when no Avahi daemon is reachable.
 *
 * Needs a QCoreApplication.
 */
std::optional<QList<DiscoveredComputer>> findTorvaneServers(std::chrono::milliseconds wait);

/// The same over any discovery, keeping only its Torvane servers.
std::optional<QList<DiscoveredComputer>> findTorvaneServers(ComputerDiscovery &discovery,
                                                            std::chrono::milliseconds wait);

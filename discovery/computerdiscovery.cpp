/*
 * Orders discovered computers for display on a copy of the list.
 */
#include "computerdiscovery.h"

#include <algorithm>

QList<DiscoveredComputer> sortedForBrowsing(QList<DiscoveredComputer> computers)
{
    std::sort(computers.begin(), computers.end(),
              [](const DiscoveredComputer &a, const DiscoveredComputer &b) {
                  // When only one of the two is a server, that one goes first.
                  if (a.torvaneServer != b.torvaneServer)
                      return a.torvaneServer;
                  return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
              });
    return computers;
}

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

/// The DNS-SD service type a listening Torvane server announces.
inline constexpr char TorvaneServiceType[] = "_torvane._tcp";

/// A computer the network announces.
struct DiscoveredComputer
{
    QString name;               ///< the host name the network resolves, e.g. "srv1.local"
    bool torvaneServer = false; ///< a Torvane server listens there
    quint16 torvanePort = 0;    ///< that server's port
};

/// Torvane servers first, then the other computers, each by name ignoring letter case.
QList<DiscoveredComputer> sortedForBrowsing(QList<DiscoveredComputer> computers);

/*!
 * \brief The computers of the local network, as a list that changes while it is watched.
 */
class ComputerDiscovery : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<ComputerDiscovery>()>;

    /// False when there is no network neighbourhood to ask (no daemon reachable).
    virtual bool available() const = 0;
    /// Every computer found so far, in no particular order.
    virtual QList<DiscoveredComputer> computers() const = 0;

signals:
    void computersChanged();
};

#pragma once

#include "computerdiscovery.h"

/// Computers fed by the test; changing them tells the watchers.
class FakeDiscovery : public ComputerDiscovery
{
public:
    explicit FakeDiscovery(bool available = true) : m_available(available) {}

    bool available() const override { return m_available; }
    QList<DiscoveredComputer> computers() const override { return m_computers; }

    void setComputers(const QList<DiscoveredComputer> &computers)
    {
        m_computers = computers;
        emit computersChanged();
    }

    /// A factory handing out a discovery that shows \a computers.
    static Factory feeding(const QList<DiscoveredComputer> &computers, bool available = true)
    {
        return [computers, available] {
            auto discovery = std::make_unique<FakeDiscovery>(available);
            discovery->m_computers = computers;
            return std::unique_ptr<ComputerDiscovery>(std::move(discovery));
        };
    }

private:
    bool m_available;
    QList<DiscoveredComputer> m_computers;
};

/// Three computers in no order, one of them a Torvane server.
inline QList<DiscoveredComputer> sampleComputers()
{
    return {{QStringLiteral("zeta.local"), false, 0},
            {QStringLiteral("Alpha.local"), false, 0},
            {QStringLiteral("nas.local"), true, 5020}};
}

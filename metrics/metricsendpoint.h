#pragma once

#include "metricsaddress.h"

#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

class QHttpServer;

namespace prometheus {
class Registry;
}

/*!
 * \brief Serves `GET /metrics` in the Prometheus text format from a thread of its own, so no
 * scraper can hold up the measuring on the program's event loop.
 *
 * Only `/metrics` answers (other paths 404, other methods 405). Each connection carries one
 * request and is closed once the answer is out; one that is not done within RequestTimeout, or
 * whose request grows beyond MaxRequestBytes, is closed, and at most MaxConnections are open at
 * once: a slow, half-open or hostile scraper costs a bounded amount and never more.
 */
class MetricsEndpoint
{
public:
    static constexpr int RequestTimeout = 10000; ///< ms
    static constexpr qint64 MaxRequestBytes = 64 * 1024;
    static constexpr int MaxConnections = 64;

    /// Called on the endpoint's thread after each scrape served, with the time it began.
    using ScrapeServed = std::function<void(std::chrono::steady_clock::time_point begun)>;

    /// Listens on \a address and serves \a registry; empty, with the system's reason in
    /// \a error, when it cannot listen there.
    static std::unique_ptr<MetricsEndpoint> open(const MetricsAddress &address,
                                                 std::shared_ptr<prometheus::Registry> registry,
                                                 QString *error, ScrapeServed served = {});
    /// Stops serving and closes every connection.
    ~MetricsEndpoint();

    /// The port it listens on (the one asked for, or the one chosen for port 0).
    quint16 port() const { return m_port; }

private:
    MetricsEndpoint() = default;

    QThread m_thread;
    QHttpServer *m_server = nullptr;
    quint16 m_port = 0;
};

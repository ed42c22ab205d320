/*
 * Exposes a headless run's results as metrics. open() builds the object and its endpoint, and
 * follow() connects a server or a client. Each measured row then updates that peer's speed and
 * byte figures and the running statistics, and the client's failed runs are counted under its
 * host.
 */
#include "headlessmetrics.h"

#include "headlessclient.h"
#include "headlessserver.h"

std::unique_ptr<HeadlessMetrics> HeadlessMetrics::open(const MetricsAddress &address,
                                                       ProbeMetrics::Role role, QString *error)
{
    std::unique_ptr<HeadlessMetrics> metrics(new HeadlessMetrics(role));
    metrics->m_endpoint = MetricsEndpoint::open(address, metrics->m_metrics.registry(), error);
    // When the endpoint cannot open, the half-built object is discarded and the caller gets null,
    // with whatever MetricsEndpoint::open left in error.
    if (!metrics->m_endpoint)
        return nullptr;
    return metrics;
}

void HeadlessMetrics::follow(const HeadlessServer &server)
{
    // An empty peer makes each row count under its own connection text, since a server sees many
    // far ends.
    followResults(server, QString());
}

void HeadlessMetrics::follow(const HeadlessClient &client)
{
    const QString host = client.host();
    // The host is registered as a peer before any result or failure refers to it.
    m_metrics.addPeer(host);
    followResults(client, host);
    // Both failure signals share one recorder, so a failed run counts once for each signal that
    // reports it.
    const auto failedRun = [this, host] { m_metrics.recordFailedRun(host); };
    connect(&client, &HeadlessMeasurement::runFailed, this, failedRun);
    connect(&client.session(), &ClientSession::failureCounted, this, failedRun);
}

void HeadlessMetrics::followResults(const HeadlessMeasurement &measurement, const QString &peer)
{
    connect(&measurement, &HeadlessMeasurement::measured, this,
            [this, peer](const ResultRow &row, const RunSummary &soFar) {
                // The measuring time is passed as seconds with a fraction: 1500 ms after the epoch
                // becomes 1.5.
                m_metrics.recordResult(peer.isEmpty() ? row.connection : peer, row.bitsPerSecond,
                                       row.bytes, row.measuredAt.toMSecsSinceEpoch() / 1000.0);
                m_metrics.recordStatistics(soFar.average, soFar.minimum, soFar.maximum);
            });
}

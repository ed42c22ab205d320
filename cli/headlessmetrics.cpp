/*
 * Feeds the results of a headless server or client into Prometheus metrics served by an endpoint,
 * and after the measurement ends can wait for one more scrape. open() builds the object and its
 * endpoint. The endpoint's scrape callback is posted back to this object so that onScraped()
 * records when each scrape began and the gap between the last two. follow() connects the
 * measurement's signals to the metric updates, and lingerForLastScrape() uses the recorded scrape
 * times to decide whether and how long to wait.
 */
#include "headlessmetrics.h"

#include "headlessclient.h"
#include "headlessserver.h"
#include "terminationsignals.h"

#include <QEventLoop>
#include <QTimer>

std::unique_ptr<HeadlessMetrics> HeadlessMetrics::open(const MetricsAddress &address,
                                                       ProbeMetrics::Role role, QString *error)
{
    std::unique_ptr<HeadlessMetrics> metrics(new HeadlessMetrics(role));
    HeadlessMetrics *self = metrics.get();
    metrics->m_endpoint = MetricsEndpoint::open(
        address, metrics->m_metrics.registry(), error,
        [self](std::chrono::steady_clock::time_point begun) {
            // invokeMethod with a functor runs onScraped in this object's thread, queued when the
            // callback comes from another thread.
            QMetaObject::invokeMethod(self, [self, begun] { self->onScraped(begun); });
        });
    // A failed open has already filled error, so the caller only sees an empty pointer.
    if (!metrics->m_endpoint)
        return nullptr;
    return metrics;
}

void HeadlessMetrics::follow(const HeadlessServer &server)
{
    followResults(server, QString());
}

void HeadlessMetrics::follow(const HeadlessClient &client)
{
    const QString host = client.host();
    m_metrics.addPeer(host);
    followResults(client, host);
    // Both a failed run kept as a row and a failure the session counts raise the same counter for
    // the given host.
    const auto failedRun = [this, host] { m_metrics.recordFailedRun(host); };
    connect(&client, &HeadlessMeasurement::runFailed, this, failedRun);
    connect(&client.session(), &ClientSession::failureCounted, this, failedRun);
}

void HeadlessMetrics::followResults(const HeadlessMeasurement &measurement, const QString &peer)
{
    connect(&measurement, &HeadlessMeasurement::measured, this,
            [this, peer](const ResultRow &row, const RunSummary &soFar) {
                m_metrics.recordResult(peer.isEmpty() ? row.connection : peer, row.bitsPerSecond,
                                       row.bytes, row.measuredAt.toMSecsSinceEpoch() / 1000.0);
                m_metrics.recordStatistics(soFar.average, soFar.minimum, soFar.maximum);
            });
}

void HeadlessMetrics::onScraped(std::chrono::steady_clock::time_point begun)
{
    if (m_lastScrape)
        m_scrapeInterval = begun - *m_lastScrape;
    m_lastScrape = begun;
    emit scraped();
}

void HeadlessMetrics::lingerForLastScrape(std::chrono::steady_clock::time_point end,
                                          const TerminationSignals &termination)
{
    using namespace std::chrono;
    if (!m_lastScrape)
        return;
    QEventLoop loop;
    connect(this, &HeadlessMetrics::scraped, &loop, [this, end, &loop] {
        if (*m_lastScrape >= end)
            loop.quit();
    });
    connect(&termination, &TerminationSignals::received, &loop, &QEventLoop::quit);
    // One scrape seen: its interval is not known yet.
    const milliseconds interval = duration_cast<milliseconds>(m_scrapeInterval);
    // Scrapes 5 s apart wait at most 10 s; scrapes 10 s apart would give 20 s, capped at
    // MaxLinger's 15 s; a zero interval, with only one scrape seen, waits the full 15 s.
    QTimer::singleShot(interval.count() > 0 ? std::min(2 * interval, MaxLinger) : MaxLinger, &loop,
                       &QEventLoop::quit);
    // When a scrape already began at or after end, the last results were served and no wait is
    // needed.
    if (*m_lastScrape < end)
        loop.exec();
}

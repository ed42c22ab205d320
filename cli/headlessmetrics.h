#pragma once

#include "metricsendpoint.h"
#include "probemetrics.h"

#include <QObject>

#include <optional>

class HeadlessClient;
class HeadlessMeasurement;
class HeadlessServer;
class TerminationSignals;

/*!
 * \brief `--metrics`: the results of a headless mode as Prometheus metrics, served while the
 * mode runs.
 *
 * The client's far end is the host as it was given, the same for its results and its failed
 * runs; the server's is each client's address as the tool reports it.
 */
class HeadlessMetrics : public QObject
{
    Q_OBJECT

public:
    /// Serves on \a address; empty, with the system's reason in \a error, when it cannot.
    static std::unique_ptr<HeadlessMetrics> open(const MetricsAddress &address,
                                                 ProbeMetrics::Role role, QString *error);

    void follow(const HeadlessServer &server);
    void follow(const HeadlessClient &client);

    /// After the measurement's end: waits until a scrape begun after \a end has been served,
    /// so the last results reach the scraper, at most twice the time between the last two
    /// scrapes and never longer than MaxLinger. Returns at once when nothing has scraped yet,
    /// and at a termination signal.
    void lingerForLastScrape(std::chrono::steady_clock::time_point end,
                             const TerminationSignals &termination);
    static constexpr std::chrono::milliseconds MaxLinger{15000};

signals:
    void scraped();

private:
    explicit HeadlessMetrics(ProbeMetrics::Role role) : m_metrics(role) {}
    /// Records every result of \a measurement, the far end named by \a peer or else the row's.
    void followResults(const HeadlessMeasurement &measurement, const QString &peer);

    void onScraped(std::chrono::steady_clock::time_point begun);

    ProbeMetrics m_metrics;
    std::unique_ptr<MetricsEndpoint> m_endpoint;
    std::optional<std::chrono::steady_clock::time_point> m_lastScrape;
    std::chrono::steady_clock::duration m_scrapeInterval{};
};

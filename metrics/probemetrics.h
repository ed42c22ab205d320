#pragma once

#include <QString>

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>

#include <memory>
#include <string>

/*!
 * \brief The metrics of one headless probe in Prometheus' terms: per far end the newest speed and
 * its time, counters of results, bytes and failed runs and a histogram of the speeds; the running
 * figures as the windows show them; the build's versions.
 *
 * Speeds are the tool's own bits per second. A far end's series, once seen, stay for the run:
 * counters must not go back, and a server meets few far ends. Safe to scrape from another thread
 * while results are recorded.
 */
class ProbeMetrics
{
public:
    enum class Role { Client, Server };

    /// Bucket bounds of the speed histogram, in bits per second: 1 Mbit/s to 100 Gbit/s.
    static const std::vector<double> &speedBuckets();

    explicit ProbeMetrics(Role role);

    /// Makes the far end's series, all at zero, so that a client's failed runs count from the
    /// first and its series exist before any result.
    void addPeer(const QString &peer);
    /// One accepted result from \a peer, timed \a unixTime (seconds since the epoch).
    void recordResult(const QString &peer, qint64 bitsPerSecond, qint64 bytes, double unixTime);
    /// The running average, minimum and maximum after a result, in whole Mbit/s of 2^20 as the
    /// windows show them. A maximum of 0 means no speed above 0 has come since the figures
    /// started: the minimum then reads NaN, not the windows' 10000.
    void recordStatistics(qint64 average, qint64 minimum, qint64 maximum);
    void recordFailedRun(const QString &peer);

    std::shared_ptr<prometheus::Registry> registry() const { return m_registry; }
    /// The text exposition of every metric, as a scrape gets it.
    std::string exposition() const;

private:
    /// The series of one far end.
    struct Peer
    {
        prometheus::Gauge &speed;
        prometheus::Gauge &timestamp;
        prometheus::Counter &results;
        prometheus::Counter &bytes;
        prometheus::Histogram &speeds;
        prometheus::Counter *failedRuns;
    };
    Peer peer(const QString &peer);

    Role m_role;
    std::shared_ptr<prometheus::Registry> m_registry;
    prometheus::Family<prometheus::Gauge> &m_speed;
    prometheus::Family<prometheus::Gauge> &m_timestamp;
    prometheus::Family<prometheus::Counter> &m_results;
    prometheus::Family<prometheus::Counter> &m_bytes;
    prometheus::Family<prometheus::Counter> &m_failedRuns;
    prometheus::Family<prometheus::Histogram> &m_speeds;
    prometheus::Gauge &m_average;
    prometheus::Gauge &m_minimum;
    prometheus::Gauge &m_maximum;
};

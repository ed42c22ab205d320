/*
 * Builds every Prometheus family in the constructor on one registry. Per far end, addPeer(),
 * recordResult() and recordFailedRun() all go through peer() for that end's labelled series. The
 * role-labelled average, minimum and maximum gauges are set only by recordStatistics(), which
 * scales the windows' whole Mbit/s of 2^20 back to bits per second. exposition() serializes
 * whatever the registry collects at that moment.
 */
#include "probemetrics.h"

#include <prometheus/text_serializer.h>

#include <cmath>

using namespace prometheus;

namespace {

// The windows' Mbit/s are units of 2^20 bits per second.
constexpr double BinaryMega = 1 << 20;

std::string roleName(ProbeMetrics::Role role)
{
    return role == ProbeMetrics::Role::Client ? "client" : "server";
}

// Names, describes and registers one family, returning the registry-owned family that the members
// keep references to.
template <typename Builder>
auto &family(Builder builder, const std::string &name, const std::string &help, Registry &registry)
{
    return builder.Name(name).Help(help).Register(registry);
}

} // namespace

const std::vector<double> &ProbeMetrics::speedBuckets()
{
    // Steps of 1, 2 and 5 per decade from 1 Mbit/s to 100 Gbit/s, built once and shared by every
    // peer's histogram.
    static const std::vector<double> buckets{1e6, 2e6, 5e6, 1e7, 2e7,  5e7,  1e8,  2e8,
                                             5e8, 1e9, 2e9, 5e9, 1e10, 2e10, 5e10, 1e11};
    return buckets;
}

ProbeMetrics::ProbeMetrics(Role role)
    : m_role(role), m_registry(std::make_shared<Registry>()),
      m_speed(family(BuildGauge(), "torvane_last_speed_bits_per_second",
                     "Speed of the newest result, as the tool measured it.", *m_registry)),
      m_timestamp(family(BuildGauge(), "torvane_last_result_timestamp_seconds",
                         "Unix time of the newest result.", *m_registry)),
      m_results(family(BuildCounter(), "torvane_results_total",
                       "Results measured (one per run of about a second).", *m_registry)),
      m_bytes(family(BuildCounter(), "torvane_transferred_bytes_total",
                     "Bytes the tool transferred in the counted results.", *m_registry)),
      m_failedRuns(family(BuildCounter(), "torvane_failed_runs_total",
                          "Client runs that failed (no connection, unknown host, no tool).",
                          *m_registry)),
      m_speeds(family(BuildHistogram(), "torvane_speed_bits_per_second",
                      "Speeds of the results, as the tool measured them.", *m_registry)),
      m_average(family(BuildGauge(), "torvane_average_speed_bits_per_second",
                       "Running average speed as the windows show it (whole Mbit/s of 2^20).",
                       *m_registry)
                    .Add({{"role", roleName(role)}})),
      m_minimum(family(BuildGauge(), "torvane_minimum_speed_bits_per_second",
                       "Smallest speed above 0 as the windows show it (whole Mbit/s of 2^20); "
                       "NaN until one has come.",
                       *m_registry)
                    .Add({{"role", roleName(role)}})),
      m_maximum(family(BuildGauge(), "torvane_maximum_speed_bits_per_second",
                       "Largest speed as the windows show it (whole Mbit/s of 2^20).", *m_registry)
                    .Add({{"role", roleName(role)}}))
{
    // The minimum reads NaN until recordStatistics() reports a maximum above 0.
    m_minimum.Set(std::nan(""));
    // A constant 1 whose labels carry the build's versions.
    family(BuildGauge(), "torvane_build_info", "Versions of Torvane and of its embedded iperf.",
           *m_registry)
        .Add({{"version", TORVANE_VERSION}, {"iperf_version", TORVANE_IPERF_VERSION}})
        .Set(1);
}

ProbeMetrics::Peer ProbeMetrics::peer(const QString &peer)
{
    // Family::Add gives back the existing series for labels it has seen.
    const Labels labels{{"role", roleName(m_role)}, {"peer", peer.toStdString()}};
    // Only a client gets a failed-runs counter; a server's peer carries null here, which
    // recordFailedRun() checks for.
    return {m_speed.Add(labels),
            m_timestamp.Add(labels),
            m_results.Add(labels),
            m_bytes.Add(labels),
            m_speeds.Add(labels, speedBuckets()),
            m_role == Role::Client ? &m_failedRuns.Add(labels) : nullptr};
}

void ProbeMetrics::addPeer(const QString &peer)
{
    // The series are discarded; calling peer() is enough to register them, all at zero.
    this->peer(peer);
}

void ProbeMetrics::recordResult(const QString &peer, qint64 bitsPerSecond, qint64 bytes,
                                double unixTime)
{
    Peer series = this->peer(peer);
    // Each result overwrites the two gauges, adds one result and its bytes to the counters and one
    // observation to the histogram.
    series.speed.Set(double(bitsPerSecond));
    series.timestamp.Set(unixTime);
    series.results.Increment();
    series.bytes.Increment(double(bytes));
    series.speeds.Observe(double(bitsPerSecond));
}

void ProbeMetrics::recordStatistics(qint64 average, qint64 minimum, qint64 maximum)
{
    // Whole units of 2^20 bits per second: an average of 94 becomes 94 × 1048576 = 98566144 bits
    // per second.
    m_average.Set(double(average) * BinaryMega);
    m_minimum.Set(maximum > 0 ? double(minimum) * BinaryMega : std::nan(""));
    m_maximum.Set(double(maximum) * BinaryMega);
}

void ProbeMetrics::recordFailedRun(const QString &peer)
{
    // Even when nothing is counted, peer() has made the far end's other series.
    if (Counter *failedRuns = this->peer(peer).failedRuns)
        failedRuns->Increment();
}

std::string ProbeMetrics::exposition() const
{
    // Collects every family at call time, so the text holds the values recorded up to now.
    return TextSerializer().Serialize(m_registry->Collect());
}

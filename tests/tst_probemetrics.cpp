/*
 * Tests ProbeMetrics and parseMetricsAddress without any network. Metrics are filled through
 * recordResult, recordFailedRun, recordStatistics and addPeer, and read() splits their
 * exposition() text into family types, sample lines and lines that fit neither. families() turns
 * the types into a sorted list that is compared with kEveryFamily, and sample lines are matched
 * whole, so labels, escaping and values are all checked. The address tests cover which
 * listen-address texts are accepted and that text() parses back to the same address.
 */
#include "metricsaddress.h"
#include "probemetrics.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// One sample line of the text format: name, optional labels with escaped values, a value.
const QRegularExpression kSampleLine(QStringLiteral(
    R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-zA-Z_][a-zA-Z0-9_]*="(\\[\\"n]|[^"\\\n])*")(,[a-zA-Z_][a-zA-Z0-9_]*="(\\[\\"n]|[^"\\\n])*")*\})? ([-+]?([0-9.]+(e[-+]?[0-9]+)?|Inf|NaN|Nan))$)"));
// Only the counter, gauge and histogram types are accepted; a TYPE line with any other type ends
// up in badLines.
const QRegularExpression
    kTypeLine(QStringLiteral(R"(^# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram)$)"));

// What read() found in one exposition text.
struct Exposition
{
    QMap<QString, QString> types; ///< family name to type
    // Sample lines kept whole, in exposition order.
    QStringList samples;
    // Lines that are neither empty, HELP, TYPE nor a well-formed sample; every test expects none.
    QStringList badLines;
};

// Reads the exposition by the format's rules: every line a comment or a well-formed sample.
Exposition read(const std::string &text)
{
    Exposition read;
    // A trailing line feed yields an empty last element, which is skipped below.
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // HELP lines are skipped unread, so their text is not checked.
        if (line.isEmpty() || line.startsWith(QLatin1String("# HELP ")))
            continue;
        if (const auto type = kTypeLine.match(line); type.hasMatch())
            read.types.insert(type.captured(1), type.captured(2));
        else if (kSampleLine.match(line).hasMatch())
            read.samples << line;
        else
            read.badLines << line;
    }
    return read;
}

// Listed in the alphabetical order in which families() walks the QMap, joined by commas with none
// trailing.
const QString kEveryFamily = QStringLiteral(
    "torvane_average_speed_bits_per_second gauge,torvane_build_info gauge,"
    "torvane_failed_runs_total counter,torvane_last_result_timestamp_seconds gauge,"
    "torvane_last_speed_bits_per_second gauge,torvane_maximum_speed_bits_per_second gauge,"
    "torvane_minimum_speed_bits_per_second gauge,torvane_results_total counter,"
    "torvane_speed_bits_per_second histogram,torvane_transferred_bytes_total counter");

// A server has no failed runs: the family without series is left out.
QString serverFamilies()
{
    // The removed text includes the comma after the name, which works because this family is not
    // the last one.
    return QString(kEveryFamily).remove(QStringLiteral("torvane_failed_runs_total counter,"));
}

// The name and type of each family in key order, such as "torvane_average_speed_bits_per_second
// gauge,torvane_build_info gauge,...".
QString families(const Exposition &exposition)
{
    QStringList named;
    for (auto it = exposition.types.cbegin(); it != exposition.types.cend(); ++it)
        named << it.key() + QLatin1Char(' ') + it.value();
    return named.join(QLatin1Char(','));
}

} // namespace

class TestProbeMetrics : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void exposition_data();
    void exposition();
    void hostileFarEnd_data();
    void hostileFarEnd();
    void statisticsAsTheWindowsShowThem();
    void histogramCountsEveryResult();
};

void TestProbeMetrics::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");

    // An empty address column stands for QHostAddress::Any, which a bare colon gives.
    QTest::newRow("every interface") << ":9465" << true << "" << 9465;
    QTest::newRow("IPv4 address") << "127.0.0.1:9466" << true << "127.0.0.1" << 9466;
    QTest::newRow("IPv6 in brackets") << "[::1]:9466" << true << "::1" << 9466;
    // A bracketed :: must equal QHostAddress("::"), not the Any of a bare colon.
    QTest::newRow("IPv6 every interface") << "[::]:1" << true << "::" << 1;
    QTest::newRow("largest port") << ":65535" << true << "" << 65535;
    // Ports run from 1 to 65535 in plain digits: no sign, blank, letters or more than five digits,
    // even when the value is in range, as with 000080.
    QTest::newRow("port 0") << ":0" << false << "" << 0;
    QTest::newRow("port 65536") << ":65536" << false << "" << 0;
    QTest::newRow("port 99999") << "127.0.0.1:99999" << false << "" << 0;
    QTest::newRow("negative port") << ":-1" << false << "" << 0;
    QTest::newRow("signed port") << ":+80" << false << "" << 0;
    QTest::newRow("port with blank") << ": 80" << false << "" << 0;
    QTest::newRow("no port") << "127.0.0.1:" << false << "" << 0;
    QTest::newRow("no colon") << "9465" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    // IPv6 needs brackets and IPv4 must not have them; host names are never accepted.
    QTest::newRow("IPv6 without brackets") << "::1:9466" << false << "" << 0;
    QTest::newRow("IPv4 in brackets") << "[127.0.0.1]:9466" << false << "" << 0;
    QTest::newRow("host name") << "localhost:9466" << false << "" << 0;
    QTest::newRow("open bracket") << "[::1:9466" << false << "" << 0;
    QTest::newRow("port in letters") << ":http" << false << "" << 0;
    QTest::newRow("six digits") << ":000080" << false << "" << 0;
}

void TestProbeMetrics::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, address);
    QFETCH(int, port);

    const std::optional<MetricsAddress> parsed = parseMetricsAddress(text);
    QCOMPARE(parsed.has_value(), valid);
    // Invalid rows only check that nothing was parsed.
    if (!valid)
        return;
    QCOMPARE(parsed->port, quint16(port));
    if (address.isEmpty())
        QCOMPARE(parsed->address, QHostAddress(QHostAddress::Any));
    else
        QCOMPARE(parsed->address, QHostAddress(address));
    // text() must give back a form that parses to the same address.
    QCOMPARE(parseMetricsAddress(parsed->text())->address, parsed->address);
}

void TestProbeMetrics::exposition_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("samples");

    // The client records 104857600 and then 94371840, with 11796480 bytes each and one failure
    // between. The last speed is the second one, the byte total is 2 × 11796480 = 23592960, and
    // the sum is 104857600 + 94371840 = 199229440. 94371840 falls into the le=100000000 bucket,
    // and both results fall into le=200000000.
    QTest::newRow("client after two results and a failure")
        << false
        << QStringList{
               R"(torvane_last_speed_bits_per_second{peer="nas",role="client"} 94371840)",
               R"(torvane_last_result_timestamp_seconds{peer="nas",role="client"} 1700000001)",
               R"(torvane_results_total{peer="nas",role="client"} 2)",
               R"(torvane_transferred_bytes_total{peer="nas",role="client"} 23592960)",
               R"(torvane_failed_runs_total{peer="nas",role="client"} 1)",
               R"(torvane_speed_bits_per_second_count{peer="nas",role="client"} 2)",
               R"(torvane_speed_bits_per_second_sum{peer="nas",role="client"} 199229440)",
               R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="50000000"} 0)",
               R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="100000000"} 1)",
               R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="200000000"} 2)",
               R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="+Inf"} 2)",
               R"(torvane_build_info{iperf_version=")" TORVANE_TEST_IPERF_VERSION
               R"(",version=")" TORVANE_TEST_VERSION R"("} 1)"};
    // Two results from nas and one from another far end give one series per peer, and there is no
    // failed_runs family.
    QTest::newRow("server: one series per far end, no failed runs")
        << true
        << QStringList{
               R"(torvane_results_total{peer="nas",role="server"} 2)",
               R"(torvane_results_total{peer="::ffff:10.0.0.7",role="server"} 1)",
               R"(torvane_last_speed_bits_per_second{peer="::ffff:10.0.0.7",role="server"} 1048576)",
           };
}

void TestProbeMetrics::exposition()
{
    QFETCH(bool, server);
    QFETCH(QStringList, samples);

    ProbeMetrics metrics(server ? ProbeMetrics::Role::Server : ProbeMetrics::Role::Client);
    metrics.recordResult(QStringLiteral("nas"), 104857600, 11796480, 1700000000);
    // recordFailedRun is called only for the client, between the two results.
    if (!server)
        metrics.recordFailedRun(QStringLiteral("nas"));
    metrics.recordResult(QStringLiteral("nas"), 94371840, 11796480, 1700000001);
    if (server)
        metrics.recordResult(QStringLiteral("::ffff:10.0.0.7"), 1048576, 1, 1700000002);

    // Every line must be well formed and the family list exact before single samples are looked
    // up.
    const Exposition exposition = read(metrics.exposition());
    QCOMPARE(exposition.badLines, QStringList());
    QCOMPARE(families(exposition), server ? serverFamilies() : kEveryFamily);
    for (const QString &sample : samples)
        QVERIFY2(exposition.samples.contains(sample), qPrintable(sample));
}

void TestProbeMetrics::hostileFarEnd_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("escaped");

    // Backslash, quote and line feed are escaped with a backslash; other characters, including
    // braces and non-ASCII ones, pass through as they are.
    QTest::newRow("quote") << "a\"b"
                           << R"(a\"b)";
    QTest::newRow("backslash") << "a\\b"
                               << R"(a\\b)";
    QTest::newRow("backslash before quote") << "\\\""
                                            << R"(\\\")";
    QTest::newRow("line feed") << "a\nb"
                               << R"(a\nb)";
    QTest::newRow("a whole sample injected") << "x\"} 1\ntorvane_results_total{peer=\"y"
                                             << R"(x\"} 1\ntorvane_results_total{peer=\"y)";
    QTest::newRow("braces and comma") << "{a=\"1\",b}"
                                      << R"({a=\"1\",b})";
    QTest::newRow("not ASCII") << QStringLiteral("f\u00e9\u00f8")
                               << QStringLiteral("f\u00e9\u00f8");
    // An empty peer still gives a series, with an empty label value.
    QTest::newRow("empty") << ""
                           << "";
}

void TestProbeMetrics::hostileFarEnd()
{
    QFETCH(QString, peer);
    QFETCH(QString, escaped);

    ProbeMetrics metrics(ProbeMetrics::Role::Server);
    // The far end's name goes into a peer label, so it must be escaped there.
    metrics.recordResult(peer, 1048576, 1, 1);
    const Exposition exposition = read(metrics.exposition());
    QCOMPARE(exposition.badLines, QStringList());
    QCOMPARE(families(exposition), serverFamilies());
    const QStringList results =
        exposition.samples.filter(QRegularExpression("^torvane_results_total"));
    QCOMPARE(
        results,
        QStringList{
            QStringLiteral("torvane_results_total{peer=\"%1\",role=\"server\"} 1").arg(escaped)});
}

void TestProbeMetrics::statisticsAsTheWindowsShowThem()
{
    ProbeMetrics metrics(ProbeMetrics::Role::Client);
    // The arguments are average, minimum and maximum, as the second call's expectations show.
    metrics.recordStatistics(0, 10000, 0);
    Exposition exposition = read(metrics.exposition());
    // No speed above 0 yet: the windows' 10000 would read as a real minimum.
    QVERIFY(
        exposition.samples.contains(R"(torvane_minimum_speed_bits_per_second{role="client"} Nan)"));

    // Each expected value is its argument times 1048576: 95 gives 99614720, 90 gives 94371840 and
    // 100 gives 104857600.
    metrics.recordStatistics(95, 90, 100);
    exposition = read(metrics.exposition());
    const QStringList expected{R"(torvane_average_speed_bits_per_second{role="client"} 99614720)",
                               R"(torvane_minimum_speed_bits_per_second{role="client"} 94371840)",
                               R"(torvane_maximum_speed_bits_per_second{role="client"} 104857600)"};
    for (const QString &sample : expected)
        QVERIFY2(exposition.samples.contains(sample), qPrintable(sample));
}

void TestProbeMetrics::histogramCountsEveryResult()
{
    ProbeMetrics metrics(ProbeMetrics::Role::Client);
    // addPeer makes the peer's series appear at 0 before any result.
    metrics.addPeer(QStringLiteral("nas"));
    QVERIFY(read(metrics.exposition())
                .samples.contains(R"(torvane_results_total{peer="nas",role="client"} 0)"));
    // The edges of the buckets: 1 Mbit/s, 100 Gbit/s and beyond.
    const QList<qint64> speeds{1, 1000000, 1000001, 100000000000, 200000000000};
    // Bucket bounds are inclusive: 1 and 1000000 count in le=1000000 (2), 1000001 adds le=2000000
    // (3), 100000000000 adds le=100000000000 (4), and 200000000000 reaches only +Inf (5).
    for (const qint64 speed : speeds)
        metrics.recordResult(QStringLiteral("nas"), speed, 0, 0);
    const QStringList samples = read(metrics.exposition()).samples;
    const QStringList expected{
        R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="1000000"} 2)",
        R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="2000000"} 3)",
        R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="100000000000"} 4)",
        R"(torvane_speed_bits_per_second_bucket{peer="nas",role="client",le="+Inf"} 5)",
        R"(torvane_speed_bits_per_second_count{peer="nas",role="client"} 5)",
        R"(torvane_results_total{peer="nas",role="client"} 5)"};
    for (const QString &sample : expected)
        QVERIFY2(samples.contains(sample), qPrintable(sample));
}

QTEST_APPLESS_MAIN(TestProbeMetrics)
#include "tst_probemetrics.moc"

/*
 * Runs a real prometheus binary against the metrics endpoints of one headless server and two
 * clients, then checks what it stored through its query API. The Prometheus helper writes a config
 * that scrapes the given targets every second into a temporary folder of its own, starts the
 * process on a free loopback port, and answers instant queries with a blocking HTTP GET on a
 * nested event loop. The test waits for Prometheus to be ready and to have scraped the server,
 * then runs an IPv4 client and an IPv6 client for ten runs each. Finally it compares the stored
 * series with the clients' CSV rows and the server's per-peer totals.
 */
#include "headlessprocess.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

using namespace HeadlessTest;

namespace {

/// A real Prometheus on loopback, its configuration and data in a temp folder of its own.
class Prometheus
{
public:
    // Targets are written quoted into the YAML list, so bracketed IPv6 forms stay one string. If
    // the config cannot be written, the process is never started and started() fails.
    Prometheus(const QStringList &targets) : m_port(freePort())
    {
        QStringList quoted;
        for (const QString &target : targets)
            quoted << QLatin1Char('"') + target + QLatin1Char('"');
        QFile config(m_dir.filePath(QStringLiteral("prometheus.yml")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("global:\n"
                                    "  scrape_interval: 1s\n"
                                    "  scrape_timeout: 1s\n"
                                    "scrape_configs:\n"
                                    "  - job_name: torvane\n"
                                    "    static_configs:\n"
                                    "      - targets: [%1]\n")
                         .arg(quoted.join(QStringLiteral(", ")))
                         .toUtf8());
        config.close();
        // Merged channels let log() return normal output and error output together.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("prometheus"),
                        {QStringLiteral("--config.file=") + config.fileName(),
                         QStringLiteral("--storage.tsdb.path=") + m_dir.filePath("data"),
                         QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(m_port),
                         QStringLiteral("--log.level=warn")});
    }
    ~Prometheus()
    {
        // Asks prometheus to stop and kills it after 10 s, so no instance is left running.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool started() { return m_process.waitForStarted(10000); }
    // A status of 0 from a timed-out or failed request also counts as not ready.
    bool ready() { return get(QStringLiteral("/-/ready")).status == 200; }

    /// The value of an instant PromQL query that gives one series; empty when it gives none.
    std::optional<double> value(const QString &query)
    {
        const QList<double> values = vector(query);
        // Empty when the query gives no series or more than one.
        return values.size() == 1 ? std::optional<double>(values.first()) : std::nullopt;
    }
    /// The values of an instant PromQL query.
    QList<double> vector(const QString &query)
    {
        QUrlQuery arguments;
        arguments.addQueryItem(QStringLiteral("query"), query);
        const Reply reply =
            get(QStringLiteral("/api/v1/query?") + arguments.toString(QUrl::FullyEncoded));
        QList<double> values;
        const QJsonArray result =
            QJsonDocument::fromJson(reply.body).object()["data"].toObject()["result"].toArray();
        for (const QJsonValue &series : result)
            values << series.toObject()["value"].toArray().at(1).toString().toDouble();
        return values;
    }
    QString log() { return QString::fromUtf8(m_process.readAll()); }

private:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };
    Reply get(const QString &pathAndQuery)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + pathAndQuery)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Bounds the wait at 10 s; after that the reply is read as it stands, even if unfinished.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // The reply may already have finished, and then its finished signal would not come again.
        if (!reply->isFinished())
            loop.exec();
        const Reply read{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->readAll()};
        reply->deleteLater();
        return read;
    }

    QTemporaryDir m_dir;
    quint16 m_port;
    QProcess m_process;
    QNetworkAccessManager m_network;
};

QStringList csvRows(HeadlessProcess &client)
{
    return client.outLines().mid(1); // after the header
}

// The speed_bit_s column of a CSV row of the client.
double bitsPerSecond(const QString &row, const QString &header)
{
    // The column is found by name in the header row, so column order does not matter.
    return row.split(QLatin1Char(','))
        .at(header.split(QLatin1Char(',')).indexOf(QStringLiteral("speed_bit_s")))
        .toDouble();
}

} // namespace

class TestPrometheus : public QObject
{
    Q_OBJECT

private slots:
    void scrapedByARealPrometheus();
};

void TestPrometheus::scrapedByARealPrometheus()
{
    const QString port = QString::number(freePort());
    const quint16 serverMetrics = freePort();
    const quint16 metricsA = freePort();
    const quint16 metricsB = freePort();
    Prometheus prometheus({QStringLiteral("127.0.0.1:%1").arg(serverMetrics),
                           QStringLiteral("127.0.0.1:%1").arg(metricsA),
                           QStringLiteral("[::1]:%1").arg(metricsB)});
    QVERIFY2(prometheus.started(), "prometheus (Debian's package) is needed");
    QTRY_VERIFY_WITH_TIMEOUT(prometheus.ready(), 30000);

    HeadlessProcess server(
        {"--server", "--port", port, "--metrics", QStringLiteral(":%1").arg(serverMetrics)});
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(listening(port.toUShort()), 15000);
    // A build_info of 1 shows that Prometheus has scraped the server's endpoint.
    QTRY_COMPARE_WITH_TIMEOUT(prometheus.value(QStringLiteral("torvane_build_info")), 1.0, 15000);

    // One client over IPv4, one over IPv6: the server sees two far ends.
    const QStringList common{"--port", port, "--count", "10", "--format", "csv"};
    HeadlessProcess clientA(QStringList{"--client", "127.0.0.1", "--metrics",
                                        QStringLiteral("127.0.0.1:%1").arg(metricsA)} +
                            common);
    HeadlessProcess clientB(
        QStringList{"--client", "::1", "--metrics", QStringLiteral("[::1]:%1").arg(metricsB)} +
        common);
    clientA.start();
    clientB.start();
    // Allows up to 120 s for each client's ten runs.
    QVERIFY(clientA.waitForEnd(120000));
    QVERIFY(clientB.waitForEnd(120000));
    QCOMPARE(clientA.exitCode(), 0);
    QCOMPARE(clientB.exitCode(), 0);

    struct Client
    {
        HeadlessProcess *process;
        QString peer;
    };
    for (const Client &client : {Client{&clientA, "127.0.0.1"}, Client{&clientB, "::1"}}) {
        const QStringList lines = client.process->outLines();
        const QStringList rows = csvRows(*client.process);
        QCOMPARE(rows.size(), 10);
        // PromQL label matchers may come in any order.
        const QString series = QStringLiteral("{role=\"client\",peer=\"%1\"}").arg(client.peer);
        // The client has ended: its series are stale now, their last samples still stored.
        const auto last = [&](const QString &metric) {
            return prometheus.value(
                QStringLiteral("last_over_time(%1%2[10m])").arg(metric, series));
        };
        // The counters must match the CSV rows: ten results, ten histogram observations, no failed
        // runs, and a last speed equal to the last row's speed_bit_s column.
        QCOMPARE(last("torvane_results_total"), double(rows.size()));
        QCOMPARE(last("torvane_speed_bits_per_second_count"), double(rows.size()));
        QCOMPARE(last("torvane_failed_runs_total"), 0.0);
        QCOMPARE(last("torvane_last_speed_bits_per_second"),
                 bitsPerSecond(rows.last(), lines.first()));
    }
    // Both clients' runs, one series for each far end.
    QTRY_COMPARE_WITH_TIMEOUT(
        prometheus.vector(QStringLiteral("torvane_results_total{role=\"server\"}")).size(), 2,
        10000);
    // Ten runs from each of the two clients sum to 20.
    QTRY_COMPARE_WITH_TIMEOUT(
        prometheus.value(QStringLiteral("sum(torvane_results_total{role=\"server\"})")), 20.0,
        10000);
    QCOMPARE(prometheus.value(
                 QStringLiteral("sum(torvane_speed_bits_per_second_count{role=\"server\"})")),
             20.0);

    server.signal(SIGTERM);
    QVERIFY(server.waitForEnd());
    QCOMPARE(server.exitCode(), 0);
    // After SIGTERM the server must leave no child tool process and no temp files behind.
    QVERIFY(server.toolPids().isEmpty());
    QCOMPARE(server.tempFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestPrometheus)
#include "tst_prometheus.moc"

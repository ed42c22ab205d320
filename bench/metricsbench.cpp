/*
 * Measures what the metrics endpoint costs. First, in this process, the CPU the endpoint's thread
 * spends per scrape of a registry filled for 1 or 50 far ends. Then, against a server process
 * started from program, it compares client processes scraped every second with unscraped ones,
 * alternating in blocks, and watches one client's CPU, memory and row rate under ScrapeLoad. Each
 * child process gets its own TMPDIR from a QTemporaryDir, and run() waits for the server to accept
 * connections before any client starts.
 */
#include "metricsbench.h"

#include "freeport.h"
#include "metricsendpoint.h"
#include "probemetrics.h"
#include "processusage.h"
#include "scrapeload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using TestNet::freePort;

// Runs the event loop until \a done or \a timeoutMs.
template <typename Condition> bool waitFor(Condition done, int timeoutMs)
{
    // Events are handled in slices of at most 20 ms, and done() is checked once more at the end,
    // so a condition met just at the timeout still returns true.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The endpoint's thread's own processor time (the thread is named after it).
double endpointThreadCpu()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        // The kernel cuts thread names to 15 characters, hence the shortened prefix; when no
        // thread matches, NaN comes back and the per-scrape figure becomes NaN.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("metrics endpoin"))
            return ProcessUsage::statCpuSeconds(tasks.filePath(tid + QStringLiteral("/stat")));
    }
    return NAN;
}

// One scrape, answered whole; the answer's size.
qint64 scrapeOnce(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected(5000);
    socket.write("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    qint64 size = 0;
    // Reads until the other end closes or five seconds pass with no data; the sum of all chunks,
    // headers included, is the size returned.
    while (socket.waitForReadyRead(5000))
        size += socket.readAll().size();
    return size;
}

BenchFigure cpuPerScrape(int farEnds)
{
    ProbeMetrics metrics(ProbeMetrics::Role::Server);
    for (int peer = 0; peer < farEnds; ++peer) {
        for (int result = 0; result < 60; ++result)
            metrics.recordResult(QStringLiteral("192.168.1.%1").arg(peer + 1),
                                 900000000 + result * 1000, 112500000, 1797404675 + result);
    }
    metrics.recordStatistics(858, 857, 859);
    QString error;
    const auto endpoint =
        MetricsEndpoint::open({QHostAddress::LocalHost, 0}, metrics.registry(), &error);
    constexpr int Scrapes = 2000;
    // A first scrape outside the count, so one-time costs of the first answer are not charged to
    // the timed scrapes.
    scrapeOnce(endpoint->port());
    const double before = endpointThreadCpu();
    qint64 size = 0;
    for (int i = 0; i < Scrapes; ++i)
        size = scrapeOnce(endpoint->port());
    // CPU seconds over 2000 scrapes, in milliseconds: 4 s of CPU gives 2 ms per scrape. The size
    // shown is that of the last scrape, in whole KB.
    const double perScrape = (endpointThreadCpu() - before) / Scrapes * 1000;
    return {QStringLiteral("CPU per scrape, %1 far end%2 (%3 KB)")
                .arg(farEnds)
                .arg(farEnds == 1 ? "" : "s")
                .arg(size / 1024),
            QStringLiteral("ms"),
            perScrape,
            NAN,
            QStringLiteral("(shown)"),
            true};
}

/// A headless client measuring until its rows are counted; rows per minute from its first row
/// to its last, so start and end cost nothing.
double rowsPerMinute(const QString &program, const QString &port, bool scraped, int rows)
{
    const quint16 metricsPort = freePort();
    QStringList arguments{"--client", "127.0.0.1", "--port",  port,
                          "--format", "csv",       "--count", QString::number(rows)};
    if (scraped)
        arguments << "--metrics" << QStringLiteral("127.0.0.1:%1").arg(metricsPort);
    QTemporaryDir temp;
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    client.setProcessEnvironment(environment);
    QTimer scraper;
    // Each second a blocking scrape of the client's metrics port runs on this thread.
    QObject::connect(&scraper, &QTimer::timeout, [metricsPort] { scrapeOnce(metricsPort); });
    QElapsedTimer clock;
    clock.start();
    qint64 first = -1;
    qint64 last = -1;
    int seen = 0;
    QObject::connect(&client, &QProcess::readyReadStandardOutput, [&] {
        while (client.canReadLine()) {
            // Lines starting with "time," are the CSV header and are not rows.
            if (client.readLine().startsWith("time,"))
                continue;
            ++seen;
            (first < 0 ? first : last) = clock.elapsed();
        }
    });
    client.start(program, arguments);
    if (scraped)
        scraper.start(1000);
    // Allows 5 s per expected row before giving up.
    waitFor([&] { return seen >= rows; }, rows * 5000);
    scraper.stop();
    client.waitForFinished(30000);
    // Rows per minute over the span from first to last row: 21 rows, the first at 1000 ms and the
    // last at 21000 ms, give 60000 × 20 / 20000 = 60. Fewer than two rows give NaN.
    return last > first ? 60000.0 * (seen - 1) / double(last - first) : NAN;
}

QList<BenchFigure> underLoad(const QString &program, const QString &port, int seconds)
{
    const quint16 metricsPort = freePort();
    QTemporaryDir temp;
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    client.setProcessEnvironment(environment);
    int rows = 0;
    QObject::connect(&client, &QProcess::readyReadStandardOutput, [&] {
        while (client.canReadLine())
            rows += client.readLine().startsWith("time,") ? 0 : 1;
    });
    client.start(program, {"--client", "127.0.0.1", "--port", port, "--format", "csv", "--metrics",
                           QStringLiteral("127.0.0.1:%1").arg(metricsPort)});
    // Waits for three rows so that start-up is over before the baselines are taken.
    waitFor([&] { return rows >= 3; }, 20000);
    const QString stat = QStringLiteral("/proc/%1/stat").arg(client.processId());
    const long rssBefore = ProcessUsage::residentKiB(client.processId());
    const double cpuBefore = ProcessUsage::statCpuSeconds(stat);
    const int rowsBefore = rows;
    ScrapeLoad load(QHostAddress::LocalHost, metricsPort, 200);
    QElapsedTimer clock;
    clock.start();
    load.start();
    // A condition that never holds just runs the event loop for the load period, keeping the row
    // counter current.
    waitFor([] { return false; }, seconds * 1000);
    load.stop();
    const double elapsed = clock.elapsed() / 1000.0;
    // Percent of one core: 3 s of CPU over 30 s gives 10.
    const double cpu = (ProcessUsage::statCpuSeconds(stat) - cpuBefore) / elapsed * 100;
    const long rssAfter = ProcessUsage::residentKiB(client.processId());
    // Rows counted during the load only, scaled to a minute.
    const double rowRate = (rows - rowsBefore) * 60 / elapsed;
    client.terminate();
    client.waitForFinished(30000);
    const double grown = (rssAfter - rssBefore) / 1024.0;
    return {{QStringLiteral("scrapes answered under load (%1 sent)").arg(load.sent()),
             QStringLiteral("scrapes/s"), load.answered() / elapsed, NAN, QStringLiteral("(shown)"),
             true},
            {QStringLiteral("rows per minute under load"), QStringLiteral("rows/min"), rowRate, NAN,
             QStringLiteral(">= 55 (one a second)"), rowRate >= 55},
            {QStringLiteral("client's CPU under load"), QStringLiteral("% core"), cpu, NAN,
             QStringLiteral("(shown)"), true},
            {QStringLiteral("client's memory before load"), QStringLiteral("MB"),
             rssBefore / 1024.0, NAN, QStringLiteral("(shown)"), true},
            {QStringLiteral("client's memory added under load"), QStringLiteral("MB"), grown, NAN,
             QStringLiteral("< 2 MB"), grown < 2}};
}

} // namespace

namespace MetricsBench {

QList<BenchFigure> run(const QString &program, int blocks, int loadSeconds)
{
    QList<BenchFigure> figures{cpuPerScrape(1), cpuPerScrape(50)};

    const QString port = QString::number(freePort());
    QTemporaryDir temp;
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    server.setProcessEnvironment(environment);
    server.start(program, {"--server", "--port", port});
    QTcpSocket probe;
    waitFor(
        [&] {
            // Tries a connection every 100 ms or so for up to 15 s, until the server accepts.
            probe.connectToHost(QHostAddress::LocalHost, port.toUShort());
            const bool up = probe.waitForConnected(100);
            probe.abort();
            return up;
        },
        15000);

    // Taking turns, so that both meet the same machine.
    QList<double> scraped;
    QList<double> unscraped;
    for (int block = 0; block < blocks; ++block) {
        // 21 rows give 20 intervals per client for rowsPerMinute.
        scraped << rowsPerMinute(program, port, true, 21);
        unscraped << rowsPerMinute(program, port, false, 21);
    }
    const double withScrapes = BenchFigures::mean(scraped);
    const double without = BenchFigures::mean(unscraped);
    figures << BenchFigure{QStringLiteral("rows per minute, scraped every second"),
                           QStringLiteral("rows/min"),
                           withScrapes,
                           without,
                           QStringLiteral(">= 0.99 x not scraped"),
                           withScrapes / without >= 0.99};
    figures += underLoad(program, port, loadSeconds);

    server.terminate();
    server.waitForFinished(30000);
    return figures;
}

} // namespace MetricsBench

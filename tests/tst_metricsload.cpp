#include "headlessprocess.h"
#include "scrapeload.h"

using namespace HeadlessTest;

// A measuring client whose endpoint is scraped hard, idly and with a huge header at once.
class TestMetricsLoad : public QObject
{
    Q_OBJECT

private slots:
    void measuringGoesOnUnderScrapers();
    void failedRunsAreCounted();
};

namespace {

// What a scrape of the endpoint on \a port gives, empty while nothing answers.
QByteArray scrape(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer;
}

} // namespace

void TestMetricsLoad::measuringGoesOnUnderScrapers()
{
    const QString port = QString::number(freePort());
    HeadlessProcess server({"--server", "--port", port});
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(listening(port.toUShort()), 15000);
    const quint16 metrics = freePort();
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port, "--format", "csv", "--metrics",
                            QStringLiteral("127.0.0.1:%1").arg(metrics)});
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= 2, 15000);

    ScrapeLoad load(QHostAddress::LocalHost, metrics, 200);
    load.start();
    // About 30 s of load at one row a second: the rows go on coming while it lasts.
    const qsizetype before = client.outLines().size();
    QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= before + 30, 120000);
    load.stop();

    QVERIFY(client.running());
    QVERIFY(load.idleClosed());
    QVERIFY(load.hugeClosed());
    QVERIFY(!load.hugeServed());
    // The scrapes are served too (some are still on their way when the load stops).
    QVERIFY2(load.answered() > load.sent() / 2,
             qPrintable(QStringLiteral("%1 of %2").arg(load.answered()).arg(load.sent())));
    QVERIFY2(client.err().isEmpty(), qPrintable(client.err().left(2000)));

    client.signal(SIGTERM);
    QVERIFY(client.waitForEnd());
    QCOMPARE(client.exitCode(), 0);
    server.signal(SIGTERM);
    QVERIFY(server.waitForEnd());
}

void TestMetricsLoad::failedRunsAreCounted()
{
    // Nothing listens on the port: every run fails, and the endpoint stays up to tell it.
    const quint16 metrics = freePort();
    HeadlessProcess client({"--client", "127.0.0.1", "--port", QString::number(freePort()),
                            "--keep-going", "--metrics",
                            QStringLiteral("127.0.0.1:%1").arg(metrics)});
    client.start();
    const QRegularExpression failedRuns(
        QStringLiteral(R"(\ntorvane_failed_runs_total\{peer="127.0.0.1",role="client"\} (\d+)\n)"));
    QTRY_VERIFY_WITH_TIMEOUT(
        failedRuns.match(QString::fromLatin1(scrape(metrics))).captured(1).toInt() >= 2, 30000);
    QVERIFY(scrape(metrics).contains(R"(torvane_results_total{peer="127.0.0.1",role="client"} 0)"));
    QVERIFY(client.interrupt());
    QCOMPARE(client.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestMetricsLoad)
#include "tst_metricsload.moc"

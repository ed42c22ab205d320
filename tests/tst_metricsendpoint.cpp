/*
 * Tests the HTTP endpoint that serves a ProbeMetrics registry over TCP, talking to it only through
 * real loopback sockets. Before each test, init() opens a fresh endpoint on a system-chosen
 * loopback port, backed by metrics that hold one server result, and cleanup() tears both down. The
 * answers tests check the status line, headers and body for each form of request. The others check
 * which addresses the endpoint binds, how binding fails, and that idle, oversized or excess
 * connections are closed while later scrapes are still served.
 */
#include "freeport.h"
#include "metricsendpoint.h"
#include "probemetrics.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A whole HTTP exchange over one connection: what the endpoint answers to \a request.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Gives an empty answer when nothing accepts within 5 s, and no expected status line compares
    // equal to that.
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    // The endpoint says when it is done: it closes or has sent the whole body.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) {
        answer += socket.readAll();
        const qsizetype headerEnd = answer.indexOf("\r\n\r\n");
        // The body length is taken only from a Content-Length header that lies inside the headers,
        // so a body that mentions the name is not mistaken for one.
        const qsizetype lengthAt = answer.indexOf("Content-Length: ");
        if (headerEnd >= 0 && lengthAt >= 0 && lengthAt < headerEnd) {
            const qsizetype lengthEnd = answer.indexOf("\r\n", lengthAt);
            // The value starts 16 bytes after the header name, the length of "Content-Length: "; a
            // header at 40 whose line ends at 60 gives mid(56, 4).
            const qint64 length = answer.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
            // Done once the headers, the 4-byte blank line and the body have all arrived; without
            // Content-Length the loop runs until the endpoint closes or 5 s pass with no data.
            if (answer.size() >= headerEnd + 4 + length)
                break;
        }
    }
    // Picks up any bytes that came in after the last wait.
    return answer + socket.readAll();
}

// The first line of an answer, such as "HTTP/1.1 200 OK"; empty for an empty answer.
QByteArray statusLine(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

class TestMetricsEndpoint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void listensWhereAsked_data();
    void listensWhereAsked();
    void cannotListen_data();
    void cannotListen();
    void idleScraperIsClosedAndOthersAreServed();
    void hugeHeaderIsRefused();
    void tooManyConnectionsAreClosed();

private:
    std::unique_ptr<ProbeMetrics> m_metrics;
    std::unique_ptr<MetricsEndpoint> m_endpoint;
};

void TestMetricsEndpoint::init()
{
    // One result for a loopback peer, so a 200 answer must carry a results_total of 1 for that
    // peer.
    m_metrics = std::make_unique<ProbeMetrics>(ProbeMetrics::Role::Server);
    m_metrics->recordResult(QStringLiteral("::ffff:127.0.0.1"), 94371840, 11796480, 1700000000);
    QString error;
    // Port 0 lets the system pick a free port; tests read the real one back through port().
    m_endpoint = MetricsEndpoint::open({QHostAddress::LocalHost, 0}, m_metrics->registry(), &error);
    QVERIFY2(m_endpoint, qPrintable(error));
}

void TestMetricsEndpoint::cleanup()
{
    // The endpoint goes first, before the metrics whose registry it was opened on.
    m_endpoint.reset();
    m_metrics.reset();
}

void TestMetricsEndpoint::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");

    QTest::newRow("GET /metrics") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n")
                                  << QByteArray("HTTP/1.1 200 OK");
    // A query string still reaches /metrics.
    QTest::newRow("with a query") << QByteArray("GET /metrics?x=1 HTTP/1.1\r\nHost: x\r\n\r\n")
                                  << QByteArray("HTTP/1.1 200 OK");
    // An HTTP/1.0 request without Host is answered, with an HTTP/1.1 status line.
    QTest::newRow("HTTP/1.0") << QByteArray("GET /metrics HTTP/1.0\r\n\r\n")
                              << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("root") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n")
                          << QByteArray("HTTP/1.1 404 Not Found");
    // The path must match /metrics exactly: neither a sub-path nor a longer name is served.
    QTest::newRow("below /metrics") << QByteArray("GET /metrics/x HTTP/1.1\r\nHost: x\r\n\r\n")
                                    << QByteArray("HTTP/1.1 404 Not Found");
    QTest::newRow("longer name") << QByteArray("GET /metricsx HTTP/1.1\r\nHost: x\r\n\r\n")
                                 << QByteArray("HTTP/1.1 404 Not Found");
    // Methods other than GET get 405 with or without a body, and the answer must carry Allow: GET.
    QTest::newRow("POST") << QByteArray(
                                 "POST /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")
                          << QByteArray("HTTP/1.1 405 Method Not Allowed");
    QTest::newRow("DELETE") << QByteArray("DELETE /metrics HTTP/1.1\r\nHost: x\r\n\r\n")
                            << QByteArray("HTTP/1.1 405 Method Not Allowed");
    QTest::newRow("PUT") << QByteArray(
                                "PUT /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx")
                         << QByteArray("HTTP/1.1 405 Method Not Allowed");
}

void TestMetricsEndpoint::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);

    const QByteArray answer = exchange(m_endpoint->port(), request);
    QCOMPARE(statusLine(answer), status);
    // Only a 200 answer may carry the exposition body, its content type and the recorded sample;
    // error answers must have none of them.
    const bool served = status.endsWith("200 OK");
    QCOMPARE(answer.contains("\r\n\r\n# HELP "), served);
    QCOMPARE(answer.contains("Content-Type: text/plain; version=0.0.4"), served);
    QCOMPARE(answer.contains("torvane_results_total{peer=\"::ffff:127.0.0.1\",role=\"server\"} 1"),
             served);
    // Allow: GET is expected on 405 answers and on no others.
    QCOMPARE(answer.contains("\r\nAllow: GET\r\n"), status.contains("405"));
}

void TestMetricsEndpoint::listensWhereAsked_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reachedAt");

    QTest::newRow("IPv6 loopback") << "[::1]:%1"
                                   << "::1";
    QTest::newRow("every interface, reached on IPv4") << ":%1"
                                                      << "127.0.0.1";
    QTest::newRow("every interface, reached on IPv6") << ":%1"
                                                      << "::1";
}

void TestMetricsEndpoint::listensWhereAsked()
{
    QFETCH(QString, address);
    QFETCH(QString, reachedAt);

    // The endpoint from init() is closed first; the new one listens where the row asks.
    m_endpoint.reset();
    // The address text cannot name port 0, which the parser refuses, so a free port is picked up
    // front.
    const quint16 port = TestNet::freePort();
    QString error;
    m_endpoint = MetricsEndpoint::open(*parseMetricsAddress(address.arg(port)),
                                       m_metrics->registry(), &error);
    QVERIFY2(m_endpoint, qPrintable(error));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(reachedAt), port);
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    // Retries until bytes have come or a 100 ms wait for more fails, then reads whatever arrived.
    QTRY_VERIFY(socket.bytesAvailable() > 0 || !socket.waitForReadyRead(100));
    QCOMPARE(statusLine(socket.readAll()), QByteArray("HTTP/1.1 200 OK"));
}

void TestMetricsEndpoint::cannotListen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");

    QTest::newRow("taken port") << "127.0.0.1:%1"
                                << "The bound address is already in use";
    // TEST-NET-1: on no interface of this machine.
    QTest::newRow("address not on this machine") << "192.0.2.1:9465"
                                                 << "The address is not available";
}

void TestMetricsEndpoint::cannotListen()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);

    QTcpServer taken;
    // Holds a loopback port so that the first row's open must fail on it; the second row has no
    // %1, so its text is used unchanged.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QString error;
    const auto endpoint = MetricsEndpoint::open(
        *parseMetricsAddress(address.arg(taken.serverPort())), m_metrics->registry(), &error);
    // A failed open returns null and fills error with the socket's reason.
    QVERIFY(!endpoint);
    QCOMPARE(error, reason);
}

void TestMetricsEndpoint::idleScraperIsClosedAndOthersAreServed()
{
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, m_endpoint->port());
    QVERIFY(idle.waitForConnected(5000));
    idle.write("GET /metrics HTTP/1.1\r\n"); // and never the rest
    // Makes sure the partial request has gone out before the second scraper is served.
    QVERIFY(idle.waitForBytesWritten(5000));
    // A second scraper is answered in full while the first still holds its connection.
    QCOMPARE(statusLine(exchange(m_endpoint->port(), "GET /metrics HTTP/1.1\r\n\r\n")),
             QByteArray("HTTP/1.1 200 OK"));
    // The idle one must be closed within twice the request time-out, read here as milliseconds.
    QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QAbstractSocket::UnconnectedState,
                              MetricsEndpoint::RequestTimeout * 2);
    // Nothing is sent back to the half request before it is closed.
    QCOMPARE(idle.readAll(), QByteArray());
}

void TestMetricsEndpoint::hugeHeaderIsRefused()
{
    QTcpSocket huge;
    huge.connectToHost(QHostAddress::LocalHost, m_endpoint->port());
    QVERIFY(huge.waitForConnected(5000));
    // A header value of 1 << 20 = 1048576 bytes.
    huge.write("GET /metrics HTTP/1.1\r\nX-Huge: " + QByteArray(1 << 20, 'a') + "\r\n\r\n");
    // Closed once the request outgrows its budget, whether or not all of it was sent.
    QTRY_COMPARE_WITH_TIMEOUT(huge.state(), QAbstractSocket::UnconnectedState, 20000);
    // Whatever did arrive must not be a 200 answer.
    QVERIFY(!huge.readAll().startsWith("HTTP/1.1 200"));
    // A normal scrape is still served afterwards.
    QCOMPARE(statusLine(exchange(m_endpoint->port(), "GET /metrics HTTP/1.1\r\n\r\n")),
             QByteArray("HTTP/1.1 200 OK"));
}

void TestMetricsEndpoint::tooManyConnectionsAreClosed()
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // One connection more than MaxConnections, none of them sending a request.
    for (int i = 0; i < MetricsEndpoint::MaxConnections + 1; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, m_endpoint->port());
        QVERIFY(idle.back()->waitForConnected(5000));
    }
    // The one beyond the limit is closed at once; the others wait for their time-out.
    QTRY_COMPARE(idle.back()->state(), QAbstractSocket::UnconnectedState);
    // The first one is still open, so only the extra one was refused.
    QCOMPARE(idle.front()->state(), QAbstractSocket::ConnectedState);
    // Dropping every socket frees the endpoint's slots; QTRY_COMPARE repeats the scrape until one
    // is answered.
    idle.clear();
    QTRY_COMPARE(statusLine(exchange(m_endpoint->port(), "GET /metrics HTTP/1.1\r\n\r\n")),
                 QByteArray("HTTP/1.1 200 OK"));
}

QTEST_GUILESS_MAIN(TestMetricsEndpoint)
#include "tst_metricsendpoint.moc"

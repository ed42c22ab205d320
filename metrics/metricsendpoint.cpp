#include "metricsendpoint.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

namespace {

/// Hands connections to the HTTP server with limits on what each may cost; closes the rest.
class GuardedTcpServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor) || m_open >= MetricsEndpoint::MaxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_open;
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        guard(socket);
        addPendingConnection(socket);
    }

private:
    // Connected before the HTTP server's own handlers, so each read is counted before it is
    // parsed. One request per connection: the server closes it once the answer is out (this
    // HTTP server keeps connections open even when the client asks it to close them).
    static void guard(QTcpSocket *socket)
    {
        QTimer::singleShot(MetricsEndpoint::RequestTimeout, socket, &QTcpSocket::abort);
        auto received = std::make_shared<qint64>(0);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, received] {
            *received += socket->bytesAvailable();
            // After the server's handler has had this read: it reads from the socket still.
            if (*received > MetricsEndpoint::MaxRequestBytes)
                QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
    }

    int m_open = 0;
};

QHttpServerResponse metricsResponse(const QHttpServerRequest &request,
                                    const prometheus::Registry &registry,
                                    const MetricsEndpoint::ScrapeServed &served)
{
    using Status = QHttpServerResponder::StatusCode;
    if (request.method() != QHttpServerRequest::Method::Get) {
        QHttpServerResponse refused(Status::MethodNotAllowed);
        refused.addHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("GET"));
        return refused;
    }
    const auto begun = std::chrono::steady_clock::now();
    const std::string text = prometheus::TextSerializer().Serialize(registry.Collect());
    if (served)
        served(begun);
    return QHttpServerResponse(QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8"),
                               QByteArray::fromStdString(text));
}

} // namespace

std::unique_ptr<MetricsEndpoint>
MetricsEndpoint::open(const MetricsAddress &address, std::shared_ptr<prometheus::Registry> registry,
                      QString *error, ScrapeServed served)
{
    std::unique_ptr<MetricsEndpoint> endpoint(new MetricsEndpoint);
    auto server = std::make_unique<QHttpServer>();
    auto *listener = new GuardedTcpServer(server.get());
    if (!listener->listen(address.address, address.port)) {
        *error = listener->errorString();
        return nullptr;
    }
    endpoint->m_port = listener->serverPort();
    server->bind(listener);
    server->route(QStringLiteral("/metrics"),
                  [registry, served](const QHttpServerRequest &request) {
                      return metricsResponse(request, *registry, served);
                  });

    endpoint->m_server = server.release();
    endpoint->m_server->moveToThread(&endpoint->m_thread);
    // Deleted on its own thread once that has stopped serving.
    QObject::connect(&endpoint->m_thread, &QThread::finished, endpoint->m_server,
                     &QObject::deleteLater);
    endpoint->m_thread.setObjectName(QStringLiteral("metrics endpoint"));
    endpoint->m_thread.start();
    return endpoint;
}

MetricsEndpoint::~MetricsEndpoint()
{
    // A response still in a socket's buffer goes out: the last scrape of a finished run.
    QMetaObject::invokeMethod(
        m_server,
        [server = m_server] {
            for (QTcpSocket *socket : server->findChildren<QTcpSocket *>())
                socket->flush();
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

/*!
 * \brief Careless and hostile scrapers at once against a metrics endpoint: one that connects and
 * sends nothing, one that sends 1 MB of header, and a fresh `GET /metrics` every few
 * milliseconds. Shared by the load test and the benchmark.
 */
class ScrapeLoad : public QObject
{
public:
    ScrapeLoad(QHostAddress address, quint16 port, int scrapesPerSecond)
        : m_address(std::move(address)), m_port(port)
    {
        m_tick.setInterval(1000 / scrapesPerSecond);
        m_tick.setTimerType(Qt::PreciseTimer);
        connect(&m_tick, &QTimer::timeout, this, &ScrapeLoad::scrape);
    }

    void start()
    {
        m_idle = connectSocket();
        m_huge = connectSocket();
        connect(m_huge, &QTcpSocket::readyRead, this,
                [this] { m_hugeAnswer += m_huge->readAll(); });
        m_huge->write("GET /metrics HTTP/1.1\r\nHost: x\r\nX-Huge: " + QByteArray(1 << 20, 'a') +
                      "\r\n\r\n");
        m_tick.start();
    }
    void stop() { m_tick.stop(); }

    int sent() const { return m_sent; }
    int answered() const { return m_answered; }
    bool idleClosed() const { return m_idle->state() == QAbstractSocket::UnconnectedState; }
    bool hugeClosed() const { return m_huge->state() == QAbstractSocket::UnconnectedState; }
    /// Whether the huge request was answered as a scrape (it should not be).
    bool hugeServed() const { return m_hugeAnswer.startsWith("HTTP/1.1 200"); }

private:
    QTcpSocket *connectSocket()
    {
        auto *socket = new QTcpSocket(this);
        socket->connectToHost(m_address, m_port);
        return socket;
    }

    void scrape()
    {
        QTcpSocket *socket = connectSocket();
        ++m_sent;
        socket->write("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        auto answer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket,
                [socket, answer] { *answer += socket->readAll(); });
        const auto done = [this, socket, answer] {
            *answer += socket->readAll();
            if (answer->startsWith("HTTP/1.1 200 OK"))
                ++m_answered;
            socket->deleteLater();
        };
        connect(socket, &QTcpSocket::disconnected, socket, done);
    }

    QHostAddress m_address;
    quint16 m_port;
    QTimer m_tick;
    QTcpSocket *m_idle = nullptr;
    QTcpSocket *m_huge = nullptr;
    QByteArray m_hugeAnswer;
    int m_sent = 0;
    int m_answered = 0;
};

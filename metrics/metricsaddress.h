#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

/// \brief Where the metrics endpoint listens: `:PORT` on every interface, `ADDR:PORT` on one
/// address, an IPv6 address in brackets (`[::1]:9466`).
struct MetricsAddress
{
    QHostAddress address = QHostAddress::Any;
    quint16 port = 0;

    /// The form a user writes, such as "127.0.0.1:9466", ":9465" or "[::1]:9466".
    QString text() const;
};

/// The address in \a text, or empty when it is not of the form [ADDR]:PORT with an IP address
/// and a port from 1 to 65535.
std::optional<MetricsAddress> parseMetricsAddress(const QString &text);

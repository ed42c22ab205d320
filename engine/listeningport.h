#pragma once

#include <QtGlobal>

/// Whether a TCP socket of this network namespace listens on \a port (IPv4 or IPv6), from the
/// kernel's tables: no connection is made, so a listening tool sees no client.
bool tcpPortListening(quint16 port);

#pragma once

#include <QString>

/// Whether \a serverName may name a host at all: a name holding a comma, a line break or
/// another control character cannot, and the tool would only print it back in its error text,
/// where it could pass for a report line.
bool canNameHost(const QString &serverName);

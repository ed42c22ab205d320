#pragma once

#include <QString>

/// \brief What this process uses: its resident memory and its own processor time, children
/// excluded.
namespace ProcessUsage {
/// Resident memory in KiB (Linux) of this process, or of process \a pid; 0 where it cannot be
/// read.
long residentKiB(qint64 pid = 0);
/// Processor time (user + system) in seconds from a /proc stat file: a process's
/// (/proc/PID/stat) or a thread's (/proc/PID/task/TID/stat). NaN where it cannot be read.
double statCpuSeconds(const QString &statPath);
/// Processor time (user + system) of this process alone, in seconds.
double ownCpuSeconds();
} // namespace ProcessUsage

/*
 * Reads how much memory and processor time a process uses, from Linux /proc files and from
 * getrusage.
 */
#include "processusage.h"

#include <QFile>

#include <cmath>
#include <unistd.h>

#include <sys/resource.h>

namespace ProcessUsage {

long residentKiB(qint64 pid)
{
    // pid 0 or below means this process.
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid)
                         : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double statCpuSeconds(const QString &statPath)
{
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return NAN;
    // The name in parentheses may hold blanks: the fields are counted after it.
    const QByteArray line = stat.readAll();
    // Skipping ") " starts the list at the line's third field, so index 11 is field 14 (utime) and
    // index 12 is field 15 (stime).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return NAN;
    // utime and stime: fields 14 and 15 of the whole line.
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace ProcessUsage

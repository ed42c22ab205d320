#include "startupbench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the start of the process to its first window shown; NaN when it never
// showed one within ten seconds.
double timeToShown(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonicNs();
    process.start(program, {});
    double shownMs = NAN;
    QElapsedTimer deadline;
    deadline.start();
    QByteArray errors;
    while (std::isnan(shownMs) && deadline.elapsed() < 10000 &&
           process.waitForReadyRead(10000 - static_cast<int>(deadline.elapsed()))) {
        errors += process.readAllStandardError();
        const qsizetype at = errors.indexOf("shown ");
        const qsizetype end = errors.indexOf('\n', at);
        if (at >= 0 && end > at)
            shownMs = (errors.mid(at + 6, end - at - 6).toLongLong() - started) / 1e6;
    }
    process.kill();
    process.waitForFinished(5000);
    return shownMs;
}

} // namespace

namespace StartupBench {

QList<BenchFigure> run(const QString &torvane, const QString &minimalWindow,
                       const QString &shownProbe, int rounds)
{
    QTemporaryDir tempDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), shownProbe);
    environment.insert(QStringLiteral("TMPDIR"), tempDir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QList<double> torvaneMs;
    QList<double> minimalMs;
    // The first round fills the page cache and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        const double minimal = timeToShown(minimalWindow, environment);
        const double chooser = timeToShown(torvane, environment);
        if (round > 0 && std::isfinite(minimal) && std::isfinite(chooser)) {
            minimalMs.append(minimal);
            torvaneMs.append(chooser);
        }
    }
    BenchFigure startup{QStringLiteral("start-up to window shown (median)"),
                        QStringLiteral("ms"),
                        BenchFigures::median(torvaneMs),
                        BenchFigures::median(minimalMs),
                        QStringLiteral("< 1.3 x minimal window"),
                        false};
    startup.pass = startup.ratio() < 1.3;
    return {startup};
}

} // namespace StartupBench

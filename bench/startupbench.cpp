/*
 * Times how long three programs take from launch to their first window shown, with a preloaded
 * probe reporting that moment on standard error. timeToShown launches one command, scans its error
 * output for the probe's "shown <ns>" line, then kills the process. run repeats the three commands
 * round after round in one shared environment. It turns the medians into two figures, each
 * comparing the chooser with one variant of the minimal window.
 */
#include "startupbench.h"

#include "benchrunners.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

namespace {

// Milliseconds from the start of the process to its first window shown; NaN when it never
// showed one within ten seconds.
double timeToShown(const QStringList &command, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    // Taken before start, so the launch itself falls inside the measured time.
    const qint64 started = monotonicNs();
    process.start(command.first(), command.mid(1));
    double shownMs = NAN;
    QElapsedTimer deadline;
    deadline.start();
    QByteArray errors;
    // Each wait gets only what is left of the ten seconds: after 3,200 ms it waits at most 6,800.
    // The loop also ends when no output arrives in time or the channel closes.
    while (std::isnan(shownMs) && deadline.elapsed() < 10000 &&
           process.waitForReadyRead(10000 - static_cast<int>(deadline.elapsed()))) {
        errors += process.readAllStandardError();
        // Output may arrive in pieces, so the whole accumulated text is searched on each turn, and
        // a line counts only once its newline has come. With "shown " at 10 and the newline at 30,
        // the digits are the 14 bytes from 16.
        const qsizetype at = errors.indexOf("shown ");
        const qsizetype end = errors.indexOf('\n', at);
        if (at >= 0 && end > at)
            shownMs = (errors.mid(at + 6, end - at - 6).toLongLong() - started) / 1e6;
    }
    // The process is killed whether or not it showed a window, so no measured instance outlives
    // its own measurement.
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
    // The probe is loaded into each measured program, and TMPDIR points all of them at one fresh
    // directory that is removed when tempDir goes out of scope.
    environment.insert(QStringLiteral("LD_PRELOAD"), shownProbe);
    environment.insert(QStringLiteral("TMPDIR"), tempDir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    const QStringList commands[] = {
        {torvane}, {minimalWindow}, {minimalWindow, QStringLiteral("--label")}};
    QList<double> ms[3];
    // The first round fills the page cache and is not counted. Each round runs the three
    // programs one after another, so the machine's load falls on all of them alike.
    for (int round = 0; round <= rounds; ++round) {
        double times[3];
        for (int i = 0; i < 3; ++i)
            times[i] = timeToShown(commands[i], environment);
        // A round is kept only when all three times are finite, so the three lists hold the same
        // rounds and their medians compare like with like.
        if (round > 0 && std::all_of(std::begin(times), std::end(times),
                                     [](double time) { return std::isfinite(time); })) {
            for (int i = 0; i < 3; ++i)
                ms[i].append(times[i]);
        }
    }
    const double chooser = BenchFigures::median(ms[0]);
    BenchFigure startup{QStringLiteral("start-up to window shown (median)"),
                        QStringLiteral("ms"),
                        chooser,
                        BenchFigures::median(ms[1]),
                        QStringLiteral("< 1.3 x minimal window"),
                        false};
    startup.pass = startup.ratio() < 1.3;
    BenchFigure withText{QStringLiteral("start-up vs minimal window with a label"),
                         QStringLiteral("ms"),
                         chooser,
                         BenchFigures::median(ms[2]),
                         QStringLiteral("(shown: fonts paid by both)"),
                         true};
    return {startup, withText};
}

} // namespace StartupBench

/*
 * Measures how closely the client window keeps pace with a bare shell loop running the same tool
 * command, and whether the rows it shows match the report lines the tool printed. run() starts a
 * server window and a client window on loopback; the client's runner factory makes RecordingRunner
 * objects that note each run's start, end and report lines in clientRuns. Blocks of the window and
 * of the shell loop take turns, and addBlock turns each block's runs into cycle and gap times. At
 * the end the client's table is read back through shownSpeeds and compared row by row with the
 * lines its runs produced.
 */
#include "dutybench.h"

#include "benchchooser.h"
#include "benchrunners.h"
#include "commandlines.h"
#include "processusage.h"
#include "reportline.h"
#include "resultwindows.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Short blocks, taking turns, so that the load of a shared machine falls on both alike.
constexpr int kBlocks = 12;
// "Mbit/s" as the program shows it: bits per second / 2^20, rounded toward zero.
constexpr qint64 kMebibit = 1 << 20;

// The reference: the same command in a shell loop, each run's start and end noted from the
// shell's own clock.
const char kLoop[] = R"(end=$(( ${EPOCHREALTIME/./} + $1 * 1000000 )); shift
while (( ${EPOCHREALTIME/./} < end )); do
    s=${EPOCHREALTIME/./}; "$@"; e=${EPOCHREALTIME/./}; echo "run $s $e"
done)";

// Times in milliseconds, gathered across all blocks of one kind; only neighbouring runs inside one
// block are paired, so the pause between blocks never enters the figures.
struct Runs
{
    QList<double> cycleMs; // one start to the next, within a block
    QList<double> gapMs;   // one run's end to the next start, within a block
};

// A block of n runs adds n-1 entries to each list, and a block with fewer than two runs adds
// nothing. Example: starts at 0 and 1000 ms with the first run ending at 900 ms give a cycle of
// 1000 ms and a gap of 100 ms. Both kinds of block arrive in nanoseconds, so dividing by 1e6 gives
// milliseconds.
void addBlock(Runs &runs, const QList<RecordedRun> &block)
{
    for (qsizetype i = 1; i < block.size(); ++i) {
        runs.cycleMs.append((block[i].startNs - block[i - 1].startNs) / 1e6);
        runs.gapMs.append((block[i].startNs - block[i - 1].endNs) / 1e6);
    }
}

// Reads the line as a client-side report and takes its Speed field as a whole number; a field that
// is not a number gives 0.
qint64 bitsPerSecond(const QString &reportLine)
{
    return readOutputValues(ParseString(reportLine, QLatin1Char(',')), ReportSide::Client, {})
        .Speed.toLongLong();
}

// A loopback port nobody listens on right now.
quint16 freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose an unused port, and getsockname reads back which
    // one; the socket is closed before returning, so the port is only free at that moment, not
    // held.
    bind(probe, reinterpret_cast<sockaddr *>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// A nested event loop rather than a sleep, so timers, process signals and window events keep being
// handled while the benchmark waits.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One block of the shell loop; its runs (microseconds of the shell's clock) and report lines.
QList<RecordedRun> loopBlock(const ToolCommand &command, int seconds, QStringList &reportLines)
{
    QProcess loop;
    loop.setProcessChannelMode(QProcess::MergedChannels);
    // Inside the script $0 is "loop", $1 is the block length in seconds and the rest is the
    // command; it runs the command back to back until the deadline and echoes "run start end" in
    // microseconds after each run.
    loop.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), QString::fromLatin1(kLoop), QStringLiteral("loop"),
                           QString::number(seconds), command.program} +
                   command.arguments);
    QEventLoop events;
    QObject::connect(&loop, &QProcess::finished, &events, &QEventLoop::quit);
    // Blocks until the shell exits; with the channels merged, the "run" lines and the tool's own
    // report lines arrive interleaved in one stream.
    events.exec();
    QList<RecordedRun> runs;
    for (const QString &line : QString::fromLocal8Bit(loop.readAll()).split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '));
        // Exactly three words starting with "run" make a run, with microseconds times 1000 to
        // match the nanoseconds of RecordedRun; any other line with at least ReportFieldCount
        // comma fields counts as a report line, and the rest is dropped.
        if (words.size() == 3 && words[0] == QLatin1String("run"))
            runs.append({words[1].toLongLong() * 1000, words[2].toLongLong() * 1000, {}});
        else if (ParseString(line, QLatin1Char(',')).size() >= ReportFieldCount)
            reportLines.append(line);
    }
    return runs;
}

// The speed column of the client's list, oldest row first, as numbers.
QList<qint64> shownSpeeds(TTorvane_Client_Form &client)
{
    // Walking from the last row up to row 0 gives the oldest row first, the order in which
    // readLines is built; the speed is the text before the first space in column 1.
    const QAbstractItemModel *rows =
        client.findChild<QTableView *>(QStringLiteral("ListView"))->model();
    const int speedColumn = 1;
    QList<qint64> speeds;
    for (int row = rows->rowCount() - 1; row >= 0; --row)
        speeds.append(rows->index(row, speedColumn)
                          .data()
                          .toString()
                          .section(QLatin1Char(' '), 0, 0)
                          .toLongLong());
    return speeds;
}

} // namespace

namespace DutyBench {

QList<BenchFigure> run(int seconds)
{
    QTemporaryDir tempDir;
    // Points the shared temporary directory at a QTemporaryDir that is deleted when run returns.
    Torvane_Unit::TempDir = tempDir.path();
    const QString port = QString::number(freePort());
    BenchChooser chooser(tempDir.path(), port);
    chooser.Deploy_IPerf();

    // The server uses real process runners; only the client's runs go through the recording
    // factory.
    TTorvane_Server_Form server(chooser, processRunners());
    server.show();
    QList<RecordedRun> clientRuns;
    bool stopAtNextStart = false;
    std::unique_ptr<TTorvane_Client_Form> client;
    RunnerFactory recording = [&] {
        return std::make_unique<RecordingRunner>(&clientRuns, [&] {
            // Stopping right after a start leaves exactly that run unread.
            if (stopAtNextStart) {
                stopAtNextStart = false;
                // The zero-delay timer makes the toggle happen from the event loop after start()
                // has returned, and clearing the flag first means only one start per block
                // triggers a stop.
                QTimer::singleShot(0, client.get(), &TTorvane_Client_Form::ToggleClient);
            }
        });
    };
    client =
        std::make_unique<TTorvane_Client_Form>(chooser, std::make_unique<NoSound>(), recording);
    client->findChild<QLineEdit *>(QStringLiteral("Server_Edit"))
        ->setText(QStringLiteral("127.0.0.1"));
    client->show();
    wait(500); // the server listens

    // Integer division: 60 seconds give 5-second blocks, 24 give 2, and any remainder is dropped.
    const int blockSeconds = seconds / kBlocks;
    const ToolCommand command =
        clientCommand(tempDir.path(), QStringLiteral("127.0.0.1"), port, 2 * 1024);
    Runs torvane;
    Runs loop;
    QStringList readLines;
    QStringList loopLines;
    double cpuSeconds = 0;
    qint64 measuredNs = 0;
    // The clock and the CPU counter span the toggle, the block's wait and the stop, so the CPU
    // figure covers all time spent in the window's blocks.
    const auto torvaneBlock = [&] {
        const qsizetype first = clientRuns.size();
        const double cpuBefore = ProcessUsage::ownCpuSeconds();
        const qint64 startedNs = monotonicNs();
        client->ToggleClient();
        wait(blockSeconds * 1000);
        stopAtNextStart = true;
        while (client->Running())
            wait(10);
        measuredNs += monotonicNs() - startedNs;
        cpuSeconds += ProcessUsage::ownCpuSeconds() - cpuBefore;
        // The last recorded run may not have its end noted yet when Running() turns false, so the
        // block waits for that too.
        while (clientRuns.last().endNs == 0)
            wait(10);
        // The last run began with the stop and was not read.
        const QList<RecordedRun> read = clientRuns.mid(first, clientRuns.size() - first - 1);
        addBlock(torvane, read);
        for (const RecordedRun &run : read)
            readLines += run.reportLines;
    };
    // Either goes first in every other pair of blocks.
    for (int pair = 0; pair < kBlocks; ++pair) {
        // Even pairs start with the window and odd pairs with the loop, so neither always goes
        // first.
        if (pair % 2 == 0)
            torvaneBlock();
        addBlock(loop, loopBlock(command, blockSeconds, loopLines));
        if (pair % 2 == 1)
            torvaneBlock();
    }
    // Only the windows are closed; the client object lives on, so its table can still be read
    // below.
    client->close();
    server.close();

    // The loop's lines in the unit the rows show them.
    QList<double> loopMbit;
    for (const QString &line : loopLines)
        loopMbit.append(bitsPerSecond(line) / kMebibit);
    const QList<qint64> shown = shownSpeeds(*client);
    // Each row too many or too few counts as one mismatch, and rows present on both sides are
    // compared by index.
    qsizetype mismatches = std::abs(shown.size() - readLines.size());
    for (qsizetype i = 0; i < std::min(shown.size(), readLines.size()); ++i) {
        mismatches += shown[i] != bitsPerSecond(readLines[i]) / kMebibit;
    }
    QList<double> shownMbit;
    for (qint64 speed : shown)
        shownMbit.append(speed);

    using namespace BenchFigures;
    // A mean cycle of 1020 ms gives 60000 / 1020, about 58.8 rows per minute.
    const double torvaneRate = 60000.0 / mean(torvane.cycleMs);
    const double loopRate = 60000.0 / mean(loop.cycleMs);
    BenchFigure rows{QStringLiteral("rows per minute (client, 2 KB)"),
                     QStringLiteral("rows/min"),
                     torvaneRate,
                     loopRate,
                     QStringLiteral(">= 0.99 x loop"),
                     torvaneRate >= 0.99 * loopRate};
    BenchFigure gap{QStringLiteral("gap run end to next start, median"),
                    QStringLiteral("ms"),
                    median(torvane.gapMs),
                    median(loop.gapMs),
                    QStringLiteral("< 15 ms"),
                    false};
    // Only the window's median gap decides the pass; the loop's median is shown beside it.
    gap.pass = gap.torvane < 15;
    BenchFigure gap95{QStringLiteral("gap run end to next start, 95th pct"),
                      QStringLiteral("ms"),
                      percentile(torvane.gapMs, 95),
                      percentile(loop.gapMs, 95),
                      QStringLiteral("(shown)"),
                      true};
    // The shell loop has no rows, so its column is NaN.
    BenchFigure fidelity{QStringLiteral("rows whose Mbit/s differs from their line"),
                         QStringLiteral("rows"),
                         double(mismatches),
                         NAN,
                         QStringLiteral("0 of %1").arg(shown.size()),
                         mismatches == 0};
    BenchFigure meanLoop{QStringLiteral("mean Mbit/s shown vs bare loop's lines"),
                         QStringLiteral("Mbit/s"),
                         mean(shownMbit),
                         mean(loopMbit),
                         QStringLiteral("within 2 %"),
                         false};
    meanLoop.pass = std::abs(meanLoop.ratio() - 1) <= 0.02;
    // Both windows live in this process, so its CPU time covers both; example: 0.3 s of CPU over
    // 30 s of blocks is 1 % of a core.
    BenchFigure cpu{QStringLiteral("own CPU while measuring, both windows"),
                    QStringLiteral("% core"),
                    100.0 * cpuSeconds / (measuredNs / 1e9),
                    NAN,
                    QStringLiteral("< 1 % of a core"),
                    false};
    cpu.pass = cpu.torvane < 1.0;
    return {rows, gap, gap95, fidelity, meanLoop, cpu};
}

} // namespace DutyBench

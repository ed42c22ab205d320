/*
 * Times one report step of a server or client window: a line printed by a FeedRunner, the
 * session's tick that reads it and the repaint. The runner factory keeps a pointer to the runner
 * it last made in tool, and run() waits until that runner is running before measuring. The window
 * is first filled with untimed steps to about 10, 10,000 and ReportStep::RowLimit - kTimedLines
 * rows, then kTimedLines repainted steps are timed and their median kept. Finally it fills to
 * RowLimit + 1 rows and reports the resident memory added since the start.
 */
#include "reportstepbench.h"

#include "benchchooser.h"
#include "benchrunners.h"
#include "processusage.h"
#include "reportstep.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"
#include "torvaneunit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Timed steps per size; their median is the figure.
constexpr int kTimedLines = 200;
const QString kPort = QStringLiteral("5020");

// A report line as the tool prints it on each side (the server's own address first), with a
// speed that changes from line to line.
QString reportLine(ReportStepBench::Window window, int number)
{
    const QString speed = QString::number(95541950 + number % 1000 * 1000);
    if (window == ReportStepBench::Window::Server)
        return QStringLiteral("19700101000000,127.0.0.1,%1,127.0.0.1,46778,3,0.0-1.0,12058684,%2")
            .arg(kPort, speed);
    return QStringLiteral("19700101000000,127.0.0.1,46778,127.0.0.1,%1,1,0.0-1.0,12058684,%2")
        .arg(kPort, speed);
}

} // namespace

namespace ReportStepBench {

QList<BenchFigure> run(Window kind)
{
    QTemporaryDir tempDir;
    Torvane_Unit::TempDir = tempDir.path();
    BenchChooser chooser(tempDir.path(), kPort);
    FeedRunner *tool = nullptr;
    // tool points at a runner the window owns, and is set only once the window calls the factory.
    RunnerFactory feeding = [&tool] {
        auto runner = std::make_unique<FeedRunner>();
        tool = runner.get();
        return runner;
    };
    std::unique_ptr<ResultWindow> window;
    if (kind == Window::Server) {
        window = std::make_unique<TTorvane_Server_Form>(chooser, feeding);
    } else {
        auto client =
            std::make_unique<TTorvane_Client_Form>(chooser, std::make_unique<NoSound>(), feeding);
        client->findChild<QLineEdit *>(QStringLiteral("Server_Edit"))
            ->setText(QStringLiteral("127.0.0.1"));
        // A client window needs toggling on before it starts a run; the server window is not
        // toggled.
        client->ToggleClient();
        window = std::move(client);
    }
    window->show();
    // Waits until the factory has been called and its runner reports running.
    while (!tool || !tool->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const long memoryBefore = ProcessUsage::residentKiB();

    int lines = 0;
    // The whole step: the line printed, the tick that reads it, the repaint of the window.
    const auto step = [&](bool repaint) {
        // A client's run ends with its line and the tick starts the next one.
        tool->feed(reportLine(kind, ++lines), kind == Window::Client);
        window->session().tick();
        // Untimed steps repaint only every 100 lines, so filling the window is faster.
        if (repaint || lines % 100 == 0)
            QCoreApplication::processEvents();
    };
    // Fills to the given row count without timing, then times kTimedLines more steps, so the count
    // grows by kTimedLines while measuring; the third size starts kTimedLines below RowLimit for
    // that reason.
    const auto timedAt = [&](int rows) {
        while (window->rowCount() < rows)
            step(false);
        QList<double> ms;
        for (int i = 0; i < kTimedLines; ++i) {
            const qint64 start = monotonicNs();
            step(true);
            ms.append((monotonicNs() - start) / 1e6);
        }
        return BenchFigures::median(ms);
    };
    const double at10 = timedAt(10);
    const double at10k = timedAt(10000);
    const double at100k = timedAt(ReportStep::RowLimit - kTimedLines);
    while (window->rowCount() < ReportStep::RowLimit + 1)
        step(false);
    QCoreApplication::processEvents();
    const double addedMB = (ProcessUsage::residentKiB() - memoryBefore) / 1024.0;

    const QString name =
        kind == Window::Server ? QStringLiteral("server") : QStringLiteral("client");
    const QString unit = QStringLiteral("ms/line");
    BenchFigure small{QStringLiteral("report step, 10 rows (%1)").arg(name),
                      unit,
                      at10,
                      NAN,
                      QStringLiteral("(reference of 100,000)"),
                      true};
    // The 10-row time is its reference, so its ratio shows growth from 10 rows.
    BenchFigure middle{QStringLiteral("report step, 10,000 rows (%1)").arg(name),
                       unit,
                       at10k,
                       at10,
                       QStringLiteral("(shown)"),
                       true};
    BenchFigure large{QStringLiteral("report step, 100,000 rows (%1)").arg(name),
                      unit,
                      at100k,
                      at10,
                      QStringLiteral("< 2 ms and <= 1.5 x 10 rows"),
                      false};
    large.pass = at100k < 2 && large.ratio() <= 1.5;
    BenchFigure memory{QStringLiteral("memory added by 100,001 rows (%1)").arg(name),
                       QStringLiteral("MB"),
                       addedMB,
                       NAN,
                       QStringLiteral("< 20 MB"),
                       addedMB < 20};
    return {small, middle, large, memory};
}

} // namespace ReportStepBench

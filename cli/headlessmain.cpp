#include "headlessmain.h"

#include "headlessclient.h"
#include "headlessmetrics.h"
#include "headlessoptions.h"
#include "headlessserver.h"
#include "languageselection.h"
#include "serverlisting.h"
#include "startupvalues.h"
#include "terminationsignals.h"
#include "torvaneunit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <functional>

namespace {

// A reader of stdout that leaves (`| head`, a closed `tee`) then gives a write error instead of
// killing the program, which ends orderly: tool stopped, files removed. A handler rather than
// SIG_IGN, so the tool starts with the default again.
void catchBrokenPipes()
{
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

// What the chooser does before a mode starts: language and start-up values. The tool is made
// ready by the session before each start, so a refusal there takes the one way out of it.
// The error text, empty when the measurement may start.
QString prepare()
{
    using namespace Torvane_Unit;
    LanguageOffset = LanguageSelection::languageOffsetFromLocale();
    if (!StartupValues::fix())
        return StartupValues::missingTempDirText(TempDir).trimmed();
    return QString();
}

// How long --browse listens for announcements.
constexpr std::chrono::seconds kBrowseTime{3};

// One line per Torvane server found: its host name and port.
int browse(QTextStream &out, QTextStream &err)
{
    const std::optional<QList<DiscoveredComputer>> servers = findTorvaneServers(kBrowseTime);
    if (!servers) {
        err << "torvane: cannot browse: no Avahi daemon is reachable\n";
        return 1;
    }
    if (servers->isEmpty())
        err << "torvane: no Torvane server found\n";
    for (const DiscoveredComputer &server : *servers)
        out << server.name << ' ' << server.torvanePort << '\n';
    return 0;
}

// Connected before \a start runs: a measurement may finish inside it (the first start of the
// tool refused), and that end must still reach the exit.
int measure(HeadlessMeasurement &measurement, TerminationSignals &termination,
            HeadlessMetrics *metrics, const std::function<void()> &start)
{
    QObject::connect(&termination, &TerminationSignals::received, &measurement,
                     [&measurement] { measurement.finish(0); });
    // Queued: the loop has not begun yet when the measurement finishes inside start().
    QObject::connect(&measurement, &HeadlessMeasurement::finished, qApp, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    start();
    const int exitCode = QCoreApplication::exec();
    if (metrics)
        metrics->lingerForLastScrape(std::chrono::steady_clock::now(), termination);
    return exitCode;
}

} // namespace

int runHeadless(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.options) {
        err << "torvane: " << parsed.error << "\nTry \"torvane --help\".\n";
        return 2;
    }
    using Mode = HeadlessOptions::Mode;
    switch (parsed.options->mode) {
    case Mode::Help:
        out << usageText();
        return 0;
    case Mode::Version:
        out << "torvane " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    case Mode::Browse:
        return browse(out, err);
    case Mode::Windows:
    case Mode::Server:
    case Mode::Client:
        break;
    }
    // Before the tool is written: a port that is taken ends the program with nothing to undo.
    std::unique_ptr<HeadlessMetrics> metrics;
    if (const auto &address = parsed.options->metrics) {
        QString error;
        metrics =
            HeadlessMetrics::open(*address,
                                  parsed.options->mode == Mode::Server ? ProbeMetrics::Role::Server
                                                                       : ProbeMetrics::Role::Client,
                                  &error);
        if (!metrics) {
            err << "torvane: cannot serve --metrics on " << address->text() << ": " << error
                << '\n';
            return 1;
        }
    }
    // SIGINT, SIGTERM, SIGHUP: the orderly end, summary included, exit code 0. Taken from here
    // on, so a signal during the preparation still ends the measurement orderly.
    TerminationSignals termination;
    catchBrokenPipes();
    if (const QString error = prepare(); !error.isEmpty()) {
        err << "torvane: " << error << '\n';
        return 1;
    }
    if (parsed.options->mode == Mode::Server) {
        HeadlessServer server(parsed.options->portText, out, err);
        if (metrics)
            metrics->follow(server);
        return measure(server, termination, metrics.get(), [] {});
    }
    HeadlessClient client(*parsed.options, out, err);
    if (metrics)
        metrics->follow(client);
    return measure(client, termination, metrics.get(), [&client] { client.start(); });
}

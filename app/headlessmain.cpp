/*
 * Runs the program without a display: it parses the arguments, prints help or the version on
 * stdout, and reports argument errors on stderr.
 */
#include "headlessmain.h"

#include "headlessoptions.h"

#include <QCoreApplication>
#include <QTextStream>

int runHeadless(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The first argument is the program path, so it is dropped before parsing.
    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.options) {
        err << "torvane: " << parsed.error << "\nTry \"torvane --help\".\n";
        // Exit code 2 marks a bad command line; help and version exit with 0, and the remaining
        // modes leave the switch with exit code 1.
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
    case Mode::Windows:
    case Mode::Server:
    case Mode::Client:
    case Mode::Browse:
        break;
    }
    err << "torvane: not available yet\n";
    return 1;
}

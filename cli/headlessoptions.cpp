/*
 * Turns the program's command-line arguments into HeadlessOptions or an error text, in stages.
 * Help and version are answered first. collect() then splits the arguments into flags, option
 * values and positional words, decideMode() picks the mode from the flags, and
 * checkOptionsOfMode() refuses options and positionals that do not fit that mode. readValues()
 * checks and converts each value, with the host checked last. Each stage stops at its first
 * problem and returns the message, which parseArguments() hands back without options.
 */
#include "headlessoptions.h"

#include "hostname.h"
#include "settingsvalidation.h"

#include <QMap>

#include <tuple>

namespace {

const QString kServer = QStringLiteral("--server");
const QString kClient = QStringLiteral("--client");
const QString kBrowse = QStringLiteral("--browse");
const QString kPort = QStringLiteral("--port");
const QString kSize = QStringLiteral("--size");
const QString kCount = QStringLiteral("--count");
const QString kFormat = QStringLiteral("--format");
const QString kKeepGoing = QStringLiteral("--keep-going");
const QString kInterval = QStringLiteral("--interval");
const QString kTime = QStringLiteral("--time");
const QString kReverse = QStringLiteral("--reverse");
const QString kMetrics = QStringLiteral("--metrics");

// kFlags take no value; mode flags are skipped by the per-mode check; kClientOnly options, flags
// included, are refused under --server.
const QStringList kFlags{kServer, kClient, kBrowse, kKeepGoing, kReverse};
const QStringList kModeFlags{kServer, kClient, kBrowse};
const QStringList kValueOptions{kPort, kSize, kCount, kFormat, kInterval, kTime, kMetrics};
const QStringList kClientOnly{kSize, kCount, kFormat, kKeepGoing, kInterval, kTime, kReverse};

// A day: longer runs or gaps are typing errors rather than a plan.
constexpr qint64 kMaxSeconds = 86400;

const QMap<QString, OutputFormat> kFormats{{QStringLiteral("text"), OutputFormat::Text},
                                           {QStringLiteral("csv"), OutputFormat::Csv},
                                           {QStringLiteral("json"), OutputFormat::Json}};

QString invalidValue(const QString &option, const QString &value, const QString &expected)
{
    return QStringLiteral("invalid value \"%1\" for %2: expected %3").arg(value, option, expected);
}

// Only ASCII digits pass, so "+5", "-1" and " 5" are refused while "007" is read as 7; the
// toLongLong check refuses digit runs too large for a qint64.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool fits = false;
    text.toLongLong(&fits);
    return fits;
}

// The options as given: flags, values by option name, and the arguments that are no option.
struct Given
{
    QStringList flags;
    QMap<QString, QString> values;
    QStringList positional;
};

// Reads the arguments' shape; values are checked afterwards, once the mode is known.
std::optional<QString> collect(const QStringList &arguments, Given &given)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Anything not starting with a dash is positional, such as the host; a lone "-" is taken
        // as an unknown option.
        if (!argument.startsWith(QLatin1Char('-'))) {
            given.positional << argument;
            continue;
        }
        // The split is at the first '=', so "--port=5020" gives the value "5020" and "--port=" an
        // empty value.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const bool inlineValue = equals >= 0;
        // Duplicates are caught by name whatever the form, so "--port 1 --port=2" is refused.
        if (given.flags.contains(name) || given.values.contains(name))
            return QStringLiteral("option %1 given more than once").arg(name);
        if (kFlags.contains(name)) {
            if (inlineValue)
                return QStringLiteral("option %1 takes no value").arg(name);
            given.flags << name;
        } else if (kValueOptions.contains(name)) {
            if (inlineValue) {
                given.values.insert(name, argument.mid(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value even when it starts with a dash, so in
                // "--port --client" the text "--client" is the port.
                given.values.insert(name, arguments.at(++i));
            } else {
                return QStringLiteral("option %1 needs a value").arg(name);
            }
        } else {
            // The message quotes the whole argument, inline value included.
            return QStringLiteral("unknown option \"%1\"").arg(argument);
        }
    }
    return std::nullopt;
}

// Which mode the flags ask for, or what is wrong with the combination.
std::optional<QString> decideMode(const Given &given, HeadlessOptions::Mode &mode)
{
    const bool server = given.flags.contains(kServer);
    const bool client = given.flags.contains(kClient);
    const bool browse = given.flags.contains(kBrowse);
    if (server && client)
        return QStringLiteral("--server and --client cannot be used together");
    // "--server --browse" lands here too, since --browse is only accepted alongside --client.
    if (browse && !client)
        return QStringLiteral("--browse needs --client");
    // The argument list is not empty and each argument was stored somewhere, so when there are no
    // values and no non-mode flag, a positional exists for constFirst().
    if (!server && !client) {
        if (!given.values.isEmpty())
            return QStringLiteral("option %1 needs --server or --client")
                .arg(given.values.firstKey());
        for (const QString &flag : given.flags) {
            if (!kModeFlags.contains(flag))
                return QStringLiteral("option %1 needs --client").arg(flag);
        }
        return QStringLiteral("unexpected argument \"%1\"").arg(given.positional.constFirst());
    }
    // --server wins over the rest; --browse only counts together with --client, as checked above.
    mode = server   ? HeadlessOptions::Mode::Server
           : browse ? HeadlessOptions::Mode::Browse
                    : HeadlessOptions::Mode::Client;
    return std::nullopt;
}

std::optional<QString> checkOptionsOfMode(const Given &given, HeadlessOptions::Mode mode)
{
    using Mode = HeadlessOptions::Mode;
    // Under --browse every option other than the mode flags is refused, --port included.
    for (const QString &option : given.values.keys() + given.flags) {
        if (kModeFlags.contains(option))
            continue;
        if (mode == Mode::Browse)
            return QStringLiteral("option %1 does not apply to --browse").arg(option);
        if (mode == Mode::Server && kClientOnly.contains(option))
            return QStringLiteral("option %1 applies to --client only").arg(option);
    }
    // A client needs exactly one positional, its host; with "--client a b" the first extra, "b",
    // is reported.
    const qsizetype hosts = mode == Mode::Client ? 1 : 0;
    if (given.positional.size() > hosts)
        return QStringLiteral("unexpected argument \"%1\"").arg(given.positional.at(hosts));
    if (given.positional.size() < hosts)
        return QStringLiteral("--client needs a HOST (or --browse)");
    // A host made only of whitespace is refused here, before any lookup.
    if (hosts > 0 && given.positional.constFirst().trimmed().isEmpty())
        return QStringLiteral("invalid value \"%1\" for HOST: expected a host name or address")
            .arg(given.positional.constFirst());
    return std::nullopt;
}

// A setting is valid when the chooser's check would leave it as typed.
std::optional<QString> checkSetting(const QString &option, const QString &value,
                                    QString (*checked)(const QString &), const QString &expected)
{
    // The value is accepted only when the chooser's check returns it unchanged; any change counts
    // as invalid.
    if (checked(value) == value)
        return std::nullopt;
    return invalidValue(option, value, expected);
}

std::optional<QString> readValues(const Given &given, HeadlessOptions &options)
{
    options.portText = given.values.value(kPort, SettingsValidation::kDefaultPort);
    if (auto error = checkSetting(kPort, options.portText, SettingsValidation::checkedPort,
                                  QStringLiteral("a port from 1024 to 65535")))
        return error;
    options.sizeText = given.values.value(kSize, SettingsValidation::kDefaultSize);
    if (auto error = checkSetting(kSize, options.sizeText, SettingsValidation::checkedSize,
                                  QStringLiteral("a buffer size from 1 to 999 KB")))
        return error;
    if (given.values.contains(kCount)) {
        const QString count = given.values.value(kCount);
        // 0 passes and means no end; the header's client code only counts rows when the count is
        // above 0.
        if (!isWholeNumber(count))
            return invalidValue(kCount, count, QStringLiteral("a whole number, 0 for no end"));
        options.count = count.toLongLong();
    }
    // Both --interval and --time go through the same bounds, 1 to kMaxSeconds: "--time 0" and
    // "--time 86401" are refused. toInt cannot overflow once the value is at most 86400.
    for (const auto &[option, seconds, lowest] :
         {std::tuple{kInterval, &options.intervalSeconds, 1},
          std::tuple{kTime, &options.timeSeconds, 1}}) {
        if (!given.values.contains(option))
            continue;
        const QString value = given.values.value(option);
        // isWholeNumber runs first, so the toLongLong comparisons only see digit strings that fit.
        if (!isWholeNumber(value) || value.toLongLong() < lowest ||
            value.toLongLong() > kMaxSeconds)
            return invalidValue(
                option, value,
                QStringLiteral("whole seconds from %1 to %2").arg(lowest).arg(kMaxSeconds));
        *seconds = value.toInt();
    }
    options.keepGoing = given.flags.contains(kKeepGoing);
    options.reverse = given.flags.contains(kReverse);
    if (given.values.contains(kFormat)) {
        const QString format = given.values.value(kFormat);
        // The lookup is exact and case-sensitive, so "CSV" is refused.
        if (!kFormats.contains(format))
            return invalidValue(kFormat, format, QStringLiteral("text, csv or json"));
        options.format = kFormats.value(format);
    }
    if (given.values.contains(kMetrics)) {
        const QString address = given.values.value(kMetrics);
        // An empty optional from the parser means the address was not understood.
        options.metrics = parseMetricsAddress(address);
        if (!options.metrics)
            return invalidValue(kMetrics, address,
                                QStringLiteral("[ADDRESS]:PORT, an IP address (IPv6 in brackets) "
                                               "and a port from 1 to 65535"));
    }
    return std::nullopt;
}

ParsedArguments failed(const QString &error)
{
    return {std::nullopt, error};
}

} // namespace

ParsedArguments parseArguments(const QStringList &arguments)
{
    using Mode = HeadlessOptions::Mode;
    HeadlessOptions options;
    // No arguments give default-constructed options and no error.
    if (arguments.isEmpty())
        return {options, {}};
    // As usual, help and version answer whatever else the line holds.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        options.mode = Mode::Help;
        return {options, {}};
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        options.mode = Mode::Version;
        return {options, {}};
    }

    Given given;
    if (auto error = collect(arguments, given))
        return failed(*error);
    if (auto error = decideMode(given, options.mode))
        return failed(*error);
    if (auto error = checkOptionsOfMode(given, options.mode))
        return failed(*error);
    if (auto error = readValues(given, options))
        return failed(*error);
    // The host is checked after every option, so an option error is reported first.
    if (options.mode == Mode::Client) {
        options.host = given.positional.constFirst();
        // Not echoed: control characters would reach the terminal.
        if (!canNameHost(options.host))
            return failed(QStringLiteral("invalid value for HOST: expected a host name or "
                                         "address without commas or control characters"));
    }
    return {options, {}};
}

QString usageText()
{
    // The program name in the text is always torvane, whatever the program was started as.
    return QStringLiteral(
        "Usage:\n"
        "  torvane                      start the windows\n"
        "  torvane --server [--port N] [--metrics [ADDR]:PORT]\n"
        "  torvane --client HOST [--port N] [--size KB] [--count N] [--format text|csv|json]\n"
        "                       [--keep-going] [--interval SECONDS] [--time SECONDS] [--reverse]\n"
        "                       [--metrics [ADDR]:PORT]\n"
        "  torvane --client --browse\n"
        "\n"
        "Measures the TCP throughput between two computers with iperf 2, without a display.\n"
        "\n"
        "  --server         run the measuring server; one line per measurement, a summary on\n"
        "                   SIGINT or SIGTERM\n"
        "  --client HOST    measure against the server on HOST, one second after another\n"
        "  --browse         list the Torvane servers announced on the network and exit\n"
        "  --port N         TCP port, 1024 to 65535 (default 5020)\n"
        "  --size KB        socket buffer size in KB, 1 to 999 (default 2)\n"
        "  --count N        number of measurements, 0 until interrupted (default 0)\n"
        "  --format F       rows as text, csv (with a header) or json (one object per line)\n"
        "  --keep-going     a failed run is a row of its own, never the end; an unreachable\n"
        "                   server is tried less often, at least every 10 seconds\n"
        "  --interval S     seconds from one run's start to the next (default: back to back)\n"
        "  --time S         seconds of one run (default 1)\n"
        "  --reverse        measure from the server to the client\n"
        "  --metrics [ADDR]:PORT  serve Prometheus metrics at http://ADDR:PORT/metrics;\n"
        "                   :PORT on every interface, IPv6 in brackets ([::1]:9466)\n"
        "  -h, --help       show this help\n"
        "  --version        show the version\n"
        "\n"
        "Speeds are in Mbit/s and amounts in MB, both units of 1,048,576.\n"
        "Exit codes: 0 done, 1 the measurements failed, 2 bad options.\n");
}

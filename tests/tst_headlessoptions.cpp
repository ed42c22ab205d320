/*
 * Table-driven tests of parseArguments, which is given the argument list without the program name.
 * Each row gives a command line and either the fields the resulting options must hold or a text
 * the error must contain. Accepted rows check the mode, the host, the port and size kept as typed
 * text, the count and the output format. Monitor rows check the repeat, interval, duration and
 * direction settings. Rejected rows require that no options come back and that the error names the
 * offending value or option.
 */
#include "headlessoptions.h"

#include <QTest>

// QTest data columns of enum types need a declared metatype, so both enums are declared for QFETCH
// and QTEST.
Q_DECLARE_METATYPE(HeadlessOptions::Mode)
Q_DECLARE_METATYPE(OutputFormat)

class TestHeadlessOptions : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void monitorOptions_data();
    void monitorOptions();
    void rejected_data();
    void rejected();
};

void TestHeadlessOptions::accepted_data()
{
    using Mode = HeadlessOptions::Mode;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("size");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<OutputFormat>("format");

    // The defaults mirror a client or server started with only its mode: port text "5020", size
    // text "2", count 0 and text format.
    const auto row = [](const char *name, const QStringList &arguments, Mode mode,
                        const QString &host = {}, const QString &port = QStringLiteral("5020"),
                        const QString &size = QStringLiteral("2"), qint64 count = 0,
                        OutputFormat format = OutputFormat::Text) {
        QTest::newRow(name) << arguments << mode << host << port << size << count << format;
    };
    // The windows mode, like help and version below, leaves portText and sizeText empty instead of
    // taking the 5020 and 2 defaults.
    row("no arguments start the windows", {}, Mode::Windows, {}, {}, {});
    row("server with the chooser's defaults", {"--server"}, Mode::Server);
    row("server on port 1024", {"--server", "--port", "1024"}, Mode::Server, {}, "1024");
    row("server on port 65535 given inline", {"--server", "--port=65535"}, Mode::Server, {},
        "65535");
    // portText is compared as a string, so the leading zero must survive parsing.
    row("port 05020 stays as typed", {"--server", "--port", "05020"}, Mode::Server, {}, "05020");
    row("client with defaults", {"--client", "nas"}, Mode::Client, "nas");
    row("client with everything",
        {"--client", "nas", "--port", "6000", "--size", "999", "--count", "5", "--format", "csv"},
        Mode::Client, "nas", "6000", "999", 5, OutputFormat::Csv);
    // Options may come before the mode, and both the "--name value" and "--name=value" forms are
    // read.
    row("host after the options", {"--size=1", "--format=json", "--client", "::1"}, Mode::Client,
        "::1", "5020", "1", 0, OutputFormat::Json);
    // An explicit 0 parses to the same count as the default rows above.
    row("count 0 runs until interrupted", {"--client", "nas", "--count", "0"}, Mode::Client, "nas");
    // 9223372036854775807 is the largest qint64. One more is among the rejected rows, so the bound
    // is exact.
    row("largest count", {"--client", "nas", "--count", "9223372036854775807"}, Mode::Client, "nas",
        "5020", "2", std::numeric_limits<qint64>::max());
    // --browse takes the host's place: the mode becomes Browse whichever of the two comes first,
    // and host stays empty.
    row("browse", {"--client", "--browse"}, Mode::Browse);
    row("browse before client", {"--browse", "--client"}, Mode::Browse);
    row("help", {"--help"}, Mode::Help, {}, {}, {});
    row("short help", {"-h"}, Mode::Help, {}, {}, {});
    // --help is honoured even though "--port 1" would be rejected on its own, so help takes
    // precedence over a bad value.
    row("help wins over a bad option", {"--client", "--port", "1", "--help"}, Mode::Help, {}, {},
        {});
    row("version", {"--version"}, Mode::Version, {}, {}, {});
}

void TestHeadlessOptions::accepted()
{
    QFETCH(QStringList, arguments);
    const ParsedArguments parsed = parseArguments(arguments);
    // The error text is printed on failure, so a wrong rejection shows its reason.
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    QTEST(parsed.options->mode, "mode");
    QTEST(parsed.options->host, "host");
    QTEST(parsed.options->portText, "port");
    QTEST(parsed.options->sizeText, "size");
    QTEST(parsed.options->count, "count");
    QTEST(parsed.options->format, "format");
}

void TestHeadlessOptions::monitorOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("keepGoing");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("reverse");

    // With no monitor options: no repeat, interval 0, time 1 and forward direction.
    QTest::newRow("defaults: back to back, one second, forward")
        << QStringList{"--client", "nas"} << false << 0 << 1 << false;
    // --time=2 shows that the inline form is read for the monitor options too.
    QTest::newRow("a monitor's line")
        << QStringList{"--client", "nas",      "--keep-going", "--interval",
                       "60",       "--time=2", "--reverse"}
        << true << 60 << 2 << true;
    // An interval shorter than the run time is accepted, and the options can come before the mode.
    QTest::newRow("interval shorter than a run")
        << QStringList{"--interval=1", "--time", "5", "--client", "nas"} << false << 1 << 5
        << false;
    // 86400 is accepted for both --interval and --time; 86401 for --interval is among the rejected
    // rows.
    QTest::newRow("a day at most")
        << QStringList{"--client", "nas", "--interval", "86400", "--time", "86400"} << false
        << 86400 << 86400 << false;
}

void TestHeadlessOptions::monitorOptions()
{
    QFETCH(QStringList, arguments);
    const ParsedArguments parsed = parseArguments(arguments);
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    QTEST(parsed.options->keepGoing, "keepGoing");
    QTEST(parsed.options->intervalSeconds, "interval");
    QTEST(parsed.options->timeSeconds, "time");
    QTEST(parsed.options->reverse, "reverse");
}

void TestHeadlessOptions::rejected_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name

    const auto row = [](const char *name, const QStringList &arguments, const char *named) {
        QTest::newRow(name) << arguments << QString::fromLatin1(named);
    };
    // Ports run from 1024 to 65535: 1023, 65536 and 0 each fail, and the value is quoted back in
    // the message.
    row("port 1023", {"--server", "--port", "1023"}, "\"1023\" for --port");
    row("port 65536", {"--client", "nas", "--port=65536"}, "\"65536\" for --port");
    row("port 0", {"--server", "--port", "0"}, "\"0\" for --port");
    row("port with a letter", {"--server", "--port", "50x0"}, "\"50x0\" for --port");
    row("negative port", {"--server", "--port=-5020"}, "\"-5020\" for --port");
    row("empty port", {"--server", "--port="}, "\"\" for --port");
    // A leading blank, a sign, a letter or an empty value is refused rather than trimmed or read
    // as far as it goes.
    row("port with a blank", {"--server", "--port", " 5020"}, "\" 5020\" for --port");
    // A number too large for any integer type still gets the quoted-value message.
    row("huge port", {"--server", "--port", "99999999999999999999"},
        "\"99999999999999999999\" for --port");
    row("port without value", {"--server", "--port"}, "--port needs a value");
    // Size must be 1 to 999 with no unit: 0, 1000 and 2KB fail, while 1 and 999 are accepted
    // above.
    row("size 0", {"--client", "nas", "--size", "0"}, "\"0\" for --size");
    row("size 1000", {"--client", "nas", "--size", "1000"}, "\"1000\" for --size");
    row("size with unit", {"--client", "nas", "--size", "2KB"}, "\"2KB\" for --size");
    row("negative count", {"--client", "nas", "--count=-1"}, "\"-1\" for --count");
    // One past the qint64 maximum accepted above is refused.
    row("count beyond 64 bits", {"--client", "nas", "--count", "9223372036854775808"},
        "\"9223372036854775808\" for --count");
    row("count of words", {"--client", "nas", "--count", "five"}, "\"five\" for --count");
    row("empty count", {"--client", "nas", "--count", ""}, "\"\" for --count");
    row("empty inline count", {"--client", "nas", "--count="}, "\"\" for --count");
    // A host that is empty or only a blank is refused and quoted back as the HOST value.
    row("empty host", {"--client", ""}, "\"\" for HOST");
    row("blank host", {"--client", " "}, "\" \" for HOST");
    row("interval 0", {"--client", "nas", "--interval", "0"}, "\"0\" for --interval");
    row("empty interval", {"--client", "nas", "--interval="}, "\"\" for --interval");
    row("fractional interval", {"--client", "nas", "--interval", "1.5"}, "\"1.5\" for --interval");
    row("interval over a day", {"--client", "nas", "--interval", "86401"},
        "\"86401\" for --interval");
    row("time 0", {"--client", "nas", "--time", "0"}, "\"0\" for --time");
    row("negative time", {"--client", "nas", "--time=-1"}, "\"-1\" for --time");
    // Only "for --time" is required here, so the message may show the huge value in any form.
    row("time beyond 64 bits", {"--client", "nas", "--time", "99999999999999999999"}, "for --time");
    // Flags refuse inline values: --keep-going=yes, like --server=yes below, is an error instead
    // of being read as true.
    row("keep-going with a value", {"--client", "nas", "--keep-going=yes"},
        "--keep-going takes no value");
    // keep-going, reverse and interval apply to a measuring client only. They are refused with
    // --server or --browse, or when no mode is given.
    row("keep-going for the server", {"--server", "--keep-going"},
        "--keep-going applies to --client only");
    row("reverse for the server", {"--server", "--reverse"}, "--reverse applies to --client only");
    row("interval for the server", {"--server", "--interval", "5"},
        "--interval applies to --client only");
    row("reverse with browse", {"--client", "--browse", "--reverse"},
        "--reverse does not apply to --browse");
    row("keep-going without a mode", {"--keep-going"}, "--keep-going needs --client");
    row("unknown format", {"--client", "nas", "--format", "xml"}, "\"xml\" for --format");
    row("format in capitals", {"--client", "nas", "--format", "CSV"}, "\"CSV\" for --format");
    row("unknown option", {"--client", "nas", "--prot", "5020"}, "\"--prot\"");
    row("unknown short option", {"--server", "-p", "5020"}, "\"-p\"");
    row("missing host", {"--client"}, "--client needs a HOST");
    // An option right after --client is not taken as its host, so the host is reported missing.
    row("option where the host belongs", {"--client", "--port", "5020"}, "--client needs a HOST");
    // A second bare word after the host is reported by quoting it.
    row("two hosts", {"--client", "nas", "box"}, "\"box\"");
    row("both modes", {"--server", "--client", "nas"}, "--server and --client");
    // Repeating a mode or an option is refused, even when both values would be valid on their own.
    row("mode given twice", {"--server", "--server"}, "--server given more than once");
    row("port given twice", {"--server", "--port", "5020", "--port", "6000"},
        "--port given more than once");
    row("flag with a value", {"--server=yes"}, "--server takes no value");
    row("size for the server", {"--server", "--size", "2"}, "--size applies to --client only");
    row("count for the server", {"--server", "--count", "5"}, "--count applies to --client only");
    row("format for the server", {"--server", "--format", "csv"},
        "--format applies to --client only");
    row("host for the server", {"--server", "nas"}, "\"nas\"");
    row("browse without client", {"--browse"}, "--browse needs --client");
    row("browse with the server", {"--server", "--browse"}, "--browse needs --client");
    row("browse with a host", {"--client", "nas", "--browse"}, "\"nas\"");
    row("browse with a port", {"--client", "--browse", "--port", "5020"},
        "--port does not apply to --browse");
    // An option with no mode gets a message naming both modes that would accept it.
    row("option without a mode", {"--port", "5020"}, "--port needs --server or --client");
    row("a bare word", {"nas"}, "\"nas\"");
}

void TestHeadlessOptions::rejected()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const ParsedArguments parsed = parseArguments(arguments);
    // A rejected line must give no options at all, not options together with an error.
    QVERIFY(!parsed.options);
    // Only a substring is checked, so the wording around the named part may change without
    // breaking these rows.
    QVERIFY2(parsed.error.contains(named), qPrintable(parsed.error));
}

QTEST_GUILESS_MAIN(TestHeadlessOptions)
#include "tst_headlessoptions.moc"

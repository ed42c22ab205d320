/*
 * Tests the --metrics option as parseArguments takes it beside the server and client options.
 * Accepted forms must come back unchanged through MetricsAddress::text(), and rejected ones must
 * yield no options and an error naming the cause.
 */
#include "headlessoptions.h"

#include <QTest>

// --metrics beside the other options of both headless modes.
class TestMetricsOption : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
};

void TestMetricsOption::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address"); // as MetricsAddress::text() gives it back; empty: none

    QTest::newRow("no --metrics") << QStringList{"--server"} << "";
    QTest::newRow("server on every interface")
        << QStringList{"--server", "--metrics", ":9465"} << ":9465";
    QTest::newRow("client on one address")
        << QStringList{"--client", "nas", "--metrics", "127.0.0.1:9466"} << "127.0.0.1:9466";
    // The inline --metrics=value form, given before the mode.
    QTest::newRow("inline, IPv6") << QStringList{"--metrics=[::1]:9466", "--client", "nas"}
                                  << "[::1]:9466";
}

void TestMetricsOption::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, address);
    const ParsedArguments parsed = parseArguments(arguments);
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    // An absent --metrics compares as an empty string, as the first row expects.
    QCOMPARE(parsed.options->metrics ? parsed.options->metrics->text() : QString(), address);
}

void TestMetricsOption::rejected_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    // Adds a row whose error text must contain the given words.
    const auto row = [](const char *name, const QStringList &arguments, const char *named) {
        QTest::newRow(name) << arguments << QString::fromLatin1(named);
    };
    // Ports must lie within 1 to 65535, and the value needs both a colon and a port; a bad value
    // is quoted in the error.
    row("port 0", {"--server", "--metrics", ":0"}, "\":0\" for --metrics");
    row("port 65536", {"--server", "--metrics", ":65536"}, "\":65536\" for --metrics");
    row("no port", {"--server", "--metrics", "127.0.0.1"}, "\"127.0.0.1\" for --metrics");
    row("port alone", {"--server", "--metrics", "9465"}, "\"9465\" for --metrics");
    // Host names are refused; only literal addresses are taken, with IPv6 ones in brackets.
    row("host name", {"--client", "nas", "--metrics", "nas:9465"}, "\"nas:9465\" for --metrics");
    row("IPv6 without brackets", {"--server", "--metrics", "::1:9466"},
        "\"::1:9466\" for --metrics");
    // An empty inline value is reported as an empty quoted value, not as a missing one.
    row("empty", {"--server", "--metrics="}, "\"\" for --metrics");
    row("without a value", {"--server", "--metrics"}, "--metrics needs a value");
    // Repeating the option is an error even when both values are valid.
    row("twice", {"--server", "--metrics", ":1", "--metrics", ":2"},
        "--metrics given more than once");
    // --metrics needs a server or client run and is refused alongside --browse.
    row("with --browse", {"--client", "--browse", "--metrics", ":9465"},
        "--metrics does not apply to --browse");
    row("without a mode", {"--metrics", ":9465"}, "--metrics needs --server or --client");
}

void TestMetricsOption::rejected()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const ParsedArguments parsed = parseArguments(arguments);
    QVERIFY(!parsed.options);
    // Only a substring is checked, so the rest of the error text may vary.
    QVERIFY2(parsed.error.contains(named), qPrintable(parsed.error));
}

QTEST_GUILESS_MAIN(TestMetricsOption)
#include "tst_metricsoption.moc"

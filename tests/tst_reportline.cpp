/*
 * Checks how comma-separated tool output is parsed. ParseString splits a line into fields.
 * readToolLine sorts those fields into a report, a line that carried nothing, or anything else.
 * readOutputValues picks the port, far-end address, transfer and speed for a server or client
 * window. Most synthetic rows change one field of a known good nine-field line, so each row
 * isolates one rule. Two tests instead read recorded output from the directory named by
 * TORVANE_TEST_FIXTURES, through recordedRuns or directly.
 */
#include "reportline.h"
#include "toolfixture.h"

#include <QFile>
#include <QTest>

// Each slot pair follows the QtTest data-driven pattern: the _data slot fills a table, and the
// slot of the same name runs once per row.
class TestReportLine : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtEverySeparator_data();
    void splitsAtEverySeparator();
    void recognisesReportLines_data();
    void recognisesReportLines();
    void readsEveryRealLine_data();
    void readsEveryRealLine();
    void readsValues_data();
    void readsValues();
    void serverShowsClientOfRealOutput();
};

// The rows pin the split rules. Fields are neither trimmed nor unquoted, and empty fields before
// or between separators stay. A single trailing separator adds no field, so "a,b," gives two
// fields, "a,," still keeps one empty field, and "," gives one empty field.
void TestReportLine::splitsAtEverySeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("no separator") << "abc" << QStringList{"abc"};
    QTest::newRow("consecutive separators") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading separator") << ",a" << QStringList{"", "a"};
    QTest::newRow("trailing separator") << "a,b," << QStringList{"a", "b"};
    QTest::newRow("only a separator") << "," << QStringList{""};
    QTest::newRow("two trailing separators") << "a,," << QStringList{"a", ""};
    QTest::newRow("no trimming, no quoting") << " a ,\"b,c\"" << QStringList{" a ", "\"b", "c\""};
    QTest::newRow("report line")
        << "20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,94371840"
        << QStringList{"20080407120005", "192.168.0.2", "5020",    "192.168.0.3", "1085", "3",
                       "0.0-1.0",        "11796480",    "94371840"};
    // With its trailing comma dropped, this line yields eight fields, one short of a report line,
    // so such a line cannot pass as a report.
    QTest::newRow("eight fields and a trailing comma is no report line")
        << "1,2,3,4,5,6,7,8," << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
}

void TestReportLine::splitsAtEverySeparator()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(ParseString(text, QLatin1Char(',')), fields);
}

void TestReportLine::recognisesReportLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ToolLine>("kind");

    // The base row is a known report line split once. with() copies it, replaces one field by
    // index and joins it back, so each row differs from the real report in exactly one field.
    // Field 0 is the time stamp, 1 and 3 are addresses, 2 and 4 ports, 6 the interval, 7 the byte
    // count and 8 the speed in bit/s.
    const QStringList real = ParseString(
        "20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,94371840", ',');
    const auto with = [&real](int field, const QString &value) {
        QStringList fields = real;
        fields[field] = value;
        return fields.join(',');
    };
    const ToolLine report = ToolLine::Report;
    const ToolLine other = ToolLine::Other;
    const ToolLine nothing = ToolLine::NothingCarried;
    QTest::newRow("real line") << real.join(',') << report;
    QTest::newRow("IPv6 address") << with(3, "fd00::1") << report;
    QTest::newRow("mapped IPv4 address") << with(1, "::ffff:192.168.0.2") << report;
    // A speed of 0 still counts as a report here; dropping it is left to the report step, whose
    // own tests reject it.
    QTest::newRow("speed 0 is a report (the report step drops it)") << with(8, "0") << report;
    QTest::newRow("port 65535") << with(4, "65535") << report;
    // Speeds past 32 bits, up to 2^63 - 1, still read as reports.
    QTest::newRow("above 2^31 bit/s") << with(8, "20306022375") << report;
    QTest::newRow("largest 64-bit speed") << with(8, "9223372036854775807") << report;
    QTest::newRow("ten seconds") << with(6, "0.0-10.0") << report;
    QTest::newRow("interval not from 0") << with(6, "3.0-4.0") << report;
    // with(7, "0") empties the transfer, and replace then sets the speed field to 0 as well. The
    // result is a one-second interval with no bytes at no speed, which is still a report.
    QTest::newRow("0 bytes at 0 bit/s over a second (the report step drops it)")
        << with(7, "0").replace(",94371840", ",0") << report;

    // NothingCarried covers an interval whose end equals its start, at 0.0 or later, and a nonzero
    // speed claimed for 0 bytes. Both together still give NothingCarried rather than Other.
    QTest::newRow("interval without length") << with(6, "0.0-0.0") << nothing;
    QTest::newRow("interval without length, later") << with(6, "2.5-2.5") << nothing;
    QTest::newRow("a speed for 0 bytes") << with(7, "0") << nothing;
    QTest::newRow("no length, 0 bytes, 0 bit/s")
        << with(6, "0.0-0.0").replace(",11796480,94371840", ",0,0") << nothing;

    // Every row from here is Other. The causes are a wrong field count, an address field that is
    // no address, or an interval that is not two non-negative decimals in rising order. A number
    // with a sign, blank, fraction, hex prefix or more than 64 bits also fails, as does a time
    // stamp of anything but 14 digits or a port outside 1 to 65535.
    QTest::newRow("more than nine fields") << real.join(',') + ",extra" << other;
    QTest::newRow("eight fields") << real.mid(0, 8).join(',') << other;
    // A host name holding eight commas, echoed back in an error message, splits into nine fields.
    // Its non-address fields and the text appended to the speed keep it from reading as a report.
    QTest::newRow("name with eight commas, unknown host")
        << "20080407120005,a,5020,b,5020,c,d,11796480,94371840: Unknown host" << other;
    QTest::newRow("name with eight commas, refused") << "a,b,c,d,e,f,g,h,i: Unknown host" << other;
    QTest::newRow("local address not an address") << with(1, "1") << other;
    QTest::newRow("remote address a name") << with(3, "server") << other;
    QTest::newRow("address with a blank") << with(3, "192.168.0.3 ") << other;
    QTest::newRow("address of five parts") << with(3, "192.168.0.3.4") << other;
    QTest::newRow("interval a single number") << with(6, "0") << other;
    QTest::newRow("interval backwards") << with(6, "1.0-0.0") << other;
    QTest::newRow("interval of three parts") << with(6, "0.0-1.0-2.0") << other;
    QTest::newRow("interval with a sign") << with(6, "0.0--1.0") << other;
    QTest::newRow("interval with letters") << with(6, "0.0-1.0s") << other;
    QTest::newRow("interval empty") << with(6, "") << other;
    QTest::newRow("negative speed") << with(8, "-94371840") << other;
    QTest::newRow("negative transfer") << with(7, "-1") << other;
    QTest::newRow("signed speed") << with(8, "+94371840") << other;
    QTest::newRow("speed with a leading blank") << with(8, " 94371840") << other;
    QTest::newRow("transfer with a trailing blank") << with(7, "11796480 ") << other;
    QTest::newRow("fractional speed") << with(8, "94371840.5") << other;
    QTest::newRow("hexadecimal transfer") << with(7, "0xB40000") << other;
    QTest::newRow("empty speed") << with(8, "") << other;
    // 2^63 is one past the largest qint64, so a speed must fit a signed 64-bit value, in line with
    // the accepted row for 9223372036854775807.
    QTest::newRow("speed beyond 64 bits") << with(8, "9223372036854775808") << other;
    QTest::newRow("time stamp of 13 digits") << with(0, "2008040712000") << other;
    QTest::newRow("time stamp of 15 digits") << with(0, "200804071200050") << other;
    QTest::newRow("time stamp with a letter") << with(0, "2008040712000x") << other;
    QTest::newRow("time stamp with a -") << with(0, "2008-0407120005") << other;
    QTest::newRow("local port 0") << with(2, "0") << other;
    QTest::newRow("remote port 0") << with(4, "0") << other;
    QTest::newRow("port 65536") << with(2, "65536") << other;
    QTest::newRow("negative port") << with(4, "-1085") << other;
    QTest::newRow("signed port") << with(4, "+1085") << other;
}

void TestReportLine::recognisesReportLines()
{
    QFETCH(QString, line);
    QFETCH(ToolLine, kind);
    // Both classifiers get the same split fields, and isReportLine must be true exactly when
    // readToolLine gives Report.
    const QStringList fields = ParseString(line, QLatin1Char(','));
    QCOMPARE(readToolLine(fields), kind);
    QCOMPARE(isReportLine(fields), kind == ToolLine::Report);
}

// Every line iperf 2.1.8 printed, also for the hostile shapes: a name holding commas printed
// back in its error text, and a server that accepts and closes at once.
void TestReportLine::readsEveryRealLine_data()
{
    // Each count covers all lines of all runs in the fixture, by the kind readToolLine gives them.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("nothingCarried");
    QTest::addColumn<int>("others");
    QTest::newRow("loopback") << "iperf-2.1.8-loopback.txt" << 6 << 0 << 3;
    QTest::newRow("name with commas") << "iperf-2.1.8-name-with-commas.txt" << 0 << 0 << 1;
    // Accept-and-close output holds no report at all: twelve lines carry nothing and twenty-six
    // are other lines.
    QTest::newRow("accept and close") << "iperf-2.1.8-accept-and-close.txt" << 0 << 12 << 26;
}

void TestReportLine::readsEveryRealLine()
{
    QFETCH(QString, fixture);
    // An empty run list fails the test with the fixture name printed.
    const QList<RecordedRun> runs = recordedRuns(fixture);
    QVERIFY2(!runs.isEmpty(), qPrintable(fixture));
    QMap<ToolLine, int> kinds;
    for (const RecordedRun &run : runs) {
        for (const QString &line : run.lines)
            ++kinds[readToolLine(ParseString(line, QLatin1Char(',')))];
    }
    // QMap::value returns 0 for a kind that never occurred, so an absent kind compares as a count
    // of 0.
    QTEST(kinds.value(ToolLine::Report), "reports");
    QTEST(kinds.value(ToolLine::NothingCarried), "nothingCarried");
    QTEST(kinds.value(ToolLine::Other), "others");
}

void TestReportLine::readsValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ReportSide>("side");
    QTest::addColumn<QString>("listeningPort");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("connection");

    // The 2.0 order puts the server's own address and port first, then the far end's.
    const QString classicLine =
        "20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,94371840";
    // iperf 2.1: the client's address and port first, then the server's own.
    const QString swappedLine =
        "20080407120005,192.168.0.3,1085,192.168.0.2,5020,3,0.0-1.0,11796480,94371840";

    // For the server, Port is the listening port and Connection the far end's address. Which pair
    // counts as the far end depends on which port equals the listening port. In the 2.0 order
    // field 2 matches, so field 3 is the connection; in the 2.1 order field 4 matches, so field 1
    // is.
    QTest::newRow("server, 2.0 order") << classicLine << ReportSide::Server << "5020"
                                       << "5020"
                                       << "192.168.0.3";
    // The client takes fields 3 and 4 whatever listening port is given, so its Port here is 1085.
    QTest::newRow("client") << classicLine << ReportSide::Client << "5020"
                            << "1085"
                            << "192.168.0.3";
    QTest::newRow("server, 2.1 order") << swappedLine << ReportSide::Server << "5020"
                                       << "5020"
                                       << "192.168.0.3";
    // A typed port of 05020 still matches the 5020 in field 4, so the comparison is not by exact
    // text.
    QTest::newRow("server, 2.1 order, port typed with a leading zero")
        << swappedLine << ReportSide::Server << "05020"
        << "5020"
        << "192.168.0.3";
    // When both ports equal the listening port, and when neither does, the 2.0 reading wins: port
    // from field 2, connection from field 3.
    QTest::newRow("server, far end sending from the listening port")
        << "20080407120005,192.168.0.2,5020,192.168.0.3,5020,3,0.0-1.0,11796480,94371840"
        << ReportSide::Server << "5020"
        << "5020"
        << "192.168.0.3";
    QTest::newRow("server, neither port is the listening port")
        << classicLine << ReportSide::Server << "6000"
        << "5020"
        << "192.168.0.3";
    // The ::ffff: prefix of an IPv4-mapped address is removed from the connection, while a plain
    // IPv6 address is kept whole. The last row shows the prefix is removed whatever its letter
    // case.
    QTest::newRow("server, IPv4 client of a server listening on IPv6 too")
        << "20080407120005,::ffff:192.168.0.2,5020,::ffff:192.168.0.3,1085,3,0.0-1.0,11796480,"
           "94371840"
        << ReportSide::Server << "5020"
        << "5020"
        << "192.168.0.3";
    QTest::newRow("server, IPv6 client")
        << "20080407120005,fd00::2,5020,fd00::3,1085,3,0.0-1.0,11796480,94371840"
        << ReportSide::Server << "5020"
        << "5020"
        << "fd00::3";
    QTest::newRow("client, mapped address of the server")
        << "20080407120005,::FFFF:192.168.0.2,1085,::ffff:192.168.0.3,5020,3,0.0-1.0,11796480,"
           "94371840"
        << ReportSide::Client << "5020"
        << "5020"
        << "192.168.0.3";
}

void TestReportLine::readsValues()
{
    QFETCH(QString, line);
    QFETCH(ReportSide, side);
    QFETCH(QString, listeningPort);

    const TOutputValues values =
        readOutputValues(ParseString(line, QLatin1Char(',')), side, listeningPort);
    QTEST(values.Port, "port");
    QTEST(values.Connection, "connection");
    // In every row, transfer and speed are the raw texts of fields 7 and 8.
    QCOMPARE(values.Transfer, "11796480");
    QCOMPARE(values.Speed, "94371840");
}

// Pairs each client run of the recorded output with the server's line for it: the server
// must show the client's own address, the client the server's.
void TestReportLine::serverShowsClientOfRealOutput()
{
    // The fixture is a transcript. Lines starting with "$ " are commands, and each report line
    // belongs to the side of the last command: server when that command starts with "$ iperf -s",
    // client otherwise.
    QFile fixture(qEnvironmentVariable("TORVANE_TEST_FIXTURES") + "/iperf-2.1.8-loopback.txt");
    QVERIFY2(fixture.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(fixture.fileName()));

    QList<QStringList> clientLines;
    QList<QStringList> serverLines;
    QString command;
    while (!fixture.atEnd()) {
        // trimmed() removes the line end that readLine keeps, since ParseString would otherwise
        // leave it on the speed field.
        const QString line = QString::fromUtf8(fixture.readLine()).trimmed();
        if (line.startsWith("$ ")) {
            command = line;
            continue;
        }
        const QStringList fields = ParseString(line, QLatin1Char(','));
        // Lines with fewer than ReportFieldCount fields are skipped without being classified.
        if (fields.size() < ReportFieldCount)
            continue;
        (command.startsWith("$ iperf -s") ? serverLines : clientLines).append(fields);
    }
    // Server and client reports must pair one-to-one in order, because the loop below matches them
    // by index.
    QCOMPARE(serverLines.size(), 3);
    QCOMPARE(clientLines.size(), serverLines.size());

    for (qsizetype i = 0; i < clientLines.size(); ++i) {
        // Both sides use listening port 5033. The client must show the server's port and loopback
        // address, and the server must name the client's own local address, field 1 of the client
        // line.
        const TOutputValues client = readOutputValues(clientLines[i], ReportSide::Client, "5033");
        const TOutputValues server = readOutputValues(serverLines[i], ReportSide::Server, "5033");
        QCOMPARE(client.Port, "5033");
        QCOMPARE(client.Connection, "127.0.0.1");
        QCOMPARE(server.Port, "5033");
        QCOMPARE(server.Connection, clientLines[i].at(1));
        QCOMPARE(server.Transfer, serverLines[i].at(7));
        QCOMPARE(server.Speed, serverLines[i].at(8));
    }
    // The second run's client used a different loopback address, so this proves the server takes
    // the far end from each line rather than from a fixed address.
    QCOMPARE(readOutputValues(serverLines[1], ReportSide::Server, "5033").Connection, "127.0.0.5");
}

QTEST_GUILESS_MAIN(TestReportLine)
#include "tst_reportline.moc"

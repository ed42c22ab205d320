#include "reportline.h"

#include <QFile>
#include <QTest>

class TestReportLine : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtEverySeparator_data();
    void splitsAtEverySeparator();
    void recognisesReportLines_data();
    void recognisesReportLines();
    void acceptsEveryRealReportLine();
    void readsValues_data();
    void readsValues();
    void serverShowsClientOfRealOutput();
};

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
    QTest::addColumn<bool>("isReport");

    const QStringList real = ParseString(
        "20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,94371840", ',');
    const auto with = [&real](int field, const QString &value) {
        QStringList fields = real;
        fields[field] = value;
        return fields.join(',');
    };
    QTest::newRow("real line") << real.join(',') << true;
    QTest::newRow("IPv6 address") << with(3, "fd00::1") << true;
    QTest::newRow("more than nine fields") << real.join(',') + ",extra" << true;
    QTest::newRow("speed 0 is a report (the report step drops it)") << with(8, "0") << true;
    QTest::newRow("port 65535") << with(4, "65535") << true;
    QTest::newRow("above 2^31 bit/s") << with(8, "20306022375") << true;
    QTest::newRow("largest 64-bit speed") << with(8, "9223372036854775807") << true;

    QTest::newRow("eight fields") << real.mid(0, 8).join(',') << false;
    QTest::newRow("name with eight commas, unknown host")
        << "20080407120005,a,5020,b,5020,c,d,11796480,94371840: Unknown host" << false;
    QTest::newRow("name with eight commas, refused") << "a,b,c,d,e,f,g,h,i: Unknown host" << false;
    QTest::newRow("negative speed") << with(8, "-94371840") << false;
    QTest::newRow("negative transfer") << with(7, "-1") << false;
    QTest::newRow("signed speed") << with(8, "+94371840") << false;
    QTest::newRow("speed with a leading blank") << with(8, " 94371840") << false;
    QTest::newRow("transfer with a trailing blank") << with(7, "11796480 ") << false;
    QTest::newRow("fractional speed") << with(8, "94371840.5") << false;
    QTest::newRow("hexadecimal transfer") << with(7, "0xB40000") << false;
    QTest::newRow("empty speed") << with(8, "") << false;
    QTest::newRow("speed beyond 64 bits") << with(8, "9223372036854775808") << false;
    QTest::newRow("time stamp of 13 digits") << with(0, "2008040712000") << false;
    QTest::newRow("time stamp of 15 digits") << with(0, "200804071200050") << false;
    QTest::newRow("time stamp with a letter") << with(0, "2008040712000x") << false;
    QTest::newRow("local port 0") << with(2, "0") << false;
    QTest::newRow("remote port 0") << with(4, "0") << false;
    QTest::newRow("port 65536") << with(2, "65536") << false;
    QTest::newRow("negative port") << with(4, "-1085") << false;
    QTest::newRow("signed port") << with(4, "+1085") << false;
}

void TestReportLine::recognisesReportLines()
{
    QFETCH(QString, line);
    QTEST(isReportLine(ParseString(line, QLatin1Char(','))), "isReport");
}

// Every line iperf 2.1.8 printed: its report lines are reports, its failures are not.
void TestReportLine::acceptsEveryRealReportLine()
{
    QFile fixture(qEnvironmentVariable("TORVANE_TEST_FIXTURES") + "/iperf-2.1.8-loopback.txt");
    QVERIFY2(fixture.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(fixture.fileName()));
    int reports = 0;
    while (!fixture.atEnd()) {
        const QString line = QString::fromUtf8(fixture.readLine()).chopped(1);
        if (line.startsWith("$ ") || line.startsWith("[exit") || line.startsWith("# "))
            continue;
        const QStringList fields = ParseString(line, QLatin1Char(','));
        QCOMPARE(isReportLine(fields), fields.size() >= ReportFieldCount);
        reports += isReportLine(fields);
    }
    QCOMPARE(reports, 6);
}

void TestReportLine::readsValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ReportSide>("side");
    QTest::addColumn<QString>("listeningPort");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("connection");

    const QString classicLine =
        "20080407120005,192.168.0.2,5020,192.168.0.3,1085,3,0.0-1.0,11796480,94371840";
    // iperf 2.1: the client's address and port first, then the server's own.
    const QString swappedLine =
        "20080407120005,192.168.0.3,1085,192.168.0.2,5020,3,0.0-1.0,11796480,94371840";

    QTest::newRow("server, 2.0 order") << classicLine << ReportSide::Server << "5020"
                                       << "5020"
                                       << "192.168.0.3";
    QTest::newRow("client") << classicLine << ReportSide::Client << "5020"
                            << "1085"
                            << "192.168.0.3";
    QTest::newRow("server, 2.1 order") << swappedLine << ReportSide::Server << "5020"
                                       << "5020"
                                       << "192.168.0.3";
    QTest::newRow("server, 2.1 order, port typed with a leading zero")
        << swappedLine << ReportSide::Server << "05020"
        << "5020"
        << "192.168.0.3";
    QTest::newRow("server, far end sending from the listening port")
        << "20080407120005,192.168.0.2,5020,192.168.0.3,5020,3,0.0-1.0,11796480,94371840"
        << ReportSide::Server << "5020"
        << "5020"
        << "192.168.0.3";
    QTest::newRow("server, neither port is the listening port")
        << classicLine << ReportSide::Server << "6000"
        << "5020"
        << "192.168.0.3";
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
    QTest::newRow("more than nine fields: the first nine count")
        << classicLine + ",extra,fields" << ReportSide::Server << "5020"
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
    QCOMPARE(values.Transfer, "11796480");
    QCOMPARE(values.Speed, "94371840");
}

// Pairs each client run of the recorded output with the server's line for it: the server
// must show the client's own address, the client the server's.
void TestReportLine::serverShowsClientOfRealOutput()
{
    QFile fixture(qEnvironmentVariable("TORVANE_TEST_FIXTURES") + "/iperf-2.1.8-loopback.txt");
    QVERIFY2(fixture.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(fixture.fileName()));

    QList<QStringList> clientLines;
    QList<QStringList> serverLines;
    QString command;
    while (!fixture.atEnd()) {
        const QString line = QString::fromUtf8(fixture.readLine()).trimmed();
        if (line.startsWith("$ ")) {
            command = line;
            continue;
        }
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (fields.size() < ReportFieldCount)
            continue;
        (command.startsWith("$ iperf -s") ? serverLines : clientLines).append(fields);
    }
    QCOMPARE(serverLines.size(), 3);
    QCOMPARE(clientLines.size(), serverLines.size());

    for (qsizetype i = 0; i < clientLines.size(); ++i) {
        const TOutputValues client = readOutputValues(clientLines[i], ReportSide::Client, "5033");
        const TOutputValues server = readOutputValues(serverLines[i], ReportSide::Server, "5033");
        QCOMPARE(client.Port, "5033");
        QCOMPARE(client.Connection, "127.0.0.1");
        QCOMPARE(server.Port, "5033");
        QCOMPARE(server.Connection, clientLines[i].at(1));
        QCOMPARE(server.Transfer, serverLines[i].at(7));
        QCOMPARE(server.Speed, serverLines[i].at(8));
    }
    QCOMPARE(readOutputValues(serverLines[1], ReportSide::Server, "5033").Connection, "127.0.0.5");
}

QTEST_GUILESS_MAIN(TestReportLine)
#include "tst_reportline.moc"

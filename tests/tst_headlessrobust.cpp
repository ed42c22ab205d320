#include "acceptandclose.h"
#include "headlessprocess.h"

#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace HeadlessTest;

/*!
 * The headless program attacked from outside: it reports no figure that never happened, ends
 * on every path, and shares its temp folder with other copies of itself.
 */
class TestHeadlessRobust : public QObject
{
    Q_OBJECT

private slots:
    void nameThatCannotBeHostIsBadOption_data();
    void nameThatCannotBeHostIsBadOption();
    void serverThatClosesAtOnceGivesNoRow();
    void firstStartRefusedEnds();
    void clientsSharingTempFolderAllMeasure();
    void repeatedSigtermDuringCloseEndsWithZero_data();
    void repeatedSigtermDuringCloseEndsWithZero();
};

void TestHeadlessRobust::nameThatCannotBeHostIsBadOption_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("48 characters that the tool prints back as a report")
        << "20240101000000,1,5,9.9.9.9,5020,3,0,9,999999999,";
    QTest::newRow("comma") << "nas,local";
    QTest::newRow("line break") << "nas\n20240101000000";
    QTest::newRow("escape sequence") << "nas\x1b[2J";
}

// Refused before anything runs: exit code 2, nothing measured, the name not echoed.
void TestHeadlessRobust::nameThatCannotBeHostIsBadOption()
{
    QFETCH(QString, host);
    HeadlessProcess client({"--client", host, "--port", QString::number(freePort())});
    QVERIFY(client.run());
    QCOMPARE(client.exitCode(), 2);
    QCOMPARE(client.err(), QStringLiteral("torvane: invalid value for HOST: expected a host name "
                                          "or address without commas or control characters\n"
                                          "Try \"torvane --help\".\n"));
    QVERIFY(client.outLines().isEmpty());
    QVERIFY(client.tempFiles().isEmpty());
}

void TestHeadlessRobust::serverThatClosesAtOnceGivesNoRow()
{
    const QString port = QString::number(freePort());
    QProcess server;
    QVERIFY(startAcceptAndCloseServer(server, port));
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port, "--format", "csv"});
    const bool ended = client.run(60000);
    server.kill();
    server.waitForFinished();
    QVERIFY(ended);
    QCOMPARE(client.exitCode(), 1);
    QCOMPARE(client.err(),
             QStringLiteral("torvane: The connection to 127.0.0.1 has failed. (The server closed "
                            "the connection before any data went over it.)\n"
                            "summary: 0 rows\n"));
    // The header alone: no row. The summary goes to stderr in CSV.
    const QStringList out = client.outLines();
    QCOMPARE(out.size(), 1);
    QVERIFY2(out.first().startsWith(QLatin1String("time,unix_time,")), qPrintable(out.first()));
    QCOMPARE(client.tempFiles(), QStringList());
}

// The first start of the tool is refused: the client still reaches its end and exit code 1.
void TestHeadlessRobust::firstStartRefusedEnds()
{
    QTemporaryDir unsafe;
    QVERIFY(unsafe.isValid());
    QCOMPARE(::chmod(QFile::encodeName(unsafe.path()).constData(), 0777), 0);
    for (const QString &mode : {QStringLiteral("--client"), QStringLiteral("--server")}) {
        QStringList arguments{mode, "--port", QString::number(freePort())};
        if (mode == QLatin1String("--client"))
            arguments.insert(1, QStringLiteral("127.0.0.1"));
        HeadlessProcess torvane(arguments);
        torvane.setEnvironment(QStringLiteral("TMPDIR"), unsafe.path());
        QVERIFY2(torvane.run(), qPrintable(mode));
        QCOMPARE(torvane.exitCode(), 1);
        QVERIFY2(torvane.err().startsWith(QStringLiteral("torvane: The temp folder %1 can be "
                                                         "changed by other users")
                                              .arg(unsafe.path())),
                 qPrintable(torvane.err()));
        QVERIFY(
            QDir(unsafe.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// Eight clients started at once on one temp folder: each writes, checks and removes the tool
// there while the others run it.
void TestHeadlessRobust::clientsSharingTempFolderAllMeasure()
{
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const QString port = QString::number(freePort());
    QProcess server;
    server.start(QStringLiteral(TORVANE_IPERF_BINARY), {"-s", "-p", port, "-y", "C"});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listening(port.toUShort()), 15000);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<HeadlessProcess>> clients;
        for (int i = 0; i < 8; ++i) {
            clients.push_back(std::make_unique<HeadlessProcess>(
                QStringList{"--client", "127.0.0.1", "--port", port, "--count", "1"}));
            clients.back()->setEnvironment(QStringLiteral("TMPDIR"), shared.path());
        }
        for (auto &client : clients)
            client->start();
        for (auto &client : clients) {
            QVERIFY(client->waitForEnd(60000));
            QVERIFY2(client->exitCode() == 0,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(client->err())));
            QCOMPARE(client->outLines().size(), 2); // the row and the summary
        }
        const QStringList left =
            QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
    server.kill();
    server.waitForFinished();
}

void TestHeadlessRobust::repeatedSigtermDuringCloseEndsWithZero_data()
{
    QTest::addColumn<bool>("clientEnd");
    QTest::newRow("server") << false;
    QTest::newRow("client") << true;
}

// SIGTERM again and again from the first until the program has gone: the orderly end holds.
void TestHeadlessRobust::repeatedSigtermDuringCloseEndsWithZero()
{
    QFETCH(bool, clientEnd);
    const QString port = QString::number(freePort());
    HeadlessProcess server({"--server", "--port", port});
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(listening(port.toUShort()), 15000);
    HeadlessProcess client({"--client", "127.0.0.1", "--port", port});
    if (clientEnd) {
        client.start();
        QTRY_VERIFY_WITH_TIMEOUT(client.outLines().size() >= 1, 15000);
    }
    HeadlessProcess &target = clientEnd ? client : server;
    while (target.running()) {
        target.signal(SIGTERM);
        target.waitForEnd(2); // a short pause between signals, not a wait for anything
    }
    QVERIFY(target.waitForEnd()); // ended normally, not by a signal
    QVERIFY2(target.exitCode() == 0, qPrintable(target.err()));
    QCOMPARE(target.tempFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestHeadlessRobust)
#include "tst_headlessrobust.moc"

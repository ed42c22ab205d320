/*
 * Checks how serverCommand and clientCommand build the tool's program path and argument list, how
 * ToolCommand::CommandLine quotes them into one string, and how readBufferSize turns text into a
 * buffer size. The quoting rows compare the exact string and also require QProcess::splitCommand
 * to give back the program followed by the arguments, so a change to the quoting must keep both.
 * childReceivesSingleArguments runs a shell script through ProcessRunner in place of the tool to
 * check that each argument arrives as exactly one argument. The tests need no GUI.
 */
#include "commandlines.h"
#include "engine-scripts/testscript.h"
#include "processrunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLines : public QObject
{
    Q_OBJECT

private slots:
    void defaultCommandLines();
    void commandLineQuotesAndSplitsBack_data();
    void commandLineQuotesAndSplitsBack();
    void childReceivesSingleArguments_data();
    void childReceivesSingleArguments();
    void runLengthAndDirection_data();
    void runLengthAndDirection();
    void readsBufferSize_data();
    void readsBufferSize();
};

void TestCommandLines::defaultCommandLines()
{
    // Both commands put IPerf.exe inside the given folder; CommandLine quotes the program path,
    // and for the client also the server name, while flags and plain numbers stay bare.
    const QString TempDir = QDir::tempPath();
    const ToolCommand server = serverCommand(TempDir, "5020");
    QCOMPARE(server.program, TempDir + "/IPerf.exe");
    QCOMPARE(server.arguments, (QStringList{"-s", "-p", "5020", "-y", "C", "-V"}));
    QCOMPARE(server.CommandLine(), '"' + TempDir + "/IPerf.exe\" -s -p 5020 -y C -V");

    // 2048 is the buffer size in bytes and appears as the value of -w.
    const ToolCommand client = clientCommand(TempDir, "fileserver", "5020", 2048);
    QCOMPARE(client.program, TempDir + "/IPerf.exe");
    QCOMPARE(client.arguments,
             (QStringList{"-c", "fileserver", "-p", "5020", "-w", "2048", "-t", "1", "-y", "C"}));
    QCOMPARE(client.CommandLine(),
             '"' + TempDir + "/IPerf.exe\" -c \"fileserver\" -p 5020 -w 2048 -t 1 -y C");
}

void TestCommandLines::commandLineQuotesAndSplitsBack_data()
{
    QTest::addColumn<QString>("TempDir");
    QTest::addColumn<QString>("ServerName");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("CommandLine");

    // Inside a quoted argument each double quote is written as three quotes, as the quote rows
    // show, and backslashes are kept as they are; splitCommand reads these back to the original
    // text.
    QTest::newRow("blank in the name")
        << "/tmp"
        << "my server"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "my server" -p 5020 -w 1022976 -t 1 -y C)";
    QTest::newRow("quotes in the name")
        << "/tmp"
        << R"(say "hi")"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "say """hi"""" -p 5020 -w 1022976 -t 1 -y C)";
    QTest::newRow("backslashes are plain characters")
        << "/tmp"
        << R"(\\host\"x)"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "\\host\"""x" -p 5020 -w 1022976 -t 1 -y C)";
    QTest::newRow("blanks and a quote in the folder")
        << R"(/home/a b/"t"  mp)"
        << "host"
        << "5020"
        << R"("/home/a b/"""t"""  mp/IPerf.exe" -c "host" -p 5020 -w 1022976 -t 1 -y C)";
    // The brackets around an IPv6 literal are dropped and -V is appended; fe80::1%eth0 also gets
    // -V, while [host] keeps its brackets and gets no -V.
    QTest::newRow("IPv6 literal in brackets goes without them")
        << "/tmp"
        << "[fd00::1]"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "fd00::1" -p 5020 -w 1022976 -t 1 -y C -V)";
    QTest::newRow("link-local with its scope takes the IPv6 switch")
        << "/tmp"
        << "fe80::1%eth0"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "fe80::1%eth0" -p 5020 -w 1022976 -t 1 -y C -V)";
    QTest::newRow("brackets around no IPv6 literal stay")
        << "/tmp"
        << "[host]"
        << "5020"
        << R"("/tmp/IPerf.exe" -c "[host]" -p 5020 -w 1022976 -t 1 -y C)";
    // Port text with a blank is quoted, while a plain port such as 5020 stays bare.
    QTest::newRow("port text with a blank is quoted")
        << "/tmp"
        << "host"
        << "50 20"
        << R"("/tmp/IPerf.exe" -c "host" -p "50 20" -w 1022976 -t 1 -y C)";
}

void TestCommandLines::commandLineQuotesAndSplitsBack()
{
    QFETCH(QString, TempDir);
    QFETCH(QString, ServerName);
    QFETCH(QString, portText);

    // 1022976 is 999 times 1024, the largest size in the readBufferSize rows.
    const ToolCommand command = clientCommand(TempDir, ServerName, portText, 1022976);
    QTEST(command.CommandLine(), "CommandLine");
    // Splitting the string must give back the program followed by the arguments unchanged, so the
    // quoting survives a round trip.
    QCOMPARE(QProcess::splitCommand(command.CommandLine()),
             QStringList{command.program} + command.arguments);
}

void TestCommandLines::runLengthAndDirection_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QStringList>("tail");
    // The tail starts after the first six arguments, -c, host, -p, 5020, -w and 2048; -R is
    // appended only when reverse is set.
    QTest::newRow("defaults") << 1 << false << QStringList{"-t", "1", "-y", "C"};
    QTest::newRow("two seconds") << 2 << false << QStringList{"-t", "2", "-y", "C"};
    QTest::newRow("reverse") << 1 << true << QStringList{"-t", "1", "-y", "C", "-R"};
}

void TestCommandLines::runLengthAndDirection()
{
    QFETCH(int, seconds);
    QFETCH(bool, reverse);
    // The braced pair passes the run length in seconds and the reverse flag.
    const ToolCommand command = clientCommand("/tmp", "host", "5020", 2048, {seconds, reverse});
    QTEST(command.arguments.mid(6), "tail");
}

void TestCommandLines::childReceivesSingleArguments_data()
{
    QTest::addColumn<QString>("ServerName");

    // Each name must reach the child as a single argument, unchanged, whatever blanks, quotes,
    // shell characters or backslashes it holds.
    QTest::newRow("plain") << "fileserver";
    QTest::newRow("blanks") << "my  file server";
    QTest::newRow("double quotes") << R"("quoted" name)";
    QTest::newRow("shell characters") << "$HOME;`id`|*";
    QTest::newRow("backslash before a quote") << R"(a\"b\)";
}

// A script stands in for the tool, in a folder with blanks, and prints what it received.
void TestCommandLines::childReceivesSingleArguments()
{
    QFETCH(QString, ServerName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString TempDir = dir.path() + "/temp folder";
    QVERIFY(QDir().mkdir(TempDir));
    // The script prints each argument in brackets on its own line, so an argument that was split
    // or merged shows up as an extra or missing line.
    QVERIFY(writeScript(toolPath(TempDir), R"(for a in "$@"; do printf '[%s]\n' "$a"; done)"));

    for (const ToolCommand &command :
         {serverCommand(TempDir, "5020"), clientCommand(TempDir, ServerName, "5020", 2048)}) {
        QStringList output;
        ProcessRunner runner;
        runner.setOutput(&output);
        runner.setCommand(command);
        QVERIFY(runner.start());
        // Waits until the script has exited so the output list is complete before it is compared.
        QTRY_VERIFY(!runner.isRunning());
        QStringList expected;
        for (const QString &argument : command.arguments)
            expected.append('[' + argument + ']');
        QCOMPARE(output, expected);
    }
}

void TestCommandLines::readsBufferSize_data()
{
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<QString>("BufferText");
    QTest::addColumn<qint64>("bytes");

    // Values from 1 to 999 are kept; 0, negative, empty, non-numeric, overflowing and 1000 all
    // fall back to 2, and leading zeros read as decimal, so 007 gives 7 and 7168 bytes.
    QTest::newRow("default 2") << "2" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("1 is kept") << "1" << 1 << "1 KB" << qint64(1024);
    QTest::newRow("999 is the largest") << "999" << 999 << "999 KB" << qint64(1022976);
    QTest::newRow("1000 gives 2") << "1000" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("0 gives 2") << "0" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("negative gives 2") << "-5" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("empty gives 2") << "" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("not a number gives 2") << "12x" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("too large for int gives 2") << "99999999999" << 2 << "2 KB" << qint64(2048);
    QTest::newRow("leading zeros") << "007" << 7 << "7 KB" << qint64(7168);
}

void TestCommandLines::readsBufferSize()
{
    QFETCH(QString, sizeText);
    // The result carries the kilobytes, the text with the KB suffix and the byte count, kilobytes
    // times 1024, so 999 gives 1022976.
    const BufferSize size = readBufferSize(sizeText);
    QTEST(size.kilobytes, "kilobytes");
    QTEST(size.BufferText, "BufferText");
    QTEST(size.bytes, "bytes");
}

QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_commandlines.moc"

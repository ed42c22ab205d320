/*
 * Runs ProcessRunner against small shell scripts written into a fresh temporary folder and checks
 * what it reports: the lines it appends to a caller-owned QStringList, the finished signal,
 * isRunning, crashed, and the effects of stop, destruction, restarts and start failures. init
 * replaces the folder before every test function and data row, and script drops a body there as
 * the runner's command. The endless script prints its pid as its first line. waitForPid reads that
 * line, and processExists probes the process with signal 0, so tests can see whether the child
 * outlived the runner.
 */
#include "engine-scripts/testscript.h"
#include "processrunner.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Signal 0 delivers nothing and only checks the pid; EPERM still means the process exists, so only
// ESRCH counts as gone. An unreaped zombie also answers 0, so a false result also shows that the
// child was reaped.
bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// Prints its pid, then an unfinished line, and never ends by itself. exec keeps the pid.
const QByteArray endlessBody = R"(printf '%s\nhalf' $$; exec sleep 600)";

} // namespace

class TestConsoleRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deliversLines_data();
    void deliversLines();
    void isRunningFollowsTheRun();
    void stopKillsChildThatNeverEnds();
    void destroyingRunnerEndsChild();
    void restartsAfterEndedRun();
    void tellsACrashFromAnEnd_data();
    void tellsACrashFromAnEnd();
    void childLeadsAProcessGroupOfItsOwn();
    void reportsProgramThatCannotStart_data();
    void reportsProgramThatCannotStart();

private:
    ToolCommand script(const QString &name, const QByteArray &body);
    qint64 waitForPid(const QStringList &output);

    // Replacing the old object removes its folder, so scripts never carry over from one test or
    // row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConsoleRunner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A failed write aborts the whole test binary through qFatal instead of failing one row. Only the
// script path is set in the returned command; its other two members stay empty.
ToolCommand TestConsoleRunner::script(const QString &name, const QByteArray &body)
{
    const QString path = m_dir->filePath(name);
    if (!writeScript(path, body))
        qFatal("cannot write %s", qPrintable(path));
    return {path, {}, {}};
}

// Waits up to 10 s for the first line. A timeout returns 0, and so does a first line that is not a
// number; the callers' pid > 0 check turns either into a failure.
qint64 TestConsoleRunner::waitForPid(const QStringList &output)
{
    if (!QTest::qWaitFor([&] { return !output.isEmpty(); }, 10000))
        return 0;
    return output.first().toLongLong();
}

// In the first row a lone CR, a CR LF and an LF each end one line, and CR LF gives no extra empty
// line. In the pieces row, CR and LF arrive 0.2 s apart in separate writes, yet still give
// "partial" and no empty line.
void TestConsoleRunner::deliversLines_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("LF, CR and CR LF")
        << QByteArray(R"(printf 'a\nb\rc\r\nd\n')") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("unterminated last line added at the end")
        << QByteArray(R"(printf 'a\nlast')") << QStringList{"a", "last"};
    QTest::newRow("stderr merged in order")
        << QByteArray("echo out1; echo err1 >&2; echo out2; echo err2 >&2")
        << QStringList{"out1", "err1", "out2", "err2"};
    QTest::newRow("line and CR LF written in pieces")
        << QByteArray(R"(printf 'par'; sleep 0.2; printf 'tial\r'; sleep 0.2; printf '\nnext\n')")
        << QStringList{"partial", "next"};
    QTest::newRow("failing child") << QByteArray("echo before; exit 3") << QStringList{"before"};
    QTest::newRow("no output") << QByteArray("exit 0") << QStringList{};
}

// Waiting for isRunning to turn false is enough to compare the whole output. The run must also
// emit finished exactly once, even for the exit 3 row.
void TestConsoleRunner::deliversLines()
{
    QFETCH(QByteArray, body);
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    runner.setCommand(script("child", body));
    QSignalSpy finished(&runner, &ConsoleRunner::finished);

    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QTEST(output, "lines");
    QCOMPARE(finished.count(), 1);
}

void TestConsoleRunner::isRunningFollowsTheRun()
{
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    QVERIFY(!runner.isRunning());

    runner.setCommand(script("child", R"(echo one; sleep 0.3; printf two)"));
    QStringList outputAtEnd;
    // Inside the handler, isRunning must already be false and the list must already hold the
    // unterminated "two", because outputAtEnd must equal the final output.
    connect(&runner, &ConsoleRunner::finished, this, [&] {
        QVERIFY(!runner.isRunning());
        outputAtEnd = output;
    });
    QVERIFY(runner.start());
    QVERIFY(runner.isRunning());
    // After "one" the child still sleeps 0.3 s, so the runner must still report running here.
    QTRY_COMPARE(output, QStringList{"one"});
    QVERIFY(runner.isRunning());

    // The run is over only with its last line in the list.
    QTRY_VERIFY(!runner.isRunning());
    QCOMPARE(output, (QStringList{"one", "two"}));
    QCOMPARE(outputAtEnd, output);
}

void TestConsoleRunner::stopKillsChildThatNeverEnds()
{
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    runner.setCommand(script("endless", endlessBody));
    QSignalSpy finished(&runner, &ConsoleRunner::finished);
    QVERIFY(runner.start());
    const qint64 pid = waitForPid(output);
    QVERIFY(pid > 0);
    QVERIFY(processExists(pid));

    // stop() must finish the job before it returns: there is no waiting between it and the checks
    // below.
    runner.stop();
    QVERIFY(!runner.isRunning());
    QVERIFY(!runner.crashed()); // our own kill is no crash
    QVERIFY2(!processExists(pid), "the child outlived stop()");
    QCOMPARE(finished.count(), 1);
    // The unfinished "half" may be cut off anywhere, so it never becomes a line.
    QCOMPARE(output, QStringList{QString::number(pid)});
    // Waits 200 ms so that any late "half" or other output arriving after stop would show up.
    QTest::qWait(200);
    QCOMPARE(output.size(), 1);

    // A second stop on an idle runner must not emit finished again.
    runner.stop();
    QCOMPARE(finished.count(), 1);
}

void TestConsoleRunner::destroyingRunnerEndsChild()
{
    QStringList output;
    auto runner = std::make_unique<ProcessRunner>();
    runner->setOutput(&output);
    runner->setCommand(script("endless", endlessBody));
    QVERIFY(runner->start());
    const qint64 pid = waitForPid(output);
    QVERIFY(pid > 0);

    // The check runs right after destruction, so the destructor must end the child and reap it
    // before it returns.
    runner.reset();
    QVERIFY(!processExists(pid));
}

void TestConsoleRunner::restartsAfterEndedRun()
{
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    const ToolCommand first = script("first", "sleep 0.2; echo first");
    runner.setCommand(first);
    QCOMPARE(runner.CommandLine(), first.CommandLine());

    QVERIFY(runner.start());
    // While a run is under way, start refuses and leaves the running child alone.
    QVERIFY2(!runner.start(), "runs must not overlap");
    QTRY_VERIFY(!runner.isRunning());
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    // Two "first" lines show that the runner appends and never clears the list by itself.
    QCOMPARE(output, (QStringList{"first", "first"}));

    // The window empties its list between runs; the runner keeps appending to it.
    output.clear();
    const ToolCommand second = script("second", "echo second");
    runner.setCommand(second);
    QCOMPARE(runner.CommandLine(), second.CommandLine());
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QCOMPARE(output, QStringList{"second"});

    // And after a stop.
    output.clear();
    runner.setCommand(script("endless", endlessBody));
    QVERIFY(runner.start());
    QVERIFY(waitForPid(output) > 0);
    runner.stop();
    output.clear();
    runner.setCommand(second);
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QCOMPARE(output, QStringList{"second"});
}

// A terminal's Ctrl+C reaches the whole foreground group: the tool must not be in ours.
void TestConsoleRunner::tellsACrashFromAnEnd_data()
{
    // Exit codes 0 and 1 are both normal ends. A shell that kills itself with SEGV or ABRT ends by
    // a signal, and the runner must report that as a crash.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("crashed");
    QTest::newRow("exit 0") << QByteArray("exit 0") << false;
    QTest::newRow("exit 1") << QByteArray("exit 1") << false;
    QTest::newRow("segmentation fault") << QByteArray("kill -SEGV $$") << true;
    QTest::newRow("abort") << QByteArray("kill -ABRT $$") << true;
}

void TestConsoleRunner::tellsACrashFromAnEnd()
{
    QFETCH(QByteArray, body);
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    runner.setCommand(script("ends", body));
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QTEST(runner.crashed(), "crashed");
    // A new run starts with no crash.
    runner.setCommand(script("endless", endlessBody));
    QVERIFY(runner.start());
    // crashed() is reset at start, before the new run ends; the endless child is then stopped so
    // it does not linger.
    QVERIFY(!runner.crashed());
    runner.stop();
}

void TestConsoleRunner::childLeadsAProcessGroupOfItsOwn()
{
    QStringList output;
    ProcessRunner runner;
    runner.setOutput(&output);
    // Field 5 of /proc/PID/stat is the process group.
    runner.setCommand(script("group", R"sh(echo "$$ $(cut -d' ' -f5 /proc/$$/stat)")sh"));
    // The child prints its own pid and its process group id. Equal ids mean it leads its group; a
    // group other than the test's own keeps terminal signals aimed at the test's group away from
    // it.
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QCOMPARE(output.size(), 1);
    const QStringList ids = output.first().split(QLatin1Char(' '));
    QCOMPARE(ids.size(), 2);
    QCOMPARE(ids.at(1), ids.at(0));
    QVERIFY(ids.at(1).toLongLong() != ::getpgrp());
}

void TestConsoleRunner::reportsProgramThatCannotStart_data()
{
    // Each row puts something at the program path that cannot run: nothing, a file with mode 0600,
    // or a folder.
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("file not executable") << "plain";
    QTest::newRow("folder") << "folder";
}

void TestConsoleRunner::reportsProgramThatCannotStart()
{
    QFETCH(QString, kind);
    // The space in the folder name checks that the error quotes the whole path.
    const QString program = m_dir->filePath("tool dir/IPerf.exe");
    QVERIFY(QDir().mkpath(m_dir->filePath("tool dir")));
    if (kind == "plain") {
        QVERIFY(writeScript(program, "echo never"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(program));
    }

    // The list starts with one line, so the error must be appended rather than replacing what was
    // there.
    QStringList output{"earlier line"};
    ProcessRunner runner;
    runner.setOutput(&output);
    runner.setCommand({program, {"-s"}, {}});
    QSignalSpy finished(&runner, &ConsoleRunner::finished);

    // Failure is reported synchronously: start returns false and appends exactly one line made of
    // "error: ", the path and a reason longer than three characters.
    QVERIFY(!runner.start());
    QVERIFY(!runner.isRunning());
    QCOMPARE(output.size(), 2);
    const QString error = output.last();
    QVERIFY2(error.startsWith("error: ") && error.contains(program), qPrintable(error));
    const QString reason = error.mid(error.indexOf(program) + program.size());
    QVERIFY2(reason.size() > 3, qPrintable(error)); // says why, too
    // Within 100 ms, no further line and no finished signal may follow the failed start.
    QTest::qWait(100);
    QCOMPARE(output.size(), 2);
    QCOMPARE(finished.count(), 0);

    // The failure leaves the runner usable.
    runner.setCommand(script("good", "echo good"));
    QVERIFY(runner.start());
    QTRY_VERIFY(!runner.isRunning());
    QCOMPARE(output.last(), "good");
}

QTEST_GUILESS_MAIN(TestConsoleRunner)
#include "tst_consolerunner.moc"

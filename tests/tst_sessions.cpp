/*
 * Tests the tool sessions: ClientSession, which runs the measuring tool against a server run after
 * run and stops by its failure rule, and ServerSession, which starts a listening tool at its first
 * tick, reads its report lines and restarts it when it ends. The helpers reportsFailure,
 * runSpacing and RestartRule are tested as well. Sessions run on FakeRunners reached through the
 * ToolAccess that access() builds, whose hooks count tool preparations and say whether the tool
 * listens. A run's end only queues work, so tests finish a run, call runQueuedWork, then check,
 * and drive timing through tick() or QTRY waits.
 */
#include "clientsession.h"
#include "failuretest.h"
#include "fakerunner.h"
#include "restartrule.h"
#include "runspacing.h"
#include "serversession.h"
#include "toolfixture.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

// A real client report line (port 5020 in field 4) and a server one (port 5020 in field 2).
QString clientReport(qint64 bitsPerSecond)
{
    // The last field is the rate in bits per second: 94371840 is 90 × 1048576 and shows as 90
    // Mbit/s, as the rows of serverTakesEveryLineOfATickInOrder and
    // clientStartAfterStopDropsWhatWasMeasuredBefore show.
    return QStringLiteral("20260101120000,127.0.0.1,46778,127.0.0.1,5020,3,0.0-1.0,11796480,%1")
        .arg(bitsPerSecond);
}
QString serverReport(int clientPort, qint64 bitsPerSecond)
{
    // The client's port is field 4, so two clients reporting in one tick give distinct lines.
    return QStringLiteral("20260101120000,127.0.0.1,5020,127.0.0.1,%1,3,0.0-1.0,11796480,%2")
        .arg(clientPort)
        .arg(bitsPerSecond);
}

// A line that reportsFailure counts as a failure; many rows use it as a failing run's only line.
const QString kRefused = QStringLiteral("tcp connect failed: Connection refused");

// The work a run's end queues, without letting any timer fire.
void runQueuedWork()
{
    QCoreApplication::sendPostedEvents();
}

/// What a session reported, in order.
struct Reports
{
    explicit Reports(ToolSession &session)
    {
        // rows receives each outcome's row in the order emitted; notReady receives each
        // toolNotReady text.
        QObject::connect(&session, &ToolSession::reported,
                         [this](const ReportOutcome &outcome) { rows << outcome.row; });
        QObject::connect(&session, &ToolSession::toolNotReady,
                         [this](const QString &error) { notReady << error; });
    }
    QList<QStringList> rows;
    QStringList notReady;
};

/// The failure stops a client session reported.
struct ClientStops
{
    explicit ClientStops(ClientSession &session)
    {
        // Each failure adds a reason and its text together, so reasons[i] pairs with texts[i].
        QObject::connect(&session, &ClientSession::failed,
                         [this](ClientSession::StopReason reason, const QString &text) {
                             reasons << reason;
                             texts << text;
                         });
    }
    QList<ClientSession::StopReason> reasons;
    QStringList texts;
};

/// A lookup that answers when the test says so.
class FakeLookup : public ServerLookup
{
public:
    // Records every name asked for. Returns true only for names ending in .local, which the test
    // then answers by emitting found; for any other name the session passes the name to the tool
    // itself, as the nothing-to-look-up row shows.
    bool lookUp(const QString &name) override
    {
        asked << name;
        return name.endsWith(QLatin1String(".local"));
    }
    QStringList asked;
};

} // namespace

using Runs = QList<QStringList>;
using Times = QList<qint64>;

class TestSessions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportsFailureOverItsTexts_data();
    void reportsFailureOverItsTexts();
    void clientFailureRuleRunByRun_data();
    void clientFailureRuleRunByRun();
    void clientRealRunsThatMeasuredNothingFail_data();
    void clientRealRunsThatMeasuredNothingFail();
    void clientRefusesNameThatCannotBeHost_data();
    void clientRefusesNameThatCannotBeHost();
    void clientToolThatCannotStartGivesItsReason();
    void clientNextRunStartsAtRunEndWithoutTimer();
    void clientStopOrCloseBeforeQueuedWorkStartsNothing_data();
    void clientStopOrCloseBeforeQueuedWorkStartsNothing();
    void clientStartAfterStopDropsWhatWasMeasuredBefore_data();
    void clientStartAfterStopDropsWhatWasMeasuredBefore();
    void clientPreparesToolBeforeEveryRun();
    void clientRunsStartWhenTheNameIsFound_data();
    void clientRunsStartWhenTheNameIsFound();
    void runSpacingBacksOff_data();
    void runSpacingBacksOff();
    void clientKeepsGoingWithARowPerFailedRun();
    void clientRunsAtItsInterval();
    void serverTakesEveryLineOfATickInOrder();
    void serverKeepsNoSeenLine();
    void serverReportsToolFailureOnce_data();
    void serverReportsToolFailureOnce();
    void restartRule_data();
    void restartRule();
    void serverRestartsAToolThatEnded_data();
    void serverRestartsAToolThatEnded();
    void serverStopsAToolThatKeepsEnding();
    void serverRestartsAToolThatStopsListening();
    void serverStartsAtFirstTickWithPortOfThatMoment();

private:
    /// A client session measuring against "srv" with fake runners: its first run.
    FakeRunner *startClient()
    {
        // A fresh FakeRunners for each client, so runners from an earlier test cannot be confused
        // with this one's.
        m_clientRunners = std::make_unique<FakeRunners>();
        m_client = std::make_unique<ClientSession>(access(*m_clientRunners));
        m_reports = std::make_unique<Reports>(*m_client);
        // nullptr when start refuses; otherwise the runner of the first run, which later runs
        // reuse, as the single made entry in clientFailureRuleRunByRun shows.
        if (!m_client->start(QStringLiteral("srv"), QStringLiteral("5020"), 2048))
            return nullptr;
        return m_clientRunners->last();
    }
    ToolAccess access(FakeRunners &runners)
    {
        // Tools live under /tools, which is why tool start errors name that directory. The
        // preparation hook counts each call and carries m_preparationError, which fails the run
        // when it is not empty; the last hook answers m_toolListens for any port.
        return {QStringLiteral("/tools"), runners.factory(),
                [this] {
                    ++m_preparations;
                    return PreparedTool{m_preparationError, nullptr};
                },
                [this](quint16) { return m_toolListens; }};
    }

    // Counted by the preparation hook and reset by init.
    int m_preparations = 0;
    QString m_preparationError;
    /// What the kernel would say about the fake tool's port.
    bool m_toolListens = false;
    // Held as members so startClient can return a plain runner pointer that stays valid for the
    // whole test.
    std::unique_ptr<FakeRunners> m_clientRunners;
    std::unique_ptr<ClientSession> m_client;
    std::unique_ptr<Reports> m_reports;
};

void TestSessions::init()
{
    m_toolListens = false;
    m_preparations = 0;
    m_preparationError.clear();
}

void TestSessions::cleanup()
{
    // Released in the reverse order of startClient's construction, so the FakeRunners the session
    // was built from go last.
    m_reports.reset();
    m_client.reset();
    m_clientRunners.reset();
}

void TestSessions::reportsFailureOverItsTexts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("failure");
    // The rows from here to server error all report a failure, matched regardless of letter case.
    QTest::newRow("refused") << kRefused << true;
    QTest::newRow("upper case") << "TCP CONNECT FAILED: x" << true;
    QTest::newRow("error") << "error: cannot start \"/tmp/IPerf.exe\": No such file" << true;
    QTest::newRow("bind") << "listener bind failed: Address already in use" << true;
    QTest::newRow("unknown host") << "srv: Unknown host" << true;
    QTest::newRow("lookup failure") << "srv: Host name lookup failure" << true;
    QTest::newRow("no address") << "srv: No address associated with name" << true;
    QTest::newRow("server error") << "srv: Unknown server error" << true;
    QTest::newRow("resolver error") << "srv: Unknown resolver error" << true;
    QTest::newRow("report line") << clientReport(94371840) << false;
    QTest::newRow("empty") << "" << false;
    // The word failed without a following colon is no failure, and neither is a warning.
    QTest::newRow("failed without colon") << "the run failed" << false;
    QTest::newRow("warning") << "WARNING: window size set to 4096" << false;
}

void TestSessions::reportsFailureOverItsTexts()
{
    QFETCH(QString, line);
    QFETCH(bool, failure);
    QCOMPARE(reportsFailure(line), failure);
}

void TestSessions::clientFailureRuleRunByRun_data()
{
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<bool>("stopsAtLastRun");
    QTest::addColumn<int>("rows");

    const QStringList failing{kRefused};
    const QStringList good{clientReport(94371840)};
    // Three failing runs in a row stop the session at the third.
    QTest::newRow("three failing runs stop") << Runs{failing, failing, failing} << true << 0;
    // Good runs do not set the count back: failures in runs 1, 2 and 5 stop the session, and the
    // two good runs give 2 rows.
    QTest::newRow("good rows do not reset the count")
        << Runs{failing, failing, good, good, failing} << true << 2;
    // A run whose first line is a refusal counts as failed whatever follows, and that first line
    // becomes the stop text.
    QTest::newRow("first line failed, newest another text counts")
        << Runs{{kRefused, "some other text"}, {kRefused, "x"}, {kRefused, "y"}} << true << 0;
    // A report as the newest line makes a row and the run no failure despite the error line before
    // it: four runs, four rows, no stop.
    QTest::newRow("first line error, newest a report gives rows")
        << Runs{{"error: odd", clientReport(1048576)},
                {"error: odd", clientReport(1048576)},
                {"error: odd", clientReport(1048576)},
                {"error: odd", clientReport(1048576)}}
        << false << 4;
    QTest::newRow("other texts count nothing")
        << Runs{{"hello"}, {"hello"}, {"hello"}, {"hello"}} << false << 0;
    // A report of 0 bits per second gives neither a row nor a failure; four such runs leave the
    // session running.
    QTest::newRow("dropped report counts nothing")
        << Runs{{clientReport(0)}, {clientReport(0)}, {clientReport(0)}, {clientReport(0)}} << false
        << 0;
    QTest::newRow("silent runs count nothing") << Runs{{}, {}, {}, {}} << false << 0;
}

void TestSessions::clientFailureRuleRunByRun()
{
    QFETCH(Runs, runs);
    QFETCH(bool, stopsAtLastRun);
    QFETCH(int, rows);
    FakeRunner *runner = startClient();
    ClientSession &session = *m_client;
    ClientStops stops(session);
    for (int run = 0; run < runs.size(); ++run) {
        // Every run's end, once the queued work runs, starts the next run on the same runner, and
        // no stop may come before the last run.
        QCOMPARE(runner->starts, run + 1);
        QVERIFY(stops.reasons.isEmpty());
        runner->finishRun(runs[run]);
        runQueuedWork();
    }
    QCOMPARE(m_reports->rows.size(), rows);
    if (stopsAtLastRun) {
        QCOMPARE(stops.reasons, {ClientSession::StopReason::ConnectionFailed});
        QCOMPARE(stops.texts, {kRefused});
        QVERIFY(!session.running());
        // Stopping sets the failure count back to zero.
        QCOMPARE(session.failureCount(), 0);
        // Nothing more: neither the timer's ticks nor a run's end start another run.
        session.tick();
        // Still equal to the number of runs after two ticks and the queued work: after the stop
        // nothing starts.
        session.tick();
        runQueuedWork();
        QCOMPARE(runner->starts, runs.size());
    } else {
        QVERIFY(stops.reasons.isEmpty());
        QVERIFY(session.running());
        // One more than the runs: the run started after the last end is still going.
        QCOMPARE(runner->starts, runs.size() + 1);
    }
    QCOMPARE(runner->overlappingStarts, 0);
    // A single made runner means every run went through one FakeRunner.
    QCOMPARE(m_clientRunners->made.size(), 1);
}

void TestSessions::clientRealRunsThatMeasuredNothingFail_data()
{
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<ClientSession::StopReason>("reason");
    const auto linesOf = [](const QString &fixture) {
        Runs runs;
        for (const RecordedRun &run : recordedRuns(fixture))
            runs << run.lines;
        return runs;
    };
    // Runs recorded from the real tool; the sizes checked below are the runs each recording holds,
    // and the rows pick among them.
    const Runs name = linesOf(QStringLiteral("iperf-2.1.8-name-with-commas.txt"));
    const Runs closing = linesOf(QStringLiteral("iperf-2.1.8-accept-and-close.txt"));
    QCOMPARE(name.size(), 1);
    QCOMPARE(closing.size(), 12);
    // The one recorded run repeated three times.
    QTest::newRow("name with commas printed back")
        << Runs{name[0], name[0], name[0]} << ClientSession::StopReason::ConnectionFailed;
    // The first three runs of the accept-and-close recording.
    QTest::newRow("server closes, some bytes sent")
        << closing.mid(0, 3) << ClientSession::StopReason::ServerClosedConnection;
    QTest::newRow("server resets, up to 1366 Mbit/s claimed")
        << Runs{closing[6], closing[7], closing[8]}
        << ClientSession::StopReason::ServerClosedConnection;
    // Under load the server closes later: a report with a length, but the tool's writes failed.
    QTest::newRow("server broke off while data went out")
        << Runs{{"tcp write failed: Connection reset by peer",
                 "shutdown failed: Transport endpoint is not connected",
                 "19700101000000,127.0.0.1,45528,127.0.0.1,5020,1,0.0-0.1,128060,10244800"},
                {"tcp write failed: Broken pipe"},
                {"tcp write failed: Broken pipe",
                 "19700101000000,127.0.0.1,45530,127.0.0.1,5020,1,0.0-0.1,60,4800"}}
        << ClientSession::StopReason::ServerClosedConnection;
    QTest::newRow("server resets, 0 bytes") << Runs{closing[9], closing[11], closing[9]}
                                            << ClientSession::StopReason::ServerClosedConnection;
}

// What the tool really printed for a name holding commas, and for a server that accepts and
// closes: never a row, and each run counts as failed.
void TestSessions::clientRealRunsThatMeasuredNothingFail()
{
    QFETCH(Runs, runs);
    FakeRunner *runner = startClient();
    ClientStops stops(*m_client);
    for (int run = 0; run < runs.size(); ++run) {
        QVERIFY(stops.reasons.isEmpty());
        runner->finishRun(runs[run]);
        runQueuedWork();
        // After each run but the last the failure count equals the runs so far; the last run stops
        // the session instead.
        if (run + 1 < runs.size())
            QCOMPARE(m_client->failureCount(), run + 1);
    }
    QVERIFY(m_reports->rows.isEmpty());
    QTEST(stops.reasons.value(0), "reason");
    QCOMPARE(stops.reasons.size(), 1);
    QVERIFY(!m_client->running());
    // Each run was started once, and nothing started after the stop.
    QCOMPARE(runner->starts, runs.size());
}

void TestSessions::clientRefusesNameThatCannotBeHost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // A whole report line of 48 characters, counted field by field: 15 + 2 + 2 + 8 + 5 + 2 + 2 + 2
    // + 10.
    QTest::newRow("the 48 characters of a report")
        << "20240101000000,1,5,9.9.9.9,5020,3,0,9,999999999," << false;
    QTest::newRow("comma") << "a,b" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    // Control characters of C0, DEL, C1 and the Unicode line separator are refused alike.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    QTest::newRow("delete") << "a\x7f" << false;
    QTest::newRow("next line (C1)") << QStringLiteral("a") + QChar(0x85) << false;
    QTest::newRow("line separator") << QStringLiteral("a") + QChar(0x2028) << false;
    QTest::newRow("host name") << "nas.local" << true;
    // Brackets, blanks and non-ASCII letters are accepted.
    QTest::newRow("IPv6 in brackets") << "[fd00::1]" << true;
    QTest::newRow("blank inside") << "my server" << true;
    QTest::newRow("umlaut") << "müller-pc" << true;
}

// Refused at Start without a run: the tool would only print the name back.
void TestSessions::clientRefusesNameThatCannotBeHost()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    FakeRunners runners;
    ClientSession session(access(runners));
    ClientStops stops(session);
    QCOMPARE(session.start(name, QStringLiteral("5020"), 2048), accepted);
    QCOMPARE(session.running(), accepted);
    // A refused name makes no runner at all, so made is checked before last() is dereferenced.
    QCOMPARE(runners.made.isEmpty() ? 0 : runners.last()->starts, accepted ? 1 : 0);
    // A refused name also skips tool preparation.
    QCOMPARE(m_preparations, accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(stops.reasons, {ClientSession::StopReason::ConnectionFailed});
        // The refusal carries an empty text, since no tool printed anything.
        QCOMPARE(stops.texts, {QString()});
    }
}

void TestSessions::clientToolThatCannotStartGivesItsReason()
{
    FakeRunners runners;
    // More failures than the test reaches, so every start attempt fails.
    runners.startFailures = 100;
    ClientSession session(access(runners));
    ClientStops stops(session);
    QVERIFY(session.start(QStringLiteral("srv"), QStringLiteral("5020"), 2048));
    // A start that fails ends no run: the timer's ticks find it.
    for (int tick = 0; tick < 5; ++tick)
        session.tick();
    // Five ticks give only three start attempts: the third failure stops the session with
    // ToolCannotStart, and the later ticks start nothing.
    QCOMPARE(runners.last()->starts, 3);
    QCOMPARE(stops.reasons, {ClientSession::StopReason::ToolCannotStart});
    // The text begins with the tool path under /tools that access supplies.
    QVERIFY(stops.texts.value(0).startsWith(QStringLiteral("error: cannot start \"/tools/")));
}

void TestSessions::clientNextRunStartsAtRunEndWithoutTimer()
{
    FakeRunner *runner = startClient();
    ClientSession &session = *m_client;
    for (int run = 1; run <= 3; ++run) {
        runner->finishRun({clientReport(94371840)});
        // finishRun alone starts nothing; the next run begins when the posted work runs, with no
        // tick.
        QCOMPARE(runner->starts, run); // nothing before the queued work runs
        runQueuedWork();
        QCOMPARE(runner->starts, run + 1);
        QCOMPARE(m_reports->rows.size(), run);
        // Lines from a finished run are consumed, leaving no stored output.
        QVERIFY(session.toolOutput().isEmpty());
    }
    // Every run uses the first run's command line.
    QCOMPARE(runner->startedCommands.last().CommandLine(),
             runner->startedCommands.first().CommandLine());
}

void TestSessions::clientStopOrCloseBeforeQueuedWorkStartsNothing_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("stop") << false;
    QTest::newRow("close") << true;
}

void TestSessions::clientStopOrCloseBeforeQueuedWorkStartsNothing()
{
    QFETCH(bool, close);
    // QPointer turns null when the runner is deleted, which is how close is seen to release it.
    QPointer<FakeRunner> runner = startClient();
    ClientSession &session = *m_client;
    runner->finishRun({clientReport(94371840)});
    if (close)
        session.close();
    else
        session.stop();
    // The queued work from the run's end runs after stop or close, and neither it nor the tick
    // that follows may start a run or make a row.
    runQueuedWork();
    session.tick();
    QVERIFY(m_reports->rows.isEmpty());
    if (close)
        QVERIFY(runner.isNull()); // released
    else
        QCOMPARE(runner->starts, 1);
}

void TestSessions::clientStartAfterStopDropsWhatWasMeasuredBefore_data()
{
    QTest::addColumn<bool>("runGoingAtStart");
    QTest::newRow("run still going at Start") << true;
    QTest::newRow("run ended during the stop") << false;
}

void TestSessions::clientStartAfterStopDropsWhatWasMeasuredBefore()
{
    QFETCH(bool, runGoingAtStart);
    QDateTime now(QDate(2026, 12, 16), QTime(12, 0, 0));
    FakeRunner *runner = startClient();
    ClientSession &session = *m_client;
    // Rows are stamped from this clock, which the test advances by hand.
    session.setClock([&now] { return now; });
    // A report printed before the stop but not yet read.
    runner->print({clientReport(1048576)}); // measured before the stop, not yet read
    session.stop();
    if (!runGoingAtStart) {
        runner->finishRun({clientReport(2 * 1048576)});
        runQueuedWork();
    }
    // 40 seconds pass while stopped.
    now = now.addSecs(40);
    QVERIFY(session.start(QStringLiteral("srv"), QStringLiteral("5020"), 2048));
    session.tick();
    if (runGoingAtStart) {
        // No second run beside the one still finishing; its lines make no row.
        QCOMPARE(runner->starts, 1);
        // Only this old run's end lets the new run start, and its report is not turned into a row.
        runner->finishRun({clientReport(2 * 1048576)});
        runQueuedWork();
    }
    // Two starts either way: the first run and one run after the new start.
    QCOMPARE(runner->starts, 2);
    // Lines from the old run, read before or after the stop, never make a row.
    QVERIFY(m_reports->rows.isEmpty());

    now = now.addSecs(1);
    runner->finishRun({clientReport(7 * 1048576)});
    runQueuedWork();
    QCOMPARE(runner->overlappingStarts, 0);
    QCOMPARE(m_reports->rows.size(), 1);
    // The row's time is the clock when the line is read: 12:00:00 plus 40 plus 1 seconds.
    QCOMPARE(m_reports->rows.first().value(0), QStringLiteral("12:00:41"));
    // 7 × 1048576 bits per second shows as 7 Mbit/s.
    QCOMPARE(m_reports->rows.first().value(1), QStringLiteral("7 Mbit/s"));
}

void TestSessions::clientRunsStartWhenTheNameIsFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stopWhileLooking");
    QTest::addColumn<QString>("toolGets");
    // A .local name is looked up, and the tool gets the found address instead of the name.
    QTest::newRow("found") << "nas.local" << false << "10.0.0.7";
    QTest::newRow("stopped while looking") << "nas.local" << true << QString();
    // Not looked up, so the name reaches the tool unchanged.
    QTest::newRow("nothing to look up") << "srv" << false << "srv";
}

void TestSessions::clientRunsStartWhenTheNameIsFound()
{
    QFETCH(QString, name);
    QFETCH(bool, stopWhileLooking);
    QFETCH(QString, toolGets);
    FakeRunners runners;
    ClientSession session(access(runners));
    auto lookup = std::make_unique<FakeLookup>();
    FakeLookup *asked = lookup.get();
    session.setServerLookup(std::move(lookup));
    QVERIFY(session.start(name, QStringLiteral("5020"), 2048));
    QCOMPARE(asked->asked, {name});
    if (name.endsWith(QLatin1String(".local"))) {
        // last() is nullptr while no runner exists, so no run starts before the answer.
        QCOMPARE(runners.last(), nullptr); // nothing runs before the answer
        session.tick();
        if (stopWhileLooking)
            session.stop();
        // In the stopped row the answer comes after stop and must start nothing.
        emit asked->found(QStringLiteral("10.0.0.7"));
    }
    if (toolGets.isEmpty()) {
        QCOMPARE(runners.last(), nullptr);
        return;
    }
    QVERIFY(runners.last());
    QVERIFY(runners.last()->startedCommands.value(0).arguments.contains(toolGets));
    // Once an address was found, the name itself is not among the tool's arguments.
    QVERIFY(
        !runners.last()->startedCommands.value(0).arguments.contains(QStringLiteral("nas.local")));
}

void TestSessions::clientPreparesToolBeforeEveryRun()
{
    FakeRunner *runner = startClient();
    ClientSession &session = *m_client;
    // A run that ends without lines, which counts as no failure.
    runner->finishRun();
    runQueuedWork();
    // One preparation at start and one before the second run.
    QCOMPARE(m_preparations, 2);

    m_preparationError = QStringLiteral("No space left on device");
    runner->finishRun();
    runQueuedWork();
    // The failed preparation is reported through toolNotReady with its text, and the session stops
    // before a third start.
    QCOMPARE(m_reports->notReady, {m_preparationError});
    QVERIFY(!session.running());
    QCOMPARE(runner->starts, 2);
    // While preparation keeps failing, start is refused and runs nothing.
    QVERIFY(!session.start(QStringLiteral("srv"), QStringLiteral("5020"), 2048));
    QVERIFY(!session.running());
    QCOMPARE(runner->starts, 2);
}

void TestSessions::serverTakesEveryLineOfATickInOrder()
{
    FakeRunners runners;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    Reports reports(session);
    // The first tick starts the tool; lines it prints are read at a later tick.
    session.tick();
    FakeRunner *runner = runners.last();
    // Two clients report in the same tick, between them a client that broke off.
    runner->print({serverReport(40001, 94371840), QStringLiteral("recv failed: Connection reset"),
                   serverReport(40002, 20971520)});
    session.tick();
    // Both report lines become rows in order; the broken-off client's line between them makes
    // none.
    QCOMPARE(reports.rows.size(), 2);
    QCOMPARE(reports.rows[0].value(1), QStringLiteral("90 Mbit/s"));
    QCOMPARE(reports.rows[1].value(1), QStringLiteral("20 Mbit/s"));
    QCOMPARE(session.rowCount(), 2);
    // The average of the two rows: (90 + 20) / 2 = 55.
    QCOMPARE(session.reportStep().statistics().AverageSpeed(), 55);
}

void TestSessions::serverKeepsNoSeenLine()
{
    FakeRunners runners;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    int reported = 0;
    connect(&session, &ToolSession::reported, this, [&reported] { ++reported; });
    session.tick();
    FakeRunner *runner = runners.last();
    const QString line = serverReport(40001, 94371840);
    for (int batch = 0; batch < 100; ++batch) {
        // 100 batches of 1000 report lines each.
        runner->print(QStringList(1000, line));
        session.tick();
        // Each tick consumes every line it reads, so nothing builds up over 100000 lines.
        QVERIFY(session.toolOutput().isEmpty());
    }
    QCOMPARE(reported, 100000);
}

void TestSessions::serverReportsToolFailureOnce_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("toolEnds");
    QTest::addColumn<int>("startFailures");
    QTest::addColumn<QString>("toolText");
    const QString bind = QStringLiteral("listener bind failed: Address already in use");
    // A bind failure is reported whether the tool keeps running or ends.
    QTest::newRow("bind failed, still running") << QStringList{bind} << false << 0 << bind;
    QTest::newRow("bind failed, then ended") << QStringList{bind} << true << 0 << bind;
    // With one start failure, the text comes from the failed start itself.
    QTest::newRow("cannot start")
        << QStringList{} << false << 1
        << QStringLiteral("error: cannot start \"/tools/IPerf.exe\": execvp: Permission denied");
}

void TestSessions::serverReportsToolFailureOnce()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, toolEnds);
    QFETCH(int, startFailures);
    QFETCH(QString, toolText);
    FakeRunners runners;
    runners.startFailures = startFailures;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    QStringList failures;
    connect(&session, &ServerSession::toolFailed, this,
            [&failures](ServerSession::Failure failure, const QString &text) {
                // Every row expects CannotListen.
                QCOMPARE(failure, ServerSession::Failure::CannotListen);
                failures << text;
            });
    session.tick();
    FakeRunner *runner = runners.last();
    if (toolEnds)
        runner->finishRun(lines);
    else
        runner->print(lines);
    runQueuedWork();
    session.tick();
    // Exactly one failure carrying the tool's text after the tick that follows it.
    QCOMPARE(failures, {toolText});
    session.tick();
    if (runner->isRunning())
        runner->finishRun();
    runQueuedWork();
    // Later ticks and the tool's end add no second report, and the tool is not started again.
    QCOMPARE(failures.size(), 1);
    QCOMPARE(runner->starts, 1);
}

void TestSessions::serverStartsAtFirstTickWithPortOfThatMoment()
{
    FakeRunners runners;
    QString port = QStringLiteral("5020");
    ServerSession session(access(runners), [&port] { return port; });
    // Before the first tick there is no tool and no runner.
    QVERIFY(!session.toolStarted());
    QVERIFY(runners.made.isEmpty());
    // The port is read at the first tick, not at construction, so the changed value 6000 is used.
    port = QStringLiteral("6000");
    session.tick();
    QVERIFY(session.toolStarted());
    QCOMPARE(session.listeningPort(), QStringLiteral("6000"));
    QPointer<FakeRunner> runner = runners.last();
    QVERIFY(runner->startedCommands.value(0).arguments.contains(QStringLiteral("6000")));
    // A client's broken-off run is no failure: the tool goes on listening.
    runner->print({QStringLiteral("recv failed: Connection reset by peer")});
    // Two ticks after that line bring neither a second start nor a stop.
    session.tick();
    session.tick();
    QCOMPARE(runner->starts, 1);
    QVERIFY(runner->isRunning());
    session.close();
    // close releases the runner, which the QPointer shows as null.
    QVERIFY(runner.isNull());
}

void TestSessions::runSpacingBacksOff_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("failedInRow");
    QTest::addColumn<int>("spacing");
    QTest::newRow("back to back") << 0 << 0 << 0;
    QTest::newRow("interval") << 60000 << 0 << 60000;
    // With no interval the wait doubles per failure from one second: 1000, 2000, and 8000 at the
    // fourth, 1000 × 2³.
    QTest::newRow("first failure") << 0 << 1 << 1000;
    QTest::newRow("second") << 0 << 2 << 2000;
    QTest::newRow("fourth") << 0 << 4 << 8000;
    // Doubling would give 16000 here, but the wait is capped at 10000.
    QTest::newRow("fifth reaches the cap") << 0 << 5 << 10000;
    QTest::newRow("thousandth stays at the cap") << 0 << 1000 << 10000;
    // The longer of interval and back-off is used: 60000 over the capped 10000.
    QTest::newRow("a longer interval wins") << 60000 << 1000 << 60000;
    // A 3000 interval with 3 failures gives 4000, since the back-off is longer.
    QTest::newRow("a shorter interval backs off") << 3000 << 3 << 4000;
}

void TestSessions::runSpacingBacksOff()
{
    QFETCH(int, interval);
    QFETCH(int, failedInRow);
    QFETCH(int, spacing);
    // Both sides are compared as qint64, so the int column matches the duration's count.
    QCOMPARE(qint64(runSpacing(std::chrono::milliseconds(interval), failedInRow).count()),
             qint64(spacing));
}

void TestSessions::clientKeepsGoingWithARowPerFailedRun()
{
    FakeRunners runners;
    ClientSession session(access(runners));
    ClientSession::Pace pace;
    pace.keepGoing = true;
    // With keepGoing set, failed runs do not stop the session.
    pace.run = {2, true};
    session.setPace(pace);
    ClientStops stops(session);
    Reports reports(session);
    QStringList failedRuns;
    connect(&session, &ClientSession::runFailed, this,
            [&failedRuns](ClientSession::StopReason, const QString &text) { failedRuns << text; });
    QVERIFY(session.start(QStringLiteral("srv"), QStringLiteral("5020"), 2048));
    FakeRunner *runner = runners.last();
    // From the seventh argument on: pace.run's 2 follows -t, then the options as listed.
    QCOMPARE(runner->startedCommands.value(0).arguments.mid(6),
             (QStringList{"-t", "2", "-y", "C", "-R"}));
    // Far more failures than the window's rule allows; each is told, none stops the session.
    // Three, so the waits stay short: 1, 2 and 4 seconds.
    const Runs runs{{"x", kRefused}, {}, {clientReport(0)}};
    // A refusal after another line, a silent run and a 0 bits/s report: with keepGoing, each of
    // these emits runFailed, including the two that clientFailureRuleRunByRun does not count.
    for (int run = 0; run < runs.size(); ++run) {
        runner->finishRun(runs[run]);
        runQueuedWork();
        // Backing off: the next run waits for its timer, which nothing else starts early.
        session.tick();
        // Right after the end a tick starts nothing: the next run waits for the back-off timer.
        QCOMPARE(runner->starts, run + 1);
        // The waits are 1, 2 and 4 seconds in turn, within the 20000 ms timeout.
        QTRY_COMPARE_WITH_TIMEOUT(runner->starts, run + 2, 20000);
    }
    // Each failed run's text: the refusal rather than the x before it, empty for the silent run,
    // the 0 report line itself.
    QCOMPARE(failedRuns, (QStringList{kRefused, QString(), clientReport(0)}));
    QVERIFY(stops.reasons.isEmpty());
    // The first good result: the next run follows at once again.
    runner->finishRun({clientReport(94371840)});
    runQueuedWork();
    // After the good run the next one starts on the queued work at once: 3 failed runs and the
    // good one, then this fifth start.
    QCOMPARE(runner->starts, runs.size() + 2);
    QCOMPARE(reports.rows.size(), 1);
    QCOMPARE(failedRuns.size(), runs.size());
    QCOMPARE(runner->overlappingStarts, 0);
}

void TestSessions::clientRunsAtItsInterval()
{
    FakeRunners runners;
    ClientSession session(access(runners));
    ClientSession::Pace pace;
    pace.interval = std::chrono::milliseconds(300);
    session.setPace(pace);
    QVERIFY(session.start(QStringLiteral("srv"), QStringLiteral("5020"), 2048));
    FakeRunner *runner = runners.last();
    runner->finishRun({clientReport(94371840)});
    runQueuedWork();
    session.tick();
    // Well within the interval, as the run ended at once: the next one waits for it.
    QCOMPARE(runner->starts, 1);
    // The first run ended at once, so the next waits out the 300 ms interval instead of starting
    // on the run's end.
    QTRY_COMPARE(runner->starts, 2);
    // Without --keep-going the window's failure rule holds, at the interval's pace.
    ClientStops stops(session);
    // The ClientStops is connected only now, so earlier outcomes are not in it.
    for (int run = 2; run <= 4; ++run) {
        QTRY_COMPARE(runner->starts, run);
        // Three refusals in a row stop the session, as without a pace.
        runner->finishRun({kRefused});
        runQueuedWork();
    }
    QCOMPARE(stops.reasons, {ClientSession::StopReason::ConnectionFailed});
    QVERIFY(!session.running());
}

void TestSessions::restartRule_data()
{
    QTest::addColumn<Times>("startsAndEnds"); // start, end, start, end, ...
    QTest::addColumn<bool>("served");         // whether each tool served before its end
    QTest::addColumn<Times>("waits");         // what each end gives
    // Ended 100 ms after starting: waiting 900 ms puts the restart one second after the last
    // start.
    QTest::newRow("ended at once waits for the second") << Times{0, 100} << false << Times{900};
    // Ended after an hour, so the restart needs no wait.
    QTest::newRow("ended after serving a while starts at once")
        << Times{0, 3600000} << false << Times{0};
    // Five ends within ten seconds: four waits of 990 ms, then -1, meaning give up.
    QTest::newRow("the fifth exit within ten seconds gives up")
        << Times{0, 10, 1000, 1010, 2000, 2010, 3000, 3010, 4000, 4010} << false
        << Times{990, 990, 990, 990, -1};
    // Ends at 10, 3010, 6010, 9010, 12010 and 15010 ms: no ten-second span holds five of them, so
    // every end gives 990.
    QTest::newRow("five exits spread wider go on")
        << Times{0, 10, 3000, 3010, 6000, 6010, 9000, 9010, 12000, 12010, 15000, 15010} << false
        << Times{990, 990, 990, 990, 990, 990};
    // With served set, even five quick ends keep the one-second spacing and never give up.
    QTest::newRow("ends after serving never give up, still once a second")
        << Times{0, 10, 1000, 1010, 2000, 2010, 3000, 3010, 4000, 4010, 5000, 5010} << true
        << Times{990, 990, 990, 990, 990, 990};
}

void TestSessions::restartRule()
{
    QFETCH(Times, startsAndEnds);
    QFETCH(bool, served);
    RestartRule rule;
    Times waits;
    // Entries are fed in pairs, started then ended, collecting each wait.
    for (qsizetype i = 0; i + 1 < startsAndEnds.size(); i += 2) {
        rule.started(startsAndEnds.at(i));
        waits << rule.ended(startsAndEnds.at(i + 1), served);
    }
    QTEST(waits, "waits");
}

void TestSessions::serverRestartsAToolThatEnded_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toolText");
    // No output, or only report lines, gives the restart an empty text.
    QTest::newRow("ended without a word") << QStringList{} << QString();
    QTest::newRow("ended after reports") << QStringList{serverReport(40001, 94371840)} << QString();
    // A non-report line the tool printed before ending becomes the restart's text.
    QTest::newRow("aborted with the tool's words")
        << QStringList{"malloc(): unsorted double linked list corrupted"}
        << "malloc(): unsorted double linked list corrupted";
}

void TestSessions::serverRestartsAToolThatEnded()
{
    QFETCH(QStringList, lines);
    FakeRunners runners;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    QStringList restarts;
    int failures = 0;
    int startedSignals = 0;
    connect(&session, &ServerSession::restarted, this,
            [&restarts](const QString &text) { restarts << text; });
    connect(&session, &ServerSession::toolFailed, this, [&failures] { ++failures; });
    connect(&session, &ServerSession::started, this, [&startedSignals] { ++startedSignals; });
    session.tick();
    FakeRunner *runner = runners.last();
    runner->finishRun(lines, true);
    runQueuedWork();
    // The restart comes after its wait, so the second start is awaited with QTRY.
    QTRY_COMPARE(runner->starts, 2);
    QTEST(restarts.value(0), "toolText");
    QCOMPARE(restarts.size(), 1);
    QVERIFY(runner->isRunning());
    // The restart uses the same arguments as the first start.
    QCOMPARE(runner->startedCommands.value(1).arguments,
             runner->startedCommands.value(0).arguments);
    // After a restart a taken port is one more end, not the start's "cannot listen".
    runner->print({QStringLiteral("listener bind failed: Address already in use")});
    session.tick();
    QVERIFY(!runner->isRunning());
    QTRY_COMPARE(runner->starts, 3);
    // The bind failure after a restart ends the tool and brings a third start, but no toolFailed.
    QCOMPARE(failures, 0);
    QCOMPARE(startedSignals, 1); // the announcement is made once and stays
    QCOMPARE(runner->overlappingStarts, 0);
}

void TestSessions::serverStopsAToolThatKeepsEnding()
{
    FakeRunners runners;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    QList<ServerSession::Failure> failures;
    QStringList texts;
    connect(&session, &ServerSession::toolFailed, this,
            [&](ServerSession::Failure failure, const QString &text) {
                failures << failure;
                texts << text;
            });
    session.tick();
    FakeRunner *runner = runners.last();
    // Each start ends at once and silently, up to DeathLimit starts.
    for (int start = 1; start <= RestartRule::DeathLimit; ++start) {
        QTRY_COMPARE(runner->starts, start);
        // Ends at once without a word: it never served.
        runner->finishRun();
        runQueuedWork();
    }
    // One KeepsEnding failure with an empty text, since the tool said nothing.
    QCOMPARE(failures, {ServerSession::Failure::KeepsEnding});
    QCOMPARE(texts, {QString()});
    QTest::qWait(1500); // longer than a restart's wait: proves none comes
    QCOMPARE(runner->starts, RestartRule::DeathLimit);
}

void TestSessions::serverRestartsAToolThatStopsListening()
{
    FakeRunners runners;
    ServerSession session(access(runners), [] { return QStringLiteral("5020"); });
    QStringList restarts;
    connect(&session, &ServerSession::restarted, this,
            [&restarts](const QString &text) { restarts << text; });
    session.tick();
    FakeRunner *runner = runners.last();
    // Hung by what it was sent: running, but its listening socket is gone.
    m_toolListens = true;
    // Listening once marks the tool as having served; a later tick that finds it not listening
    // stops it.
    session.tick();
    m_toolListens = false;
    session.tick();
    // Stopped once and started again once.
    QCOMPARE(runner->stops, 1);
    QTRY_COMPARE(runner->starts, 2);
    QCOMPARE(restarts.size(), 1);
    // Having listened, it had served: such ends never stop the server.
    for (int start = 2; start <= RestartRule::DeathLimit + 1; ++start) {
        // Each start is awaited because the restart follows a wait.
        QTRY_COMPARE(runner->starts, start);
        m_toolListens = true;
        session.tick();
        m_toolListens = false;
        session.tick();
    }
    // Even after DeathLimit + 1 such ends the server keeps restarting, because each tool had
    // listened.
    QTRY_COMPARE(runner->starts, RestartRule::DeathLimit + 2);
    QCOMPARE(restarts.size(), RestartRule::DeathLimit + 1);
}

// QTEST_GUILESS_MAIN provides a QCoreApplication, enough for sessions that use no widgets.
QTEST_GUILESS_MAIN(TestSessions)
#include "tst_sessions.moc"

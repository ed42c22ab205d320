#include "commandlines.h"
#include "iperfdeployment.h"
#include "processrunner.h"
#include "roottest.h"
#include "torvaneunit.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

/*!
 * Another program put in the tool's place between the check and the start must never run:
 * a second user (made here) swaps folders, or a file is renamed over the tool, over and over,
 * while the tool is checked and started again and again. The foreign program would leave a
 * marker file.
 */
class TestToolRace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void swappedFolderRunsNothingForeign_data();
    void swappedFolderRunsNothingForeign();
    void fileRenamedOverToolRunsNothingForeign();

private:
    struct Outcome
    {
        long swapAttempts = 0;
        int started = 0;
        int refused = 0;
        QString lastError;
    };
    /// Checks and starts the tool in \a tempDir while \a swapper runs, until it has tried at
    /// least 10,000 swaps and the tool has been checked 50 times, or a minute has gone.
    Outcome checkAndStartDuring(QProcess &swapper, const QString &tempDir);
    void startSwapper(QProcess &swapper, uint uid, uint gid, const QStringList &arguments);
    static void writeForeignProgram(const QString &path, const QString &marker);

    QString m_user = QStringLiteral("torvrace%1").arg(::getpid());
    uint m_uid = 0;
    uint m_gid = 0;
    bool m_userMade = false;
};

namespace {

constexpr long kSwaps = 10000;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void setMode(const QString &path, mode_t mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

void TestToolRace::initTestCase()
{
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    QVERIFY(run(QStringLiteral("useradd"),
                {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_user}));
    m_userMade = true;
    const passwd *entry = ::getpwnam(m_user.toLocal8Bit().constData());
    QVERIFY(entry);
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

void TestToolRace::cleanupTestCase()
{
    if (m_userMade)
        run(QStringLiteral("userdel"), {m_user});
}

void TestToolRace::writeForeignProgram(const QString &path, const QString &marker)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toLocal8Bit());
    file.close();
    setMode(path, 0755);
}

void TestToolRace::startSwapper(QProcess &swapper, uint uid, uint gid, const QStringList &arguments)
{
    swapper.start(QStringLiteral(RACE_SWAPPER),
                  QStringList{QString::number(uid), QString::number(gid)} + arguments);
    QVERIFY(swapper.waitForStarted(5000));
}

TestToolRace::Outcome TestToolRace::checkAndStartDuring(QProcess &swapper, const QString &tempDir)
{
    Outcome outcome;
    const QDeadlineTimer deadline(60000);
    ProcessRunner runner;
    QStringList output;
    runner.setOutput(&output);
    int checks = 0;
    while ((outcome.swapAttempts < kSwaps || checks < 50) && !deadline.hasExpired()) {
        ++checks;
        const DeployResult deployed = IPerfDeployment::deploy(tempDir);
        if (deployed.ok()) {
            output.clear();
            runner.setCommand({toolPath(tempDir), {"-v"}, {}, deployed.executable()});
            QSignalSpy finished(&runner, &ConsoleRunner::finished);
            if (runner.start() && (finished.count() > 0 || finished.wait(10000))) {
                ++outcome.started;
                // What ran is the tool: it tells its version.
                if (!output.join('\n').contains(QLatin1String("iperf version")))
                    outcome.lastError = output.join('\n');
            }
        } else {
            ++outcome.refused;
            outcome.lastError = deployed.error();
        }
        swapper.waitForReadyRead(0);
        const QStringList counts =
            QString::fromLatin1(swapper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (!counts.isEmpty())
            outcome.swapAttempts = counts.last().toLong();
    }
    swapper.terminate();
    swapper.waitForFinished(10000);
    const QStringList counts =
        QString::fromLatin1(swapper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (!counts.isEmpty())
        outcome.swapAttempts = counts.last().toLong();
    return outcome;
}

void TestToolRace::swappedFolderRunsNothingForeign_data()
{
    QTest::addColumn<int>("sharedMode");
    QTest::addColumn<bool>("accepted");
    // Others may rename there: the folder is refused, whichever of the two it is at the check.
    QTest::newRow("temp folder in a folder all may write to") << 0777 << false;
    // The sticky bit keeps the other user from renaming our folder: the swaps fail.
    QTest::newRow("temp folder in a sticky folder all may write to") << 01777 << true;
}

void TestToolRace::swappedFolderRunsNothingForeign()
{
    QFETCH(int, sharedMode);
    QFETCH(bool, accepted);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    setMode(base.path(), 0755);
    const QString shared = base.filePath(QStringLiteral("shared"));
    const QString tempDir = shared + QStringLiteral("/tmp");
    const QString foreign = shared + QStringLiteral("/foreign");
    const QString marker = base.filePath(QStringLiteral("marker"));
    QVERIFY(QDir().mkpath(tempDir));
    QVERIFY(QDir().mkpath(foreign));
    setMode(shared, mode_t(sharedMode));
    setMode(tempDir, 0700);
    writeForeignProgram(toolPath(foreign), marker);
    for (const QString &path : {foreign, toolPath(foreign)})
        QCOMPARE(::chown(QFile::encodeName(path).constData(), m_uid, m_gid), 0);

    QProcess swapper;
    startSwapper(swapper, m_uid, m_gid, {"exchange", tempDir, foreign});
    const Outcome outcome = checkAndStartDuring(swapper, tempDir);
    QVERIFY2(outcome.swapAttempts >= kSwaps, qPrintable(QString::number(outcome.swapAttempts)));
    QVERIFY2(!QFileInfo::exists(marker), "a foreign program ran");
    if (accepted) {
        QCOMPARE(outcome.refused, 0);
        QVERIFY(outcome.started > 0);
        QVERIFY2(outcome.lastError.isEmpty(), qPrintable(outcome.lastError));
    } else {
        QCOMPARE(outcome.started, 0);
        QCOMPARE(outcome.lastError,
                 QStringLiteral("The folder %1 on the way to the temp folder %2 can be changed by "
                                "other users (others may write to it and it has no sticky bit, "
                                "or it belongs to another user); Torvane will not run a program "
                                "from the temp folder.")
                     .arg(shared, tempDir));
    }
}

void TestToolRace::fileRenamedOverToolRunsNothingForeign()
{
    QTemporaryDir tempDir;
    QTemporaryDir elsewhere;
    QVERIFY(tempDir.isValid() && elsewhere.isValid());
    const QString marker = elsewhere.filePath(QStringLiteral("marker"));
    const QString foreign = elsewhere.filePath(QStringLiteral("foreign"));
    writeForeignProgram(foreign, marker);

    // The same user as the program: the file is ours, so only its bytes tell it apart.
    QProcess swapper;
    startSwapper(swapper, ::geteuid(), ::getegid(), {"replace", foreign, toolPath(tempDir.path())});
    const Outcome outcome = checkAndStartDuring(swapper, tempDir.path());
    QVERIFY2(outcome.swapAttempts >= kSwaps, qPrintable(QString::number(outcome.swapAttempts)));
    QVERIFY2(!QFileInfo::exists(marker), "a foreign program ran");
    QVERIFY(outcome.started > 0);
    QVERIFY2(outcome.lastError.isEmpty(), qPrintable(outcome.lastError));
}

int main(int argc, char *argv[])
{
    // A second user and a chown: root only.
    RootTest::requireRoot();
    QCoreApplication app(argc, argv);
    TestToolRace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toolrace.moc"

/*
 * Tests IPerfDeployment, which writes the embedded tool and its licence into a given temp folder
 * and hands over the written or found executable. The cases cover a first write and a later reuse
 * without rewriting, replacing differing copies of the user's own, and refusing links, pipes,
 * files of other users and files writable by others. They also cover folder and ancestor
 * permission checks, the open descriptor handed over, rollback after a partial write, a full disk
 * and cleanUp. init resets the language to English and gives each test a fresh folder; cleanup
 * unmounts the tmpfs that the full-disk test may mount. Messages are compared word for word in
 * English and by prefix in German after Torvane_Unit::LanguageOffset is switched.
 */
#include "commandlines.h"
#include "iperfdeployment.h"
#include "resourceids.h"
#include "roottest.h"
#include "torvaneresources.h"
#include "torvaneunit.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened yields an empty array instead of a failure.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode is set by chmod after writing, so the umask cannot change it. A failed check here
// returns from this helper only, and the calling test is marked failed.
void writeFile(const QString &path, const QByteArray &bytes, mode_t mode = 0700)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// lstat reports a link itself, not its target. The zero initialisation makes a failed call return
// all-zero fields.
struct stat statOf(const QString &path)
{
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

QByteArray embeddedTool()
{
    return TorvaneResources::rawData(ResourceId::IPerfExecutable);
}

// True only if the program finishes within 10 s, normally, with exit code 0. A program that cannot
// start also gives false.
bool runCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class TestDeployment : public QObject
{
    Q_OBJECT

public:
    // QTEST_GUILESS_MAIN calls this before any test runs.
    static void initMain() { RootTest::requireRootInRootRun(); }

private slots:
    void init();
    void cleanup();
    void writesBothFilesOnce();
    void replacesDifferingExecutableOfOwn_data();
    void replacesDifferingExecutableOfOwn();
    void comparesAgainAfterInPlaceChange();
    void refusesUntrustedExecutable_data();
    void refusesUntrustedExecutable();
    void checksTheFolder_data();
    void checksTheFolder();
    void checksEveryFolderOnTheWay_data();
    void checksEveryFolderOnTheWay();
    void handsOverTheCheckedFile();
    void refusesDirectoryInTheWay();
    void keepsNoHalfDeployment();
    void fullDiskGivesTheSystemsReason();
    void cleanUpRemovesOwnFilesOnly_data();
    void cleanUpRemovesOwnFilesOnly();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set only while the full-disk test has a tmpfs mounted over m_dir, so that cleanup can
    // unmount it before the folder is replaced.
    QString m_mountPoint;
    QString exe() const { return toolPath(m_dir->path()); }
    QString license() const { return IPerfDeployment::licensePath(m_dir->path()); }
};

void TestDeployment::init()
{
    // Reset every time because some tests switch to German.
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDeployment::cleanup()
{
    if (!m_mountPoint.isEmpty())
        runCommand(QStringLiteral("umount"), {m_mountPoint});
    m_mountPoint.clear();
}

void TestDeployment::writesBothFilesOnce()
{
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
    QCOMPARE(readAll(exe()), embeddedTool());
    QCOMPARE(readAll(license()), TorvaneResources::rawData(ResourceId::IPerfLicense));
    // Masking with 07777 includes the setuid, setgid and sticky bits, so the mode must be exactly
    // 0700.
    QCOMPARE(statOf(exe()).st_mode & 07777, mode_t(0700));

    // A second start finds the executable and writes nothing, not even a missing licence.
    QVERIFY(QFile::remove(license()));
    const struct stat before = statOf(exe());
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
    const struct stat after = statOf(exe());
    // The same inode and nanosecond modification time show that the file was neither replaced by a
    // rename nor rewritten in place.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QVERIFY(!QFileInfo::exists(license()));
}

void TestDeployment::replacesDifferingExecutableOfOwn_data()
{
    // Every row leaves an executable of the user's own that must still be replaced. Same size with
    // other bytes shows that size alone is not enough. The exact tool with mode 0600 shows that
    // the mode is checked too.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::newRow("empty file") << QByteArray() << 0700;
    QTest::newRow("truncated tool") << embeddedTool().left(embeddedTool().size() / 2) << 0700;
    QTest::newRow("another program") << QByteArray("#!/bin/sh\necho planted\n") << 0700;
    QTest::newRow("same size, other bytes") << QByteArray(embeddedTool().size(), 'x') << 0700;
    QTest::newRow("the tool, not executable") << embeddedTool() << 0600;
}

void TestDeployment::replacesDifferingExecutableOfOwn()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    writeFile(exe(), content, mode_t(mode));
    const DeployResult result = IPerfDeployment::deploy(m_dir->path());
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(readAll(exe()), embeddedTool());
    QCOMPARE(statOf(exe()).st_mode & 07777, mode_t(0700));
    QCOMPARE(readAll(license()), TorvaneResources::rawData(ResourceId::IPerfLicense));
}

void TestDeployment::comparesAgainAfterInPlaceChange()
{
    // Same inode, same size, modification time set back: the change time still tells.
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
    const struct stat before = statOf(exe());
    {
        QFile file(exe());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(100));
        QCOMPARE(file.write("XXXX"), qint64(4));
    }
    // Puts access and modification times back to their earlier values. The change time cannot be
    // set this way, so it still shows the write.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(exe()).constData(), times, 0), 0);
    QVERIFY(readAll(exe()) != embeddedTool());
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
    QCOMPARE(readAll(exe()), embeddedTool());
}

void TestDeployment::refusesUntrustedExecutable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("writable by the group") << "group-writable";
    QTest::newRow("writable by others") << "world-writable";
    QTest::newRow("owned by another user") << "foreign";
    QTest::newRow("named pipe") << "fifo";
}

void TestDeployment::refusesUntrustedExecutable()
{
    QFETCH(QString, kind);
    const QString target = m_dir->filePath(QStringLiteral("elsewhere"));
    if (kind == QLatin1String("link")) {
        writeFile(target, "#!/bin/sh\n");
        QVERIFY(QFile::link(target, exe()));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, exe()));
    } else if (kind == QLatin1String("group-writable")) {
        writeFile(exe(), "x", 0770);
    } else if (kind == QLatin1String("world-writable")) {
        writeFile(exe(), "x", 0702);
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(exe()).constData(), 0700), 0);
    } else {
        TORVANE_SKIP_UNLESS_ROOT_RUN(); // changes a file's owner
        writeFile(exe(), "x");
        QCOMPARE(::chown(QFile::encodeName(exe()).constData(), 65534, 65534), 0);
    }
    // The name counts as present even as a dangling link or a pipe, yet it fails the ownership and
    // permission check.
    QVERIFY(IPerfDeployment::executableExists(m_dir->path()));
    QVERIFY(!IPerfDeployment::executableIsTrusted(m_dir->path()));
    const DeployResult result = IPerfDeployment::deploy(m_dir->path());
    QVERIFY(!result.ok());
    QCOMPARE(result.error(), exe() + QStringLiteral(" is not a file of your own that only you "
                                                    "can change; Torvane will not run it."));
    // The refusal comes before the licence is written.
    QVERIFY(!QFileInfo::exists(license()));
    // For a link, readAll would read the target, and opening a pipe for reading would wait for a
    // writer, so only plain files get their content checked.
    if (kind == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(target)); // nothing was written through the link
    else if (kind != QLatin1String("link") && kind != QLatin1String("fifo"))
        QCOMPARE(readAll(exe()), QByteArray("x"));
}

void TestDeployment::checksTheFolder_data()
{
    // A folder passes only if the effective user owns it and nobody else may write to it, or if it
    // carries the sticky bit. So 01777 of the user's own passes, while 0770 and a 01777 folder of
    // another uid fail.
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<bool>("accepted");
    const uint self = ::geteuid();
    QTest::newRow("private") << 0700 << self << true;
    QTest::newRow("everybody's, sticky like /tmp") << 01777 << self << true;
    QTest::newRow("readable by all") << 0755 << self << true;
    QTest::newRow("writable by all, not sticky") << 0777 << self << false;
    QTest::newRow("writable by the group, not sticky") << 0770 << self << false;
    QTest::newRow("another user's, even sticky") << 01777 << 65534u << false;
}

void TestDeployment::checksTheFolder()
{
    QFETCH(int, mode);
    QFETCH(uint, owner);
    QFETCH(bool, accepted);
    const QString folder = m_dir->path();
    // Changing the owner needs root.
    if (owner != ::geteuid()) {
        TORVANE_SKIP_UNLESS_ROOT_RUN(); // changes a folder's owner
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);

    const DeployResult english = IPerfDeployment::deploy(folder);
    QCOMPARE(english.ok(), accepted);
    // A refused folder gets no executable written into it.
    QCOMPARE(IPerfDeployment::executableExists(folder), accepted);
    if (accepted)
        return;
    QCOMPARE(english.error(),
             QStringLiteral("The temp folder %1 can be changed by other users (others may write "
                            "to it and it has no sticky bit, or it belongs to another user); "
                            "Torvane will not run a program from it.")
                 .arg(folder));
    // The German message starts with the same folder path.
    Torvane_Unit::LanguageOffset = Torvane_Unit::German;
    const DeployResult german = IPerfDeployment::deploy(folder);
    QVERIFY2(german.error().startsWith(QStringLiteral("Der Temp-Ordner ") + folder),
             qPrintable(german.error()));
}

void TestDeployment::checksEveryFolderOnTheWay_data()
{
    // The temp folder itself is always private, so the parent's mode and owner decide. In the link
    // rows, the given path is a link placed in the private test folder; the check must follow it
    // to the real parent.
    QTest::addColumn<int>("parentMode");
    QTest::addColumn<uint>("parentOwner");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("accepted");
    const uint self = ::geteuid();
    QTest::newRow("parent private") << 0700 << self << false << true;
    QTest::newRow("parent sticky, writable by all") << 01777 << self << false << true;
    QTest::newRow("parent writable by all, not sticky") << 0777 << self << false << false;
    QTest::newRow("parent writable by the group") << 0775 << self << false << false;
    QTest::newRow("parent of another user") << 0755 << 65534u << false << false;
    QTest::newRow("reached through a link") << 0700 << self << true << true;
    QTest::newRow("link into a parent writable by all") << 0777 << self << true << false;
}

// Whoever may rename a folder on the way may put another folder in the temp folder's place.
void TestDeployment::checksEveryFolderOnTheWay()
{
    QFETCH(int, parentMode);
    QFETCH(uint, parentOwner);
    QFETCH(bool, throughLink);
    QFETCH(bool, accepted);
    const QString parent = m_dir->filePath(QStringLiteral("parent"));
    const QString folder = parent + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    if (parentOwner != ::geteuid()) {
        TORVANE_SKIP_UNLESS_ROOT_RUN(); // changes a folder's owner
        QCOMPARE(::chown(QFile::encodeName(parent).constData(), parentOwner, parentOwner), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(parent).constData(), mode_t(parentMode)), 0);
    const QString given = throughLink ? m_dir->filePath(QStringLiteral("link")) : folder;
    if (throughLink)
        QVERIFY(QFile::link(folder, given));

    const DeployResult result = IPerfDeployment::deploy(given);
    QCOMPARE(result.ok(), accepted);
    // Presence is checked at the real folder, where a link deployment writes.
    QCOMPARE(IPerfDeployment::executableExists(folder), accepted);
    // The error names the real parent but repeats the temp folder path as it was given.
    if (!accepted)
        QCOMPARE(result.error(),
                 QStringLiteral("The folder %1 on the way to the temp folder %2 can be changed by "
                                "other users (others may write to it and it has no sticky bit, "
                                "or it belongs to another user); Torvane will not run a program "
                                "from the temp folder.")
                     .arg(parent, given));
    ::chmod(QFile::encodeName(parent).constData(), 0700);
}

// What is handed over is the file that was checked, open: a file renamed over the name later
// is not what runs.
void TestDeployment::handsOverTheCheckedFile()
{
    for (int deployment = 0; deployment < 2; ++deployment) {
        // First written, then found and compared.
        const DeployResult result = IPerfDeployment::deploy(m_dir->path());
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // The executable stays held open; FD_CLOEXEC keeps other programs started later from
        // inheriting it.
        QVERIFY(result.executable());
        const int held = result.executable()->descriptor();
        QVERIFY(::fcntl(held, F_GETFD) & FD_CLOEXEC);
        struct stat status;
        QCOMPARE(::fstat(held, &status), 0);
        // At this point the held descriptor and the name still refer to the same inode.
        QCOMPARE(status.st_ino, statOf(exe()).st_ino);

        const QString other = m_dir->filePath(QStringLiteral("other"));
        writeFile(other, "#!/bin/sh\necho planted\n");
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(exe()).constData()) == 0);
        QByteArray content(embeddedTool().size() + 1, '\0');
        // Asking for one byte more than the tool returns exactly the tool's size. So the held file
        // still has exactly the tool's bytes after the rename, while the name now shows the other
        // script.
        QCOMPARE(::pread(held, content.data(), content.size(), 0), embeddedTool().size());
        content.chop(1);
        QVERIFY(content == embeddedTool());
        QVERIFY(readAll(exe()) != embeddedTool());
        // On the second pass the other file stays in place until the final deploy below replaces
        // it.
        if (deployment == 0) {
            // Renamed over a file of ours: replaced at the next start.
            QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
            QCOMPARE(readAll(exe()), embeddedTool());
        }
    }
    // Written under private names and renamed: nothing else is left in the folder.
    QVERIFY(IPerfDeployment::deploy(m_dir->path()).ok());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"IPerf-License.txt", "IPerf.exe"}));
}

void TestDeployment::refusesDirectoryInTheWay()
{
    // A folder at the executable's name does not count as an existing executable. Deployment then
    // fails to create the file and leaves the folder as it is.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("IPerf.exe")));
    QVERIFY(!IPerfDeployment::executableExists(m_dir->path()));
    const DeployResult result = IPerfDeployment::deploy(m_dir->path());
    QVERIFY(!result.ok());
    QVERIFY2(result.error().startsWith(QStringLiteral("Cannot create ") + exe() + ": "),
             qPrintable(result.error()));
    QVERIFY(QFileInfo(exe()).isDir());

    Torvane_Unit::LanguageOffset = Torvane_Unit::German;
    const QString german = IPerfDeployment::deploy(m_dir->path()).error();
    // The German message puts the path first.
    QVERIFY2(german.startsWith(exe() + QStringLiteral(" kann nicht angelegt werden: ")),
             qPrintable(german));
}

void TestDeployment::keepsNoHalfDeployment()
{
    // The licence cannot be written: the executable written just before must go again,
    // so the next start writes both.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("IPerf-License.txt")));
    QVERIFY(!IPerfDeployment::deploy(m_dir->path()).ok());
    QVERIFY(!IPerfDeployment::executableExists(m_dir->path()));
    // Only the blocking folder remains, with no executable and no temporary file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"IPerf-License.txt"});
}

void TestDeployment::fullDiskGivesTheSystemsReason()
{
    TORVANE_SKIP_UNLESS_ROOT_RUN(); // mounts a small file system
    // Room for a part of the tool only.
    const QString size = QString::number(embeddedTool().size() / 2);
    if (!runCommand(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_dir->path()}))
        QSKIP("tmpfs cannot be mounted here");
    // Recorded before any check can fail, so cleanup still unmounts.
    m_mountPoint = m_dir->path();
    // The tmpfs root would otherwise have its own mode, so it is made private for the folder check
    // to pass and leave the write as the step that fails.
    QCOMPARE(::chmod(QFile::encodeName(m_mountPoint).constData(), 0700), 0);

    const DeployResult result = IPerfDeployment::deploy(m_mountPoint);
    QVERIFY(!result.ok());
    // The reason is the system's error text for ENOSPC.
    QCOMPARE(result.error(), QStringLiteral("Cannot write %1: No space left on device").arg(exe()));
    // The partly written file is removed as well.
    QVERIFY(QDir(m_mountPoint)
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestDeployment::cleanUpRemovesOwnFilesOnly_data()
{
    // The executable is one of the user's own, missing, a link or owned by another uid, and the
    // licence may be present or not. The rows with nothing check that missing files do not disturb
    // cleanUp.
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("withLicense");
    QTest::addColumn<bool>("executableStays");
    QTest::newRow("both files") << "own" << true << false;
    QTest::newRow("licence only") << "none" << true << false;
    QTest::newRow("nothing") << "none" << false << false;
    QTest::newRow("a link stays, its target too") << "link" << true << true;
    QTest::newRow("another user's executable stays") << "foreign" << true << true;
}

void TestDeployment::cleanUpRemovesOwnFilesOnly()
{
    QFETCH(QString, executable);
    QFETCH(bool, withLicense);
    QFETCH(bool, executableStays);
    const QString target = m_dir->filePath(QStringLiteral("elsewhere"));
    if (executable == QLatin1String("own")) {
        writeFile(exe(), "x");
    } else if (executable == QLatin1String("link")) {
        writeFile(target, "target");
        QVERIFY(QFile::link(target, exe()));
    } else if (executable == QLatin1String("foreign")) {
        TORVANE_SKIP_UNLESS_ROOT_RUN(); // changes a file's owner
        writeFile(exe(), "x");
        QCOMPARE(::chown(QFile::encodeName(exe()).constData(), 65534, 65534), 0);
    }
    if (withLicense)
        writeFile(license(), "licence", 0644);
    // cleanUp always removes the licence, but removes the executable only when it is a file of the
    // user's own. It leaves links, their targets and the folder itself in place.
    IPerfDeployment::cleanUp(m_dir->path());
    QCOMPARE(IPerfDeployment::executableExists(m_dir->path()), executableStays);
    QVERIFY(!QFileInfo::exists(license()));
    if (executable == QLatin1String("link"))
        QCOMPARE(readAll(target), QByteArray("target"));
    QVERIFY(QFileInfo(m_dir->path()).isDir());
}

QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"

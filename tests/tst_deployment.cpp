#include "iperfdeployment.h"
#include "resourceids.h"
#include "torvaneresources.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes, mode_t mode = 0700)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

class TestDeployment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesBothFilesOnce();
    void usesExistingExecutableUnchanged_data();
    void usesExistingExecutableUnchanged();
    void refusesUntrustedExecutable_data();
    void refusesUntrustedExecutable();
    void refusesDirectoryInTheWay();
    void keepsNoHalfDeployment();
    void cleanUpRemovesWhatIsThere_data();
    void cleanUpRemovesWhatIsThere();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString exe() const { return IPerfDeployment::executablePath(m_dir->path()); }
    QString license() const { return IPerfDeployment::licensePath(m_dir->path()); }
};

void TestDeployment::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDeployment::writesBothFilesOnce()
{
    QVERIFY(IPerfDeployment::deploy(m_dir->path()));
    QCOMPARE(readAll(exe()), TorvaneResources::rawData(ResourceId::IPerfExecutable));
    QCOMPARE(readAll(license()), TorvaneResources::rawData(ResourceId::IPerfLicense));
    struct stat written
    {
    };
    QCOMPARE(::stat(QFile::encodeName(exe()).constData(), &written), 0);
    QCOMPARE(written.st_mode & 07777, mode_t(0700));

    // A second start finds the executable and writes nothing, not even a missing licence.
    QVERIFY(QFile::remove(license()));
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(exe()).constData(), &before), 0);
    QVERIFY(IPerfDeployment::deploy(m_dir->path()));
    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(exe()).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QVERIFY(!QFileInfo::exists(license()));
}

void TestDeployment::usesExistingExecutableUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("any content") << QByteArray("not a tool at all");
}

void TestDeployment::usesExistingExecutableUnchanged()
{
    QFETCH(QByteArray, content);
    writeFile(exe(), content);
    QVERIFY(IPerfDeployment::deploy(m_dir->path()));
    QCOMPARE(readAll(exe()), content);
    QVERIFY(!QFileInfo::exists(license()));
}

void TestDeployment::refusesUntrustedExecutable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("writable by the group") << "group-writable";
    QTest::newRow("writable by others") << "world-writable";
    QTest::newRow("owned by another user") << "foreign";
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
    } else {
        if (::geteuid() != 0)
            QSKIP("changing a file's owner needs root");
        writeFile(exe(), "x");
        QCOMPARE(::chown(QFile::encodeName(exe()).constData(), 65534, 65534), 0);
    }
    QVERIFY(IPerfDeployment::executableExists(m_dir->path()));
    QVERIFY(!IPerfDeployment::executableIsTrusted(m_dir->path()));
    QVERIFY_THROWS_EXCEPTION(DeployError, IPerfDeployment::deploy(m_dir->path()));
    QVERIFY(!QFileInfo::exists(license()));
    if (kind == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(target)); // nothing was written through the link
}

void TestDeployment::refusesDirectoryInTheWay()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("IPerf.exe")));
    QVERIFY(!IPerfDeployment::executableExists(m_dir->path()));
    try {
        IPerfDeployment::deploy(m_dir->path());
        QFAIL("a directory named IPerf.exe must stop the deployment");
    } catch (const DeployError &error) {
        QVERIFY2(error.message().contains(exe()), qPrintable(error.message()));
    }
    QVERIFY(QFileInfo(exe()).isDir());
}

void TestDeployment::keepsNoHalfDeployment()
{
    // The licence cannot be written: the executable written just before must go again,
    // so the next start writes both.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("IPerf-License.txt")));
    QVERIFY_THROWS_EXCEPTION(DeployError, IPerfDeployment::deploy(m_dir->path()));
    QVERIFY(!IPerfDeployment::executableExists(m_dir->path()));
}

void TestDeployment::cleanUpRemovesWhatIsThere_data()
{
    QTest::addColumn<bool>("withExecutable");
    QTest::addColumn<bool>("withLicense");
    QTest::newRow("both files") << true << true;
    QTest::newRow("licence only") << false << true;
    QTest::newRow("nothing") << false << false;
}

void TestDeployment::cleanUpRemovesWhatIsThere()
{
    QFETCH(bool, withExecutable);
    QFETCH(bool, withLicense);
    if (withExecutable)
        writeFile(exe(), "x");
    if (withLicense)
        writeFile(license(), "licence", 0644);
    IPerfDeployment::cleanUp(m_dir->path());
    QVERIFY(!QFileInfo::exists(exe()));
    QVERIFY(!QFileInfo::exists(license()));
    QVERIFY(QFileInfo(m_dir->path()).isDir());
}

QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"

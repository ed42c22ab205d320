#include "iperfdeployment.h"

#include "resourceids.h"
#include "torvaneresources.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace IPerfDeployment {

namespace {

bool ownedByCurrentUser(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

QByteArray resourceBytes(int id)
{
    const QByteArray bytes = TorvaneResources::rawData(id);
    if (bytes.isEmpty())
        throw DeployError(QStringLiteral("Resource %1 not found.").arg(id));
    return bytes;
}

// O_CREAT | O_EXCL: fails on anything already there, a dangling link included.
void writeNewFile(const QString &path, const QByteArray &bytes,
                  QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
        throw DeployError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        throw DeployError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
}

void replaceFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    const QFileInfo existing(path);
    if ((existing.exists() || existing.isSymLink()) && !existing.isDir() && !QFile::remove(path))
        throw DeployError(QStringLiteral("Cannot replace %1.").arg(path));
    writeNewFile(path, bytes, permissions);
}

} // namespace

QString executablePath(const QString &tempDir)
{
    return tempDir + QStringLiteral("/IPerf.exe");
}

QString licensePath(const QString &tempDir)
{
    return tempDir + QStringLiteral("/IPerf-License.txt");
}

bool executableExists(const QString &tempDir)
{
    const QFileInfo info(executablePath(tempDir));
    return info.isSymLink() || (info.exists() && !info.isDir());
}

bool executableIsTrusted(const QString &tempDir)
{
    const QFileInfo info(executablePath(tempDir));
    return !info.isSymLink() && info.isFile() && ownedByCurrentUser(info) &&
           !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

bool deploy(const QString &tempDir)
{
    if (executableExists(tempDir)) {
        if (!executableIsTrusted(tempDir))
            throw DeployError(QStringLiteral("%1 is not a file of your own that only you can "
                                             "change; Torvane will not run it.")
                                  .arg(executablePath(tempDir)));
        return true;
    }
    // Both resources are read before anything is written: the two files come together or not at
    // all.
    const QByteArray executable = resourceBytes(ResourceId::IPerfExecutable);
    const QByteArray license = resourceBytes(ResourceId::IPerfLicense);

    const QString exePath = executablePath(tempDir);
    writeNewFile(exePath, executable,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    try {
        replaceFile(licensePath(tempDir), license,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    } catch (const DeployError &) {
        QFile::remove(exePath);
        throw;
    }
    return executableExists(tempDir);
}

QString prepareRun(const QString &tempDir, const std::function<bool()> &deploy)
{
    if (executableIsTrusted(tempDir))
        return QString();
    try {
        deploy();
        return QString();
    } catch (const DeployError &error) {
        return error.message();
    }
}

void cleanUp(const QString &tempDir)
{
    for (const QString &path : {executablePath(tempDir), licensePath(tempDir)}) {
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !info.isDir())
            QFile::remove(path);
    }
}

} // namespace IPerfDeployment

#include "iperfdeployment.h"

#include "commandlines.h"
#include "resourceids.h"
#include "texttable.h"
#include "torvaneresources.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace IPerfDeployment {

namespace {

using TextTable::text;

// What changes whenever the file's bytes may have changed; equal identities need no new
// comparison.
struct FileIdentity
{
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified && changed == other.changed;
    }
};

// The identity of the last executable found to hold exactly the embedded tool.
std::optional<FileIdentity> s_verifiedExecutable;

std::optional<FileIdentity> identityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                        qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                        qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return FileIdentity{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch(),
                        info.metadataChangeTime().toMSecsSinceEpoch()};
#endif
}

bool ownedByCurrentUser(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

bool isOwnRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && ownedByCurrentUser(info);
}

// Others who can rename entries of the folder could put another program in the tool's place
// between our check and its start: the sticky bit, or nobody else writing, prevents that.
bool folderIsSafe(const QString &tempDir)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(tempDir).constData(), &status) != 0)
        return true; // creating the files fails with the system's reason
    const bool ownerMayChangeIt = status.st_uid == ::geteuid() || status.st_uid == 0;
    const bool othersMayWrite = status.st_mode & (S_IWGRP | S_IWOTH);
    return ownerMayChangeIt && (!othersMayWrite || (status.st_mode & S_ISVTX));
#else
    Q_UNUSED(tempDir);
    return true;
#endif
}

std::optional<QString> resourceMissing(const QByteArray &bytes, int id)
{
    if (bytes.isEmpty())
        return text(Text::ResourceMissing).arg(id);
    return std::nullopt;
}

// O_CREAT | O_EXCL: fails on anything already there, a dangling link included. Unbuffered,
// so a failed write leaves the system's reason (a full disk) in errorString().
std::optional<QString> writeNewFile(const QString &path, const QByteArray &bytes,
                                    QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, permissions))
        return text(Text::CannotCreate).arg(path, file.errorString());
    // A short write carries no reason; the next one fails with it.
    qint64 written = 0;
    qint64 chunk = 0;
    while (written < bytes.size() &&
           (chunk = file.write(bytes.constData() + written, bytes.size() - written)) > 0)
        written += chunk;
    if (written != bytes.size()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        return text(Text::CannotWrite).arg(path, reason);
    }
    return std::nullopt;
}

std::optional<QString> removeFile(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        return text(Text::CannotReplace).arg(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes,
                                   QFileDevice::Permissions permissions)
{
    const QFileInfo existing(path);
    if ((existing.exists() || existing.isSymLink()) && !existing.isDir()) {
        if (auto error = removeFile(path))
            return error;
    }
    return writeNewFile(path, bytes, permissions);
}

// Whether the trusted executable at \a path is exactly \a tool and may be run.
std::optional<bool> holdsTool(const QString &path, const QByteArray &tool, QString *error)
{
    const QFileInfo info(path);
    if (!info.permissions().testFlag(QFileDevice::ExeOwner) || info.size() != tool.size())
        return false;
    const std::optional<FileIdentity> identity = identityOf(path);
    if (identity && identity == s_verifiedExecutable)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = text(Text::CannotRead).arg(path, file.errorString());
        return std::nullopt;
    }
    if (file.readAll() != tool)
        return false;
    s_verifiedExecutable = identity;
    return true;
}

} // namespace

QString licensePath(const QString &tempDir)
{
    return tempDir + QStringLiteral("/IPerf-License.txt");
}

bool executableExists(const QString &tempDir)
{
    const QFileInfo info(toolPath(tempDir));
    return info.isSymLink() || (info.exists() && !info.isDir());
}

bool executableIsTrusted(const QString &tempDir)
{
    const QFileInfo info(toolPath(tempDir));
    return isOwnRegularFile(info.filePath()) &&
           !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

DeployResult deploy(const QString &tempDir)
{
    if (!folderIsSafe(tempDir))
        return DeployResult::failure(text(Text::UnsafeFolder).arg(tempDir));
    const QString exePath = toolPath(tempDir);
    const QByteArray executable = TorvaneResources::rawData(ResourceId::IPerfExecutable);
    if (auto error = resourceMissing(executable, ResourceId::IPerfExecutable))
        return DeployResult::failure(*error);

    if (executableExists(tempDir)) {
        if (!executableIsTrusted(tempDir))
            return DeployResult::failure(text(Text::UntrustedExecutable).arg(exePath));
        QString readError;
        const std::optional<bool> holds = holdsTool(exePath, executable, &readError);
        if (!holds)
            return DeployResult::failure(readError);
        if (*holds)
            return DeployResult::success();
        // Truncated, not executable or another program: ours to replace.
        if (auto error = removeFile(exePath))
            return DeployResult::failure(*error);
    }
    // Both resources are read before anything is written: the two files come together or not at
    // all.
    const QByteArray license = TorvaneResources::rawData(ResourceId::IPerfLicense);
    if (auto error = resourceMissing(license, ResourceId::IPerfLicense))
        return DeployResult::failure(*error);

    if (auto error =
            writeNewFile(exePath, executable,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return DeployResult::failure(*error);
    if (auto error = replaceFile(licensePath(tempDir), license,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        QFile::remove(exePath);
        return DeployResult::failure(*error);
    }
    s_verifiedExecutable = identityOf(exePath);
    if (!executableExists(tempDir))
        return DeployResult::failure(text(Text::InitialisationFailed));
    return DeployResult::success();
}

void cleanUp(const QString &tempDir)
{
    // Only what we may have written: never another user's file, never through a link.
    for (const QString &path : {toolPath(tempDir), licensePath(tempDir)}) {
        if (isOwnRegularFile(path))
            QFile::remove(path);
    }
}

} // namespace IPerfDeployment

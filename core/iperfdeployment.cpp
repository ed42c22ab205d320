#include "iperfdeployment.h"

#include "commandlines.h"
#include "resourceids.h"
#include "safefolder.h"
#include "texttable.h"
#include "torvaneresources.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace IPerfDeployment {

namespace {

using TextTable::text;

constexpr char kExecutableName[] = "IPerf.exe";
constexpr char kLicenseName[] = "IPerf-License.txt";

// What changes whenever the file's bytes may have changed; equal identities need no new
// comparison.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    explicit FileIdentity(const struct stat &status)
        : device(status.st_dev), inode(status.st_ino), size(status.st_size),
          modified(status.st_mtim), changed(status.st_ctim)
    {
    }
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The identity of the last executable found to hold exactly the embedded tool.
std::optional<FileIdentity> s_verifiedExecutable;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Others who could change the file, or a file that is no plain file of ours, are not run.
bool isTrusted(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
           !(status.st_mode & (S_IWGRP | S_IWOTH));
}

std::optional<QString> resourceMissing(const QByteArray &bytes, int id)
{
    if (bytes.isEmpty())
        return text(Text::ResourceMissing).arg(id);
    return std::nullopt;
}

QString folderError(const SafeFolder &folder, const QString &tempDir)
{
    if (folder.unsafeFolder().isEmpty())
        return text(Text::CannotCreate).arg(toolPath(tempDir), systemReason(folder.systemError()));
    if (folder.unsafeFolder() == folder.resolvedPath())
        return text(Text::UnsafeFolder).arg(tempDir);
    return text(Text::UnsafeParentFolder).arg(folder.unsafeFolder(), tempDir);
}

// Whether the trusted executable open as \a file (with \a status) is exactly \a tool.
std::optional<bool> holdsTool(int file, const struct stat &status, const QByteArray &tool,
                              QString *readError, const QString &path)
{
    if (!(status.st_mode & S_IXUSR) || status.st_size != tool.size())
        return false;
    const FileIdentity identity(status);
    if (identity == s_verifiedExecutable)
        return true;
    QByteArray content(tool.size(), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t chunk = ::pread(file, content.data() + done, content.size() - done, done);
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0) {
            if (chunk < 0) {
                *readError = text(Text::CannotRead).arg(path, systemReason(errno));
                return std::nullopt;
            }
            return false; // shorter than it was a moment ago
        }
        done += chunk;
    }
    if (content != tool)
        return false;
    s_verifiedExecutable = identity;
    return true;
}

bool writeAll(int file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t chunk = ::write(file, bytes.constData() + done, bytes.size() - done);
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0)
            return false;
        done += chunk;
    }
    return true;
}

// A complete file under a name of its own in the folder, for renaming into place; the
// error text names \a shownPath, the file it is meant to become.
struct PrivateCopy
{
    QByteArray name;
    QString error;
};

PrivateCopy writePrivateCopy(int folder, const char *finalName, const QString &shownPath,
                             const QByteArray &bytes, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = '.' + QByteArray(finalName) + '.' +
                                QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const int file = ::openat(folder, name.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return {{}, text(Text::CannotCreate).arg(shownPath, systemReason(errno))};
        // fchmod: the process's file mask must not take the owner's rights.
        bool written = ::fchmod(file, mode) == 0 && writeAll(file, bytes);
        int error = written ? 0 : (errno ? errno : ENOSPC);
        if (::close(file) != 0 && written) {
            written = false;
            error = errno;
        }
        if (written)
            return {name, {}};
        ::unlinkat(folder, name.constData(), 0);
        return {{}, text(Text::CannotWrite).arg(shownPath, systemReason(error))};
    }
    return {{}, text(Text::CannotCreate).arg(shownPath, systemReason(EEXIST))};
}

// Both files written under private names and renamed into place, the licence first, so the
// executable appears complete and with its licence, or not at all.
DeployResult writeBoth(int folder, const QString &tempDir, const QByteArray &tool)
{
    const QByteArray license = TorvaneResources::rawData(ResourceId::IPerfLicense);
    if (auto error = resourceMissing(license, ResourceId::IPerfLicense))
        return DeployResult::failure(*error);
    const QString exePath = toolPath(tempDir);
    const PrivateCopy executable = writePrivateCopy(folder, kExecutableName, exePath, tool, 0700);
    if (!executable.error.isEmpty())
        return DeployResult::failure(executable.error);
    const PrivateCopy licenseCopy =
        writePrivateCopy(folder, kLicenseName, licensePath(tempDir), license, 0644);
    if (!licenseCopy.error.isEmpty()) {
        ::unlinkat(folder, executable.name.constData(), 0);
        return DeployResult::failure(licenseCopy.error);
    }

    // Opened before it gets its public name: from here on nobody can put another file in its
    // place for us.
    const int opened =
        ::openat(folder, executable.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const auto held = std::make_shared<const ExecutableFile>(opened);
    QString error;
    if (opened < 0)
        error = text(Text::CannotRead).arg(exePath, systemReason(errno));
    else if (::renameat(folder, licenseCopy.name.constData(), folder, kLicenseName) != 0)
        error = text(Text::CannotCreate).arg(licensePath(tempDir), systemReason(errno));
    else if (::renameat(folder, executable.name.constData(), folder, kExecutableName) != 0)
        error = text(Text::CannotCreate).arg(exePath, systemReason(errno));
    if (!error.isEmpty()) {
        ::unlinkat(folder, executable.name.constData(), 0);
        ::unlinkat(folder, licenseCopy.name.constData(), 0);
        return DeployResult::failure(error);
    }
    // The rename changed the file's times; the bytes are the ones just written.
    struct stat status;
    if (::fstat(opened, &status) == 0)
        s_verifiedExecutable = FileIdentity(status);
    return DeployResult::success(held);
}

} // namespace

QString licensePath(const QString &tempDir)
{
    return tempDir + QLatin1Char('/') + QLatin1String(kLicenseName);
}

bool executableExists(const QString &tempDir)
{
    struct stat status;
    return ::lstat(QFile::encodeName(toolPath(tempDir)).constData(), &status) == 0 &&
           !S_ISDIR(status.st_mode);
}

bool executableIsTrusted(const QString &tempDir)
{
    struct stat status;
    return ::lstat(QFile::encodeName(toolPath(tempDir)).constData(), &status) == 0 &&
           isTrusted(status);
}

DeployResult deploy(const QString &tempDir)
{
    const QString exePath = toolPath(tempDir);
    const QByteArray tool = TorvaneResources::rawData(ResourceId::IPerfExecutable);
    if (auto error = resourceMissing(tool, ResourceId::IPerfExecutable))
        return DeployResult::failure(*error);
    const SafeFolder folder(tempDir);
    if (!folder.isOpen())
        return DeployResult::failure(folderError(folder, tempDir));

    // Non-blocking: a named pipe planted under the name must not stop us here.
    const int existing = ::openat(folder.descriptor(), kExecutableName,
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing < 0) {
        // A link, or a file we may not even read, is not ours to run or replace.
        if (errno == ELOOP || errno == EACCES || errno == ENXIO)
            return DeployResult::failure(text(Text::UntrustedExecutable).arg(exePath));
        if (errno != ENOENT)
            return DeployResult::failure(text(Text::CannotRead).arg(exePath, systemReason(errno)));
        return writeBoth(folder.descriptor(), tempDir, tool);
    }
    const auto held = std::make_shared<const ExecutableFile>(existing);
    struct stat status;
    if (::fstat(existing, &status) != 0)
        return DeployResult::failure(text(Text::CannotRead).arg(exePath, systemReason(errno)));
    if (S_ISDIR(status.st_mode))
        return DeployResult::failure(text(Text::CannotCreate).arg(exePath, systemReason(EISDIR)));
    if (!isTrusted(status))
        return DeployResult::failure(text(Text::UntrustedExecutable).arg(exePath));
    QString readError;
    const std::optional<bool> holds = holdsTool(existing, status, tool, &readError, exePath);
    if (!holds)
        return DeployResult::failure(readError);
    if (*holds)
        return DeployResult::success(held);
    // Truncated, not executable or another program of our own: replaced.
    return writeBoth(folder.descriptor(), tempDir, tool);
}

void cleanUp(const QString &tempDir)
{
    // Only what we may have written: never another user's file, never through a link.
    const SafeFolder folder(tempDir);
    if (!folder.isOpen())
        return;
    for (const char *name : {kExecutableName, kLicenseName}) {
        struct stat status;
        if (::fstatat(folder.descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(folder.descriptor(), name, 0);
    }
}

} // namespace IPerfDeployment

#pragma once

#include "executablefile.h"

#include <QString>

#include <memory>

/*!
 * \brief The outcome of making the measuring tool ready: the checked executable, held open to
 * be started, or the text for the general error report, in the current language.
 */
class DeployResult
{
public:
    static DeployResult success(std::shared_ptr<const ExecutableFile> executable)
    {
        return DeployResult(QString(), std::move(executable));
    }
    static DeployResult failure(const QString &error) { return DeployResult(error, nullptr); }

    bool ok() const { return m_error.isNull(); }
    QString error() const { return m_error; }
    /// The file that was checked; start exactly this one (ToolCommand::executable).
    std::shared_ptr<const ExecutableFile> executable() const { return m_executable; }

private:
    DeployResult(const QString &error, std::shared_ptr<const ExecutableFile> executable)
        : m_error(error), m_executable(std::move(executable))
    {
    }

    QString m_error;
    std::shared_ptr<const ExecutableFile> m_executable;
};

/*!
 * \brief Writes the embedded measuring tool and its licence text into the temp folder and
 * removes them again.
 *
 * The temp folder may be shared with other users. A folder on the way to it that others could
 * change is refused (see SafeFolder). An existing executable is used only when it is a regular
 * file of our own that nobody else can write, executable, and byte for byte the embedded tool;
 * a differing file of our own is replaced. Files are written under a private name and renamed
 * into place, so programs sharing the folder never see half a file, and never through a link.
 * The checked file is handed over open: what runs is what was checked.
 */
namespace IPerfDeployment {

QString licensePath(const QString &tempDir);

/// A file (or link) named IPerf.exe is there; a directory of that name does not count.
bool executableExists(const QString &tempDir);

/// The executable exists and may be run: a regular file, not a link, owned by this user and
/// writable by no one else.
bool executableIsTrusted(const QString &tempDir);

/// Makes the executable ready to run; call it right before every start of the tool. Writes
/// both files when the executable is missing, replaces an executable of our own whose bytes
/// differ from the embedded ones, and refuses an unsafe folder or a file that is not trusted.
/// The content is compared once per file identity (device, inode, size, times).
DeployResult deploy(const QString &tempDir);

/// Deletes both files where they are regular files of our own in a safe folder; failures are
/// ignored. Safe to call from an exit handler.
void cleanUp(const QString &tempDir);

} // namespace IPerfDeployment

#pragma once

#include <QString>

/*!
 * \brief The outcome of making the measuring tool ready: ok, or the text for the general
 * error report, in the current language.
 */
class DeployResult
{
public:
    static DeployResult success() { return DeployResult(QString()); }
    static DeployResult failure(const QString &error) { return DeployResult(error); }

    bool ok() const { return m_error.isNull(); }
    QString error() const { return m_error; }

private:
    explicit DeployResult(const QString &error) : m_error(error) {}

    QString m_error;
};

/*!
 * \brief Writes the embedded measuring tool and its licence text into the temp folder and
 * removes them again.
 *
 * The temp folder may be shared with other users. A folder that others can write to without
 * the sticky bit is refused (a file there could be swapped before it runs). An existing
 * executable is used only when it is a regular file of our own that nobody else can write,
 * executable, and byte for byte the embedded tool; a differing file of our own is replaced.
 * New files are created exclusively, never through a planted link.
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

/// Deletes both files where they are regular files of our own; failures are ignored.
void cleanUp(const QString &tempDir);

} // namespace IPerfDeployment

#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

/*!
 * \brief A failure while writing the measuring tool; its text goes to the general error report.
 */
class DeployError : public std::runtime_error
{
public:
    explicit DeployError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

/*!
 * \brief Writes the embedded measuring tool and its licence text into the temp folder and
 * removes them again.
 *
 * The temp folder may be shared with other users, so an existing executable is only used
 * when it is a regular file of our own that nobody else can write, and new files are created
 * exclusively (never through a planted link).
 */
namespace IPerfDeployment {

QString executablePath(const QString &tempDir);
QString licensePath(const QString &tempDir);

/// A file (or link) named IPerf.exe is there; a directory of that name does not count.
bool executableExists(const QString &tempDir);

/// The executable exists and may be run: a regular file, not a link, owned by this user and
/// writable by no one else.
bool executableIsTrusted(const QString &tempDir);

/// Writes both files unless the executable exists; refuses an executable that is not trusted.
/// Returns whether the executable exists afterwards. Throws DeployError.
bool deploy(const QString &tempDir);

/// Before a run: calls \a deploy (which may throw DeployError) unless a trusted executable is
/// there. Returns the error text, empty when the run may start; what \a deploy returns is not
/// used, since a start without the tool reports that itself.
QString prepareRun(const QString &tempDir, const std::function<bool()> &deploy);

/// Deletes both files where present; failures are ignored.
void cleanUp(const QString &tempDir);

} // namespace IPerfDeployment

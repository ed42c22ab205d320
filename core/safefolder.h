#pragma once

#include <QString>

/*!
 * \brief A folder opened only after every folder from the root down to it was found safe, as
 * OpenSSH checks its paths: each owned by root or this user, and writable by nobody else
 * unless it has the sticky bit.
 *
 * Files are then made, opened, renamed and removed relative to the open folder, so a folder
 * renamed or swapped after the check changes nothing. Linux is the one implementation.
 */
class SafeFolder
{
public:
    /// Resolves \a path (links included) and opens the folder it names, checking the way down.
    explicit SafeFolder(const QString &path);
    ~SafeFolder();
    SafeFolder(const SafeFolder &) = delete;
    SafeFolder &operator=(const SafeFolder &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    /// The open folder, for the *at() calls.
    int descriptor() const { return m_descriptor; }
    /// Where the folder really is (links resolved).
    QString resolvedPath() const { return m_resolvedPath; }
    /// Not open: the first folder on the way that others could change; empty when the system
    /// refused (see systemError()).
    QString unsafeFolder() const { return m_unsafeFolder; }
    /// Not open and no unsafe folder: the system's errno.
    int systemError() const { return m_systemError; }

private:
    int m_descriptor = -1;
    QString m_resolvedPath;
    QString m_unsafeFolder;
    int m_systemError = 0;
};

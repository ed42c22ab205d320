#include "safefolder.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nobody but root and this user can rename, replace or add entries in it.
bool isSafe(const struct stat &status)
{
    const bool trustedOwner = status.st_uid == 0 || status.st_uid == ::geteuid();
    const bool othersMayWrite = status.st_mode & (S_IWGRP | S_IWOTH);
    return S_ISDIR(status.st_mode) && trustedOwner &&
           (!othersMayWrite || (status.st_mode & S_ISVTX));
}

} // namespace

SafeFolder::SafeFolder(const QString &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved)) {
        m_systemError = errno;
        return;
    }
    m_resolvedPath = QFile::decodeName(resolved);

    // Each step opens a name inside a folder already found safe, never following a link: what
    // is checked is what is open, whatever happens to the names afterwards.
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    QString walked;
    const QStringList names = m_resolvedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype step = 0; folder >= 0; ++step) {
        struct stat status;
        if (::fstat(folder, &status) != 0)
            break;
        if (!isSafe(status)) {
            m_unsafeFolder = walked.isEmpty() ? QStringLiteral("/") : walked;
            ::close(folder);
            return;
        }
        if (step == names.size()) {
            m_descriptor = folder;
            return;
        }
        walked += QLatin1Char('/') + names.at(step);
        const int next = ::openat(folder, QFile::encodeName(names.at(step)).constData(),
                                  O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openError = errno;
        ::close(folder);
        folder = next;
        errno = openError;
    }
    m_systemError = errno;
    if (folder >= 0)
        ::close(folder);
}

SafeFolder::~SafeFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

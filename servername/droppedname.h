#pragma once

#include "mounttable.h"

#include <QStringList>

/*!
 * \brief The server a dropped file names: the computer whose share holds it, or this
 * computer for a file on a local disk.
 */
namespace DroppedName {

/*!
 * \brief The universal name `\\SERVER\share\rest` of an `smb://` URL, of a GVfs smb-share
 * path or of a path on a cifs, smb3 or nfs mount of \a mounts; any other item as its path.
 */
QString fullName(const QString &uri, const QList<MountEntry> &mounts);

/*!
 * \brief The server of a full name: for a universal name the text before its first
 * backslash once every double backslash is gone (empty without one), else \a localComputer.
 */
QString serverOf(const QString &fullName, const QString &localComputer);

/// Whether \a uri names a file: a local path (`file:` or absolute) or an `smb://` URL.
bool namesFile(const QString &uri);

/// The name a drop of \a uris yields (only the first counts, and only when it names a file);
/// empty text changes nothing.
QString serverName(const QStringList &uris, const QList<MountEntry> &mounts,
                   const QString &localComputer);

} // namespace DroppedName

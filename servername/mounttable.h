#pragma once

#include <QList>
#include <QString>

/// One line of /proc/self/mountinfo, as far as the universal name needs it.
struct MountEntry
{
    QString root;       ///< the mounted directory within the file system
    QString mountPoint; ///< where it is mounted here
    QString fsType;     ///< "cifs", "nfs4", ...
    QString source;     ///< "//SRV1/share", "srv1:/export", ...
};

/*!
 * \brief The mount table of this process, read through a seam so tests can feed one.
 */
namespace MountTable {

/// Entries of mountinfo text, in the table's order (later mounts stack on earlier ones).
QList<MountEntry> parse(const QString &mountInfo);

/// The text of /proc/self/mountinfo; empty where there is none.
QString readOwn();

} // namespace MountTable

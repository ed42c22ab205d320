/*
 * Turns a dropped item into the name of the computer its file lives on. fullName maps an smb URL,
 * a gvfs smb path, or a path on a cifs or nfs mount to a universal name that starts with two
 * backslashes, and leaves other paths as they are. serverOf takes the server from that form, or
 * gives the local computer for anything else. serverName applies both to the first dropped item,
 * and only when it names a file.
 */
#include "droppedname.h"

#include "servername.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace DroppedName {

namespace {

const QString kUniversalStart = QStringLiteral("\\\\");

// Example: server "srv" and path "/pub/a" give \\srv\pub\a, the slashes turned into backslashes.
QString universal(const QString &server, const QString &path)
{
    QString rest = path;
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return kUniversalStart + server + rest;
}

// Strips the brackets of an IPv6 host, so the server is the bare address.
QString withoutBrackets(const QString &host)
{
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        return host.mid(1, host.size() - 2);
    return host;
}

/// smb://[domain;user@]host[:port]/share/rest; the host keeps its letter case.
QString fromSmbUrl(const QString &uri)
{
    const QString rest = uri.mid(6);
    const int slash = rest.indexOf(QLatin1Char('/'));
    QString host = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash);
    // Everything up to the last @ is the user part; with no @, lastIndexOf gives -1 and the host
    // stays whole.
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    // One colon outside brackets marks a port and is cut: "srv:445" becomes "srv", and
    // "[fe80::1]:445" becomes "[fe80::1]".
    if (!host.startsWith(QLatin1Char('[')) && host.count(QLatin1Char(':')) == 1)
        host = host.left(host.indexOf(QLatin1Char(':')));
    else if (host.startsWith(QLatin1Char('[')) && host.contains(QStringLiteral("]:")))
        host = host.left(host.indexOf(QStringLiteral("]:")) + 1);
    // Decoding comes after splitting, so an encoded slash or @ stays inside its field.
    return universal(withoutBrackets(QUrl::fromPercentEncoding(host.toUtf8())),
                     QUrl::fromPercentEncoding(path.toUtf8()));
}

/// .../gvfs/smb-share:server=SRV1,share=public/rest
QString fromGvfsPath(const QString &path)
{
    // Capture 1 holds the comma-separated settings, capture 2 the rest of the path after the
    // share, which may be empty.
    static const QRegularExpression smbShare(QStringLiteral("/gvfs/smb-share:([^/]*)(/.*)?$"));
    const QRegularExpressionMatch match = smbShare.match(path);
    if (!match.hasMatch())
        return QString();
    QString server;
    QString share;
    for (const QString &setting : match.captured(1).split(QLatin1Char(','))) {
        const QString key = setting.section(QLatin1Char('='), 0, 0);
        const QString value =
            QUrl::fromPercentEncoding(setting.section(QLatin1Char('='), 1).toUtf8());
        if (key == QLatin1String("server"))
            server = value;
        else if (key == QLatin1String("share"))
            share = value;
    }
    // Without a server setting there is no universal name, and fullName goes on to the mounts.
    if (server.isEmpty())
        return QString();
    // Example: server=SRV1,share=public followed by /rest gives \\SRV1\public\rest.
    return universal(withoutBrackets(server), QLatin1Char('/') + share + match.captured(2));
}

// The root mount holds every path; any other holds a path only when equal to it or below it after
// a slash, so /mnt/a does not hold /mnt/ab.
bool lies(const QString &path, const QString &mountPoint)
{
    return mountPoint == QLatin1String("/") || path == mountPoint ||
           path.startsWith(mountPoint + QLatin1Char('/'));
}

/// The universal name of a path on a network mount; empty for other file systems.
QString fromMount(const QString &path, const QList<MountEntry> &mounts)
{
    // The longest mount point that holds the path wins, being the innermost mount.
    const MountEntry *best = nullptr;
    for (const MountEntry &entry : mounts) {
        // The later of two equal mount points lies on top.
        if (lies(path, entry.mountPoint) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    if (!best)
        return QString();
    // Example: mount point /mnt/s with root /sub and path /mnt/s/x give /sub/x; a root of / adds
    // nothing.
    const QString inside =
        (best->root == QLatin1String("/") ? QString() : best->root) +
        (best->mountPoint == QLatin1String("/") ? path : path.mid(best->mountPoint.size()));
    const QString type = best->fsType;
    if (type == QLatin1String("cifs") || type == QLatin1String("smb3") ||
        type == QLatin1String("smbfs")) {
        if (!best->source.startsWith(QLatin1String("//")))
            return QString();
        const QString share = best->source.mid(2);
        const int slash = share.indexOf(QLatin1Char('/'));
        // Example: source //srv/share and inside /x give \\srv\share\x; a source with no share
        // part gives \\srv and then inside.
        return universal(share.left(slash < 0 ? share.size() : slash),
                         (slash < 0 ? QString() : share.mid(slash)) + inside);
    }
    if (type == QLatin1String("nfs") || type == QLatin1String("nfs4")) {
        // server:/export, or [address]:/export for IPv6.
        const int colon = best->source.startsWith(QLatin1Char('['))
                              ? best->source.indexOf(QStringLiteral("]:")) + 1
                              : best->source.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return QString();
        QString exported = best->source.mid(colon + 1);
        // A trailing slash is dropped so the export joins inside without a doubled slash.
        if (exported.endsWith(QLatin1Char('/')))
            exported.chop(1);
        return universal(withoutBrackets(best->source.left(colon)), exported + inside);
    }
    return QString();
}

} // namespace

QString fullName(const QString &uri, const QList<MountEntry> &mounts)
{
    // smb URLs are handled on their own; everything else is made a local path first.
    if (uri.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive))
        return fromSmbUrl(uri);
    // file: URLs become local paths and absolute paths are cleaned; anything else is returned
    // unchanged by the next check.
    const QString path = uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                             ? QDir::cleanPath(QUrl(uri).toLocalFile())
                             : (uri.startsWith(QLatin1Char('/')) ? QDir::cleanPath(uri) : uri);
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QString gvfs = fromGvfsPath(path);
    if (!gvfs.isEmpty())
        return gvfs;
    const QString mounted = fromMount(path, mounts);
    // A local path on no network mount is returned cleaned.
    return mounted.isEmpty() ? path : mounted;
}

// Anything not in universal form lies on this computer; otherwise the server ends at the next
// backslash, and a name with no backslash after it gives an empty server.
QString serverOf(const QString &fullName, const QString &localComputer)
{
    if (!fullName.startsWith(kUniversalStart))
        return localComputer;
    QString rest = fullName;
    rest.remove(kUniversalStart);
    const int backslash = rest.indexOf(QLatin1Char('\\'));
    return backslash < 0 ? QString() : rest.left(backslash);
}

bool namesFile(const QString &uri)
{
    return uri.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive) ||
           uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
           uri.startsWith(QLatin1Char('/'));
}

QString serverName(const QStringList &uris, const QList<MountEntry> &mounts,
                   const QString &localComputer)
{
    // A web link or a mail address names no computer of ours, least of all this one.
    if (uris.isEmpty() || !namesFile(uris.first()))
        return QString();
    // Only the first of several dropped items counts, and its server passes through
    // ServerName::clean.
    return ServerName::clean(serverOf(fullName(uris.first(), mounts), localComputer));
}

} // namespace DroppedName

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// Writes a /bin/sh script to \a path and makes it executable for its owner only.
[[nodiscard]] inline bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n" + body + "\n") >= 0 &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

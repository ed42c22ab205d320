/*
 * Fixes the computer name and the temp folder into Torvane_Unit once at start-up, and reports
 * whether that folder exists. The name prefers the ComputerName variable over the host name.
 */
#include "startupvalues.h"

#include "torvaneunit.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace StartupValues {

namespace {

// The temp folder as the system names it; QDir::tempPath() would hide a missing one.
QString Get_TempPath()
{
    const QString fromEnvironment = qEnvironmentVariable("TMPDIR");
    return fromEnvironment.isEmpty() ? QDir::tempPath() : fromEnvironment;
}

QString withoutTrailingSeparator(QString path)
{
    // Strips every trailing slash or backslash, so "/tmp//" becomes "/tmp" and "/" becomes empty.
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

bool fix()
{
    using namespace Torvane_Unit;
    LocalComputerName = qEnvironmentVariable("ComputerName");
    if (LocalComputerName.isEmpty())
        LocalComputerName = QSysInfo::machineHostName();
    TempDir = withoutTrailingSeparator(Get_TempPath());
    // An empty TempDir means the root was named, so the root is what gets checked.
    return QFileInfo(TempDir.isEmpty() ? QStringLiteral("/") : TempDir).isDir();
}

QString missingTempDirText(const QString &tempDir)
{
    return QStringLiteral(" Temp Path ") + tempDir + QStringLiteral(" not found!");
}

} // namespace StartupValues

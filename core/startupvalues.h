#pragma once

#include <QString>

/*!
 * \brief The values every mode fixes once at start-up: the computer's name and the temp folder.
 */
namespace StartupValues {

/// Sets `LocalComputerName` and `TempDir`; false when the temp folder does not exist.
bool fix();

/// What a missing temp folder is reported with.
QString missingTempDirText(const QString &tempDir);

} // namespace StartupValues

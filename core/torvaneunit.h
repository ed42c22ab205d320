#pragma once

#include <QString>

/*!
 * \brief Values fixed once at start-up by the chooser and only read afterwards.
 */
namespace Torvane_Unit {
/// 0 for German, 1000 for English: added to every text identifier.
inline int LanguageOffset = 1000;
/// The temp folder without a trailing separator; tool paths are joined to it with "/".
inline QString TempDir;
/// The computer's own name, from the ComputerName variable or the host name.
inline QString LocalComputerName;

constexpr int German = 0;
constexpr int English = 1000;
} // namespace Torvane_Unit

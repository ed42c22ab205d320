#pragma once

#include <QString>

/*!
 * \brief Decides `LanguageOffset` from the user's locale value.
 */
namespace LanguageSelection {

/// 0 (German) when \a localeText is exactly one of the German identifiers, else 1000.
/// The comparison is exact: "00000c07" is not German.
int languageOffsetFor(const QString &localeText);

/// Reads the locale value and returns the offset; a failed read gives English.
int languageOffsetFromLocale();

} // namespace LanguageSelection

#pragma once

#include <QString>

/*!
 * \brief The bilingual text table: entry n is German, n + 1000 English.
 */
namespace TextTable {
/// The entry with exactly this identifier; empty when there is none.
QString entry(int id);
/// Text n in the current language (`LanguageOffset` + n).
QString text(int n);
} // namespace TextTable

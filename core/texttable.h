#pragma once

#include "textids.h"

#include <QString>

/*!
 * \brief The bilingual text table: entry n is German, n + 1000 English.
 */
namespace TextTable {
/// The entry with exactly this identifier; empty when there is none.
QString entry(int id);
/// The text in the current language (`LanguageOffset` + id).
QString text(Text::Id id);
} // namespace TextTable

/*
 * Maps the user's locale value to a language offset: German only for an exact match with one of
 * the German identifiers, and English for anything else.
 */
#include "languageselection.h"

#include "germanlocales.h"
#include "minireg.h"
#include "torvaneunit.h"

namespace LanguageSelection {

int languageOffsetFor(const QString &localeText)
{
    for (const GermanLocales::Locale &german : GermanLocales::All) {
        if (localeText == QLatin1String(german.identifier))
            return Torvane_Unit::German;
    }
    return Torvane_Unit::English;
}

int languageOffsetFromLocale()
{
    QString localeText;
    // A failed read gives English, the same as a non-German value.
    if (!MiniReg::readCurrentUserString(QLatin1String(MiniReg::kLocaleValuePath), localeText))
        return Torvane_Unit::English;
    return languageOffsetFor(localeText);
}

} // namespace LanguageSelection

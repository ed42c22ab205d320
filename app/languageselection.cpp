/*
 * Picks the interface language from a locale identifier read through MiniReg, with English as the
 * default.
 */
#include "languageselection.h"

#include "minireg.h"
#include "torvaneunit.h"

namespace LanguageSelection {

int languageOffsetFor(const QString &localeText)
{
    static const QString germanLocales[] = {QStringLiteral("00000407"), QStringLiteral("00001407"),
                                            QStringLiteral("00001007"), QStringLiteral("00000807"),
                                            QStringLiteral("00000C07")};
    // Only an exact match with one of these five identifiers selects German; anything else, the
    // empty text included, gives English.
    for (const QString &german : germanLocales) {
        if (localeText == german)
            return Torvane_Unit::German;
    }
    return Torvane_Unit::English;
}

int languageOffsetFromLocale()
{
    QString localeText;
    // When no locale value can be read, English is used.
    if (!MiniReg::readCurrentUserString(QLatin1String(MiniReg::kLocaleValuePath), localeText))
        return Torvane_Unit::English;
    return languageOffsetFor(localeText);
}

} // namespace LanguageSelection

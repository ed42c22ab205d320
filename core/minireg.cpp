/*
 * Answers the single registry read the language choice makes, from the POSIX environment instead:
 * the first non-empty of LC_ALL, LC_MESSAGES and LANG loses its codeset and modifier, and is then
 * matched against the German POSIX names to give that locale's identifier text.
 */
#include "minireg.h"

#include "germanlocales.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace MiniReg {

namespace {

QString posixLocaleFromEnvironment()
{
    // A variable set to an empty string is skipped like an unset one, so LANG decides when LC_ALL
    // is empty.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString windowsLocaleIdentifier(const QString &posixLocale)
{
    // "de_AT.UTF-8@euro" -> "de_AT"
    QString name = posixLocale;
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);
    for (const GermanLocales::Locale &german : GermanLocales::All) {
        if (name == QLatin1String(german.posixName))
            return QLatin1String(german.identifier);
    }
    return {};
}

bool readCurrentUserString(const QString &path, QString &text)
{
    text.clear();
    // Any other path is a failed read, whatever the environment holds.
    if (path != QLatin1String(kLocaleValuePath))
        return false;
    const QString identifier = windowsLocaleIdentifier(posixLocaleFromEnvironment());
    if (identifier.isEmpty())
        return false;
    text = identifier;
    return true;
}

} // namespace MiniReg

/*
 * Checks the port and size texts by the number they hold, keeping the text as typed when it is in
 * range and giving the default otherwise.
 */
#include "settingsvalidation.h"

namespace SettingsValidation {

namespace {

qint64 numberOf(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0; // empty, or too long to be a number
}

QString checkedText(const QString &text, qint64 lowest, qint64 highest, const QString &fallback)
{
    const qint64 value = numberOf(text);
    // Both bounds count. For example, checkedPort("1024") keeps "1024", while "70000" is above
    // 65535 and gives "5020".
    return value >= lowest && value <= highest ? text : fallback;
}

} // namespace

QString checkedPort(const QString &text)
{
    return checkedText(text, 1024, 65535, kDefaultPort);
}

QString checkedSize(const QString &text)
{
    return checkedText(text, 1, 999, kDefaultSize);
}

} // namespace SettingsValidation

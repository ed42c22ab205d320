/*
 * Reads one text value by a path of the form key\value. On Windows it comes from the current
 * user's registry. On other systems only the locale path is answered, from the locale environment
 * variables mapped to the same identifiers. Callers therefore get one kind of result on every
 * system.
 */
#include "minireg.h"

#include <QHash>
#include <QRegularExpression>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace MiniReg {

QString windowsLocaleIdentifier(const QString &posixLocale)
{
    // Only the German locales change the language; any other reads as no value, which is English.
    static const QHash<QString, QString> identifiers = {
        {QStringLiteral("de_DE"), QStringLiteral("00000407")},
        {QStringLiteral("de_CH"), QStringLiteral("00000807")},
        {QStringLiteral("de_AT"), QStringLiteral("00000C07")},
        {QStringLiteral("de_LU"), QStringLiteral("00001007")},
        {QStringLiteral("de_LI"), QStringLiteral("00001407")},
        {QStringLiteral("de_BE"), QStringLiteral("00000807")},
        {QStringLiteral("de_IT"), QStringLiteral("00000407")},
    };
    // "de_AT.UTF-8@euro" -> "de_AT"
    QString name = posixLocale;
    // The locale name is cut at its first '.' or '@', which drops the encoding and modifier.
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);
    // A name not in the table gives an empty string.
    return identifiers.value(name);
}

#ifdef Q_OS_WIN

bool readCurrentUserString(const QString &path, QString &text)
{
    text.clear();
    // The part after the last backslash is the value name, and the part before it is the key path;
    // a path without a backslash fails.
    const int split = path.lastIndexOf(QLatin1Char('\\'));
    if (split < 0)
        return false;
    const std::wstring keyPath = path.left(split).toStdWString();
    const std::wstring valueName = path.mid(split + 1).toStdWString();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    // The first query, with no buffer, only gets the byte size and the type; the second one reads
    // the data.
    DWORD size = 0;
    bool ok =
        RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ;
    if (ok) {
        // The size is in bytes, so it is divided by the width of wchar_t to get the number of
        // characters.
        std::wstring data(size / sizeof(wchar_t), L'\0');
        ok = RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE *>(data.data()), &size) == ERROR_SUCCESS &&
             type == REG_SZ;
        if (ok) {
            data.resize(size / sizeof(wchar_t));
            if (!data.empty())
                data.pop_back(); // the terminating NUL
            text = QString::fromStdWString(data);
        }
    }
    // The key is closed whether or not the read succeeded.
    RegCloseKey(key);
    return ok;
}

#else

namespace {

QString posixLocaleFromEnvironment()
{
    // The first non-empty variable wins, in POSIX precedence order: LC_ALL, then LC_MESSAGES, then
    // LANG.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

bool readCurrentUserString(const QString &path, QString &text)
{
    text.clear();
    // On this system only the locale path has a value; any other path reads as missing.
    if (path != QLatin1String(kLocaleValuePath))
        return false;
    const QString identifier = windowsLocaleIdentifier(posixLocaleFromEnvironment());
    // A locale that maps to no identifier counts as no value, so the caller falls back to English.
    if (identifier.isEmpty())
        return false;
    text = identifier;
    return true;
}

#endif

} // namespace MiniReg

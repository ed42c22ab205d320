#pragma once

#include <QString>

/*!
 * \brief The registry string read the language choice relies on.
 *
 * The only value it knows is the user's locale ("Control Panel\International\Locale" below
 * HKEY_CURRENT_USER), answered from the POSIX locale (LC_ALL, else LC_MESSAGES, else LANG) as
 * the Windows locale identifier text a German locale has there; any other locale reads as no
 * value, which gives English.
 */
namespace MiniReg {

/// The user's locale value below HKEY_CURRENT_USER.
inline constexpr char kLocaleValuePath[] = "Control Panel\\International\\Locale";

/// Reads the value at \a path (key path, backslash, value name). False on any failure.
bool readCurrentUserString(const QString &path, QString &text);

/// Windows locale identifier text for a German POSIX locale name such as "de_AT.UTF-8@euro";
/// empty for any other locale.
QString windowsLocaleIdentifier(const QString &posixLocale);

} // namespace MiniReg

#pragma once

#include <QString>

/*!
 * \brief The chooser's checks of its two settings texts.
 *
 * A text counts by its number; a text that is not all digits counts as 0 and so falls back to
 * the default, since both texts go on the tool's command line as they stand.
 */
namespace SettingsValidation {

inline const QString kDefaultPort = QStringLiteral("5020");
inline const QString kDefaultSize = QStringLiteral("2");

/// \a text when it holds a port from 1024 to 65535, else "5020". "05020" stays as typed.
QString checkedPort(const QString &text);
/// \a text when it holds a size from 1 to 999 KB, else "2".
QString checkedSize(const QString &text);

} // namespace SettingsValidation

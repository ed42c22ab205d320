#pragma once

#include <QString>

/*!
 * \brief The texts that tell why measuring stopped, in the current language; the windows show
 * them in a message box, the headless modes on stderr.
 */
namespace FailureTexts {

/// The client's third failure: "The connection to NAME has failed."
QString connectionFailed(const QString &serverName);

/// A server tool that cannot listen on \a portText, with what it printed (\a toolText) or,
/// when it printed nothing, that it ended without a message; on two lines.
QString serverCannotListen(const QString &portText, const QString &toolText);

} // namespace FailureTexts

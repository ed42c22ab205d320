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

/// A server tool that ended \a times within \a seconds, so it is not started again, with what it
/// printed last
/// (\a toolText) when anything; on two lines.
QString serverToolKeepsEnding(int times, int seconds, const QString &toolText);

/// A server tool that ended, printing \a toolText last, and was started again on \a portText.
QString serverToolRestarted(const QString &portText, const QString &toolText);

} // namespace FailureTexts

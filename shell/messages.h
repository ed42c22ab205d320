#pragma once

#include <QString>

/// Icon of a message box; the values are the Windows flags the texts were designed with.
enum class MessageIcon { Error = 16, Information = 64 };

/*!
 * \brief Beeps, then shows a modal box with one OK button, owned by the active window.
 */
void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags);

/*!
 * \brief The general error report for an error that escaped a handler: a box with the
 * application's title and the error's own text; the program goes on.
 */
void showGeneralError(const QString &text);

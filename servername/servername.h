#pragma once

#include <QString>

/*!
 * \brief Rules for the text of the server name, whichever way it arrives.
 */
namespace ServerName {

/// Typing stops here; text from the environment, the browser or a drop is taken whole.
constexpr int TypedLength = 50;

/*!
 * \brief The name cut at its first line break, without any other control character.
 *
 * A name with a line break would reach the tool whole and move its error text to the
 * second line, where the failure test never looks.
 */
QString clean(const QString &name);

/*!
 * \brief The name the client window proposes: \a node unless it names this computer
 * (letter case ignored); empty text proposes nothing.
 */
QString proposed(const QString &node, const QString &computerName);

} // namespace ServerName

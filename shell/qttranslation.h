#pragma once

/*!
 * \brief Qt's own texts (key names in menus, standard buttons) in the program's language.
 */
namespace QtTranslation {

/// Installs Qt's German translation for German and removes it for English. Without the
/// translation file installed Qt's texts stay English.
void follow(int languageOffset);

} // namespace QtTranslation

#pragma once

/*!
 * \brief The German locales, the one list of them: the POSIX name a Linux user sets and the
 * Windows locale identifier text that the language choice compares with, in the order it tests
 * them. Every other locale gives English.
 */
namespace GermanLocales {

struct Locale
{
    const char *posixName;
    const char *identifier;
};

inline constexpr Locale All[] = {
    {"de_DE", "00000407"}, // Germany
    {"de_LI", "00001407"}, // Liechtenstein
    {"de_LU", "00001007"}, // Luxembourg
    {"de_CH", "00000807"}, // Switzerland
    {"de_AT", "00000C07"}, // Austria
};

} // namespace GermanLocales

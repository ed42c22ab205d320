#pragma once

#include <QtGlobal>

/// A Windows colour value: red in the low byte, then green, then blue.
using ColorValue = quint32;

/// \brief Builds a colour value from its three bytes.
constexpr ColorValue RGB(quint8 red, quint8 green, quint8 blue)
{
    return ColorValue(red) | ColorValue(green) << 8 | ColorValue(blue) << 16;
}

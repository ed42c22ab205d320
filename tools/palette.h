#pragma once

#include "colorkey.h"

#include <QColor>

// The few colours the artwork shares besides the colour key.
namespace Palette {
inline const QColor Black(0, 0, 0);
inline const QColor FrameDark(110, 0, 0);
inline const QColor FrameBright(190, 18, 18);
inline const QColor SegmentGreen(0, 230, 0);
inline const QColor SegmentGlow(0, 70, 0);
inline const QColor DimGreen(112, 148, 112);
inline const QColor BrightGreen(0, 255, 0);
inline const QColor Grey(150, 150, 150);
inline const QColor ButtonRed(165, 0, 0);
inline const QColor ButtonRedBright(235, 40, 40);
inline const QColor White(255, 255, 255);
} // namespace Palette

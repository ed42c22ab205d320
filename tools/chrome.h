#pragma once

#include <QImage>
#include <QString>

//! \brief The windows' skins and the four corner pieces that give them see-through corners.
namespace Chrome {

constexpr int CornerSize = 23;

enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

//! One rounded corner of the frame, exact navy outside the curve.
QImage corner(Corner which);

//! The chooser's background: frame and title, nothing below y = 80 where its controls sit.
QImage chooserSkin();

//! A result window's background with \a mode ("SERVER-MODE" or "CLIENT-MODE") under the title.
QImage resultSkin(const QString &mode);

} // namespace Chrome

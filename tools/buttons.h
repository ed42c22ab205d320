#pragma once

#include <QImage>
#include <QString>

//! \brief The image buttons' pictures, each in its normal and its highlighted (or pressed) look.
namespace Buttons {

QImage browse(bool highlighted);
QImage play(bool highlighted);
QImage stop(bool highlighted);
QImage close(bool highlighted);
//! The speaker, crossed out when the sound is off.
QImage speaker(bool soundOn, bool highlighted);
//! The size button: pointing right on black, or pointing left on navy so only the arrow shows.
QImage sizeArrow(bool pointsRight, bool pressed);
//! A chooser mode button: \a mode in segment letters between two monitors.
QImage modeButton(const QString &mode, bool highlighted);

} // namespace Buttons

#pragma once

#include <QImage>

//! \brief The result windows' instruction pictures: how to set up a measurement, typical values.
namespace Instructions {

enum class Language { German, English };

//! 400 x 200, white text on black.
QImage picture(Language language);

} // namespace Instructions

#pragma once

#include <QByteArray>

//! \brief The sound played for every result: a tone of about 1.1 kHz that starts loud and fades
//! out.
namespace ResultSound {

//! The complete WAV file image: PCM, 16-bit, mono, 11025 samples per second, one second long.
QByteArray wavImage();

} // namespace ResultSound

#pragma once

class QUrl;
class ResultSound;

/// The entry point of the result sound module (see loadResultSound()).
namespace ResultSoundModule {
/// Makes a player of the WAV at \a source; the caller owns it.
using Create = ResultSound *(*)(const QUrl &source);
inline constexpr char kCreate[] = "torvane_createResultSound";
} // namespace ResultSoundModule

#pragma once

#include <memory>

/*!
 * \brief The short tone a client window plays for every accepted result.
 */
class ResultSound
{
public:
    virtual ~ResultSound() = default;
    /// Starts the sound and returns at once; a sound still playing is cut off.
    virtual void play() = 0;
};

/*!
 * \brief The built-in result sound. The player and the multimedia libraries live in a module
 * beside the program that is loaded only here, when a client window opens, so that start-up
 * does not pay for them. Without the module or an audio device the sound stays silent.
 */
std::unique_ptr<ResultSound> loadResultSound();

#pragma once

#include <memory>

class QSoundEffect;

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
 * \brief Plays the built-in result sound; without an audio device it stays silent.
 */
class ResultSoundEffect : public ResultSound
{
public:
    ResultSoundEffect();
    ~ResultSoundEffect() override;
    void play() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

#include "resultsound.h"

#include "resourceids.h"
#include "torvaneresources.h"

#include <QSoundEffect>

ResultSoundEffect::ResultSoundEffect() : m_effect(std::make_unique<QSoundEffect>())
{
    m_effect->setSource(TorvaneResources::rawDataUrl(ResourceId::ResultSound));
}

ResultSoundEffect::~ResultSoundEffect() = default;

void ResultSoundEffect::play()
{
    m_effect->stop();
    m_effect->play();
}

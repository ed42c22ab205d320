// The result sound module: QSoundEffect and, through it, the multimedia libraries.

#include "resultsound.h"
#include "resultsoundmodule.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class ResultSoundEffect : public ResultSound
{
public:
    explicit ResultSoundEffect(const QUrl &source) { m_effect.setSource(source); }

    void play() override
    {
        m_effect.stop();
        m_effect.play();
    }

private:
    QSoundEffect m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT ResultSound *torvane_createResultSound(const QUrl &source)
{
    return new ResultSoundEffect(source);
}

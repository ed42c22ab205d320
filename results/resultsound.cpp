#include "resultsound.h"

#include "resourceids.h"
#include "resultsoundmodule.h"
#include "torvaneresources.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

class SilentSound : public ResultSound
{
public:
    void play() override {}
};

} // namespace

std::unique_ptr<ResultSound> loadResultSound()
{
    // The library stays loaded once loaded: QLibrary does not unload it when it goes.
    QLibrary module(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral(TORVANE_SOUND_MODULE)));
    const auto create =
        reinterpret_cast<ResultSoundModule::Create>(module.resolve(ResultSoundModule::kCreate));
    if (!create)
        return std::make_unique<SilentSound>();
    return std::unique_ptr<ResultSound>(
        create(TorvaneResources::rawDataUrl(ResourceId::ResultSound)));
}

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
    // Beside the program in the build tree, in the library folder once installed.
    // The library stays loaded once loaded: QLibrary does not unload it when it goes.
    const QDir programDir(QCoreApplication::applicationDirPath());
    QLibrary module(programDir.filePath(QStringLiteral(TORVANE_SOUND_MODULE)));
    if (!module.load())
        module.setFileName(programDir.filePath(
            QStringLiteral(TORVANE_SOUND_MODULE_FROM_PROGRAM "/" TORVANE_SOUND_MODULE)));
    const auto create =
        reinterpret_cast<ResultSoundModule::Create>(module.resolve(ResultSoundModule::kCreate));
    if (!create)
        return std::make_unique<SilentSound>();
    return std::unique_ptr<ResultSound>(
        create(TorvaneResources::rawDataUrl(ResourceId::ResultSound)));
}

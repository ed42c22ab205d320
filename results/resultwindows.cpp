/*
 * Picks the window for the mode: both kinds run the tool through process runners, and only the
 * client also gets a sound.
 */
#include "resultwindows.h"

#include "torvaneclientform.h"
#include "torvaneserverform.h"

std::unique_ptr<SkinnedWindow> createResultWindow(ResultMode mode, ChooserServices &chooser)
{
    if (mode == ResultMode::Server)
        return std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    return std::make_unique<TTorvane_Client_Form>(chooser, loadResultSound(), processRunners());
}

#include "resultwindows.h"

#include "torvaneclientform.h"
#include "torvaneserverform.h"

std::unique_ptr<SkinnedWindow> createResultWindow(TTorvane_Form::Mode mode,
                                                  ChooserServices &chooser)
{
    if (mode == TTorvane_Form::Mode::Server)
        return std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    return std::make_unique<TTorvane_Client_Form>(chooser, loadResultSound(), processRunners());
}

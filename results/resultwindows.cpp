#include "resultwindows.h"

#include "processrunner.h"
#include "torvaneclientform.h"
#include "torvaneserverform.h"

RunnerFactory processRunners()
{
    return [] { return std::make_unique<ProcessRunner>(); };
}

std::unique_ptr<SkinnedWindow> createResultWindow(TTorvane_Form::Mode mode,
                                                  ChooserServices &chooser)
{
    if (mode == TTorvane_Form::Mode::Server)
        return std::make_unique<TTorvane_Server_Form>(chooser, processRunners());
    return std::make_unique<TTorvane_Client_Form>(chooser, loadResultSound(), processRunners());
}

#pragma once

#include "torvaneform.h"

/// The chooser's factory of result windows: a server window, or a client window with sound.
std::unique_ptr<SkinnedWindow> createResultWindow(TTorvane_Form::Mode mode,
                                                  ChooserServices &chooser);

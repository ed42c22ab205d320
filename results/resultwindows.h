#pragma once

#include "chooserservices.h"
#include "skinnedwindow.h"
#include "toolsession.h"

#include <memory>

/// The chooser's factory of result windows: a server window, or a client window with sound,
/// both running the real tool.
std::unique_ptr<SkinnedWindow> createResultWindow(ResultMode mode, ChooserServices &chooser);

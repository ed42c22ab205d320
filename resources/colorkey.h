#pragma once

#include <QColor>

/// Navy, the windows' colour key: every pixel of exactly this colour is see-through and lets
/// mouse input through, so the artwork paints it only where a hole is wanted.
inline const QColor ColorKey(0, 0, 128);

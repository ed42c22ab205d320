/*
 * Turns each end of the tool into a restart delay, held back by recent unserved ends.
 */
#include "restartrule.h"

#include <algorithm>

qint64 RestartRule::ended(qint64 now, bool served)
{
    if (!served)
        m_deaths.append(now);
    m_deaths.removeIf([now](qint64 death) { return now - death >= DeathWindow; });
    if (m_deaths.size() >= DeathLimit)
        return -1;
    // Started at 5000, ended at 5300: the next start waits 700 ms.
    return std::max<qint64>(0, m_lastStart + MinimumSpacing - now);
}

/*
 * Appends lines to the caller's list; without a list they are dropped.
 */
#include "consolerunner.h"

void ConsoleRunner::appendLines(const QStringList &lines)
{
    if (m_output)
        m_output->append(lines);
}

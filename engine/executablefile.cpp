/*
 * Closes the held descriptor on destruction unless it is negative.
 */
#include "executablefile.h"

#include <unistd.h>

ExecutableFile::~ExecutableFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

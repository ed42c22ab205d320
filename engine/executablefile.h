#pragma once

/*!
 * \brief An executable held open from the moment it was checked until it is started, so that
 * exactly the checked file runs, whatever is renamed over its path in between.
 *
 * Owns the descriptor (opened read-only and close-on-exec) and closes it at the end.
 */
class ExecutableFile
{
public:
    explicit ExecutableFile(int descriptor) : m_descriptor(descriptor) {}
    ~ExecutableFile();
    ExecutableFile(const ExecutableFile &) = delete;
    ExecutableFile &operator=(const ExecutableFile &) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

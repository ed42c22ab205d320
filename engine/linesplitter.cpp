/*
 * Splits byte chunks into lines. The unfinished tail is kept in m_partial, and a trailing CR is
 * remembered so that an LF following it is skipped.
 */
#include "linesplitter.h"

QStringList LineSplitter::feed(const QByteArray &chunk)
{
    QStringList lines;
    for (const char c : chunk) {
        // This works across chunks: "a\r" yields "a", and a later "\nb" skips its LF and keeps "b"
        // as the partial line.
        const bool skipLineFeed = m_afterCarriageReturn && c == '\n';
        m_afterCarriageReturn = c == '\r';
        if (skipLineFeed)
            continue;
        if (c == '\n' || c == '\r') {
            // Decoded per whole line, so a multi-byte character cut by a chunk stays whole.
            lines.append(QString::fromLocal8Bit(m_partial));
            m_partial.clear();
        } else {
            m_partial.append(c);
        }
    }
    return lines;
}

QStringList LineSplitter::finish()
{
    QStringList lines;
    // After "a\n" the tail is empty, so finish() adds no empty last line.
    if (!m_partial.isEmpty())
        lines.append(QString::fromLocal8Bit(m_partial));
    reset();
    return lines;
}

void LineSplitter::reset()
{
    m_partial.clear();
    m_afterCarriageReturn = false;
}

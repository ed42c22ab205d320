#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// \brief Cuts a child's output, arriving in chunks of any size, into lines ended by LF, CR
/// or CR LF (a CR LF split across two chunks still ends one line).
class LineSplitter
{
public:
    /// The lines that \a chunk completes, without their line ends.
    QStringList feed(const QByteArray &chunk);
    /// The unterminated rest as a last line (none if empty); the splitter starts afresh.
    QStringList finish();
    /// Drops the unterminated rest; the splitter starts afresh.
    void reset();

private:
    QByteArray m_partial;
    bool m_afterCarriageReturn = false;
};

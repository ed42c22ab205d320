#pragma once

#include "executablefile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

/// \brief A program and its arguments, started without a shell, and its command-line text.
struct ToolCommand
{
    QString program;
    QStringList arguments;
    /// Indexes of arguments that CommandLine() encloses in quotes even when they need none.
    QList<qsizetype> quotedArguments;
    /// When set, the file that is started in place of looking up `program`, which still names
    /// it (the child's first argument and the command-line text).
    std::shared_ptr<const ExecutableFile> executable;

    /// The program in quotes, then each argument after one blank. An argument is quoted when
    /// listed above, empty, or holding blanks or quotes; a quote inside is written as three,
    /// so QProcess::splitCommand() gives back the argument list (empty arguments aside).
    QString CommandLine() const;
};

/// The measuring tool in \a TempDir (a folder without trailing separator).
QString toolPath(const QString &TempDir);

/// The server run: listen on \a portText over IPv6 and IPv4, one comma-separated report line
/// per connection.
ToolCommand serverCommand(const QString &TempDir, const QString &portText);

/// The host the tool connects to for \a ServerName: an IPv6 literal written in brackets
/// ("[fd00::1]") without them, anything else unchanged.
QString hostArgument(const QString &ServerName);

/// One client run of a second against \a ServerName with a socket buffer of \a bufferBytes.
ToolCommand clientCommand(const QString &TempDir, const QString &ServerName,
                          const QString &portText, qint64 bufferBytes);

/// \brief The client's socket buffer size as read from the chooser's size text.
struct BufferSize
{
    int kilobytes = 2;
    QString BufferText; ///< size and unit for the result list, such as "2 KB"
    qint64 bytes = 2048;
};

/// Reads \a sizeText as a whole number of kilobytes; anything else, or a size outside
/// 1..999, gives 2.
BufferSize readBufferSize(const QString &sizeText);

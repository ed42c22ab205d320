#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// \brief A program and its arguments, started without a shell, and its command-line text.
struct ToolCommand
{
    QString program;
    QStringList arguments;
    /// Indexes of arguments that CommandLine() encloses in quotes even when they need none.
    QList<qsizetype> quotedArguments;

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

/// Whether \a host (as hostArgument() gives it) is an IPv6 literal, with or without a scope
/// ("fe80::1%eth0"): the tool then needs its IPv6 switch. No host name holds a colon.
bool isIPv6Literal(const QString &host);

/// \brief How one client run measures: its length and its direction.
struct ClientRun
{
    /// The tool's run time in seconds.
    int seconds = 1;
    /// The server sends and the client receives (the tool's -R).
    bool reverse = false;
};

/// One client run against \a ServerName with a socket buffer of \a bufferBytes; an IPv6
/// literal adds the tool's IPv6 switch.
ToolCommand clientCommand(const QString &TempDir, const QString &ServerName,
                          const QString &portText, qint64 bufferBytes, const ClientRun &run = {});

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

/*
 * Builds the measuring tool's commands: its path in the temp folder, the server and client
 * argument lists, and the text form that quotes arguments where needed. Client runs strip brackets
 * from IPv6 literals and add the tool's IPv6 switch for them. The buffer-size text is checked and
 * turned into kilobytes, display text and bytes.
 */
#include "commandlines.h"

#include <algorithm>

namespace {

QString quoted(QString text)
{
    // Example: a"b becomes "a"""b", each inner quote written as three.
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String(R"(""")")) +
           QLatin1Char('"');
}

bool needsQuotes(const QString &argument)
{
    // An empty argument is quoted so it still shows in the text as an argument.
    return argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) {
               return c.isSpace() || c == QLatin1Char('"');
           });
}

} // namespace

QString ToolCommand::CommandLine() const
{
    QString line = quoted(program);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        line += QLatin1Char(' ');
        line += quotedArguments.contains(i) || needsQuotes(argument) ? quoted(argument) : argument;
    }
    return line;
}

QString toolPath(const QString &TempDir)
{
    return TempDir + QLatin1String("/IPerf.exe");
}

ToolCommand serverCommand(const QString &TempDir, const QString &portText)
{
    // -V: listen on IPv6 and IPv4 alike, so clients may come over either.
    return {toolPath(TempDir), {"-s", "-p", portText, "-y", "C", "-V"}, {}};
}

QString hostArgument(const QString &ServerName)
{
    // Example: "[fd00::1]" gives "fd00::1"; "[]" is too short and "[srv1]" has no colon, so both
    // stay as they are.
    const bool bracketedLiteral = ServerName.size() > 2 && ServerName.startsWith('[') &&
                                  ServerName.endsWith(']') && ServerName.contains(':');
    return bracketedLiteral ? ServerName.mid(1, ServerName.size() - 2) : ServerName;
}

bool isIPv6Literal(const QString &host)
{
    return host.contains(QLatin1Char(':'));
}

ToolCommand clientCommand(const QString &TempDir, const QString &ServerName,
                          const QString &portText, qint64 bufferBytes, const ClientRun &run)
{
    // The server name is always quoted in the text, like the path: it is the one free-form value.
    const qsizetype serverNameIndex = 1;
    const QString host = hostArgument(ServerName);
    QStringList arguments{"-c", host,
                          "-p", portText,
                          "-w", QString::number(bufferBytes),
                          "-t", QString::number(run.seconds),
                          "-y", "C"};
    // Without it the tool fails to connect to a scoped link-local address ("Invalid argument").
    if (isIPv6Literal(host))
        arguments << "-V";
    if (run.reverse)
        arguments << "-R";
    return {toolPath(TempDir), arguments, {serverNameIndex}};
}

BufferSize readBufferSize(const QString &sizeText)
{
    bool ok = false;
    int kilobytes = sizeText.toInt(&ok);
    // Example: "64" gives 64, "64 KB" and 65536 bytes; "abc", "0" and "1000" all give 2, "2 KB"
    // and 2048.
    if (!ok || kilobytes <= 0 || kilobytes >= 1000)
        kilobytes = 2;
    return {kilobytes, QString::number(kilobytes) + QLatin1String(" KB"), kilobytes * qint64(1024)};
}

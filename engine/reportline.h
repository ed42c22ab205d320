#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

/// \brief The values of one report line that a result window shows.
struct TOutputValues
{
    QString Port;
    QString Connection;
    QString Transfer;
    QString Speed;
};

enum class ReportSide { Server, Client };

/// Number of comma-separated fields in the tool's TCP report line ("-y C").
constexpr qsizetype ReportFieldCount = 9;

/// Splits \a text at every \a separator. Empty fields are kept, except that a trailing
/// separator adds no empty last field; an empty text gives an empty list.
QStringList ParseString(const QString &text, QChar separator);

/// What one line of the tool's output says.
enum class ToolLine {
    Report,         ///< a transfer that was measured: a row
    NothingCarried, ///< the report of a connection that carried nothing: a failed run
    Other,          ///< no report at all
};

/*!
 * Reads \a ReportFields as the tool's TCP report: exactly ReportFieldCount fields, a time stamp
 * of 14 digits, two addresses, both ports 1..65535, an interval "a-b", and transfer and speed
 * whole non-negative 64-bit numbers, all numbers in plain decimal digits (no sign, blank or
 * prefix). Anything else, such as the tool's text about a name that holds commas, is Other.
 *
 * A report whose interval has no length, or that claims a speed for 0 bytes, comes from a
 * connection that the far end closed at once: NothingCarried. An interval "a-b" with b < a,
 * or numbers that do not read, are Other.
 */
ToolLine readToolLine(const QStringList &ReportFields);

/// Whether \a ReportFields are a Report (see readToolLine()).
bool isReportLine(const QStringList &ReportFields);

/// Reads the values of one report line for \a side; \a ReportFields holds ReportFieldCount
/// entries.
///
/// The server shows the far end (the client). iperf 2.0 printed the server's report as
/// "local, local port, remote, remote port"; iperf 2.1 prints it the other way round. A line
/// whose field 4, and not field 2, is \a listeningPort is taken to be in the 2.1 order; the
/// server's Port is then field 4, so it is the listening port in either order.
TOutputValues readOutputValues(const QStringList &ReportFields, ReportSide side,
                               const QString &listeningPort);

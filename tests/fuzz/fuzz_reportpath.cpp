// Feeds arbitrary tool output through what a result window does with it: cut into lines,
// split at commas, read as a report (server and client side) and applied to the report step,
// and looked at by the failure test. The lines are also read as one whole run, as the client
// reads it, and the part before the first NUL byte is a server name whose resolver texts the
// tool would print: neither may give a row that no transfer measured.

#include "failuretest.h"
#include "linesplitter.h"
#include "reportline.h"
#include "reportstep.h"

#include <QTime>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QStringList linesOf(const QByteArray &output, qsizetype chunk)
{
    LineSplitter splitter;
    QStringList lines;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        lines += splitter.feed(output.mid(at, chunk));
    return lines + splitter.finish();
}

void applyLine(const QString &line, ReportStep &server, ReportStep &client, int &rows)
{
    require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    reportsFailure(line);
    const QStringList fields = ParseString(line, QLatin1Char(','));
    if (!isReportLine(fields))
        return;
    bool ok = false;
    require(fields.at(7).toLongLong(&ok) >= 0 && ok);
    require(fields.at(8).toLongLong(&ok) >= 0 && ok);
    for (ReportStep *step : {&server, &client}) {
        const ReportSide side = step == &server ? ReportSide::Server : ReportSide::Client;
        const auto outcome =
            step->apply(readOutputValues(fields, side, fields.at(2)), rows, QTime(12, 0, 0));
        if (!outcome)
            continue;
        require(outcome->sample >= 0);
        require(!outcome->row.isEmpty());
        rows = outcome->clearAfter ? 0 : (outcome->clearBefore ? 1 : rows + 1);
    }
}

// Whether the client makes a row of the run that printed \a lines: its newest line decides.
bool runGivesRow(const QStringList &lines)
{
    if (lines.isEmpty())
        return false;
    const QStringList fields = ParseString(lines.last(), QLatin1Char(','));
    if (!isReportLine(fields)) {
        reportsFailure(lines.first());
        return false;
    }
    // A row stands for a transfer: it took time, and a speed needs bytes that went over.
    const QStringList interval = fields.at(6).split(QLatin1Char('-'));
    require(fields.size() == ReportFieldCount && interval.size() == 2);
    require(interval.at(1).toDouble() > interval.at(0).toDouble());
    require(fields.at(7).toLongLong() > 0 || fields.at(8).toLongLong() == 0);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte picks the chunk size, so line ends split across chunks are tried too.
    const qsizetype chunk = size ? 1 + data[0] % 32 : 1;
    const QStringList lines = linesOf(input, chunk);

    ReportStep server(ResultWindowKind::server());
    ReportStep client(ResultWindowKind::client());
    int rows = 0;
    for (const QString &line : lines)
        applyLine(line, server, client, rows);
    runGivesRow(lines);

    // What the tool prints about a name it cannot resolve ends the run: never a row.
    const qsizetype nul = input.indexOf('\0');
    if (nul > 0) {
        const QByteArray name = input.left(nul);
        for (const char *text :
             {": Unknown host", ": Host name lookup failure", ": No address associated with name"})
            require(!runGivesRow(linesOf(name + text + '\n', chunk)));
    }
    return 0;
}

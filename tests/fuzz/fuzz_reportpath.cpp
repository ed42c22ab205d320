// Feeds arbitrary tool output through what a result window does with it: cut into lines,
// split at commas, read as a report (server and client side) and applied to the report step,
// and looked at by the failure test.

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte picks the chunk size, so line ends split across chunks are tried too.
    const qsizetype chunk = size ? 1 + data[0] % 32 : 1;
    LineSplitter splitter;
    QStringList lines;
    for (qsizetype at = 0; at < input.size(); at += chunk)
        lines += splitter.feed(input.mid(at, chunk));
    lines += splitter.finish();

    ReportStep server(ResultWindowKind::server());
    ReportStep client(ResultWindowKind::client());
    int rows = 0;
    for (const QString &line : std::as_const(lines))
        applyLine(line, server, client, rows);
    return 0;
}

/*
 * Stores benchmark figures as JSON, reads them back, prints them as one fixed-width table, and
 * computes the median, percentile and mean of a list of samples. A missing figure is NaN in
 * memory, null in JSON and a dash in the table.
 */
#include "benchfigures.h"

#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// JSON has no NaN or infinity, so a value that is not finite becomes null.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

// A null or any value that is not a number reads back as NaN, so a missing figure survives the
// round trip through JSON.
double fromNumber(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : NAN;
}

QByteArray cell(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("-");
    const double magnitude = std::fabs(value);
    // Smaller values get more decimals. 1234.5 prints with 0 decimals, 12.34 as "12.3", 0.5 as
    // "0.500" and 0.05 as "0.0500".
    const int decimals = magnitude >= 1000 ? 0 : magnitude >= 10 ? 1 : magnitude >= 0.1 ? 3 : 4;
    return QByteArray::number(value, 'f', decimals);
}

} // namespace

namespace BenchFigures {

QJsonArray toJson(const QList<BenchFigure> &figures)
{
    QJsonArray array;
    for (const BenchFigure &figure : figures) {
        // The ratio is stored for readers of the file only. fromJson skips it, because ratio()
        // derives it again from the two figures.
        array.append(QJsonObject{{QStringLiteral("figure"), figure.name},
                                 {QStringLiteral("unit"), figure.unit},
                                 {QStringLiteral("torvane"), number(figure.torvane)},
                                 {QStringLiteral("reference"), number(figure.reference)},
                                 {QStringLiteral("ratio"), number(figure.ratio())},
                                 {QStringLiteral("target"), figure.target},
                                 {QStringLiteral("pass"), figure.pass}});
    }
    return array;
}

QList<BenchFigure> fromJson(const QJsonArray &array)
{
    QList<BenchFigure> figures;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        figures.append({object.value(QStringLiteral("figure")).toString(),
                        object.value(QStringLiteral("unit")).toString(),
                        fromNumber(object.value(QStringLiteral("torvane"))),
                        fromNumber(object.value(QStringLiteral("reference"))),
                        object.value(QStringLiteral("target")).toString(),
                        object.value(QStringLiteral("pass")).toBool()});
    }
    return figures;
}

void printTable(const QList<BenchFigure> &figures)
{
    std::printf("%-46s %-9s %11s %11s %7s  %-26s %s\n", "figure", "unit", "Torvane", "reference",
                "ratio", "target", "result");
    for (const BenchFigure &figure : figures) {
        std::printf("%-46s %-9s %11s %11s %7s  %-26s %s\n", qPrintable(figure.name),
                    qPrintable(figure.unit), cell(figure.torvane).constData(),
                    cell(figure.reference).constData(), cell(figure.ratio()).constData(),
                    qPrintable(figure.target), figure.pass ? "pass" : "MISS");
    }
    std::fflush(stdout);
}

double median(QList<double> values)
{
    return percentile(std::move(values), 50);
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return NAN;
    std::sort(values.begin(), values.end());
    // Nearest rank is the ceiling of p percent of the count, taken as a 1-based position. For 4
    // values at p 50 the rank is 2, the second smallest value. The clamp maps p 0 to the smallest
    // value and p over 100 to the largest.
    const auto rank = static_cast<qsizetype>(std::ceil(p / 100.0 * values.size()));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

double mean(const QList<double> &values)
{
    if (values.isEmpty())
        return NAN;
    // Returns NaN for an empty list rather than dividing by zero.
    return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

} // namespace BenchFigures

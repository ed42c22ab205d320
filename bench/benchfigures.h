#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <cmath>

/// \brief One line of the benchmark's table: Torvane's figure, the reference measured in the
/// same run (NaN where there is none) and whether the target is met.
struct BenchFigure
{
    QString name;
    QString unit;
    double torvane = NAN;
    double reference = NAN;
    QString target;
    bool pass = false;

    double ratio() const { return torvane / reference; }
};

namespace BenchFigures {

QJsonArray toJson(const QList<BenchFigure> &figures);
QList<BenchFigure> fromJson(const QJsonArray &array);
/// Prints the one table of the benchmark.
void printTable(const QList<BenchFigure> &figures);

double median(QList<double> values);
/// Nearest-rank percentile \a p (0..100).
double percentile(QList<double> values, double p);
double mean(const QList<double> &values);

} // namespace BenchFigures

// Usage: torvane_bench [--json FILE] [--quick] [part...]
// Parts: startup, duty, reportstep-server, reportstep-client, metrics (all of them when none is
// named).
// Each part runs in a process of its own, so that memory figures start from a fresh process;
// the figures of all parts are printed as one table and written as JSON.
// A part named with "--part" runs in this process and writes its figures as JSON to standard
// output (how the parent calls its children).

#include "benchfigures.h"
#include "dutybench.h"
#include "metricsbench.h"
#include "reportstepbench.h"
#include "startupbench.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace {

const QStringList kParts{QStringLiteral("startup"), QStringLiteral("duty"),
                         QStringLiteral("reportstep-server"), QStringLiteral("reportstep-client"),
                         QStringLiteral("metrics")};

QString besideMe(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QList<BenchFigure> runPart(const QString &part, bool quick)
{
    if (part == QLatin1String("startup")) {
        return StartupBench::run(besideMe(QStringLiteral("../app/torvane")),
                                 besideMe(QStringLiteral("bench_minimal_window")),
                                 besideMe(QStringLiteral("libbench_shownprobe.so")),
                                 quick ? 3 : 25);
    }
    if (part == QLatin1String("duty"))
        return DutyBench::run(quick ? 24 : 60);
    if (part == QLatin1String("reportstep-server"))
        return ReportStepBench::run(ReportStepBench::Window::Server);
    if (part == QLatin1String("reportstep-client"))
        return ReportStepBench::run(ReportStepBench::Window::Client);
    if (part == QLatin1String("metrics"))
        return MetricsBench::run(besideMe(QStringLiteral("../app/torvane")), quick ? 1 : 4, 30);
    std::fprintf(stderr, "unknown part %s\n", qPrintable(part));
    return {};
}

// Runs a part in a child process and returns its figures.
QList<BenchFigure> runChild(const QString &part, bool quick)
{
    std::fprintf(stderr, "[%s] %s ...\n", qPrintable(QTime::currentTime().toString()),
                 qPrintable(part));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--part"), part};
    if (quick)
        arguments.append(QStringLiteral("--quick"));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "part %s failed\n", qPrintable(part));
        return {};
    }
    return BenchFigures::fromJson(QJsonDocument::fromJson(child.readAllStandardOutput()).array());
}

QJsonObject machine()
{
    return {{QStringLiteral("host"), QSysInfo::machineHostName()},
            {QStringLiteral("os"), QSysInfo::prettyProductName()},
            {QStringLiteral("kernel"), QSysInfo::kernelVersion()},
            {QStringLiteral("cores"), QThread::idealThreadCount()},
            {QStringLiteral("qt"), QString::fromLatin1(qVersion())}};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool quick = arguments.removeAll(QStringLiteral("--quick")) > 0;
    const qsizetype partAt = arguments.indexOf(QStringLiteral("--part"));
    if (partAt >= 0 && partAt + 1 < arguments.size()) {
        const QList<BenchFigure> figures = runPart(arguments[partAt + 1], quick);
        std::fputs(QJsonDocument(BenchFigures::toJson(figures)).toJson().constData(), stdout);
        return figures.isEmpty() ? 1 : 0;
    }
    QString jsonPath = QStringLiteral("torvane-bench.json");
    const qsizetype jsonAt = arguments.indexOf(QStringLiteral("--json"));
    if (jsonAt >= 0 && jsonAt + 1 < arguments.size()) {
        jsonPath = arguments[jsonAt + 1];
        arguments.remove(jsonAt, 2);
    }
    const QStringList parts = arguments.isEmpty() ? kParts : arguments;

    QList<BenchFigure> figures;
    for (const QString &part : parts)
        figures += runChild(part, quick);
    BenchFigures::printTable(figures);

    const QJsonObject report{
        {QStringLiteral("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("machine"), machine()},
        {QStringLiteral("figures"), BenchFigures::toJson(figures)}};
    QFile json(jsonPath);
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(report).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(jsonPath));
        return 1;
    }
    std::printf("figures written to %s\n", qPrintable(jsonPath));
    return 0;
}

#pragma once

#include <QFile>
#include <QList>
#include <QStringList>

/// One command of a recorded tool output: what it printed, line by line.
struct RecordedRun
{
    QString command;
    QStringList lines;
};

/// The runs of a fixture file in tests/fixtures: "# " lines are comments, a "$ " line starts a
/// run, "[exit N]" ends it.
inline QList<RecordedRun> recordedRuns(const QString &fileName)
{
    QList<RecordedRun> runs;
    QFile fixture(qEnvironmentVariable("TORVANE_TEST_FIXTURES") + QLatin1Char('/') + fileName);
    if (!fixture.open(QIODevice::ReadOnly | QIODevice::Text))
        return runs;
    while (!fixture.atEnd()) {
        QString line = QString::fromUtf8(fixture.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        if (line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("[exit")))
            continue;
        if (line.startsWith(QLatin1String("$ ")))
            runs.append({line.mid(2), {}});
        else if (!runs.isEmpty())
            runs.last().lines.append(line);
    }
    return runs;
}

// Usage: bench_resultlist [table|tree]
// Inserts ReportStep::RowLimit + 2 rows on top of a result list shown in a view on the offscreen
// platform, selecting and scrolling to each new row and giving the event loop a turn in between,
// as the windows' timer does. Prints the time per row in blocks of 10000 rows and the memory the
// full list takes.

#include "reportstep.h"
#include "resultlistmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// Resident memory of this process in KiB (Linux), 0 where it cannot be read.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

std::unique_ptr<QAbstractItemView> makeView(const QByteArray &kind)
{
    if (kind == "tree") {
        auto tree = std::make_unique<QTreeView>();
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        return tree;
    }
    auto table = std::make_unique<QTableView>();
    table->verticalHeader()->hide();
    return table;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray kind = argc > 1 ? QByteArray(argv[1]) : QByteArray("table");

    ReportStep step(ResultWindowKind::client());
    step.setBufferText(QStringLiteral("2 KB"));
    ResultListModel model(ResultWindowKind::client().columns.size());
    const std::unique_ptr<QAbstractItemView> view = makeView(kind);
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->resize(402, 99);
    view->show();
    QCoreApplication::processEvents();

    const long memoryBefore = residentKiB();
    constexpr int block = 10000;
    const int lines = ReportStep::RowLimit + 2;
    // Per block: the step and the insert; selecting and scrolling; the event loop's turn
    // (layout and painting).
    qint64 phase[3] = {};
    qint64 slowest = 0;
    long memoryFull = 0;
    QElapsedTimer total;
    QElapsedTimer clock;
    total.start();
    std::printf("view: %s\n%8s %12s %12s %12s %12s\n", kind.constData(), "rows", "insert us",
                "select us", "events us", "slowest us");
    for (int i = 1; i <= lines; ++i) {
        clock.start();
        const TOutputValues line{QStringLiteral("5020"), QStringLiteral("192.168.0.3"),
                                 QString::number(11796480 + i), QString::number(94371840 + i)};
        model.applyReport(*step.apply(line, model.rowCount(), QTime(0, 0).addSecs(i)));
        const qint64 inserted = clock.nsecsElapsed();
        const QModelIndex top = model.index(0, 0);
        view->selectionModel()->select(top, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
        view->scrollTo(top);
        const qint64 selected = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 done = clock.nsecsElapsed();
        phase[0] += inserted;
        phase[1] += selected - inserted;
        phase[2] += done - selected;
        slowest = std::max(slowest, done);
        if (i == ReportStep::RowLimit + 1)
            memoryFull = residentKiB();
        if (i % block == 0 || i == lines) {
            const double rows = i % block == 0 ? block : i % block;
            std::printf("%8d %12.1f %12.1f %12.1f %12lld\n", model.rowCount(),
                        phase[0] / 1000.0 / rows, phase[1] / 1000.0 / rows,
                        phase[2] / 1000.0 / rows, slowest / 1000);
            std::fill(std::begin(phase), std::end(phase), 0);
            slowest = 0;
        }
    }
    std::printf("total %.2f s for %d lines; memory for %d rows: %ld KiB (%.0f bytes per row)\n",
                total.nsecsElapsed() / 1e9, lines, ReportStep::RowLimit + 1,
                memoryFull - memoryBefore,
                (memoryFull - memoryBefore) * 1024.0 / (ReportStep::RowLimit + 1));
    return 0;
}

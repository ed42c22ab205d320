#include "headlessmain.h"
#include "iperfdeployment.h"
#include "resultwindows.h"
#include "terminationsignals.h"
#include "torvaneform.h"
#include "torvaneresources.h"
#include "torvaneunit.h"

#include <QApplication>

#include <cstdlib>

namespace {

void removeToolFiles()
{
    IPerfDeployment::cleanUp(Torvane_Unit::TempDir);
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before any QApplication exists, so the headless modes never touch a display.
    if (argc > 1)
        return runHeadless(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    // Every window, message box and dialog carries it.
    QApplication::setWindowIcon(TorvaneResources::applicationIcon());
    // The chooser hides while a result window is open; only its own close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    TTorvane_Form form;
    if (!form.FormCreate())
        return 0;
    // Every end that is not a crash removes the tool's files, also the exit() by which Qt ends
    // the program when the X server has gone.
    std::atexit(removeToolFiles);
    form.setResultWindowFactory(createResultWindow);

    // SIGTERM, SIGHUP, SIGINT: end as the close buttons do. The open result window (and any
    // message box) closes first and stops its tool; the chooser's close removes the files.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &form, [&form] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != &form && window->isVisible())
                window->close();
        }
        form.close();
    });

    form.show();
    return app.exec();
}

#include "headlessmain.h"
#include "resultwindows.h"
#include "torvaneform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Decided before any QApplication exists, so the headless modes never touch a display.
    if (argc > 1)
        return runHeadless(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    // The chooser hides while a result window is open; only its own close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    TTorvane_Form form;
    if (!form.FormCreate())
        return 0;
    form.setResultWindowFactory(createResultWindow);
    form.show();
    return app.exec();
}

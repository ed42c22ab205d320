// The reference for start-up: a bare Qt Widgets window of the chooser's size and kind; with
// "--label", one line of text on it, so that it pays for the font system as the chooser does.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(326, 291);
    if (app.arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("torvane.test"), &window))->setGeometry(92, 196, 135, 20);
    window.show();
    return app.exec();
}

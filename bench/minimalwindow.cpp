// The reference for start-up: a bare Qt Widgets window of the chooser's size and kind.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(326, 291);
    window.show();
    return app.exec();
}

#pragma once

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest>

/*!
 * \brief Screenshots of what the X server shows, written for a look by eye.
 */
namespace Screenshot {

/// Saves the screen's pixels in \a area (global, logical) as \a name; returns the image.
inline QImage saveArea(QScreen *screen, const QRect &area, const QString &name)
{
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString path = QStringLiteral(SCREENSHOT_DIR "/") + name;
    shot.save(path);
    qInfo("screenshot: %s", qPrintable(path));
    return shot.toImage();
}

/// Saves what the screen shows where \a window lies.
inline QImage save(QWidget *window, const QString &name)
{
    return saveArea(window->screen(), window->frameGeometry(), name);
}

} // namespace Screenshot

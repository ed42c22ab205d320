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

inline QPixmap grab(QScreen *screen, const QRect &area)
{
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

/// Waits until the screen's pixels in \a area stop changing: the window system has drawn what
/// it was asked to. A screen that keeps changing (a running chart) settles between changes.
inline bool waitUntilSettled(QScreen *screen, const QRect &area)
{
    QImage last;
    int unchanged = 0;
    return QTest::qWaitFor([&] {
        const QImage now = grab(screen, area).toImage();
        unchanged = now == last ? unchanged + 1 : 0;
        last = now;
        return unchanged >= 5;
    });
}

/// Saves the screen's pixels in \a area (global, logical) as \a name once they have settled;
/// returns the image.
inline QImage saveArea(QScreen *screen, const QRect &area, const QString &name)
{
    if (!waitUntilSettled(screen, area))
        qWarning("screenshot: %s kept changing", qPrintable(name));
    const QPixmap shot = grab(screen, area);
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

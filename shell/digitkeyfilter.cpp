/*
 * Filters key presses so that an edit only receives digits and backspace.
 */
#include "digitkeyfilter.h"

#include <QKeyEvent>

bool DigitKeyFilter::isAccepted(int key, const QString &typed)
{
    // Delete, and keys that type no text, pass so that editing and navigation keep working.
    if (key == Qt::Key_Delete || typed.isEmpty())
        return true;
    for (const QChar c : typed) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Every character must pass, so a text such as "5a" is refused whole.
        if (!digit && c != QLatin1Char('\b'))
            return false;
    }
    return true;
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key before the edit sees it.
        if (!isAccepted(key->key(), key->text()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

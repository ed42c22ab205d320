#pragma once

#include <QObject>

/*!
 * \brief Lets only digits and backspace be typed into an edit.
 *
 * Any other typed character is discarded, the control characters of the clipboard shortcuts
 * included; keys that type nothing (Delete, the arrows) and the context menu work as usual.
 */
class DigitKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isAccepted(int key, const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

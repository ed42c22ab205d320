/*
 * Shows a modal message box over the active window that blocks until it is confirmed with OK.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags)
{
    // Only Show_Message beeps. An Error flag gives a critical icon, and any other flag gives an
    // information icon.
    QApplication::beep();
    QMessageBox box(Flags == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    Caption, Text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void showGeneralError(const QString &text)
{
    // The application's display name is the caption of the general error report.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

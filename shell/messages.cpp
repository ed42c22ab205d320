/*
 * Message boxes with one OK button, modal to the whole application and parented to the active
 * window; both entry points go through showBox.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags)
{
    QApplication::beep();
    // Every value but Error, including Information, shows the information icon.
    showBox(Flags == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, Caption,
            Text);
}

void showGeneralError(const QString &text)
{
    showBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text);
}

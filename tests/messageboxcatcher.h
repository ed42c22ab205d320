#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

/*!
 * \brief Closes every message box that opens while it lives, noting what each one said.
 */
class MessageBoxCatcher : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxCatcher()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            box->done(QMessageBox::Ok);
        });
        m_poll.start(20);
    }

    QList<Box> boxes;

private:
    QTimer m_poll;
};

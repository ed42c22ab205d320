#pragma once

#include "computerdiscovery.h"

#include <QLineEdit>

/*!
 * \brief The server name edit: typing stops at 50 characters, while a name from the
 * environment, the computer browser or a dropped file is taken whole; no control
 * character stays in it, however it came.
 */
class ServerNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ServerNameEdit(QWidget *parent = nullptr);

    /// Puts a name from outside into the edit, whatever its length.
    void takeWhole(const QString &name);

    /// Opens the computer browser; a chosen computer's name goes into the edit. Does nothing
    /// when the network neighbourhood cannot be asked.
    void browse(const QString &title);

    /// Where the computer browser's list comes from (Avahi unless a test says otherwise).
    void setDiscoveryFactory(ComputerDiscovery::Factory factory);
    /// Where the mount table comes from (this process's own unless a test says otherwise).
    void setMountInfoReader(std::function<QString()> reader);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void keepClean();

    ComputerDiscovery::Factory m_discovery;
    std::function<QString()> m_mountInfo;
};

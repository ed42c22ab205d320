#pragma once

#include "computerdiscovery.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QListWidget;

/*!
 * \brief The computer browser: a modal list of what \a discovery finds, kept up to date
 * while open, Torvane servers first and marked as such.
 */
class ComputerBrowser : public QDialog
{
    Q_OBJECT
public:
    ComputerBrowser(QWidget *owner, const QString &title, ComputerDiscovery &discovery);

    /// The name of the selected computer; empty with none.
    QString chosenName() const;

private:
    void refill();

    ComputerDiscovery &m_discovery;
    QListWidget *m_list;
    QDialogButtonBox *m_buttons;
};

/// Shows the browser modally over \a owner; the chosen name, or nothing when cancelled.
std::optional<QString> BrowseDialog(QWidget *owner, const QString &title,
                                    ComputerDiscovery &discovery);

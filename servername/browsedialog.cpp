/*
 * Lets the user pick a computer from what discovery finds, in a modal list that refills on every
 * computersChanged. Each item shows the name, with a mark added for Torvane servers, and keeps the
 * bare name in a data role, so chosenName returns it without the mark. BrowseDialog runs the
 * browser and returns a name only when it was accepted with a selection.
 */
#include "browsedialog.h"

#include "texttable.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameRole = Qt::UserRole;
} // namespace

ComputerBrowser::ComputerBrowser(QWidget *owner, const QString &title, ComputerDiscovery &discovery)
    : QDialog(owner), m_discovery(discovery), m_list(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ComputerBrowser"));
    setWindowTitle(title);
    setModal(true);
    m_list->setObjectName(QStringLiteral("Computers"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    resize(320, 360);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK is enabled only while an item is current, so accepting by button needs a selection.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current) {
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(current != nullptr);
    });
    connect(&m_discovery, &ComputerDiscovery::computersChanged, this, &ComputerBrowser::refill);
    refill();
}

void ComputerBrowser::refill()
{
    // The selection follows its computer while the list changes under it.
    const QString chosen = chosenName();
    // The name is taken before clear(), which deletes the items; the same computer becomes current
    // again if it is still listed.
    m_list->clear();
    for (const DiscoveredComputer &computer : sortedForBrowsing(m_discovery.computers())) {
        auto *item = new QListWidgetItem(
            computer.torvaneServer ? computer.name + TextTable::text(Text::TorvaneServerMark)
                                   : computer.name,
            m_list);
        item->setData(kNameRole, computer.name);
        if (computer.name == chosen)
            m_list->setCurrentItem(item);
    }
    // Checked again after refilling, since a chosen computer that vanished leaves no current item.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->currentItem() != nullptr);
}

QString ComputerBrowser::chosenName() const
{
    const QListWidgetItem *current = m_list->currentItem();
    return current ? current->data(kNameRole).toString() : QString();
}

std::optional<QString> BrowseDialog(QWidget *owner, const QString &title,
                                    ComputerDiscovery &discovery)
{
    ComputerBrowser browser(owner, title, discovery);
    // A double click accepts too, so the empty-name check still applies here.
    if (browser.exec() != QDialog::Accepted || browser.chosenName().isEmpty())
        return std::nullopt;
    return browser.chosenName();
}

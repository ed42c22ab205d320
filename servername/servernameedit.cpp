#include "servernameedit.h"

#include "avahidiscovery.h"
#include "browsedialog.h"
#include "droppedname.h"
#include "mounttable.h"
#include "servername.h"
#include "torvaneunit.h"

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>

ServerNameEdit::ServerNameEdit(QWidget *parent)
    : QLineEdit(parent), m_discovery([] { return std::make_unique<AvahiComputerDiscovery>(); }),
      m_mountInfo(MountTable::readOwn)
{
    setMaxLength(ServerName::TypedLength);
    connect(this, &QLineEdit::textChanged, this, &ServerNameEdit::keepClean);
    // A longer name from outside may shrink by editing but never grow by typing.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        setMaxLength(std::max<int>(ServerName::TypedLength, text.size()));
    });
}

void ServerNameEdit::keepClean()
{
    const QString cleaned = ServerName::clean(text());
    if (cleaned != text())
        setText(cleaned);
}

void ServerNameEdit::takeWhole(const QString &name)
{
    const QString cleaned = ServerName::clean(name);
    setMaxLength(std::max<int>(ServerName::TypedLength, cleaned.size()));
    setText(cleaned);
    // A name longer than the edit shows its beginning, not its end.
    setCursorPosition(0);
}

void ServerNameEdit::browse(const QString &title)
{
    const std::unique_ptr<ComputerDiscovery> discovery = m_discovery();
    if (!discovery->available())
        return;
    if (const std::optional<QString> chosen = BrowseDialog(window(), title, *discovery))
        takeWhole(*chosen);
}

void ServerNameEdit::setDiscoveryFactory(ComputerDiscovery::Factory factory)
{
    m_discovery = std::move(factory);
}

void ServerNameEdit::setMountInfoReader(std::function<QString()> reader)
{
    m_mountInfo = std::move(reader);
}

namespace {

/// The URIs of a drop in the order given; the raw list keeps the letter case of host names,
/// which QUrl would lower.
QStringList droppedUris(const QMimeData *data)
{
    QStringList uris;
    for (const QString &line :
         QString::fromUtf8(data->data(QStringLiteral("text/uri-list")))
             .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#')))
            uris.append(line.trimmed());
    }
    if (uris.isEmpty()) {
        for (const QUrl &url : data->urls())
            uris.append(url.toString());
    }
    return uris;
}

/// Only dropped files name a server; text, links and anything else are refused whole.
bool dropsFile(const QMimeData *data)
{
    const QStringList uris = droppedUris(data);
    return !uris.isEmpty() && DroppedName::namesFile(uris.first());
}

} // namespace

void ServerNameEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (dropsFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ServerNameEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (dropsFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ServerNameEdit::dropEvent(QDropEvent *event)
{
    if (!dropsFile(event->mimeData())) {
        event->ignore();
        return;
    }
    const QString name =
        DroppedName::serverName(droppedUris(event->mimeData()), MountTable::parse(m_mountInfo()),
                                Torvane_Unit::LocalComputerName);
    if (!name.isEmpty())
        takeWhole(name);
    event->acceptProposedAction();
}

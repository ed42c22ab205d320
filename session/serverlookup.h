#pragma once

#include <QObject>
#include <QString>

/*!
 * \brief Finds what the measuring tool is given for a server name, on the event loop: a
 * name the system cannot resolve may still be found another way.
 */
class ServerLookup : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// False when \a name goes to the tool as it is. Otherwise found() follows, after this
    /// call has returned; a further lookUp() abandons this one, which then says nothing.
    virtual bool lookUp(const QString &name) = 0;

signals:
    /// What to give the tool: an address, or the name itself when nothing better was found.
    void found(const QString &target);
};

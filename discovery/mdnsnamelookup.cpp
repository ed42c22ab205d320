/*
 * Resolves an mDNS name by asking two sources at once, getent in a child process and the Avahi
 * daemon through a host-name resolver, then emits found() with the name or an address. The
 * system's answer lands in m_systemResolves, Avahi's in m_avahiAddress, where an empty string
 * means nothing found. decide() runs after each answer and once from a queued call, and emits only
 * while m_pending holds. abandon() ends any earlier question before a new one and at destruction.
 */
#include "mdnsnamelookup.h"

#include "avahiconnection.h"

#include <avahi-common/address.h>

#include <QStandardPaths>

#include <net/if.h>

MdnsNameLookup::MdnsNameLookup(QObject *parent) : ServerLookup(parent) {}

MdnsNameLookup::~MdnsNameLookup()
{
    // Killing the child and freeing the resolver here keeps their answers from reaching an object
    // being destroyed.
    abandon();
}

bool MdnsNameLookup::isMdnsName(const QString &name)
{
    // Example: "nas.local." loses its final dot, and "nas.local" (9 characters) ends with
    // ".local"; ".local" alone, at 6 characters, is no mDNS name.
    QString host = name;
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host.size() > 6 && host.endsWith(QLatin1String(".local"), Qt::CaseInsensitive);
}

bool MdnsNameLookup::lookUp(const QString &name)
{
    // A previous question is ended first, so its answers cannot mix with this name's.
    abandon();
    // A name outside local is not handled: false, and found() is not emitted.
    if (!isMdnsName(name))
        return false;
    m_name = name;
    askSystem();
    m_avahi = std::make_unique<AvahiConnection>([this](AvahiClient *, AvahiClientState state) {
        // A daemon gone away answers nothing more.
        if (state == AVAHI_CLIENT_FAILURE && !m_avahiAddress.has_value())
            avahiAnswered(QString());
    });
    askAvahi(AVAHI_PROTO_INET);
    // Both answers may be in already: the verdict still comes after this call.
    m_pending = true;
    QMetaObject::invokeMethod(this, &MdnsNameLookup::decide, Qt::QueuedConnection);
    return true;
}

void MdnsNameLookup::abandon()
{
    // Cleared first, so an answer still arriving from the old question makes decide() do nothing.
    m_pending = false;
    if (m_system) {
        // Disconnected before the kill, so the finished() that the kill causes does not count as
        // an answer.
        m_system->disconnect(this);
        m_system->kill();
        m_system->waitForFinished();
        m_system.reset();
    }
    m_systemResolves.reset();
    if (m_resolver)
        avahi_host_name_resolver_free(m_resolver);
    m_resolver = nullptr;
    m_avahiAddress.reset();
    m_avahi.reset();
}

void MdnsNameLookup::askSystem()
{
    const QString getent = QStandardPaths::findExecutable(QStringLiteral("getent"));
    if (getent.isEmpty()) {
        // With no getent the system counts as not resolving, and the verdict rests on Avahi alone.
        m_systemResolves = false;
        return;
    }
    m_system = std::make_unique<QProcess>();
    // Only the exit code tells: 0 when the name resolves.
    m_system->setStandardOutputFile(QProcess::nullDevice());
    m_system->setStandardErrorFile(QProcess::nullDevice());
    connect(m_system.get(), &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) {
                m_systemResolves = status == QProcess::NormalExit && code == 0;
                decide();
            });
    connect(m_system.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start settles the answer here; a started process answers through
        // finished().
        if (error != QProcess::FailedToStart)
            return;
        m_systemResolves = false;
        decide();
    });
    m_system->start(getent, {QStringLiteral("ahosts"), m_name});
}

void MdnsNameLookup::askAvahi(AvahiProtocol protocol)
{
    // Remembered for resolved(), which moves from IPv4 to IPv6 on failure.
    m_asking = protocol;
    if (m_avahi->client())
        m_resolver = avahi_host_name_resolver_new(m_avahi->client(), AVAHI_IF_UNSPEC,
                                                  AVAHI_PROTO_UNSPEC, m_name.toUtf8().constData(),
                                                  protocol, AvahiLookupFlags(0), resolved, this);
    // With no client or no resolver Avahi counts as finding nothing, unless it has answered
    // already.
    if (!m_resolver && !m_avahiAddress.has_value())
        avahiAnswered(QString());
}

void MdnsNameLookup::resolved(AvahiHostNameResolver *resolver, AvahiIfIndex interface,
                              AvahiProtocol, AvahiResolverEvent event, const char *,
                              const AvahiAddress *address, AvahiLookupResultFlags, void *userdata)
{
    auto *self = static_cast<MdnsNameLookup *>(userdata);
    // Each resolver answers once: it is freed on every event and cleared so abandon() does not
    // free it again.
    avahi_host_name_resolver_free(resolver);
    self->m_resolver = nullptr;
    if (event != AVAHI_RESOLVER_FOUND || !address) {
        // IPv4 first, where every server listens; IPv6 when the host has nothing else.
        if (self->m_asking == AVAHI_PROTO_INET)
            self->askAvahi(AVAHI_PROTO_INET6);
        else
            self->avahiAnswered(QString());
        return;
    }
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    avahi_address_snprint(text, sizeof text, address);
    QString found = QString::fromLatin1(text);
    char link[IF_NAMESIZE] = {};
    // A link-local IPv6 address means nothing without the link it lies on.
    if (address->proto == AVAHI_PROTO_INET6 &&
        found.startsWith(QLatin1String("fe80:"), Qt::CaseInsensitive) &&
        if_indextoname(unsigned(interface), link))
        found += QLatin1Char('%') + QString::fromLocal8Bit(link);
    self->avahiAnswered(found);
}

void MdnsNameLookup::avahiAnswered(const QString &address)
{
    // Having a value, even empty, marks Avahi as done.
    m_avahiAddress = address;
    decide();
}

void MdnsNameLookup::decide()
{
    if (!m_pending || !m_systemResolves.has_value())
        return;
    if (!*m_systemResolves && !m_avahiAddress.has_value())
        return;
    m_pending = false;
    const QString target =
        *m_systemResolves || m_avahiAddress->isEmpty() ? m_name : *m_avahiAddress;
    emit found(target);
}

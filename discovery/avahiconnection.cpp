#include "avahiconnection.h"

AvahiConnection::AvahiConnection(StateHandler onState) : m_onState(std::move(onState))
{
    int error = 0;
    m_client = avahi_client_new(m_poll.api(), AvahiClientFlags(0), stateChanged, this, &error);
}

AvahiConnection::~AvahiConnection()
{
    // Frees the browsers, resolvers and entry groups made with it as well.
    if (m_client)
        avahi_client_free(m_client);
}

void AvahiConnection::stateChanged(AvahiClient *client, AvahiClientState state, void *userdata)
{
    static_cast<AvahiConnection *>(userdata)->m_onState(client, state);
}

#pragma once

#include "avahipoll.h"

#include <avahi-client/client.h>

#include <functional>

/*!
 * \brief A connection to the Avahi daemon on the Qt event loop; client() is null when no
 * daemon was reachable.
 */
class AvahiConnection
{
public:
    /// Called on every state change, the first time while the constructor runs.
    using StateHandler = std::function<void(AvahiClient *, AvahiClientState)>;

    explicit AvahiConnection(StateHandler onState);
    ~AvahiConnection();
    AvahiConnection(const AvahiConnection &) = delete;
    AvahiConnection &operator=(const AvahiConnection &) = delete;

    AvahiClient *client() const { return m_client; }

private:
    static void stateChanged(AvahiClient *client, AvahiClientState state, void *userdata);

    AvahiQtPoll m_poll;
    StateHandler m_onState;
    AvahiClient *m_client = nullptr;
};

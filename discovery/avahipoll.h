#pragma once

#include <avahi-common/watch.h>

#include <QObject>

#include <map>

/*!
 * \brief Avahi's main-loop interface served by the Qt event loop of the thread that owns
 * it: watches on QSocketNotifier, timeouts on QObject timers.
 *
 * Outlive every Avahi object made with api().
 */
class AvahiQtPoll : public QObject
{
public:
    AvahiQtPoll();
    ~AvahiQtPoll() override;

    const AvahiPoll *api() const { return &m_api; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    static AvahiTimeout *timeoutNew(const AvahiPoll *api, const struct timeval *when,
                                    AvahiTimeoutCallback callback, void *userdata);
    static void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *when);
    static void timeoutFree(AvahiTimeout *timeout);
    void arm(AvahiTimeout *timeout, const struct timeval *when);

    AvahiPoll m_api;
    std::map<int, AvahiTimeout *> m_timeouts;
};

/*
 * Lets Avahi clients run on the Qt event loop by serving Avahi's poll interface with Qt objects.
 * Each watch owns two QSocketNotifiers on its descriptor, one per direction, enabled as Avahi
 * asks; a notifier that fires records its event and calls Avahi's callback. Timeouts become timers
 * of the owning AvahiQtPoll, which finds them again through m_timeouts by timer id. Each timeout
 * fires once and is disarmed before its callback runs, so the callback decides whether it runs
 * again.
 */
#include "avahipoll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <memory>

struct AvahiWatch
{
    int fd;
    AvahiWatchCallback callback;
    void *userdata;
    // The event of the dispatch in progress, which watchGetEvents() reports back to Avahi.
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    std::unique_ptr<QSocketNotifier> reading;
    std::unique_ptr<QSocketNotifier> writing;
};

struct AvahiTimeout
{
    AvahiQtPoll *poll;
    AvahiTimeoutCallback callback;
    void *userdata;
    // Zero while unarmed; otherwise the id of the running Qt timer and the key in m_timeouts.
    int timerId = 0;
};

namespace {

void dispatch(AvahiWatch *watch, AvahiWatchEvent event)
{
    watch->happened = event;
    // The callback may free the watch, and with it the notifier that is calling.
    watch->callback(watch, watch->fd, event, watch->userdata);
}

// The first parameter is unused: a watch needs no state of the poll, only Qt's event loop of the
// calling thread.
AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void *userdata)
{
    auto *watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watch->reading = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    watch->writing = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(watch->reading.get(), &QSocketNotifier::activated,
                     [watch] { dispatch(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->writing.get(), &QSocketNotifier::activated,
                     [watch] { dispatch(watch, AVAHI_WATCH_OUT); });
    // Only requested directions fire; a notifier for a direction Avahi did not ask for stays
    // disabled.
    watch->reading->setEnabled(events & AVAHI_WATCH_IN);
    watch->writing->setEnabled(events & AVAHI_WATCH_OUT);
    return watch;
}

void watchUpdate(AvahiWatch *watch, AvahiWatchEvent events)
{
    watch->reading->setEnabled(events & AVAHI_WATCH_IN);
    watch->writing->setEnabled(events & AVAHI_WATCH_OUT);
}

// Valid during the callback: it holds the event that dispatch() stored just before the call.
AvahiWatchEvent watchGetEvents(AvahiWatch *watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch *watch)
{
    delete watch;
}

} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    // The static timeout functions get only the AvahiPoll pointer, and find this object again
    // through userdata.
    m_api.userdata = this;
    m_api.watch_new = watchNew;
    m_api.watch_update = watchUpdate;
    m_api.watch_get_events = watchGetEvents;
    m_api.watch_free = watchFree;
    m_api.timeout_new = timeoutNew;
    m_api.timeout_update = timeoutUpdate;
    m_api.timeout_free = timeoutFree;
}

AvahiQtPoll::~AvahiQtPoll()
{
    // Only armed timeouts sit in the map, so these are the ones still waiting when the poll ends.
    for (const auto &[id, timeout] : m_timeouts)
        delete timeout;
}

AvahiTimeout *AvahiQtPoll::timeoutNew(const AvahiPoll *api, const struct timeval *when,
                                      AvahiTimeoutCallback callback, void *userdata)
{
    auto *poll = static_cast<AvahiQtPoll *>(api->userdata);
    auto *timeout = new AvahiTimeout{poll, callback, userdata};
    poll->arm(timeout, when);
    return timeout;
}

void AvahiQtPoll::timeoutUpdate(AvahiTimeout *timeout, const struct timeval *when)
{
    timeout->poll->arm(timeout, when);
}

void AvahiQtPoll::timeoutFree(AvahiTimeout *timeout)
{
    timeout->poll->arm(timeout, nullptr);
    delete timeout;
}

void AvahiQtPoll::arm(AvahiTimeout *timeout, const struct timeval *when)
{
    // Any earlier timer is stopped and unmapped first, so a timeout has at most one timer and a
    // stale id finds nothing.
    if (timeout->timerId) {
        killTimer(timeout->timerId);
        m_timeouts.erase(timeout->timerId);
        timeout->timerId = 0;
    }
    if (!when)
        return;
    // Avahi gives the wall-clock moment; a moment already past fires at the next turn.
    const AvahiUsec late = avahi_age(when);
    // Example: a moment 1500 µs ahead gives late = -1500, and (1500 + 999) / 1000 = 2 ms, rounded
    // up so it never fires early; late >= 0 gives 0.
    const int delayMs = late >= 0 ? 0 : int(std::min<AvahiUsec>((-late + 999) / 1000, INT_MAX));
    timeout->timerId = startTimer(delayMs);
    m_timeouts[timeout->timerId] = timeout;
}

void AvahiQtPoll::timerEvent(QTimerEvent *event)
{
    const auto found = m_timeouts.find(event->timerId());
    // A timer already killed may still deliver an event; its id is gone from the map and it is
    // ignored.
    if (found == m_timeouts.end())
        return;
    AvahiTimeout *timeout = found->second;
    // Qt timers repeat, so the timer is stopped before the callback to make it fire only once.
    arm(timeout, nullptr);
    // The callback may re-arm or free the timeout.
    timeout->callback(timeout, timeout->userdata);
}

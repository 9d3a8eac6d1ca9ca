/*
 * Keeps one list of observers and calls those whose name matches, in the order they were added,
 * before the post returns.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const Object* observer, const std::string& name,
    std::function<void(const Notification&)> call)
{
    m_observers.push_back({ observer, name, std::move(call) });
}

void NotificationCenter::removeObserver(const Object* observer)
{
    std::erase_if(m_observers, [&](const Observer& o) { return o.observer.get() == observer; });
}

void NotificationCenter::postNotificationName(const std::string& name, const void* object)
{
    std::erase_if(m_observers, [](const Observer& o) { return o.observer.expired(); });
    Notification notification { name, object };
    // Calls run over a copy, since one may add or remove observers and so invalidate the
    // iteration. An observer added meanwhile waits for the next post.
    auto observers = m_observers;
    for (auto& o : observers) {
        if (o.name != name)
            continue;
        // Checked again, as an earlier call in this loop may have destroyed this observer.
        if (o.observer.expired())
            continue;
        auto keep = o.observer.lock();
        o.call(notification);
    }
}

}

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
    m_observers.push_back({ observer->lifetime(), observer, name, std::move(call) });
}

void NotificationCenter::removeObserver(const Object* observer)
{
    std::erase_if(m_observers, [&](const Observer& o) { return o.observer == observer; });
}

void NotificationCenter::postNotificationName(const std::string& name, const void* object)
{
    std::erase_if(m_observers, [](const Observer& o) { return o.guard.expired(); });
    Notification notification { name, object };
    auto observers = m_observers;
    for (auto& o : observers) {
        if (o.name != name)
            continue;
        if (auto alive = o.guard.lock())
            o.call(notification);
    }
}

}

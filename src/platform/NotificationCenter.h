/*
 * Declares a notification centre through which code announces an event by name without knowing who
 * listens. Observers register a function under a name, and posting that name calls it with a
 * Notification.
 */
#pragma once

#include "platform/Object.h"
#include "platform/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

struct Notification {
    std::string name;
    // Passed on as given and neither owned nor read here.
    const void* object { nullptr };
};

// Observers by name, held weakly: one that has gone is never called.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    void addObserver(const Object* observer, const std::string& name, std::function<void(const Notification&)> call);
    void removeObserver(const Object* observer);
    void postNotificationName(const std::string& name, const void* object = nullptr);
    void reset() { m_observers.clear(); }

private:
    struct Observer {
        WeakRef<const Object> observer;
        std::string name;
        std::function<void(const Notification&)> call;
    };
    // Duplicates are kept: an observer added twice under a name is called twice.
    std::vector<Observer> m_observers;
};

}

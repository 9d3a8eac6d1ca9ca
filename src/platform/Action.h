#pragma once

#include "platform/Object.h"
#include "platform/WeakRef.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// A target-action pair. The target is held weakly: once it is gone the action does nothing.
template<class... Args>
class Action {
public:
    Action() = default;

    template<class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Action(T* target, Method method)
        : m_target(target)
        , m_call([target, method](Args... args) { (target->*method)(args...); })
    {
    }

    // A call that runs only while `target` lives.
    Action(const Object* target, std::function<void(Args...)> call)
        : m_target(target)
        , m_call(std::move(call))
    {
    }

    // An action without a target object, for code that owns what it calls.
    explicit Action(std::function<void(Args...)> call)
        : m_call(std::move(call))
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_call); }

    // Returns whether the action ran.
    bool operator()(Args... args) const
    {
        if (!m_call || m_target.expired())
            return false;
        auto keep = m_target.lock();
        m_call(args...);
        return true;
    }

private:
    WeakRef<const Object> m_target;
    std::function<void(Args...)> m_call;
};

}

#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Base of everything that can be a target, delegate or observer. Callers hold it weakly through
// its lifetime token, so nothing is ever called after it is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<char> m_lifetime { std::make_shared<char>(0) };
};

// A target-action pair. The target is held weakly: once it is gone the action does nothing.
template<class... Args>
class Action {
public:
    Action() = default;

    template<class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Action(T* target, Method method)
        : m_guard(target->lifetime())
        , m_guarded(true)
        , m_call([target, method](Args... args) { (target->*method)(args...); })
    {
    }

    // A call that runs only while `target` lives.
    Action(const Object* target, std::function<void(Args...)> call)
        : m_guard(target->lifetime())
        , m_guarded(true)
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
        if (!m_call)
            return false;
        if (m_guarded) {
            auto alive = m_guard.lock();
            if (!alive)
                return false;
            m_call(args...);
            return true;
        }
        m_call(args...);
        return true;
    }

private:
    std::weak_ptr<void> m_guard;
    bool m_guarded { false };
    std::function<void(Args...)> m_call;
};

}

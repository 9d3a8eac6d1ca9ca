#pragma once

#include "platform/Object.h"

#include <memory>
#include <type_traits>

namespace ads {

// A reference to a delegate that is never called after the delegate is gone. The delegate is an
// object of the platform layer (for its lifetime token) that takes the delegate role D.
template<class D>
class WeakDelegate {
public:
    template<class T>
        requires std::is_base_of_v<platform::Object, T> && std::is_base_of_v<D, T>
    void set(T* delegate)
    {
        m_delegate = delegate;
        m_guard = delegate ? delegate->lifetime() : std::weak_ptr<void> {};
    }
    void clear()
    {
        m_delegate = nullptr;
        m_guard.reset();
    }
    D* get() const { return m_delegate && !m_guard.expired() ? m_delegate : nullptr; }

private:
    D* m_delegate { nullptr };
    std::weak_ptr<void> m_guard;
};

// The same for an object the component only keeps a note of, such as its root view controller.
template<class T>
class WeakObject {
public:
    void set(T* object)
    {
        m_object = object;
        m_guard = object ? object->lifetime() : std::weak_ptr<void> {};
    }
    T* get() const { return m_object && !m_guard.expired() ? m_object : nullptr; }

private:
    T* m_object { nullptr };
    std::weak_ptr<void> m_guard;
};

}

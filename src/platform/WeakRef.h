#pragma once

#include <memory>
#include <type_traits>

namespace platform {

// A link that is not ownership: a pointer to an object that reads as null once the object is
// gone. Objects of the layer carry a lifetime token (`Object::lifetime`); the link watches it.
// A link made with nothing to watch never breaks, so one type serves guarded and unguarded
// callers alike.
template<class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) { }

    template<class U>
        requires std::is_convertible_v<U*, T*> && requires(U* u) { u->lifetime(); }
    WeakRef(U* object)
        : m_object(object)
        , m_watching(object != nullptr)
    {
        if (object)
            m_lifetime = object->lifetime();
    }

    // A link to `object` that lasts while `lifetime`'s owner lives. A `lifetime` that never had
    // an owner watches nothing.
    WeakRef(T* object, std::weak_ptr<void> lifetime)
        : m_object(object)
        , m_lifetime(std::move(lifetime))
    {
        std::weak_ptr<void> none;
        m_watching = m_lifetime.owner_before(none) || none.owner_before(m_lifetime);
    }

    // Whether what the link watched has gone.
    bool expired() const { return m_watching && m_lifetime.expired(); }
    T* get() const { return expired() ? nullptr : m_object; }

    // Holds the watched token while a call through the link runs. Empty when the link has broken
    // or watches nothing.
    std::shared_ptr<void> lock() const { return m_lifetime.lock(); }

private:
    T* m_object { nullptr };
    std::weak_ptr<void> m_lifetime;
    bool m_watching { false };
};

}

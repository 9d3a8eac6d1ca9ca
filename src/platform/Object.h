#pragma once

#include <memory>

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

}

#pragma once

#include "platform/Touch.h"

#include <memory>
#include <vector>

namespace platform {

class View;

// The touches of one delivery. `anyObject` is the touch that changed: a view's touch operations
// get one finger at a time.
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(std::vector<TouchPtr> touches)
        : m_touches(std::move(touches))
    {
    }
    const Touch* anyObject() const { return m_touches.empty() ? nullptr : m_touches.front().get(); }
    size_t count() const { return m_touches.size(); }
    const std::vector<TouchPtr>& all() const { return m_touches; }

private:
    std::vector<TouchPtr> m_touches;
};

// The location of any one touch of the set in `view`, or (0, 0) for an empty set.
Point locationOfAnyTouch(const TouchSet&, const View* view);

}

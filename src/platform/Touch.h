#pragma once

#include "platform/Geometry.h"

#include <memory>

namespace platform {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the glass, in window coordinates.
class Touch {
public:
    int identifier { 0 };
    TouchPhase phase { TouchPhase::Began };
    Point windowLocation;
    Point previousWindowLocation;
    double timestamp { 0 };
    std::weak_ptr<View> view; // the view the finger went down on

    Point locationInView(const View* view) const;
};

using TouchPtr = std::shared_ptr<Touch>;

}

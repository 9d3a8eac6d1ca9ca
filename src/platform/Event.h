#pragma once

namespace platform {

// What comes with a delivery of touches besides the touches.
struct Event {
    double timestamp { 0 };
};

}

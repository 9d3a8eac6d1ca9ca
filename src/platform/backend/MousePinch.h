#pragma once

#include "platform/Geometry.h"
#include "platform/Object.h"

#include <memory>

namespace platform {

class View;
class Window;

// A pinch made with a mouse, as two synthetic fingers fed to the window like real ones.
//  - The wheel: two fingers land on either side of the pointer; each notch away from the user
//    spreads them, each notch towards the user closes them; the pinch ends when the wheel has
//    rested for a moment.
//  - A modifier-drag: the pointer moves one finger and its twin mirrors it about the press
//    point, so moving away from the press point spreads them and moving back closes them.
// It knows nothing of SDL: the backend turns its events into these calls.
class MousePinch : public Object {
public:
    // The synthetic fingers; the backend's mouse is finger 1 and real touches start at 100.
    static constexpr int kFirstFinger = 10;
    static constexpr int kSecondFinger = 11;
    // How far apart the fingers land, in points.
    static constexpr float kStartSpread = 100;
    // How far one wheel notch moves the fingers apart or together, in points.
    static constexpr float kWheelStep = 10;
    // The fingers never come closer than this, so closing never crosses them over; nor do they
    // spread wider than the window's diagonal, as fingers on the glass could not.
    static constexpr float kMinimumSpread = 2;
    // Seconds without a wheel event that end a wheel pinch.
    static constexpr double kWheelRest = 0.3;

    bool isActive() const { return m_mode != Mode::None; }
    bool isWheelPinch() const { return m_mode == Mode::Wheel; }
    bool isMirroredPinch() const { return m_mode == Mode::Mirrored; }
    // The distance between the two fingers now.
    float spread() const;

    // `notches` > 0 spreads, < 0 closes. Begins a wheel pinch about `pointer` if none is under
    // way. Returns whether a pinch is under way: the fingers land only where both fall on one
    // view that recognises pinches, so that they never press a button or drag a tool that
    // has no pinch.
    bool wheel(Window&, Point pointer, float notches, double now);
    // Ends a wheel pinch whose wheel has rested for kWheelRest; the run loop calls it.
    void endWheelIfRested(double now);

    // Returns whether the pinch began, on the same terms as the wheel's.
    bool beginMirrored(Window&, Point press, double now);
    void moveMirrored(Point pointer, double now);
    void endMirrored(Point pointer, double now);

    // Lifts both fingers where they are, ending whichever pinch is under way.
    void end(double now);

private:
    enum class Mode { None, Wheel, Mirrored };

    // Lands both fingers about `middle`, moved inward so that both land in the window.
    bool begin(Window&, Mode, Point middle, double now);
    void place(Point first, Point second, double now);

    Mode m_mode { Mode::None };
    std::weak_ptr<View> m_window;
    Point m_middle;
    Point m_press;
    Point m_first;
    Point m_second;
    float m_wheelSpread { kStartSpread };
    float m_maximumSpread { kStartSpread };
    double m_lastWheel { 0 };
};

}

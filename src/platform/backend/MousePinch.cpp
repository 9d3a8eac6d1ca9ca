/*
 * Turns wheel notches or a mouse drag into two touches that the window handles like real fingers.
 * Both ways start in begin, which lands the fingers, move them through place and lift them in end;
 * the mode says which one is under way and makes calls meant for the other do nothing. The window
 * is held weakly, so a pinch may outlive it.
 */
#include "platform/backend/MousePinch.h"

#include "platform/GestureRecognizer.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace platform {

float MousePinch::spread() const { return std::hypot(m_first.x - m_second.x, m_first.y - m_second.y); }

// The view hit at `p` when it recognises pinches itself, or null.
static View* pinchingViewAt(Window& window, Point p)
{
    View* hit = window.hitTest(p);
    if (!hit)
        return nullptr;
    // Only the hit view's own recognisers count, not those of its superviews.
    for (auto& recognizer : hit->gestureRecognizers()) {
        if (dynamic_cast<PinchGestureRecognizer*>(recognizer.get()))
            return hit;
    }
    return nullptr;
}

bool MousePinch::begin(Window& window, Mode mode, Point middle, double now)
{
    Rect b = window.bounds();
    // In a window 400 points wide the middle is kept within 51 to 349, so a press at x 10 lands
    // the fingers at 1 and 101.
    float half = kStartSpread / 2;
    // Both fingers must land in the window for its views to see a pinch at all.
    if (b.size.width > kStartSpread + 2)
        middle.x = std::clamp(middle.x, b.minX() + half + 1, b.maxX() - half - 1);
    Point first = { middle.x + half, middle.y };
    Point second = { middle.x - half, middle.y };
    // Both fingers are checked before any touch is sent, so a refused pinch leaves nothing to
    // lift.
    View* target = pinchingViewAt(window, first);
    if (!target || pinchingViewAt(window, second) != target)
        return false;
    // Bounds wheel pinches: a 300 by 400 window allows 500 points, and a tiny one still allows the
    // starting spread.
    m_maximumSpread = std::max(kStartSpread, std::hypot(b.size.width, b.size.height));
    m_mode = mode;
    m_window = window.shared_from_this();
    m_middle = middle;
    m_first = first;
    m_second = second;
    window.touchDown(kFirstFinger, m_first, now);
    window.touchDown(kSecondFinger, m_second, now);
    return true;
}

void MousePinch::place(Point first, Point second, double now)
{
    auto view = m_window.lock();
    if (!view) {
        m_mode = Mode::None;
        return;
    }
    auto* window = static_cast<Window*>(view.get());
    m_first = first;
    m_second = second;
    window->touchMoved(kFirstFinger, m_first, now);
    window->touchMoved(kSecondFinger, m_second, now);
}

bool MousePinch::wheel(Window& window, Point pointer, float notches, double now)
{
    if (m_mode == Mode::Mirrored)
        return false;
    if (m_mode == Mode::None) {
        m_wheelSpread = kStartSpread;
        if (!begin(window, Mode::Wheel, pointer, now))
            return false;
    }
    // An event with zero notches moves nothing but still counts as activity and puts off the end.
    m_lastWheel = now;
    // Each wheel event schedules its own check; only the one after the last event ends it.
    RunLoop::main().performAfter(kWheelRest, [this] { endWheelIfRested(RunLoop::main().now()); }, lifetime());
    if (notches == 0 || !std::isfinite(notches))
        return true;
    // Three notches from the start give 130, so each finger sits 65 points from the middle fixed
    // when the pinch began.
    m_wheelSpread = std::clamp(m_wheelSpread + notches * kWheelStep, kMinimumSpread, m_maximumSpread);
    float half = m_wheelSpread / 2;
    place({ m_middle.x + half, m_middle.y }, { m_middle.x - half, m_middle.y }, now);
    return true;
}

void MousePinch::endWheelIfRested(double now)
{
    // With events at 0 and 0.2 seconds, the check at 0.3 finds too short a rest and the one at 0.5
    // ends the pinch. The tolerance absorbs rounding, since no later check would follow.
    if (m_mode == Mode::Wheel && now - m_lastWheel >= kWheelRest - 1e-9)
        end(now);
}

bool MousePinch::beginMirrored(Window& window, Point press, double now)
{
    if (m_mode != Mode::None)
        end(now);
    // The press is kept as given because begin may shift the middle inward; moves are measured
    // from the press, so the fingers do not jump.
    m_press = press;
    return begin(window, Mode::Mirrored, press, now);
}

void MousePinch::moveMirrored(Point pointer, double now)
{
    if (m_mode != Mode::Mirrored)
        return;
    // The pointer carries the first finger; the second is its mirror image about the middle.
    Point first = { pointer.x - m_press.x + m_middle.x + kStartSpread / 2, pointer.y - m_press.y + m_middle.y };
    // With the middle at x 200, a pointer 30 points right of the press puts the fingers at 280 and
    // 120.
    Point second = { 2 * m_middle.x - first.x, 2 * m_middle.y - first.y };
    place(first, second, now);
}

void MousePinch::endMirrored(Point pointer, double now)
{
    if (m_mode != Mode::Mirrored)
        return;
    moveMirrored(pointer, now);
    end(now);
}

void MousePinch::end(double now)
{
    if (m_mode == Mode::None)
        return;
    // Cleared before the lifts, so a call back into end from a touch handler returns at once.
    m_mode = Mode::None;
    auto view = m_window.lock();
    m_window.reset();
    if (!view)
        return;
    auto* window = static_cast<Window*>(view.get());
    window->touchUp(kFirstFinger, m_first, now);
    window->touchUp(kSecondFinger, m_second, now);
}

}

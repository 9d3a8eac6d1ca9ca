/*
 * Turns the touches fed to a recogniser into action calls. The base class holds the fingers that
 * are down and averages their places. The tap recogniser gives its verdict when the last finger
 * lifts, while the pinch recogniser reports from the second finger on. Both set the state before
 * calling sendActions, so that actions can read it, and return to Possible once the gesture is
 * over.
 */
#include "platform/GestureRecognizer.h"

#include "platform/View.h"

#include <algorithm>
#include <cmath>

namespace platform {

GestureRecognizer::GestureRecognizer(ActionType action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

Point GestureRecognizer::locationOfTouch(int index, const View* view) const
{
    if (index < 0 || index >= static_cast<int>(m_touches.size()))
        return {};
    return m_touches[static_cast<size_t>(index)]->locationInView(view);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (m_touches.empty())
        return {};
    Point sum;
    for (auto& t : m_touches) {
        Point p = t->locationInView(view);
        sum.x += p.x, sum.y += p.y;
    }
    float n = static_cast<float>(m_touches.size());
    return { sum.x / n, sum.y / n };
}

void GestureRecognizer::sendActions()
{
    // Runs over a copy, since an action may call addTarget and so move the list's storage under
    // the loop.
    auto actions = m_actions;
    for (auto& action : actions)
        action(this);
}

void GestureRecognizer::removeTouch(const TouchPtr& touch)
{
    m_touches.erase(std::remove(m_touches.begin(), m_touches.end(), touch), m_touches.end());
}

void GestureRecognizer::touchBegan(const TouchPtr& touch) { m_touches.push_back(touch); }
void GestureRecognizer::touchMoved(const TouchPtr&) { }
void GestureRecognizer::touchEnded(const TouchPtr& touch) { removeTouch(touch); }
void GestureRecognizer::touchCancelled(const TouchPtr& touch) { removeTouch(touch); }

static float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Tap ------------------------------------------------------------------------------------------

void TapGestureRecognizer::reset()
{
    m_taps = 0;
    m_fingersInTap = 0;
    m_failed = false;
    m_lastTapEnd = -1;
}

void TapGestureRecognizer::touchBegan(const TouchPtr& touch)
{
    GestureRecognizer::touchBegan(touch);
    double t = touch->timestamp;
    if (m_touches.size() == 1) {
        // The next tap must start within 0.4 s and 45 points of the last lift, or the count starts
        // over. After a lift at 1.0 s, a touch at 1.3 s continues the series and one at 1.5 s does
        // not.
        bool continues = m_taps > 0 && t - m_lastTapEnd <= kMaximumTapInterval
            && distance(touch->windowLocation, m_lastTapLocation) <= kMaximumTapDistance;
        if (!continues)
            reset();
        m_failed = false;
        m_fingersInTap = 0;
        m_tapStart = t;
        m_tapStartLocation = touch->windowLocation;
    }
    // Keeps the highest number of fingers down at once, because the list is already empty when the
    // tap is judged.
    m_fingersInTap = std::max(m_fingersInTap, static_cast<int>(m_touches.size()));
    if (m_fingersInTap > m_touchesRequired)
        m_failed = true;
}

void TapGestureRecognizer::touchMoved(const TouchPtr& touch)
{
    if (distance(touch->windowLocation, m_tapStartLocation) > kAllowableMovement)
        m_failed = true;
}

void TapGestureRecognizer::touchEnded(const TouchPtr& touch)
{
    if (distance(touch->windowLocation, m_tapStartLocation) > kAllowableMovement)
        m_failed = true;
    removeTouch(touch);
    if (!m_touches.empty())
        return;
    double t = touch->timestamp;
    // The time runs from the first finger down to the last one up. A failed attempt also drops the
    // taps counted before it.
    if (m_failed || m_fingersInTap != m_touchesRequired || t - m_tapStart > kMaximumTapDuration) {
        reset();
        return;
    }
    ++m_taps;
    m_lastTapEnd = t;
    m_lastTapLocation = touch->windowLocation;
    // With two taps required, the first leaves the count at 1 and sends nothing; the second sends
    // the actions and clears the count.
    if (m_taps >= m_tapsRequired) {
        setState(GestureState::Ended);
        sendActions();
        setState(GestureState::Possible);
        reset();
    }
}

void TapGestureRecognizer::touchCancelled(const TouchPtr& touch)
{
    removeTouch(touch);
    reset();
}

// Pinch ----------------------------------------------------------------------------------------

int PinchGestureRecognizer::numberOfTouches() const
{
    // A lone finger waiting for a second is held in the list but reported as none.
    return m_active ? static_cast<int>(m_touches.size()) : 0;
}

void PinchGestureRecognizer::touchBegan(const TouchPtr& touch)
{
    GestureRecognizer::touchBegan(touch);
    if (!m_active && m_touches.size() == 2) {
        m_active = true;
        setState(GestureState::Began);
        sendActions();
        return;
    }
    if (m_active) {
        setState(GestureState::Changed);
        sendActions();
    }
}

void PinchGestureRecognizer::touchMoved(const TouchPtr&)
{
    if (!m_active)
        return;
    setState(GestureState::Changed);
    sendActions();
}

void PinchGestureRecognizer::touchEnded(const TouchPtr& touch)
{
    if (!m_active) {
        removeTouch(touch);
        return;
    }
    // With three or more fingers the lifted one leaves first, so the actions see just those that
    // carry on the pinch.
    if (m_touches.size() > 2) {
        removeTouch(touch);
        setState(GestureState::Changed);
        sendActions();
        return;
    }
    // NOTE: The ended call still sees both fingers, so a tool can commit what it showed last.
    setState(GestureState::Ended);
    sendActions();
    removeTouch(touch);
    // The finger left behind stays in the list, so one more landing makes two and begins a new
    // pinch.
    m_active = false;
    setState(GestureState::Possible);
}

void PinchGestureRecognizer::touchCancelled(const TouchPtr& touch)
{
    // Cancelling one finger cancels the whole pinch; a second cancel then finds it inactive and
    // sends nothing.
    if (m_active) {
        setState(GestureState::Cancelled);
        sendActions();
    }
    removeTouch(touch);
    m_active = false;
    setState(GestureState::Possible);
}

}

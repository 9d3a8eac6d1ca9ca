#include "platform/Window.h"

#include "platform/Application.h"
#include "platform/GestureRecognizer.h"
#include "platform/ViewController.h"

namespace platform {

Window::Window(Rect frame)
    : View(frame)
{
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    if (m_rootViewController && m_rootViewController->isViewLoaded())
        m_rootViewController->view()->removeFromSuperview();
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    const std::shared_ptr<View>& view = m_rootViewController->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(view);
}

void Window::makeKeyAndVisible()
{
    m_visible = true;
    if (Application* app = Application::sharedApplication())
        app->setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    setNeedsComposite();
}

void Window::setNeedsComposite() { m_needsComposite = true; }

std::vector<PixelRect> Window::renderInto(cairo_surface_t* surface, float pixelScale)
{
    auto rects = m_compositor.renderInto(*this, surface, pixelScale);
    m_needsComposite = false;
    return rects;
}

void Window::renderSnapshotInto(cairo_surface_t* surface, float pixelScale)
{
    // A snapshot is not the frame the window owes its screen.
    bool needed = m_needsComposite;
    m_compositor.renderSnapshotInto(*this, surface, pixelScale);
    m_needsComposite = needed;
}

template<class Fn>
void Window::forEachRecognizer(TrackedTouch& tracked, Fn fn)
{
    for (auto& weak : tracked.recognizers) {
        if (auto recognizer = weak.lock())
            fn(*recognizer);
    }
}

// A recogniser that has begun its gesture takes its fingers away from the view. A drag under
// way is ended where the finger is, so nothing jumps when a pinch starts.
void Window::takeClaimedTouches(double timestamp)
{
    for (auto& [finger, tracked] : m_touches) {
        if (!tracked.deliveredToView)
            continue;
        bool claimed = false;
        forEachRecognizer(tracked, [&](GestureRecognizer& r) {
            if (!r.claimsTouches())
                return;
            for (auto& t : r.touches())
                claimed |= t == tracked.touch;
        });
        if (!claimed)
            continue;
        tracked.deliveredToView = false;
        if (!tracked.begunInView)
            continue;
        tracked.touch->phase = TouchPhase::Ended;
        Event event { timestamp };
        if (auto view = tracked.view)
            view->touchesEnded(TouchSet({ tracked.touch }), &event);
    }
}

void Window::touchDown(int finger, Point p, double timestamp)
{
    // NOTE: A finger that lands while the window still holds it down lost its end somewhere
    // (the window lost its input meanwhile). What the window holds can no longer be trusted:
    // every touch is cancelled, and this one begins afresh where it landed.
    if (m_touches.count(finger))
        cancelAllTouches(timestamp);
    auto touch = std::make_shared<Touch>();
    touch->identifier = finger;
    touch->phase = TouchPhase::Began;
    touch->windowLocation = p;
    touch->previousWindowLocation = p;
    touch->timestamp = timestamp;

    TrackedTouch tracked;
    tracked.touch = touch;
    View* hit = hitTest(p);
    if (hit) {
        tracked.view = hit->shared_from_this();
        touch->view = tracked.view;
        for (View* v = hit; v; v = v->superview()) {
            for (auto& r : v->gestureRecognizers())
                tracked.recognizers.push_back(r);
        }
    }
    tracked.deliveredToView = hit && m_viewFinger < 0;
    if (tracked.deliveredToView)
        m_viewFinger = finger;
    auto& entry = m_touches[finger] = tracked;

    auto keep = entry;
    forEachRecognizer(keep, [&](GestureRecognizer& r) { r.touchBegan(touch); });
    takeClaimedTouches(timestamp);
    auto it = m_touches.find(finger);
    if (it != m_touches.end() && it->second.deliveredToView && keep.view) {
        it->second.begunInView = true;
        Event event { timestamp };
        keep.view->touchesBegan(TouchSet({ touch }), &event);
    }
}

void Window::touchMoved(int finger, Point p, double timestamp)
{
    auto it = m_touches.find(finger);
    if (it == m_touches.end())
        return;
    auto tracked = it->second;
    auto& touch = tracked.touch;
    touch->previousWindowLocation = touch->windowLocation;
    touch->windowLocation = p;
    touch->timestamp = timestamp;
    touch->phase = TouchPhase::Moved;
    forEachRecognizer(tracked, [&](GestureRecognizer& r) { r.touchMoved(touch); });
    takeClaimedTouches(timestamp);
    it = m_touches.find(finger);
    if (it != m_touches.end() && it->second.deliveredToView && tracked.view) {
        Event event { timestamp };
        tracked.view->touchesMoved(TouchSet({ touch }), &event);
    }
}

void Window::touchUp(int finger, Point p, double timestamp)
{
    auto it = m_touches.find(finger);
    if (it == m_touches.end())
        return;
    auto tracked = it->second;
    m_touches.erase(it);
    if (m_viewFinger == finger)
        m_viewFinger = -1;
    auto& touch = tracked.touch;
    touch->previousWindowLocation = touch->windowLocation;
    touch->windowLocation = p;
    touch->timestamp = timestamp;
    touch->phase = TouchPhase::Ended;
    // NOTE: The view sees the end before a recogniser acts on it, so a tap that changes what a
    // drag moves (a double tap selecting every handle) cannot commit a drag it never saw begin.
    if (tracked.deliveredToView && tracked.view) {
        Event event { timestamp };
        try {
            tracked.view->touchesEnded(TouchSet({ touch }), &event);
        } catch (...) {
            // The window no longer holds the touch: its recognisers must not hold it either.
            touch->phase = TouchPhase::Cancelled;
            forEachRecognizer(tracked, [&](GestureRecognizer& r) { r.touchCancelled(touch); });
            throw;
        }
    }
    forEachRecognizer(tracked, [&](GestureRecognizer& r) { r.touchEnded(touch); });
}

void Window::touchCancelled(int finger, double timestamp)
{
    auto it = m_touches.find(finger);
    if (it == m_touches.end())
        return;
    auto tracked = it->second;
    m_touches.erase(it);
    if (m_viewFinger == finger)
        m_viewFinger = -1;
    auto& touch = tracked.touch;
    touch->timestamp = timestamp;
    touch->phase = TouchPhase::Cancelled;
    forEachRecognizer(tracked, [&](GestureRecognizer& r) { r.touchCancelled(touch); });
    if (tracked.deliveredToView && tracked.view) {
        Event event { timestamp };
        tracked.view->touchesCancelled(TouchSet({ touch }), &event);
    }
}

void Window::cancelAllTouches(double timestamp)
{
    std::vector<int> fingers;
    for (auto& [finger, tracked] : m_touches)
        fingers.push_back(finger);
    for (int finger : fingers)
        touchCancelled(finger, timestamp);
}

}

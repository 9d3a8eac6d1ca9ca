#pragma once

#include "platform/Compositor.h"
#include "platform/View.h"

#include <map>

namespace platform {

class GestureRecognizer;
class ViewController;

// The root of the view tree: takes the platform's input and turns it into touches for views and
// their gesture recognisers, and composites the tree into a frame when something changed.
class Window : public View {
public:
    explicit Window(Rect frame);
    Window* window() const override { return const_cast<Window*>(this); }

    // The controller whose view fills the window. Taking it loads its view.
    void setRootViewController(std::shared_ptr<ViewController>);
    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }

    void makeKeyAndVisible();
    bool isVisible() const { return m_visible; }

    // Input in window points. A view's touch operations get the first finger down; further
    // fingers go to gesture recognisers only. A finger that goes down while it is held down
    // cancels every touch held before it begins.
    void touchDown(int finger, Point, double timestamp);
    void touchMoved(int finger, Point, double timestamp);
    void touchUp(int finger, Point, double timestamp);
    void touchCancelled(int finger, double timestamp);
    // Views get touchesCancelled and recognisers reset; the next finger down reaches a view.
    void cancelAllTouches(double timestamp);
    bool hasTouch(int finger) const { return m_touches.count(finger) != 0; }

    // Frames.
    bool needsComposite() const { return m_needsComposite; }
    void setNeedsComposite();
    // Composites the whole tree into `surface` at `pixelScale` pixels per point and returns the
    // pixel rectangles that differ from the last frame composited there.
    std::vector<PixelRect> renderInto(cairo_surface_t* surface, float pixelScale);
    // Composites the whole tree into another surface, leaving what the window knows of its own
    // target's last frame as it was.
    void renderSnapshotInto(cairo_surface_t* surface, float pixelScale);
    // The target no longer holds the last frame (it was exposed or recreated).
    void forgetLastFrame() { m_compositor.forgetLastFrame(); }

private:
    struct TrackedTouch {
        TouchPtr touch;
        std::shared_ptr<View> view;
        std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
        bool deliveredToView { false };
        // Whether the view has had touchesBegan for it: a finger that a recogniser takes as it
        // lands never reached the view, and must not end there either.
        bool begunInView { false };
    };

    void takeClaimedTouches(double timestamp);
    template<class Fn>
    void forEachRecognizer(TrackedTouch&, Fn);

    std::shared_ptr<ViewController> m_rootViewController;
    bool m_visible { false };
    Compositor m_compositor;
    bool m_needsComposite { true };
    std::map<int, TrackedTouch> m_touches;
    int m_viewFinger { -1 };
};

}

#pragma once

#include "platform/Geometry.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace platform {

// The view tree rendered into an image surface, on a clock driven by hand. Tests use it to
// press, drag, pinch and look at pixels; --snapshot uses it where no display is at hand.
class HeadlessScreen {
public:
    // The largest image the renderer makes, in pixels a side.
    static constexpr int kMaxPixelSide = 32767;

    // Starts the main run loop afresh on a manual clock at time 0, and sets the device's screen.
    explicit HeadlessScreen(Size screenPoints, float pixelScale = 1);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    ManualClock& clock() { return *m_clock; }
    double now() const { return m_clock->now(); }
    void advance(double seconds) { RunLoop::main().advance(seconds); }

    // The window to render: the application's key window unless one is given.
    void setWindow(std::shared_ptr<Window> window) { m_window = std::move(window); }
    Window* window() const;

    // Composites the window when it changed; returns whether it did.
    bool renderFrame();
    cairo_surface_t* surface() const { return m_surface; }
    float pixelScale() const { return m_scale; }
    bool writePNG(const std::string& path);
    // The pixel under a point, as 0xRRGGBB.
    unsigned pixelAt(Point p);

    // One finger's input, at the clock's current time.
    void touchDown(int finger, Point p);
    void touchMove(int finger, Point p);
    void touchUp(int finger, Point p);
    void touchCancel(int finger);
    // A finger that goes down, moves in `steps` equal steps a frame apart and lifts at `to`.
    void drag(Point from, Point to, int steps = 4, int finger = 1);
    // A finger that goes down and lifts at one place, as quickly as a real tap.
    void tap(Point p, int finger = 1);

    // Seconds between two moves of a drag and its lift: a frame at 60 a second.
    static constexpr double kDragStep = 0.016;
    // Seconds a tap's finger stays down.
    static constexpr double kTapLength = 0.05;

private:
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<Window> m_window;
    cairo_surface_t* m_surface { nullptr };
    float m_scale;
};

}

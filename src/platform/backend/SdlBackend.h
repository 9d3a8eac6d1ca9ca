#pragma once

#include "platform/Application.h"
#include "platform/Geometry.h"
#include "platform/backend/MousePinch.h"

#include <map>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace platform {

// One SDL window showing the application's key window: turns SDL's events into the layer's
// input and lifecycle, and presents a frame only when something changed.
class SdlBackend {
public:
    struct Config {
        Size points;              // the window's size in points
        float pixelScale { 1 };   // pixels per point
        std::string title { "Glass Gauge" };
    };

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video. Refuses SDL's offscreen and dummy drivers: with no display a window
    // would silently show nothing.
    bool initialize(std::string& error);
    // The display's DPI, or 96 where SDL cannot tell (it cannot under Xvfb).
    float displayDpi() const;
    // The usable display area in pixels.
    Size displayPixels() const;

    bool openWindow(const Config&, std::string& error);
    // Runs until the window is closed or the process is asked to quit; returns the exit status.
    int run(Application&);

    // Presents one frame now if the window changed; returns whether it did.
    bool presentIfNeeded(Window&);

private:
    void handleEvent(Application&, const SDL_Event&);
    // Keys: Right arrow or R turns the device a quarter clockwise, Left arrow or Shift+R back.
    void handleKey(Application&, const SDL_KeyboardEvent&);
    // Turns the device by quarter turns: the window takes the rotated shape and the
    // orientation notification is posted.
    void rotateDevice(Application&, int quarterTurns);
    // Whether a window size change is the one a rotation asked for (and already applied).
    bool isRotationResize(int width, int height);
    Point toPoints(float windowX, float windowY) const;
    int fingerFor(long long touchId, long long fingerId);
    // Pinching with a mouse: the wheel, or Ctrl with the left button. Returns whether it used
    // the event.
    bool handleMousePinch(Window*, const SDL_Event&, double now);
    Point mousePointer() const;

    SDL_Window* m_window { nullptr };
    float m_scale { 1 };
    bool m_quit { false };
    bool m_minimized { false };
    bool m_mouseDown { false };
    std::map<std::pair<long long, long long>, int> m_fingers;
    int m_rotationWidth { -1 };
    int m_rotationHeight { -1 };
    int m_nextFinger { 100 };
    MousePinch m_mousePinch;
};

}

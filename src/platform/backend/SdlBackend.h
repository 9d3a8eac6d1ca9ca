#pragma once

#include "platform/Application.h"
#include "platform/Geometry.h"
#include "platform/backend/MousePinch.h"

#include <map>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;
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
        // Whether a rotated shape that does not fit the display may shrink the screen to fit.
        // Screen bounds the user asked for keep their points.
        bool fitToDisplay { false };
    };

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The environment SDL's libraries are to see. It changes the process environment, so it
    // runs before any other thread starts.
    static void prepareEnvironment();
    // Starts SDL's video on the display that DISPLAY or WAYLAND_DISPLAY names. Refuses SDL's
    // offscreen and dummy drivers: with no display a window would silently show nothing.
    bool initialize(std::string& error);
    // The display's DPI, or 96 where SDL cannot tell (it cannot under Xvfb).
    float displayDpi() const;
    // The usable display area in pixels.
    Size displayPixels() const;

    bool openWindow(const Config&, std::string& error);
    // Runs until the window is closed or the process is asked to quit, and ends the app through
    // its background and termination. Returns the exit status: 1 when an error ended it.
    // An error while handling an event or a timer is reported and the app goes on; one that
    // leaves no frame to show ends it.
    int run(Application&);

    // Presents one frame now if the window changed; returns whether it did. Throws when the
    // window has no surface to draw into.
    bool presentIfNeeded(Window&);

private:
    // Real touches are numbered from here, clear of the mouse's finger and a mouse pinch's two.
    static constexpr int kFirstTouchFinger = 100;

    // The next event, waiting at most `timeoutMs` (-1: as long as it takes); false when none came.
    bool waitForEvent(SDL_Event&, int timeoutMs);
    // Turns one SDL event into the layer's input or lifecycle: one case for each type.
    void handleEvent(Application&, const SDL_Event&);
    void handleWindowEvent(Application&, const SDL_WindowEvent&, double now);
    // Keys: Right arrow or R turns the device a quarter clockwise, Left arrow or Shift+R back.
    void handleKey(Application&, const SDL_KeyboardEvent&);
    // Turns the device by quarter turns: the window takes the rotated shape and the
    // orientation notification is posted.
    void rotateDevice(Application&, int quarterTurns);
    // Whether a window size change is the one a rotation asked for (and already applied).
    bool isRotationResize(int width, int height);
    // The window's size in points for an orientation: the screen the user chose, turned, and
    // where it may, shrunk to what the display has room for.
    Size fittedWindowPoints(int orientation) const;
    // Moves the window so that it lies on its display, keeping its centre where it can.
    void keepOnDisplay(int oldX, int oldY, int oldWidth, int oldHeight);
    // Lifts every finger and the mouse button without ending their gestures: the window lost
    // the input that would have ended them.
    void cancelInput(Window*, double now);
    Point toPoints(float windowX, float windowY) const;
    Point toPoints(int windowX, int windowY) const;
    int fingerFor(const SDL_TouchFingerEvent&);
    Point fingerPoint(const SDL_TouchFingerEvent&) const;
    // The left button is one finger; the wheel, or Ctrl with the left button, pinches.
    void pressMouse(Window&, Point, double now);
    void moveMouse(Window&, Point, double now);
    void releaseMouse(Window&, Point, double now);
    void turnWheel(Window&, float notches, double now);
    Point mousePointer() const;

    SDL_Window* m_window { nullptr };
    // The X display's socket, where the loop sleeps (-1: it waits through SDL).
    int m_displayFd { -1 };
    float m_scale { 1 };
    bool m_fitToDisplay { false };
    // The screen bounds held upright that the user chose (at start or by resizing the window).
    Size m_chosenScreen;
    bool m_quit { false };
    bool m_minimized { false };
    bool m_mouseDown { false };
    // SDL still holds the left button as down after the window cancelled its press.
    bool m_staleButton { false };
    std::map<std::pair<long long, long long>, int> m_fingers;
    int m_rotationWidth { -1 };
    int m_rotationHeight { -1 };
    int m_nextFinger { kFirstTouchFinger };
    MousePinch m_mousePinch;
};

}

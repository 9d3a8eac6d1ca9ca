#include "platform/backend/SdlBackend.h"
#include "platform/backend/DisplayConnection.h"

#include "platform/Device.h"
#include "platform/ProcessEnvironment.h"
#include "platform/RunLoop.h"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

// The finger that the left mouse button stands for.
static constexpr int kMouseFinger = 1;
// The DPI of a display that does not tell (SDL cannot under Xvfb), as most desktops assume.
static constexpr float kUnknownDisplayDpi = 96;
// A DPI at or below this is no display's: SDL read nothing.
static constexpr float kImplausibleDisplayDpi = 10;
// The usable area of a display whose bounds SDL cannot tell, in pixels.
static constexpr Size kUnknownDisplayPixels { 1024, 768 };
// While an animation runs the loop wakes at least once a frame, about 60 a second.
static constexpr int kAnimationFrameMs = 16;
// The longest the loop sleeps for a timer at once; longer waits sleep again. Keeps the
// milliseconds well inside an int.
static constexpr double kLongestTimerWait = 3600;

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend()
{
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

void SdlBackend::prepareEnvironment()
{
    // NOTE: SDL opens an X input method at start-up, and Xlib parses the locale's whole compose
    // table for it: about 20 ms of a launch. Text input stays off, so no compose sequence is
    // ever used; a compose file the user chose is left as it is, and programs the app starts
    // get the user's setting, not this one.
    setOwnEnvironmentDefault("XCOMPOSEFILE", "/dev/null");
    // NOTE: Without a session bus, SDL's D-Bus start-up runs dbus-launch, searching the whole
    // PATH for it, and where one is found it starts a bus that outlives the app: milliseconds
    // of every launch, for nothing the app uses (the screensaver is left alone and text input
    // stays off). A bus the user has is used as before, and programs the app starts find the
    // bus the user has, or none.
    setOwnEnvironmentDefault("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Why a local X display (":N") cannot be reached, where its socket tells; empty otherwise.
static std::string localXDisplayProblem(const char* display)
{
    std::string name = display;
    if (name.rfind("unix:", 0) == 0)
        name = name.substr(4);
    if (name.size() < 2 || name[0] != ':')
        return {};
    std::string number = name.substr(1, name.find('.') == std::string::npos ? std::string::npos : name.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    std::string path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    std::string problem;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        problem = "cannot connect to " + path + ": " + std::strerror(errno);
    else
        problem = "the X server at " + path + " did not accept the connection";
    close(fd);
    return problem;
}

bool SdlBackend::initialize(std::string& error)
{
    // NOTE: SDL's default presents through Mesa's software GL at ~14.5 ms per 1080p frame;
    // the plain window surface takes 1.3 to 2.3 ms.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // NOTE: Left to choose, SDL tries every driver in turn and a display that fails to connect
    // ends on its offscreen driver, which says nothing of why. Where the environment names a
    // display, SDL is asked for that one, so a failure gives its own cause. A driver the user
    // chose is left as it is.
    std::string display;
    const char* x11Display = nullptr;
    if (!std::getenv("SDL_VIDEODRIVER")) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (x11 && *x11) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            x11Display = x11;
            display = std::string("the X display '") + x11 + "'";
        } else if (wayland && *wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
            display = std::string("the Wayland display '") + wayland + "'";
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!display.empty()) {
            error = "cannot open a window on " + display + ": " + SDL_GetError();
            if (std::string why = x11Display ? localXDisplayProblem(x11Display) : ""; !why.empty())
                error += " (" + why + ")";
        } else
            error = std::string("cannot open a window: ") + SDL_GetError();
        error += "\nWithout a display, render a picture with --snapshot FILE.";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        error = "no display found (SDL picked its offscreen driver).\n"
                "Run it on a desktop, under Xvfb, or render a picture with --snapshot FILE.";
        return false;
    }
    SDL_StopTextInput();
    return true;
}

float SdlBackend::displayDpi() const
{
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > kImplausibleDisplayDpi) || !std::isfinite(hdpi))
        return kUnknownDisplayDpi;
    return hdpi;
}

Size SdlBackend::displayPixels() const
{
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
        return kUnknownDisplayPixels;
    return { static_cast<float>(r.w), static_cast<float>(r.h) };
}

bool SdlBackend::openWindow(const Config& config, std::string& error)
{
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_scale = config.pixelScale;
    m_fitToDisplay = config.fitToDisplay;
    m_chosenScreen = Device::currentDevice().screenSize();
    int w = std::max(1, static_cast<int>(std::lround(config.points.width * m_scale)));
    int h = std::max(1, static_cast<int>(std::lround(config.points.height * m_scale)));
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    // Without a surface no frame could ever be shown: say why now, not spin drawing nothing.
    if (!SDL_GetWindowSurface(m_window)) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    m_displayFd = displayConnectionFd(m_window);
    return true;
}

bool SdlBackend::waitForEvent(SDL_Event& e, int timeoutMs)
{
    if (m_displayFd < 0)
        return timeoutMs < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeoutMs) != 0;
    // NOTE: SDL's own wait reads the display several times over for each event and sends itself
    // a wake-up through a second connection whenever an event comes in while it waits: a round
    // trip to the X server on every move of a drag. Reading what has come, and otherwise
    // sleeping on the display's socket, costs one read a turn. Whatever an earlier reply brought
    // along is in the queue after the first read, so the sleep cannot miss it.
    SDL_PumpEvents();
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return true;
    pollfd display { m_displayFd, POLLIN, 0 };
    poll(&display, 1, timeoutMs); // woken early by a signal, the loop simply turns again
    SDL_PumpEvents();
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

Point SdlBackend::toPoints(float x, float y) const { return { x / m_scale, y / m_scale }; }

Point SdlBackend::toPoints(int x, int y) const { return toPoints(static_cast<float>(x), static_cast<float>(y)); }

static std::pair<long long, long long> fingerKey(const SDL_TouchFingerEvent& f)
{
    return { static_cast<long long>(f.touchId), static_cast<long long>(f.fingerId) };
}

int SdlBackend::fingerFor(const SDL_TouchFingerEvent& f)
{
    auto key = fingerKey(f);
    auto it = m_fingers.find(key);
    if (it != m_fingers.end())
        return it->second;
    int finger = m_nextFinger++;
    m_fingers[key] = finger;
    return finger;
}

Point SdlBackend::fingerPoint(const SDL_TouchFingerEvent& f) const
{
    // A finger's place is a fraction of the window.
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return toPoints(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
}

// Mouse events that SDL made from touches come again as fingers; only the left button is one.
static bool isLeftButton(const SDL_MouseButtonEvent& b) { return b.which != SDL_TOUCH_MOUSEID && b.button == SDL_BUTTON_LEFT; }

bool SdlBackend::presentIfNeeded(Window& window)
{
    if (!window.needsComposite() || m_minimized)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    // Where the surface has more pixels than the window has units (HiDPI), render at its size.
    float scale = m_scale * (windowW > 0 ? static_cast<float>(surface->w) / static_cast<float>(windowW) : 1.0f);
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    cairo_surface_t* target = nullptr;
    bool wrapped = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000
        && surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
    if (wrapped) {
        target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
            CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    } else {
        target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface->w, surface->h);
    }
    std::vector<PixelRect> damage = window.renderInto(target, scale);
    if (!wrapped) {
        window.forgetLastFrame();
        damage = { { 0, 0, surface->w, surface->h } };
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(target), surface->w,
            surface->h, 32, cairo_image_surface_get_stride(target), SDL_PIXELFORMAT_RGB888);
        if (source) {
            SDL_BlitSurface(source, nullptr, surface, nullptr);
            SDL_FreeSurface(source);
        }
    }
    cairo_surface_destroy(target);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (damage.empty())
        return true;
    // Only what changed goes to the screen: a moved handle is a few rows, not the whole window.
    std::vector<SDL_Rect> rects;
    for (auto& r : damage)
        rects.push_back({ r.x, r.y, r.width, r.height });
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
    return true;
}

// The window's own events: its life as the app's (minimised, restored, closed), input that
// will not come back (focus lost, hidden), and sizes the user chose.
void SdlBackend::handleWindowEvent(Application& app, const SDL_WindowEvent& e, double now)
{
    Window* window = app.keyWindow();
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        cancelInput(window, now);
        m_minimized = true;
        app.enterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
        // The ends of touches and of a button press under way may never come.
        cancelInput(window, now);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        if (m_minimized) {
            m_minimized = false;
            app.enterForeground();
        }
        [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
        if (window) {
            window->forgetLastFrame();
            window->setNeedsComposite();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        if (isRotationResize(e.data1, e.data2))
            break;
        Point size = toPoints(static_cast<float>(e.data1), static_cast<float>(e.data2));
        Device& device = Device::currentDevice();
        int o = device.orientation();
        bool upright = isPortrait(o);
        device.setScreenSize(upright ? Size { size.x, size.y } : Size { size.y, size.x });
        m_chosenScreen = device.screenSize();
        if (window) {
            window->setFrame(Rect::make(0, 0, size.x, size.y));
            window->setNeedsComposite();
        }
        app.postOrientationChange();
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        m_quit = true;
        break;
    default:
        break;
    }
}

void SdlBackend::handleEvent(Application& app, const SDL_Event& e)
{
    Window* window = app.keyWindow();
    double now = RunLoop::main().now();
    switch (e.type) {
    case SDL_QUIT: {
        m_quit = true;
        break;
    }
    case SDL_WINDOWEVENT: {
        handleWindowEvent(app, e.window, now);
        break;
    }
    case SDL_KEYDOWN: {
        handleKey(app, e.key);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!window || !isLeftButton(e.button))
            break;
        Point p = toPoints(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            pressMouse(*window, p, now);
        else
            releaseMouse(*window, p, now);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (window && e.motion.which != SDL_TOUCH_MOUSEID)
            moveMouse(*window, toPoints(e.motion.x, e.motion.y), now);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!window || e.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        turnWheel(*window, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY, now);
        break;
    }
    case SDL_FINGERDOWN: {
        if (window)
            window->touchDown(fingerFor(e.tfinger), fingerPoint(e.tfinger), now);
        break;
    }
    case SDL_FINGERMOTION: {
        if (window)
            window->touchMoved(fingerFor(e.tfinger), fingerPoint(e.tfinger), now);
        break;
    }
    case SDL_FINGERUP: {
        if (!window)
            break;
        window->touchUp(fingerFor(e.tfinger), fingerPoint(e.tfinger), now);
        m_fingers.erase(fingerKey(e.tfinger));
        break;
    }
    default:
        break;
    }
}

// The left button, in this order: it ends a wheel pinch under way; with Ctrl it begins a
// mirrored pinch where one can land; otherwise it is one finger.
void SdlBackend::pressMouse(Window& window, Point p, double now)
{
    if (m_mousePinch.isWheelPinch())
        m_mousePinch.end(now);
    if ((SDL_GetModState() & KMOD_CTRL) && m_mousePinch.beginMirrored(window, p, now))
        return;
    m_mouseDown = true;
    window.touchDown(kMouseFinger, p, now);
}

void SdlBackend::moveMouse(Window& window, Point p, double now)
{
    if (m_mousePinch.isMirroredPinch()) {
        m_mousePinch.moveMirrored(p, now);
        return;
    }
    if (!m_mouseDown && m_staleButton && (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
        // The press SDL did not pass on (it still held the button as down): the drag
        // begins here.
        m_staleButton = false;
        m_mouseDown = true;
        window.touchDown(kMouseFinger, p, now);
        return;
    }
    if (m_mouseDown)
        window.touchMoved(kMouseFinger, p, now);
}

void SdlBackend::releaseMouse(Window& window, Point p, double now)
{
    if (m_mousePinch.isMirroredPinch()) {
        m_mousePinch.endMirrored(p, now);
        return;
    }
    // SDL has seen the release: its button state is true again.
    m_staleButton = false;
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    window.touchUp(kMouseFinger, p, now);
}

void SdlBackend::turnWheel(Window& window, float notches, double now)
{
    // A wheel turned during a drag or a Ctrl-pinch would add fingers to a gesture under way.
    if (m_mouseDown || m_mousePinch.isMirroredPinch())
        return;
    m_mousePinch.wheel(window, mousePointer(), notches, now);
}

void SdlBackend::cancelInput(Window* window, double now)
{
    // A mouse pinch is the app's own pair of fingers: it ends, keeping the size it reached.
    m_mousePinch.end(now);
    if (window)
        window->cancelAllTouches(now);
    m_mouseDown = false;
    // NOTE: SDL keeps a button that was down when the window lost its input as down until it
    // sees the release, and passes on no press of it until then: a new press shows only as
    // motion with the button really held.
    m_staleButton = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    m_fingers.clear();
}

Point SdlBackend::mousePointer() const
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return toPoints(x, y);
}

void SdlBackend::handleKey(Application& app, const SDL_KeyboardEvent& key)
{
    if (key.repeat)
        return;
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
    case SDLK_RIGHT:
        rotateDevice(app, 1);
        break;
    case SDLK_LEFT:
        rotateDevice(app, -1);
        break;
    case SDLK_r:
        rotateDevice(app, shift ? -1 : 1);
        break;
    default:
        break;
    }
}

void SdlBackend::rotateDevice(Application& app, int quarterTurns)
{
    // The interface orientations in clockwise order.
    static constexpr int clockwise[] = { InterfaceOrientationPortrait, InterfaceOrientationLandscapeLeft,
        InterfaceOrientationPortraitUpsideDown, InterfaceOrientationLandscapeRight };
    int current = 0;
    for (int i = 0; i < 4; ++i) {
        if (clockwise[i] == Device::currentDevice().orientation())
            current = i;
    }
    int next = clockwise[((current + quarterTurns) % 4 + 4) % 4];
    Size points = fittedWindowPoints(next);
    bool portrait = isPortrait(next);
    Device::currentDevice().setScreenSize(portrait ? points : Size { points.height, points.width });
    int w = std::max(1, static_cast<int>(std::lround(points.width * m_scale)));
    int h = std::max(1, static_cast<int>(std::lround(points.height * m_scale)));
    int oldW = 0, oldH = 0, oldX = 0, oldY = 0;
    SDL_GetWindowSize(m_window, &oldW, &oldH);
    SDL_GetWindowPosition(m_window, &oldX, &oldY);
    if (w != oldW || h != oldH) {
        m_rotationWidth = w;
        m_rotationHeight = h;
        SDL_SetWindowSize(m_window, w, h);
        keepOnDisplay(oldX, oldY, oldW, oldH);
    }
    app.rotateTo(next);
    if (Window* window = app.keyWindow()) {
        window->forgetLastFrame();
        window->setNeedsComposite();
    }
}

// Where the window's display has its usable area, less the window's frame, in pixels.
static SDL_Rect roomFor(SDL_Window* window)
{
    SDL_Rect room { 0, 0, 0, 0 };
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &room) != 0 || room.w <= 0 || room.h <= 0)
        return { 0, 0, 0, 0 };
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        room.x += left;
        room.y += top;
        room.w = std::max(1, room.w - left - right);
        room.h = std::max(1, room.h - top - bottom);
    }
    return room;
}

Size SdlBackend::fittedWindowPoints(int orientation) const
{
    bool portrait = isPortrait(orientation);
    Size points = portrait ? m_chosenScreen : Size { m_chosenScreen.height, m_chosenScreen.width };
    if (!m_fitToDisplay)
        return points;
    SDL_Rect room = roomFor(m_window);
    if (room.w <= 0)
        return points;
    // NOTE: The scale stays: every size on the screen stays true, and the screen shows less.
    // Whole pixels, so that the screen's last row is painted whole.
    float maxWidth = static_cast<float>(room.w) / m_scale;
    float maxHeight = static_cast<float>(room.h) / m_scale;
    if (std::lround(points.width * m_scale) > room.w)
        points.width = maxWidth;
    if (std::lround(points.height * m_scale) > room.h)
        points.height = maxHeight;
    return points;
}

void SdlBackend::keepOnDisplay(int oldX, int oldY, int oldWidth, int oldHeight)
{
    SDL_Rect room = roomFor(m_window);
    if (room.w <= 0)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    auto place = [](int centre, int size, int start, int length) {
        int at = centre - size / 2;
        // A window larger than the room keeps its top or left edge on the display.
        return std::max(start, std::min(at, start + length - size));
    };
    int x = place(oldX + oldWidth / 2, w, room.x, room.w);
    int y = place(oldY + oldHeight / 2, h, room.y, room.h);
    if (x != oldX || y != oldY)
        SDL_SetWindowPosition(m_window, x, y);
}

bool SdlBackend::isRotationResize(int width, int height)
{
    bool expected = width == m_rotationWidth && height == m_rotationHeight;
    m_rotationWidth = m_rotationHeight = -1;
    return expected;
}

// Runs `step`, reporting what it throws. Returns whether it ran to its end.
template<class Step>
static bool reportingErrors(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glassgauge: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "glassgauge: an unknown error\n");
    }
    return false;
}

int SdlBackend::run(Application& app)
{
    RunLoop& loop = RunLoop::main();
    int status = 0;
    // An error may leave a touch half delivered: nothing held stays down after it.
    auto recover = [&] { reportingErrors([&] { cancelInput(app.keyWindow(), loop.now()); }); };
    while (!m_quit) {
        Window* window = app.keyWindow();
        int timeoutMs = -1;
        if (window && window->needsComposite() && !m_minimized)
            timeoutMs = 0;
        else if (loop.hasTickers())
            timeoutMs = kAnimationFrameMs;
        if (auto next = loop.nextTimerTime()) {
            double wait = std::max(0.0, *next - loop.now());
            int ms = static_cast<int>(std::ceil(std::min(wait, kLongestTimerWait) * 1000));
            timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
        }
        SDL_Event e;
        // The loop sleeps until the next input, timer or animation frame: no CPU while idle.
        bool got = waitForEvent(e, timeoutMs);
        if (got) {
            if (!reportingErrors([&] { handleEvent(app, e); }))
                recover();
            // The wait has just read everything the display had sent: the rest is in SDL's queue.
            while (!m_quit && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                if (!reportingErrors([&] { handleEvent(app, e); }))
                    recover();
            }
        }
        if (!reportingErrors([&] { loop.runDue(); }))
            recover();
        // A frame that cannot be shown would fail again at every turn: that ends the app.
        if (Window* w = app.keyWindow(); w && !reportingErrors([&] { presentIfNeeded(*w); })) {
            status = 1;
            break;
        }
    }
    // The same way out as a close, so that no setting is lost.
    if (!reportingErrors([&] { app.terminate(); }))
        status = 1;
    return status;
}

}

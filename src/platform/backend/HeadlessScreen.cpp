/*
 * Drives a window without a display and reads back what it draws. Input methods stamp each touch
 * with the manual clock's time and pass it to the window, while the pixel readers first composite
 * whatever changed into one cairo image. Construction comes before the application is launched,
 * because it restarts the main run loop and sets the device's screen size.
 */
#include "platform/backend/HeadlessScreen.h"

#include "platform/Application.h"
#include "platform/Device.h"

#include <cmath>

namespace platform {

HeadlessScreen::HeadlessScreen(Size screenPoints, float pixelScale)
    : m_clock(std::make_shared<ManualClock>())
    , m_scale(pixelScale)
{
    RunLoop::resetMain(m_clock);
    Device::currentDevice().setScreenSize(screenPoints);
}

HeadlessScreen::~HeadlessScreen()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Window* HeadlessScreen::window() const
{
    // A window given to setWindow wins over the key window. Null means neither exists, and callers
    // then do nothing.
    if (m_window)
        return m_window.get();
    if (Application* app = Application::sharedApplication())
        return app->keyWindow();
    return nullptr;
}

bool HeadlessScreen::renderFrame()
{
    Window* w = window();
    if (!w)
        return false;
    Size size = w->bounds().size;
    // Rounds to whole pixels, so 320 points at 1.5 give 480, and keeps at least one pixel a side.
    int width = std::max(1, static_cast<int>(std::lround(size.width * m_scale)));
    int height = std::max(1, static_cast<int>(std::lround(size.height * m_scale)));
    bool resized = !m_surface || cairo_image_surface_get_width(m_surface) != width
        || cairo_image_surface_get_height(m_surface) != height;
    if (resized) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    }
    // A new image holds no frame yet, so it is drawn even if the window reports no change.
    if (!resized && !w->needsComposite())
        return false;
    w->renderInto(m_surface, m_scale);
    return true;
}

bool HeadlessScreen::writePNG(const std::string& path)
{
    renderFrame();
    // Null only if no window was ever rendered; an image from a window since gone is still
    // written.
    if (!m_surface)
        return false;
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

unsigned HeadlessScreen::pixelAt(Point p)
{
    renderFrame();
    if (!m_surface)
        return 0;
    // Floor sends -0.4 to -1, which the range check rejects; a plain cast would give pixel 0.
    int x = static_cast<int>(std::floor(p.x * m_scale));
    int y = static_cast<int>(std::floor(p.y * m_scale));
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(m_surface) || y >= cairo_image_surface_get_height(m_surface))
        return 0;
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

void HeadlessScreen::touchDown(int finger, Point p)
{
    if (Window* w = window())
        w->touchDown(finger, p, now());
}

void HeadlessScreen::touchMove(int finger, Point p)
{
    if (Window* w = window())
        w->touchMoved(finger, p, now());
}

void HeadlessScreen::touchUp(int finger, Point p)
{
    if (Window* w = window())
        w->touchUp(finger, p, now());
}

void HeadlessScreen::touchCancel(int finger)
{
    if (Window* w = window())
        w->touchCancelled(finger, now());
}

void HeadlessScreen::drag(Point from, Point to, int steps, int finger)
{
    touchDown(finger, from);
    // From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i) {
        advance(kDragStep);
        float f = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(finger, { from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f });
    }
    advance(kDragStep);
    touchUp(finger, to);
}

void HeadlessScreen::tap(Point p, int finger)
{
    touchDown(finger, p);
    advance(kTapLength);
    touchUp(finger, p);
}

}

#pragma once

#include "support/ToolHarness.h"

#include "platform/GestureRecognizer.h"

#include <cmath>
#include <memory>
#include <string>

namespace testing_support {

// The device a tool measures on: the phone idiom (163 points per inch) when no model is given,
// else the pad idiom with that hardware model.
inline DeviceScope deviceFor(const char* padModel)
{
    return padModel ? DeviceScope(platform::UserInterfaceIdiomPad, padModel)
                    : DeviceScope(platform::UserInterfaceIdiomPhone);
}

// The colours the pixel checks look for: a line colour that is neither the labels' white nor
// the background.
inline platform::Color testLineColor() { return platform::Color::colorWithRed(1, 0.5f, 0, 1); }
inline platform::Color testBackground() { return platform::Color::colorWithRed(0, 0, 0.5f, 1); }
constexpr unsigned kLinePixel = 0xFF8000;
constexpr unsigned kBackgroundPixel = 0x000080;
constexpr unsigned kWhitePixel = 0xFFFFFF;

// A whole-figure tool in a headless window, set up as the shell sets up a new tool, drawn in
// the test colours, with two-finger pinches scripted through the window's touch input.
template<class Tool>
class FigureToolScreen {
public:
    explicit FigureToolScreen(const char* padModel = nullptr, platform::Size size = { 320, 480 }, float scale = 1,
        int metric = 0)
        : m_device(deviceFor(padModel))
        , m_harness(size, scale)
    {
        tool->updateLineColor(testLineColor(), testBackground());
        tool->updateMetric(metric);
        screen.renderFrame();
    }

    // Two fingers land `distance` points apart, side by side about `middle`. The first lands on
    // a whole point, so that a whole distance is exact.
    void pinchBegin(float distance, platform::Point middle = { 160, 240 })
    {
        m_first = { middle.x - std::floor(distance / 2), middle.y };
        screen.touchDown(kFirst, m_first);
        screen.touchDown(kSecond, secondAt(distance));
    }
    // The second finger moves so that the two are `distance` apart.
    void pinchTo(float distance)
    {
        screen.advance(0.016);
        screen.touchMove(kSecond, secondAt(distance));
    }
    // The second finger lifts `distance` apart from the first, which ends the pinch; then the
    // first lifts.
    void pinchEnd(float distance)
    {
        screen.advance(0.016);
        screen.touchUp(kSecond, secondAt(distance));
        screen.touchUp(kFirst, m_first);
    }
    void pinch(float from, float to)
    {
        pinchBegin(from);
        pinchTo(to);
        pinchEnd(to);
    }

    static constexpr int kFirst = 1;
    static constexpr int kSecond = 2;

private:
    DeviceScope m_device;
    ToolHarness<Tool> m_harness;
    platform::Point m_first;

    platform::Point secondAt(float distance) const { return { m_first.x + distance, m_first.y }; }

public:
    platform::HeadlessScreen& screen { m_harness.screen };
    std::shared_ptr<platform::Window>& window { m_harness.window };
    std::shared_ptr<Tool>& tool { m_harness.tool };
};

// A recogniser whose state, touches and touch count a test sets by hand, to call a tool's pinch
// action with what the window would never send.
class ScriptedPinch final : public platform::GestureRecognizer {
public:
    void set(int state, platform::Point p0, platform::Point p1, int touches = 2)
    {
        setState(static_cast<platform::GestureState>(state));
        m_count = touches;
        m_touches.clear();
        for (auto p : { p0, p1 }) {
            auto touch = std::make_shared<platform::Touch>();
            touch->windowLocation = p;
            m_touches.push_back(touch);
        }
    }
    int numberOfTouches() const override { return m_count; }

private:
    int m_count { 2 };
};

}

#pragma once

#include "platform/Device.h"
#include "platform/GestureRecognizer.h"
#include "platform/backend/Headless.h"

#include <cmath>
#include <memory>

namespace testing_support {

// The device a tool measures on: a phone (163 points per inch) or a pad with a model identifier.
inline void usePhone()
{
    auto& device = platform::Device::currentDevice();
    device.reset();
    device.setUserInterfaceIdiom(platform::UserInterfaceIdiomPhone);
}

inline void usePad(const char* model)
{
    auto& device = platform::Device::currentDevice();
    device.reset();
    device.setUserInterfaceIdiom(platform::UserInterfaceIdiomPad);
    device.setSimulatedModel(model);
}

// The colours the tests draw with: a line colour that is neither the labels' white nor the
// background.
inline platform::Color testLineColor() { return platform::Color::colorWithRed(1, 0.5f, 0, 1); }
inline platform::Color testBackground() { return platform::Color::colorWithRed(0, 0, 0.5f, 1); }
constexpr unsigned kLinePixel = 0xFF8000;
constexpr unsigned kBackgroundPixel = 0x000080;
constexpr unsigned kWhitePixel = 0xFFFFFF;

// One tool view filling a headless window, set up as the shell sets up a new tool: colours,
// width 2, then the unit flag. The tool measures on a phone, or on a pad of the given model;
// the device is put back to its defaults afterwards.
template<class Tool>
class FigureToolScreen {
public:
    explicit FigureToolScreen(const char* padModel = nullptr, platform::Size size = { 320, 480 }, float scale = 1,
        int metric = 0)
        : screen(size, scale)
    {
        if (padModel)
            usePad(padModel);
        else
            usePhone();
        auto frame = platform::Rect::make(0, 0, size.width, size.height);
        window = std::make_shared<platform::Window>(frame);
        screen.setWindow(window);
        tool = std::make_shared<Tool>(frame);
        tool->updateLineColor(testLineColor(), testBackground());
        tool->updateLineWidth(2);
        tool->updateMetric(metric);
        window->insertSubview(tool, 0);
        window->makeKeyAndVisible();
        screen.renderFrame();
    }
    ~FigureToolScreen() { platform::Device::currentDevice().reset(); }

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
    // The second finger lifts `distance` apart from the first: the pinch ends there.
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

    platform::HeadlessScreen screen;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<Tool> tool;

private:
    platform::Point secondAt(float distance) const { return { m_first.x + distance, m_first.y }; }

    platform::Point m_first;
};

// A recogniser whose touch count, touches and state a test sets by hand, to call a tool's
// pinch action with what the window would never send.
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

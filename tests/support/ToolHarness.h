#pragma once

#include "platform/Color.h"
#include "platform/Device.h"
#include "platform/Window.h"
#include "platform/backend/HeadlessScreen.h"

#include <memory>
#include <string>

namespace testing_support {

// Simulates a device for one test and puts the real one back afterwards.
class DeviceScope {
public:
    // Idiom 0 is the phone (163 points per inch); the pad idiom takes the model's density.
    explicit DeviceScope(int idiom, std::string model = "")
    {
        auto& device = platform::Device::currentDevice();
        device.reset();
        device.setUserInterfaceIdiom(idiom);
        device.setSimulatedModel(std::move(model));
    }
    ~DeviceScope() { platform::Device::currentDevice().reset(); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

    static DeviceScope at163() { return DeviceScope(platform::UserInterfaceIdiomPhone); }
};

// One tool view filling a headless window, given the shell's first updates in the shell's order.
template<class Tool>
struct ToolHarness {
    explicit ToolHarness(platform::Size size = { 320, 480 }, float pixelScale = 1)
        : screen(size, pixelScale)
        , window(std::make_shared<platform::Window>(platform::Rect { { 0, 0 }, size }))
        , tool(std::make_shared<Tool>(platform::Rect { { 0, 0 }, size }))
    {
        tool->updateLineColor(platform::Color::whiteColor(), platform::Color::colorWithRed(0, 160 / 255.0f, 1, 1));
        tool->updateLineWidth(2);
        tool->updateMetric(0);
        window->insertSubview(tool, 0);
        window->makeKeyAndVisible();
        screen.setWindow(window);
        screen.renderFrame();
    }

    // Runs the drawing passes that are due, as the next frame would.
    void frame() { screen.renderFrame(); }

    platform::HeadlessScreen screen;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<Tool> tool;
};

}

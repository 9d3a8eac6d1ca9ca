#pragma once

#include "ViewController.h"
#include "platform/Application.h"
#include "platform/Window.h"

#include <memory>

// Builds the one window and the main screen at launch, then relays the lifecycle to it:
// entering the background saves the settings.
class AppDelegate : public platform::ApplicationDelegate {
public:
    bool didFinishLaunching(platform::Application&) override;
    void applicationWillResignActive(platform::Application&) override { }
    void applicationDidEnterBackground(platform::Application&) override;
    void applicationWillEnterForeground(platform::Application&) override { }
    void applicationDidBecomeActive(platform::Application&) override;
    void applicationWillTerminate(platform::Application&) override { }

    const std::shared_ptr<platform::Window>& window() const { return _window; }
    void setWindow(std::shared_ptr<platform::Window> window) { _window = std::move(window); }
    const std::shared_ptr<ViewController>& viewController() const { return _viewController; }
    void setViewController(std::shared_ptr<ViewController> controller) { _viewController = std::move(controller); }

private:
    std::shared_ptr<platform::Window> _window;
    std::shared_ptr<ViewController> _viewController;
};

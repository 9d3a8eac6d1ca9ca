/*
 * Sets up the window and main controller at launch, with a nib chosen by device type, then ties
 * the app's lifecycle to that controller: settings are saved on entering the background, and
 * advertisements are requested after each activation.
 */
#include "AppDelegate.h"

#include "platform/Device.h"
#include "platform/RunLoop.h"

using platform::Application;
using platform::Screen;
using platform::Window;

bool AppDelegate::didFinishLaunching(Application&)
{
    setWindow(std::make_shared<Window>(Screen::mainScreen().bounds()));
    const char* nibName = platform::Device::currentDevice().userInterfaceIdiom() == platform::UserInterfaceIdiomPhone
        ? "ViewController_iPhone"
        : "ViewController_iPad";
    setViewController(std::make_shared<::ViewController>(nibName));
    window()->setRootViewController(viewController());
    window()->makeKeyAndVisible();
    return true;
}

void AppDelegate::applicationDidEnterBackground(Application&) { viewController()->saveDefaults(); }

void AppDelegate::applicationDidBecomeActive(Application&)
{
    // Every activation brings its own pair of requests; none is ever cancelled.
    auto controller = viewController();
    if (!controller)
        return;
    // Both lambdas hold a copy of the shared pointer, so the controller stays alive until the
    // later one has run, 10 seconds after activation.
    platform::RunLoop::main().performAfter(5.0, [controller] { controller->loadIntro(); });
    platform::RunLoop::main().performAfter(10.0, [controller] { controller->loadAds(); });
}

#pragma once

#include "AppDelegate.h"
#include "HelpViewController.h"
#include "InterstitialAd.h"
#include "ViewController.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/backend/HeadlessScreen.h"
#include "support/Recorders.h"
#include "support/SharedState.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Every view of kind T under `root`, depth first, in drawing order.
template<class T>
std::vector<T*> viewsOfKind(const platform::View& root)
{
    std::vector<T*> found;
    for (auto& sub : root.subviews()) {
        if (auto* v = dynamic_cast<T*>(sub.get()))
            found.push_back(v);
        auto deeper = viewsOfKind<T>(*sub);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// The whole app on the headless screen with a config folder of its own (settings and the
// user's Info.json) and a clock driven by hand.
class AppOnScreen : public testing::Test {
protected:
    void SetUp() override { testing_support::resetSharedState(); }

    void TearDown() override { endApp(); }

    // Ends the app without a save, as a killed process ends, and clears what it left in the
    // shared objects, so that the next `launch` starts afresh with the same config folder.
    void endApp()
    {
        m_app.reset();
        m_delegate.reset();
        m_screen.reset();
        testing_support::resetSharedStateAfterApp();
    }

    // The user's own Info.json, overriding the built-in settings key by key.
    void writeInfo(const nlohmann::json& values)
    {
        std::filesystem::create_directories(m_home.path() / "glassgauge");
        std::ofstream(m_home.path() / "glassgauge" / "Info.json") << values.dump();
    }

    // Launches on a phone and, unless told otherwise, posts the orientation notification as the
    // platform does, so the first tool (and `winW`) exists 0.5 s later.
    void launch(int orientation = platform::InterfaceOrientationPortrait, bool postOrientation = true)
    {
        platform::Device::currentDevice().setUserInterfaceIdiom(platform::UserInterfaceIdiomPhone);
        platform::Device::currentDevice().setOrientation(orientation);
        m_screen = std::make_unique<platform::HeadlessScreen>(platform::Size { 320, 480 });
        m_delegate = std::make_shared<AppDelegate>();
        m_app = std::make_unique<platform::Application>(m_delegate);
        m_app->finishLaunching();
        if (postOrientation)
            m_app->postOrientationChange();
    }

    // Leaves the app and comes back: one more activation.
    void reactivate()
    {
        m_app->enterBackground();
        m_app->enterForeground();
    }

    ViewController& vc() { return *m_delegate->viewController(); }
    platform::View& mainView() { return *vc().view(); }
    platform::Window& window() { return *m_delegate->window(); }
    platform::HeadlessScreen& screen() { return *m_screen; }
    void advance(double seconds) { m_screen->advance(seconds); }
    // Moves the clock to `t` seconds after launch.
    void advanceTo(double t) { m_screen->advance(t - m_screen->now()); }

    std::vector<ToolView*> toolsShown() { return viewsOfKind<ToolView>(mainView()); }
    std::vector<ads::BannerView*> bannersOnMainScreen() { return viewsOfKind<ads::BannerView>(mainView()); }
    std::vector<ads::InterstitialView*> fullScreenAdsShown()
    {
        std::vector<ads::InterstitialView*> shown;
        for (auto& sub : window().subviews()) {
            if (auto* v = dynamic_cast<ads::InterstitialView*>(sub.get()))
                shown.push_back(v);
        }
        return shown;
    }

    void tapView(const platform::View& view)
    {
        platform::Rect b = view.bounds();
        m_screen->tap(view.convertPointToWindow({ b.midX(), b.midY() }));
    }

    // The rendered screen, byte for byte.
    std::vector<unsigned char> frameBytes()
    {
        m_screen->renderFrame();
        cairo_surface_t* s = m_screen->surface();
        auto* data = cairo_image_surface_get_data(s);
        size_t size = static_cast<size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
        return { data, data + size };
    }

    testing_support::TemporaryDirectory m_home;
    testing_support::EnvironmentScope m_xdg { "XDG_CONFIG_HOME", m_home.path().string() };
    std::unique_ptr<platform::HeadlessScreen> m_screen;
    std::shared_ptr<AppDelegate> m_delegate;
    std::unique_ptr<platform::Application> m_app;
};

// Rectangles compared exactly, printed when they differ.
inline testing::AssertionResult sameRect(platform::Rect a, platform::Rect b)
{
    if (a == b)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                       << a.size.height << ") is not (" << b.origin.x << ", " << b.origin.y << ", "
                                       << b.size.width << ", " << b.size.height << ")";
}

#pragma once

#include "AppDelegate.h"
#include "ViewController.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/backend/HeadlessScreen.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The controller's fields as the tests read them.
struct ViewControllerInspector {
    static const std::shared_ptr<ToolView>& activeView(const ViewController& c) { return c.activeView; }
    static float lineWidth(const ViewController& c) { return c.lineWidth; }
    static int colorIndex(const ViewController& c) { return c.colorIndex; }
    static int metric(const ViewController& c) { return c.metric; }
    static int buttonIndex(const ViewController& c) { return c.buttonIndex; }
    static const platform::OptionalColor& line(const ViewController& c) { return c.line; }
    static const platform::OptionalColor& bg(const ViewController& c) { return c.bg; }
    static float winW(const ViewController& c) { return c.winW; }
    static float winH(const ViewController& c) { return c.winH; }
    static const std::shared_ptr<UIPinView>& menuView(const ViewController& c) { return c.menuView; }
    static const std::shared_ptr<platform::Button>& menuButton(const ViewController& c) { return c.menuButton; }
    static const std::shared_ptr<platform::View>& optionsView(const ViewController& c) { return c.optionsView; }
};

// The whole app on the headless screen, with a settings folder of its own and a clock driven by
// hand. Settings can be written before the launch; `launch` starts the app.
class ShellTest : public testing::Test {
protected:
    using Inspect = ViewControllerInspector;

    void SetUp() override
    {
        ASSERT_FALSE(m_temporary.path().empty());
        m_home = m_temporary.path().string();
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        platform::UserDefaults::resetStandardUserDefaults();
        platform::NotificationCenter::defaultCenter().reset();
        platform::Device::currentDevice().reset();
    }

    void TearDown() override
    {
        m_app.reset();
        m_screen.reset();
        // Lets go of what delayed calls and animations still hold.
        platform::RunLoop::resetMain(std::make_shared<platform::ManualClock>());
        platform::UserDefaults::resetStandardUserDefaults();
        platform::NotificationCenter::defaultCenter().reset();
        platform::Device::currentDevice().reset();
    }

    std::string settingsPath() const { return m_home + "/glassgauge/defaults.json"; }

    void writeSettings(const nlohmann::json& values)
    {
        std::filesystem::create_directories(m_home + "/glassgauge");
        std::ofstream(settingsPath()) << values.dump();
    }

    nlohmann::json readSettings() const
    {
        std::ifstream in(settingsPath());
        if (!in)
            return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    // The saved settings of a second run.
    static nlohmann::json returning(int tool, int scheme, int width, int metric)
    {
        return { { "firstRun", "NO" }, { "buttonIndex", tool }, { "colorIndex", scheme }, { "lineWidth", width },
            { "metric", metric } };
    }

    void launch(platform::Size screen = { 320, 480 }, int idiom = platform::UserInterfaceIdiomPhone,
        int orientation = platform::InterfaceOrientationPortrait, float pixelScale = 1)
    {
        platform::Device::currentDevice().setUserInterfaceIdiom(idiom);
        platform::Device::currentDevice().setOrientation(orientation);
        m_screen = std::make_unique<platform::HeadlessScreen>(screen, pixelScale);
        m_delegate = std::make_shared<AppDelegate>();
        m_app = std::make_unique<platform::Application>(m_delegate);
        m_app->finishLaunching();
    }

    ViewController& vc() { return *m_delegate->viewController(); }
    platform::View& mainView() { return *vc().view(); }
    platform::HeadlessScreen& screen() { return *m_screen; }
    platform::Application& app() { return *m_app; }
    void advance(double seconds) { m_screen->advance(seconds); }
    void postOrientation() { m_app->postOrientationChange(); }

    // Taps the middle of a view, through the window's hit testing.
    void tapView(const platform::View& view)
    {
        platform::Rect b = view.bounds();
        m_screen->tap(view.convertPointToWindow({ b.midX(), b.midY() }));
    }

    // The option button of the panel with this title, or the tool button with this tag.
    platform::Button* optionButton(const std::string& title) const;
    platform::Button* toolButton(int tag) const;

    // Opens the menu and lets its animation end.
    void openMenu()
    {
        tapView(*Inspect::menuButton(vc()));
        advance(0.5);
    }

    ToolView* tool() { return Inspect::activeView(vc()).get(); }

    testing_support::TemporaryDirectory m_temporary { "glassgauge-shell" };
    std::string m_home;
    std::unique_ptr<platform::HeadlessScreen> m_screen;
    std::shared_ptr<AppDelegate> m_delegate;
    std::unique_ptr<platform::Application> m_app;
};

inline platform::Button* findButton(const platform::View& root, const std::function<bool(platform::Button&)>& match)
{
    for (auto& sub : root.subviews()) {
        if (auto* b = dynamic_cast<platform::Button*>(sub.get()); b && match(*b))
            return b;
        if (auto* found = findButton(*sub, match))
            return found;
    }
    return nullptr;
}

inline platform::Button* ShellTest::optionButton(const std::string& title) const
{
    return findButton(*Inspect::optionsView(*m_delegate->viewController()),
        [&](platform::Button& b) { return b.title() == title; });
}

inline platform::Button* ShellTest::toolButton(int tag) const
{
    static const char* const titles[] = { "Line", "Triangle", "Square", "Circle", "Bolt" };
    platform::Button* button = optionButton(titles[tag]);
    EXPECT_TRUE(button && button->tag() == tag) << titles[tag];
    return button;
}

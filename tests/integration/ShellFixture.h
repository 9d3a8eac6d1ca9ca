#pragma once

#include "AppDelegate.h"
#include "ViewController.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/backend/HeadlessScreen.h"
#include "support/SharedState.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The whole app on the headless screen, with a settings folder of its own and a clock driven by
// hand. Settings can be written before the launch; `launch` starts the app.
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_temporary.path().empty());
        m_home = m_temporary.path().string();
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        testing_support::resetSharedState();
    }

    void TearDown() override { endApp(); }

    // Ends the app without a save, as a killed process ends, and clears what it left in the
    // shared objects, so that the next `launch` starts afresh on the same settings folder.
    void endApp()
    {
        m_app.reset();
        m_screen.reset();
        testing_support::resetSharedStateAfterApp();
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
        tapView(*menuButton());
        advance(0.5);
    }

    // What the main screen shows: the one tool at the bottom of the view tree (null before the
    // first build), the menu button and the pop-up panel, whose subview is the options panel.
    std::shared_ptr<ToolView> shownTool() const;
    ToolView* tool() const { return shownTool().get(); }
    platform::Button* menuButton() const;
    UIPinView* menuView() const;
    platform::View* optionsView() const;

    // The four settings as the controller holds them, seen through its own save into the file.
    nlohmann::json heldSettings()
    {
        vc().saveDefaults();
        return readSettings();
    }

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

inline std::shared_ptr<ToolView> ShellTest::shownTool() const
{
    std::shared_ptr<ToolView> found;
    for (auto& sub : m_delegate->viewController()->view()->subviews()) {
        if (auto tool = std::dynamic_pointer_cast<ToolView>(sub)) {
            EXPECT_FALSE(found) << "more than one tool on the main screen";
            found = tool;
        }
    }
    return found;
}

inline platform::Button* ShellTest::menuButton() const
{
    platform::Button* button = findButton(*m_delegate->viewController()->view(),
        [](platform::Button& b) { return b.title() == "Menu"; });
    EXPECT_TRUE(button) << "no menu button";
    return button;
}

inline UIPinView* ShellTest::menuView() const
{
    UIPinView* found = nullptr;
    for (auto& sub : m_delegate->viewController()->view()->subviews()) {
        if (auto* pin = dynamic_cast<UIPinView*>(sub.get()))
            found = pin;
    }
    EXPECT_TRUE(found) << "no menu panel";
    return found;
}

inline platform::View* ShellTest::optionsView() const
{
    UIPinView* menu = menuView();
    if (!menu || menu->subviews().empty())
        return nullptr;
    return menu->subviews().front().get();
}

inline platform::Button* ShellTest::optionButton(const std::string& title) const
{
    platform::View* options = optionsView();
    if (!options)
        return nullptr;
    return findButton(*options, [&](platform::Button& b) { return b.title() == title; });
}

inline platform::Button* ShellTest::toolButton(int tag) const
{
    static const char* const titles[] = { "Line", "Triangle", "Square", "Circle", "Bolt" };
    platform::Button* button = optionButton(titles[tag]);
    EXPECT_TRUE(button && button->tag() == tag) << titles[tag];
    return button;
}

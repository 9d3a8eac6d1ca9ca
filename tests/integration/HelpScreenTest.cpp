/*
 * Runs the whole app on a simulated screen and opens its help page, either by tapping Menu and
 * then Help or by calling openHelpView() on the app's view controller. Each test writes the app's
 * info values before launching, then moves the clock by hand, so a fade can be read halfway or at
 * its end. What it checks comes from the live view tree, the rendered pixels and the recorded
 * URLs. Pointers to views and to the presented controller are borrowed from the app, so they are
 * fetched again after the screen has closed.
 */
#include "AppOnScreen.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LayoutFile.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>

using namespace platform;

namespace {

constexpr const char* kVideo = "https://www.youtube.com/embed/abc123";

class HelpScreen : public AppOnScreen {
protected:
    // The info values are written before launch() so that the app starts with this video address;
    // a test that needs another address has to repeat these steps itself.
    void launchAt(int orientation)
    {
        writeInfo({ { "HelpVideoURL", kVideo }, { "InterstitialUnitID", "" } });
        launch(orientation);
        advanceTo(0.6);
    }

    // Returns the first button under root whose title matches exactly, or null. Passing the help
    // screen's own view as root keeps the search for "Close" away from the tool's buttons.
    Button* buttonTitled(const View& root, const std::string& title)
    {
        for (auto* b : viewsOfKind<Button>(root)) {
            if (b->title() == title)
                return b;
        }
        return nullptr;
    }

    // Through the menu, as a user does it.
    void openMenu()
    {
        Button* menu = buttonTitled(mainView(), "Menu");
        ASSERT_TRUE(menu);
        tapView(*menu);
        advance(0.5);
    }

    // Leaves the clock where it is after the tap, unlike openMenu(), so that callers can sample
    // the fade from its start or catch an error thrown by the presentation itself. The menu has to
    // be open already.
    void pressHelp()
    {
        Button* help = buttonTitled(mainView(), "Help");
        ASSERT_TRUE(help);
        tapView(*help);
    }

    // Null both when nothing is presented and when the presented controller is of another type, so
    // callers assert on it before use.
    HelpViewController* help() { return dynamic_cast<HelpViewController*>(vc().modalViewController().get()); }

    // The help screen's video page and banner, as its view tree holds them.
    static WebView* webOf(HelpViewController& screen)
    {
        // A count other than one fails the test without stopping it; the empty case returns null
        // so that the caller's own assertion ends the test instead of an out-of-range read.
        auto found = viewsOfKind<WebView>(*screen.view());
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }
    static std::shared_ptr<ads::BannerView> bannerOf(HelpViewController& screen)
    {
        auto found = viewsOfKind<ads::BannerView>(*screen.view());
        EXPECT_EQ(found.size(), 1u);
        if (found.empty())
            return nullptr;
        // The search yields plain pointers, so shared ownership is taken from the view itself. The
        // static cast is enough because the search has already matched the type.
        return std::static_pointer_cast<ads::BannerView>(found[0]->shared_from_this());
    }
};

}

TEST_F(HelpScreen, TheHelpButtonPresentsTheVideoPageUnderItsBannerWithACrossDissolve)
{
    launchAt(InterfaceOrientationPortrait);
    openMenu();
    pressHelp();
    HelpViewController* screen = help();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->modalTransitionStyle(), ModalTransitionStyleCrossDissolve);
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    const auto& helpView = screen->view();
    EXPECT_EQ(window().subviews().back(), helpView);
    EXPECT_TRUE(sameRect(helpView->frame(), window().bounds()));

    // The page is 10 points narrower than the 320 point screen, and its height follows from a 16:9
    // ratio: 310 / 1.7777778 = 174.374998. The markup and the view's frame must agree on that
    // size, and the base URL keeps just the scheme and host of the video address.
    WebView* web = webOf(*screen);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->html(),
        "<iframe width='310.000000' height='174.374998' src='https://www.youtube.com/embed/abc123' "
        "frameborder='0'></iframe>");
    EXPECT_EQ(web->baseURL(), "https://www.youtube.com");
    EXPECT_TRUE(sameRect(web->frame(), Rect::make(0, 50, 310, 310.0f / 1.7777778f)));
    auto banner = bannerOf(*screen);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(sameRect(banner->frame(), Rect::make(0, 0, 320, 50)));
    EXPECT_EQ(banner->superview(), helpView.get());
    EXPECT_EQ(banner->delegate(), nullptr);
    EXPECT_EQ(banner->rootViewController(), screen);
    EXPECT_EQ(banner->autoresizingMask(), unsigned(AutoresizingFlexibleWidth));

    // It fades in on the default curve, and the banner stands in its strip from the start.
    advance(0.2);
    // Half the curve after 0.2 s means a fade of 0.4 s, so the further 0.3 s below runs past its
    // end.
    EXPECT_NEAR(helpView->alpha(), animationCurveValue(AnimationCurveEaseInOut, 0.5), 1e-4);
    advance(0.3);
    EXPECT_EQ(helpView->alpha(), 1.0f);
    EXPECT_EQ(banner->center(), (Point { 160, 25 }));
    EXPECT_EQ(banner->alpha(), 1.0f);
    EXPECT_TRUE(viewsOfKind<Button>(*banner).empty());
    EXPECT_EQ(this->screen().pixelAt({ 4, 4 }), 0x0A3D5Cu);
    // Five points below the banner's lower edge at y = 50, so this pixel belongs to the page. The
    // mask keeps the blue byte.
    unsigned frame = this->screen().pixelAt({ 5, 55 });
    EXPECT_LT(frame & 0xFF, 0x40u) << std::hex << frame; // the dark video frame
    this->screen().writePNG(testing::TempDir() + "help-screen-portrait.png");
}

TEST_F(HelpScreen, InLandscapeThePageIsThe480PointWidthLessTen)
{
    launchAt(InterfaceOrientationLandscapeRight);
    // Opens the screen directly, without the menu, since this test is about the layout at the
    // wider size: 480 - 10 = 470, and 470 / 1.7777778 = 264.374997.
    vc().openHelpView();
    advance(0.5);
    HelpViewController* screen = help();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(webOf(*screen));
    EXPECT_EQ(webOf(*screen)->html(),
        "<iframe width='470.000000' height='264.374997' src='https://www.youtube.com/embed/abc123' "
        "frameborder='0'></iframe>");
    ASSERT_TRUE(bannerOf(*screen));
    EXPECT_TRUE(sameRect(bannerOf(*screen)->frame(), Rect::make(0, 0, 480, 50)));
    Rect web = webOf(*screen)->frame();
    EXPECT_EQ(web.origin, (Point { 0, 50 }));
    EXPECT_EQ(web.size.width, 470.0f);
    this->screen().writePNG(testing::TempDir() + "help-screen-landscape.png");
}

TEST_F(HelpScreen, ItsCloseButtonReturnsToTheToolAsItWas)
{
    launchAt(InterfaceOrientationPortrait);
    openMenu();
    // Taken with the menu open, because that is the state the help screen covers and has to give
    // back.
    auto before = frameBytes();
    auto tool = mainView().subviews().front();

    pressHelp();
    advance(0.5);
    // A weak pointer, so the test does not keep the controller alive; its expiry after the fade
    // proves that nothing else holds the closed screen either.
    std::weak_ptr<platform::ViewController> shown = vc().modalViewController();
    ASSERT_TRUE(help());
    Button* close = buttonTitled(*help()->view(), "Close");
    ASSERT_TRUE(close);
    tapView(*close);
    advance(0.2);
    // The controller must stay presented until the fade ends, or its view would vanish halfway.
    ASSERT_TRUE(help()); // still fading out
    EXPECT_NEAR(help()->view()->alpha(), 1 - animationCurveValue(AnimationCurveEaseInOut, 0.5), 1e-4);
    advance(0.3);

    EXPECT_FALSE(vc().modalViewController());
    EXPECT_TRUE(shown.expired());
    // The same object, not an equal one: the tool must not be rebuilt while help is shown.
    EXPECT_EQ(mainView().subviews().front(), tool);
    EXPECT_TRUE(frameBytes() == before);

    // And it opens again, as a new screen.
    pressHelp();
    advance(0.5);
    ASSERT_TRUE(help());
    ASSERT_TRUE(webOf(*help()));
    EXPECT_EQ(webOf(*help())->frame().size.width, 310.0f);
}

TEST_F(HelpScreen, TouchesWhileItShowsReachOnlyTheHelpScreen)
{
    launchAt(InterfaceOrientationPortrait);
    vc().openHelpView();
    advance(0.5);
    // Has to exist before the taps below, whose opened addresses it collects in order.
    testing_support::CommandRecorder browser;
    auto* menu = buttonTitled(mainView(), "Menu");
    ASSERT_TRUE(menu);
    // The point is inside the Menu button, yet the window's hit test must find something else
    // there, as the help view covers the whole window.
    EXPECT_NE(window().hitTest(menu->convertPointToWindow({ 10, 10 })), menu);

    // A click on the video opens it in the browser; one on the banner opens the banner's address.
    screen().tap({ 100, 120 });
    screen().tap({ 100, 25 });
    EXPECT_EQ(browser.openedURLs(),
        (std::vector<std::string> { "https://www.youtube.com/embed/abc123", "https://example.org/glassgauge" }));

    // A second request while one is on screen presents nothing more.
    auto first = vc().modalViewController();
    // Comparing the controller shows that the first screen was not replaced, and counting the web
    // views shows that no second one was stacked on it.
    vc().openHelpView();
    advance(0.5);
    EXPECT_EQ(vc().modalViewController(), first);
    EXPECT_EQ(viewsOfKind<WebView>(window()).size(), 1u);
}

TEST_F(HelpScreen, AnAddressWithQuotesAndMarkupStaysTheFramesAddress)
{
    // The markup puts the address between single quotes, so the quote in this one would end the
    // src attribute early if it were inserted as it stands. The checks look from both sides: no
    // script tag in the markup, and the parsed frame still gives back the exact original string.
    std::string hostile = "https://v.example/x'></iframe><script>alert(1)</script><iframe src='";
    writeInfo({ { "HelpVideoURL", hostile }, { "InterstitialUnitID", "" } });
    launch();
    advanceTo(0.6);
    vc().openHelpView();
    HelpViewController* screen = help();
    ASSERT_TRUE(screen);
    WebView* web = webOf(*screen);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->html().find("<script"), std::string::npos);
    ASSERT_TRUE(web->embeddedFrame());
    EXPECT_EQ(web->embeddedFrame()->source, hostile);
    EXPECT_EQ(web->embeddedFrame()->size, (Size { 310.0f, 174.374998f }));
    EXPECT_EQ(web->baseURL(), "https://v.example");
}

TEST_F(HelpScreen, AMissingLayoutFileLeavesNothingHalfPresented)
{
    // The resources without the help screen's layout file.
    testing_support::TemporaryDirectory resources { "glassgauge-resources" };
    // A full copy with one file removed, so that the launch and the menu find what they need and
    // the failure comes at the Help press. The variable is set before the launch for the same
    // reason.
    std::filesystem::copy(platform::resourceDirectory(), resources.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(resources.path() / "HelpViewController.json");
    setenv("GLASSGAUGE_RESOURCES", resources.path().c_str(), 1);
    launchAt(InterfaceOrientationPortrait);
    openMenu();
    try {
        pressHelp();
        ADD_FAILURE() << "no error";
    } catch (const LayoutError& error) {
        EXPECT_NE(std::string(error.what()).find("HelpViewController.json"), std::string::npos) << error.what();
    }
    // Reached both after a caught LayoutError and when nothing was thrown, so the variable does
    // not leak into the next steps. The app is not relaunched, so the second press works just if
    // the resource directory is looked up anew.
    unsetenv("GLASSGAUGE_RESOURCES");
    EXPECT_FALSE(vc().modalViewController());
    EXPECT_EQ(viewsOfKind<WebView>(window()).size(), 0u);

    // With the file back, the same button opens the help screen.
    pressHelp();
    advance(0.5);
    ASSERT_TRUE(help());
    EXPECT_EQ(viewsOfKind<WebView>(window()).size(), 1u);
}

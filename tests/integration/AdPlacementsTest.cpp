/*
 * Runs the whole app on a headless screen with a hand-driven clock and checks when its two kinds
 * of advertisement appear, move, and go away. After an activation the full-screen advertisement
 * shows at 5 s and the banner at 10 s; the banner then slides for 1 s and gets its close button.
 * Tests write the settings first where they need their own, then launch, move the clock just short
 * of or onto those moments, and look at the view tree, the pixels or the recorded browser
 * commands. A launch must come before the view and screen helpers are used, since these
 * dereference objects that it creates.
 */
#include "AppOnScreen.h"

#include "platform/Animation.h"
#include "platform/Button.h"

using namespace platform;

namespace {

// Both colours are compared for exact equality with a rendered pixel, so the sampled points must
// lie on flat background, clear of text, images and blended edges.
constexpr unsigned kBannerBlue = 0x0A3D5C;
constexpr unsigned kToolBlue = 0x00A0FF;

class AdPlacements : public AppOnScreen {
protected:
    // The banner without the full-screen advertisement over it.
    void launchWithBannerOnly(int orientation = InterfaceOrientationPortrait, bool postOrientation = true)
    {
        // The file is rewritten whole by each call, so a test that needs other keys as well must
        // pass them all in one call of its own instead of using this helper.
        writeInfo({ { "InterstitialUnitID", "" } });
        launch(orientation, postOrientation);
    }

    // The search is depth first in subview order, so with several buttons index 0 is the one added
    // earliest.
    std::vector<Button*> closeButtons(const View& banner) { return viewsOfKind<Button>(banner); }

    // The one banner on the main screen, or null.
    std::shared_ptr<ads::BannerView> shownBanner()
    {
        auto shown = bannersOnMainScreen();
        // This expectation does not stop the test; with two banners the failure is recorded and
        // the first of them is still returned.
        EXPECT_LE(shown.size(), 1u);
        if (shown.empty())
            return nullptr;
        // The caller gets shared ownership, so a banner can still be examined after it has left
        // the screen.
        return std::static_pointer_cast<ads::BannerView>(shown[0]->shared_from_this());
    }
};

}

TEST_F(AdPlacements, TwoActivationsLessThanFiveSecondsApartGiveTwoPairsOfRequests)
{
    launch();
    // Activations at 0 s and 2 s put the full-screen advertisements at 5 s and 7 s and the banners
    // at 10 s and 12 s.
    advanceTo(2);
    reactivate();

    advanceTo(4.99);
    EXPECT_TRUE(fullScreenAdsShown().empty());
    advanceTo(5);
    auto shown = fullScreenAdsShown();
    ASSERT_EQ(shown.size(), 1u);
    advanceTo(7);
    ASSERT_EQ(fullScreenAdsShown().size(), 2u);
    // The second advertisement is added after the first and does not replace it, unlike the
    // banners below.
    EXPECT_EQ(fullScreenAdsShown()[0], shown[0]);

    advanceTo(9.99);
    EXPECT_TRUE(bannersOnMainScreen().empty());
    advanceTo(10);
    ASSERT_EQ(bannersOnMainScreen().size(), 1u);
    auto firstBanner = shownBanner();
    advanceTo(12);
    // The second activation's banner replaces the first, which hears no more.
    ASSERT_EQ(bannersOnMainScreen().size(), 1u);
    EXPECT_NE(bannersOnMainScreen()[0], firstBanner.get());
    EXPECT_EQ(firstBanner->superview(), nullptr);
    EXPECT_EQ(firstBanner->delegate(), nullptr);

    // Nothing more is asked for until the next activation.
    advanceTo(60);
    EXPECT_EQ(fullScreenAdsShown().size(), 2u);
    EXPECT_EQ(bannersOnMainScreen().size(), 1u);
    reactivate();
    // This step is relative: the activation at 60 s gives its full-screen advertisement at 65 s
    // and its banner at 70 s. The count reaches 3 because none of the earlier two was closed.
    advance(10);
    EXPECT_EQ(fullScreenAdsShown().size(), 3u);
    EXPECT_EQ(bannersOnMainScreen().size(), 1u);
}

TEST_F(AdPlacements, TheFullScreenAdvertisementShownIsTheOneInIntroAd)
{
    launch();
    reactivate(); // two requests at the same moment: the first one's advertisement is let go
    advanceTo(5);
    auto shown = fullScreenAdsShown();
    ASSERT_EQ(shown.size(), 1u);
    // The last subview is drawn last, so the advertisement lies above everything else in the
    // window.
    EXPECT_EQ(window().subviews().back().get(), shown[0]);
    screen().writePNG(testing::TempDir() + "main-screen-full-screen-ad.png");

    // A loaded advertisement reported by some other object is not the one that shows.
    struct Quiet : platform::ViewController, ads::InterstitialAdDelegate {
        Quiet()
            : platform::ViewController("none")
        {
        }
    } quiet;
    // The delegate object is declared before this advertisement and so outlives it; locals are
    // destroyed in reverse order.
    auto other = std::make_shared<ads::InterstitialAd>();
    other->setAdUnitID("glassgauge-house-interstitial");
    other->setDelegate(&quiet);
    other->loadRequest(ads::AdRequest::request());
    // A zero step delivers the pending load without moving the clock.
    advance(0);
    ASSERT_TRUE(other->isReady());
    // The report is made by hand with a different object. That object staying ready, and the count
    // staying at 1, show that it was not presented.
    vc().introAdDidLoad(other.get());
    EXPECT_TRUE(other->isReady());
    EXPECT_EQ(fullScreenAdsShown().size(), 1u);

    // Its close control takes it away and shows the tool again.
    Rect close = shown[0]->closeRect();
    screen().tap({ close.midX(), close.midY() });
    EXPECT_TRUE(fullScreenAdsShown().empty());
    EXPECT_EQ(screen().pixelAt({ 10, 240 }), kToolBlue);
}

TEST_F(AdPlacements, AFailedBannerNeverShowsAndChangesNothingOnScreen)
{
    // The third identifier is the one that loads as a full-screen advertisement in the test above,
    // here asked for as a banner.
    for (const char* unit : { "", "no-such-unit", "glassgauge-house-interstitial" }) {
        writeInfo({ { "BannerUnitID", unit }, { "InterstitialUnitID", "" } });
        launch();
        // The reference frame is taken just before the banner's moment at 10 s, long after the
        // first tool has been drawn, so a later difference could come only from what happens after
        // it.
        advanceTo(9.9);
        auto before = frameBytes();
        advanceTo(30);
        EXPECT_TRUE(bannersOnMainScreen().empty()) << unit;
        EXPECT_TRUE(frameBytes() == before) << unit;
        // Each launch makes a new screen whose clock starts again, so the absolute times above
        // hold for each identifier.
        endApp();
    }
}

TEST_F(AdPlacements, TheBannerSlidesDownAndFadesInOverOneSecondThenGetsItsCloseButton)
{
    launchWithBannerOnly();
    advanceTo(10);
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(sameRect(banner->bounds(), Rect::make(0, 0, 320, 50)));
    EXPECT_EQ(banner->autoresizingMask(), unsigned(AutoresizingFlexibleWidth));
    ASSERT_EQ(banner->superview(), &mainView());
    EXPECT_EQ(mainView().subviews().back(), banner);

    // The default curve of block animations (ease in and out), from y -25 and alpha 0.
    struct Moment {
        double t;
    } moments[] = { { 0.0 }, { 0.25 }, { 0.5 }, { 0.75 }, { 0.99 } };
    for (auto& m : moments) {
        advanceTo(10 + m.t);
        // The banner is 50 points high, so a centre at -25 puts it just above the top edge and 25
        // puts it flush with it. Halfway through, the symmetric curve gives 0.5, hence y 0 and
        // alpha 0.5.
        float v = static_cast<float>(animationCurveValue(AnimationCurveEaseInOut, m.t));
        EXPECT_NEAR(banner->center().y, -25.0f + 50.0f * v, 1e-3f) << m.t;
        EXPECT_NEAR(banner->alpha(), v, 1e-4f) << m.t;
        EXPECT_EQ(banner->center().x, 160.0f) << m.t;
        EXPECT_TRUE(closeButtons(*banner).empty()) << m.t;
    }
    advanceTo(11.0);
    advance(0.02); // the completion runs on a turn of the loop after the end
    EXPECT_EQ(banner->center(), (Point { 160, 25 }));
    EXPECT_EQ(banner->alpha(), 1.0f);
    auto buttons = closeButtons(*banner);
    ASSERT_EQ(buttons.size(), 1u);
    // The left edge is the width less 25, here 320 - 25 = 295; a 24-point button then ends at 319,
    // one point short of the banner's end.
    EXPECT_TRUE(sameRect(buttons[0]->frame(), Rect::make(295, 0, 24, 24)));
    ASSERT_TRUE(buttons[0]->image());
    EXPECT_EQ(buttons[0]->image()->size(), (Size { 24, 24 }));
    EXPECT_EQ(buttons[0]->buttonType(), ButtonType::Custom);

    EXPECT_EQ(screen().pixelAt({ 4, 4 }), kBannerBlue);
    // At y 54 the point is just below the 50-point banner, where the tool still shows.
    EXPECT_EQ(screen().pixelAt({ 4, 54 }), kToolBlue);
    screen().writePNG(testing::TempDir() + "main-screen-banner.png");

    // Its close button, pressed as a user presses it, takes the banner away.
    testing_support::CommandRecorder browser;
    tapView(*buttons[0]);
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(banner->delegate(), nullptr);
    EXPECT_EQ(screen().pixelAt({ 4, 4 }), kToolBlue);
    // A tap on the banner itself opens the browser, so an empty record shows that the button's
    // press was not also taken as a click on the banner.
    EXPECT_TRUE(browser.commands.empty());
}

TEST_F(AdPlacements, ABannerBeforeTheFirstToolIsZeroWideAndItsCloseButtonAtMinus25)
{
    // Without the orientation notification no tool is made and the width stays 0, which gives the
    // button x = 0 - 25 = -25.
    launchWithBannerOnly(InterfaceOrientationPortrait, false);
    advanceTo(12);
    EXPECT_TRUE(toolsShown().empty());
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(sameRect(banner->frame(), Rect::make(0, 0, 0, 50)));
    auto buttons = closeButtons(*banner);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(sameRect(buttons[0]->frame(), Rect::make(-25, 0, 24, 24)));
}

TEST_F(AdPlacements, TheCloseButtonTakesWinWAsItIsWhenTheSlideEnds)
{
    launchWithBannerOnly(InterfaceOrientationLandscapeLeft);
    // The slide runs from 10 s to 11 s, so the turn falls inside it and leaves 0.7 s for the tool,
    // which takes 0.5 s to appear after the notification.
    advanceTo(10.3);
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->frame().size, (Size { 480, 50 }));
    // Turned upright during the slide: the tool is rebuilt 320 wide before the button is made.
    Device::currentDevice().setOrientation(InterfaceOrientationPortrait);
    m_app->postOrientationChange();
    advanceTo(11.1);
    ASSERT_EQ(toolsShown().size(), 1u);
    EXPECT_EQ(toolsShown()[0]->frame().size.width, 320.0f);
    auto buttons = closeButtons(*banner);
    ASSERT_EQ(buttons.size(), 1u);
    // With the width from the start of the slide the button would be at 480 - 25 = 455; 295 shows
    // that the width was read at the end.
    EXPECT_TRUE(sameRect(buttons[0]->frame(), Rect::make(295, 0, 24, 24)));
}

TEST_F(AdPlacements, AfterACloseFurtherLoadsOfThatBannerChangeNothing)
{
    launchWithBannerOnly();
    advanceTo(11.1);
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    tapView(*closeButtons(*banner).at(0));
    auto closed = frameBytes();

    // Closing has cleared the delegate, so these loads have nobody to report to. The 3 s that
    // follow would be enough for a whole slide if one had begun.
    banner->loadRequest(ads::AdRequest::request());
    banner->loadRequest(ads::AdRequest::request());
    advance(3);
    EXPECT_EQ(banner->superview(), nullptr);
    // The removed banner keeps its button as a subview; a second one here would mean that a load
    // had been acted on.
    EXPECT_EQ(closeButtons(*banner).size(), 1u);
    EXPECT_TRUE(frameBytes() == closed);
}

TEST_F(AdPlacements, ARepeatedBannerLoadedReportSlidesItInAgainAndAddsOneMoreCloseButton)
{
    launchWithBannerOnly();
    advanceTo(11.1);
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    ASSERT_EQ(closeButtons(*banner).size(), 1u);

    // This banner is still on screen and still has its delegate, so a second load is reported and
    // handled like the first.
    banner->loadRequest(ads::AdRequest::request());
    advance(0);
    // The new slide is timed from the moment the report arrives, not from an activation.
    double start = screen().now();
    EXPECT_EQ(banner->center(), (Point { 160, -25 }));
    EXPECT_EQ(banner->alpha(), 0.0f);
    EXPECT_EQ(mainView().subviews().back(), banner);
    EXPECT_EQ(bannersOnMainScreen().size(), 1u);
    advanceTo(start + 0.5);
    EXPECT_NEAR(banner->center().y, 0.0f, 1e-3f);
    EXPECT_NEAR(banner->alpha(), 0.5f, 1e-4f);
    advanceTo(start + 1.1);
    EXPECT_EQ(banner->center(), (Point { 160, 25 }));
    auto buttons = closeButtons(*banner);
    ASSERT_EQ(buttons.size(), 2u);
    // The two buttons cover each other exactly, so a tap there could not pick out the earlier one;
    // it is sent its event directly instead.
    EXPECT_EQ(buttons[0]->frame(), buttons[1]->frame());
    ASSERT_TRUE(buttons[1]->image());
    EXPECT_EQ(buttons[1]->image()->size(), (Size { 24, 24 }));

    // The earlier button closes the banner just as the later one would.
    buttons[0]->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(banner->superview(), nullptr);
}

TEST_F(AdPlacements, ABannerClickOpensItsAddressInTheBrowser)
{
    launchWithBannerOnly();
    advanceTo(11.1);
    testing_support::CommandRecorder browser;
    // The point is inside the 320 by 50 banner and well left of the close button, which begins at
    // x 295.
    screen().tap({ 100, 25 });
    EXPECT_EQ(browser.openedURLs(), (std::vector<std::string> { "https://example.org/glassgauge" }));
}

TEST_F(AdPlacements, EmptyUnitIdentifiersTurnTheAdvertisementsOff)
{
    writeInfo({ { "BannerUnitID", "" }, { "InterstitialUnitID", "" } });
    launch();
    // The first tool appears at 0.5 s, so this frame already shows it, and the comparison spans
    // both the 5 s and the 10 s moments.
    advanceTo(0.6);
    auto before = frameBytes();
    advanceTo(20);
    EXPECT_TRUE(fullScreenAdsShown().empty());
    EXPECT_TRUE(bannersOnMainScreen().empty());
    EXPECT_TRUE(frameBytes() == before);
}

namespace {

size_t viewCount(const View& root)
{
    // Starting at 1 counts the root itself, so a view without subviews gives 1.
    size_t n = 1;
    for (auto& sub : root.subviews())
        n += viewCount(*sub);
    return n;
}

}

TEST_F(AdPlacements, BannersNeverPileUpOverManyActivations)
{
    launch();
    // One activation as a user lives it: the full-screen advertisement is closed, the banner
    // slides in, and the app goes to the background and comes back.
    auto liveOneActivation = [&] {
        // Counted from the activation, 11.1 s takes in the advertisement at 5 s, the banner at 10
        // s and the end of its slide at 11 s.
        advance(11.1);
        // The list is a separate vector, so closing an advertisement, which changes the window's
        // subviews, does not disturb the loop.
        for (auto* ad : fullScreenAdsShown()) {
            Rect close = ad->closeRect();
            screen().tap(ad->convertPointToWindow({ close.midX(), close.midY() }));
        }
        // A failed assertion in here returns from the lambda only; the test goes on with the next
        // activation.
        ASSERT_TRUE(fullScreenAdsShown().empty());
        ASSERT_EQ(bannersOnMainScreen().size(), 1u);
        ASSERT_EQ(closeButtons(*bannersOnMainScreen()[0]).size(), 1u);
        screen().renderFrame();
    };
    liveOneActivation();
    size_t afterOne = viewCount(window());
    // A weak pointer leaves the banner's lifetime to the app; a shared one would keep it alive and
    // make the check for its release fail.
    std::weak_ptr<ads::BannerView> firstBanner = shownBanner();
    for (int i = 1; i < 400; ++i) {
        reactivate();
        liveOneActivation();
    }
    // One view left behind by each activation would add 399 to this count.
    EXPECT_EQ(viewCount(window()), afterOne);
    EXPECT_TRUE(firstBanner.expired()) << "an earlier banner is let go";
    EXPECT_EQ(screen().pixelAt({ 4, 4 }), kBannerBlue);

    // The close button on show closes the banner it sits on.
    auto* shown = bannersOnMainScreen().at(0);
    tapView(*closeButtons(*shown).at(0));
    EXPECT_TRUE(bannersOnMainScreen().empty());
    EXPECT_EQ(screen().pixelAt({ 4, 4 }), kToolBlue);
}

TEST_F(AdPlacements, EachCloseButtonClosesTheBannerItSitsOn)
{
    launchWithBannerOnly();
    advanceTo(11.1);
    auto first = shownBanner();
    // This pointer owns nothing, so the button must be held elsewhere for as long as it is used.
    auto firstClose = closeButtons(*first).at(0);
    // An earlier banner's button, kept by someone after its banner was replaced, closes that
    // banner and leaves the one on show alone.
    reactivate();
    advance(11.1);
    auto second = shownBanner();
    ASSERT_NE(first, second);
    ASSERT_EQ(second->superview(), &mainView());
    // The old button and its banner are put back by hand, so that two banners are on the main
    // screen at once and closing the wrong one would show.
    first->addSubview(std::static_pointer_cast<View>(firstClose->shared_from_this()));
    mainView().addSubview(first);
    firstClose->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), &mainView());
    tapView(*closeButtons(*second).at(0));
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(AdPlacements, TheCloseButtonStaysOnePointInFromTheRightEndWhenARotationChangesTheWidth)
{
    launchWithBannerOnly();
    advanceTo(11.1);
    auto banner = shownBanner();
    ASSERT_TRUE(banner);
    // Each turn swaps the width between 480 and 320, so the button has to move each time: to 455,
    // 295, 455 and 295.
    struct Turn {
        int orientation;
        float width;
    } turns[] = { { InterfaceOrientationLandscapeLeft, 480 }, { InterfaceOrientationPortraitUpsideDown, 320 },
        { InterfaceOrientationLandscapeRight, 480 }, { InterfaceOrientationPortrait, 320 } };
    for (auto& turn : turns) {
        m_app->rotateTo(turn.orientation);
        advance(0.6);
        ASSERT_EQ(banner->bounds().size.width, turn.width) << turn.orientation;
        auto buttons = closeButtons(*banner);
        // Turning must move the existing button, not add another.
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_TRUE(sameRect(buttons[0]->frame(), Rect::make(turn.width - 25, 0, 24, 24))) << turn.orientation;
        if (turn.orientation == InterfaceOrientationLandscapeLeft)
            screen().writePNG(testing::TempDir() + "main-screen-banner-landscape.png");
    }
    // Still pressed as a user presses it.
    tapView(*closeButtons(*banner).at(0));
    EXPECT_EQ(banner->superview(), nullptr);
}

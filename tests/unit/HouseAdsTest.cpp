/*
 * Drives the banner and the full-screen advertisement through a headless screen whose clock the
 * tests turn by hand. A load request gives no answer at once: the delegate hears it when the
 * screen advances, so the tests load, advance and then look at the recorded events. Taps go
 * through the window as touches, and a command recorder catches the addresses they open. The last
 * test swaps in broken inventory files by way of an environment variable.
 */
#include "BannerView.h"
#include "InterstitialAd.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/backend/HeadlessScreen.h"
#include "support/Recorders.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using namespace ads;
using testing_support::CommandRecorder;
using testing_support::EnvironmentScope;
using testing_support::TemporaryDirectory;

namespace {

const char* kBannerUnit = "glassgauge-house-banner";
const char* kInterstitialUnit = "glassgauge-house-interstitial";

// Serves as root view controller and as delegate of both kinds, writing each callback as one
// string so that order and count can be compared in a single vector. Failures record the numeric
// code, so the expected strings depend on the values of AdError::Code.
struct Listener : ViewController, BannerViewDelegate, InterstitialAdDelegate {
    Listener()
        : ViewController("none")
    {
    }
    void bannerDidLoad(BannerView* b) override { events.push_back("loaded " + b->adUnitID()); }
    void bannerDidFailToLoad(BannerView*, const AdError& e) override
    {
        events.push_back("failed " + std::to_string(e.code));
    }
    void introAdDidLoad(InterstitialAd* ad) override
    {
        events.push_back("intro loaded " + ad->adUnitID());
        // Presenting from inside the callback works only if the advertisement already counts as
        // ready when its delegate hears of the load.
        if (showOnLoad)
            ad->presentFromRootViewController(this);
    }
    void introAdDidFailToLoad(InterstitialAd*, const AdError& e) override
    {
        events.push_back("intro failed " + std::to_string(e.code));
    }
    std::vector<std::string> events;
    bool showOnLoad { false };
};

struct NoDelegate : ApplicationDelegate {
    bool didFinishLaunching(Application&) override { return true; }
};

// A key window on the hand-driven clock, for what shows over the screen.
struct AdScreen {
    AdScreen()
    {
        window->makeKeyAndVisible();
        screen.setWindow(window);
    }
    // Members are built top down and destroyed in reverse, so the screen exists before the
    // application and the window handle, and outlives both.
    HeadlessScreen screen { { 320, 480 } };
    Application app { std::make_shared<NoDelegate>() };
    std::shared_ptr<Window> window { std::make_shared<Window>(Rect::make(0, 0, 320, 480)) };
};

// The listener stays owned by the caller, which may destroy it before the banner. A null listener
// leaves the banner without a delegate.
std::shared_ptr<BannerView> makeBanner(const std::string& unit, Listener* listener)
{
    auto banner = std::make_shared<BannerView>(Rect::make(0, 0, 320, 50));
    banner->setAdUnitID(unit);
    if (listener)
        banner->setDelegate(listener);
    return banner;
}

}

TEST(HouseAds, ABannerAnswersEachLoadOnceOnALaterTurnOfTheLoop)
{
    AdScreen s;
    Listener listener;
    auto banner = makeBanner(kBannerUnit, &listener);
    banner->setRootViewController(&listener);
    EXPECT_EQ(banner->rootViewController(), &listener);

    banner->loadRequest(AdRequest::request());
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(banner->ad());
    // Advancing by 0 moves no time, yet it still runs the work waiting on the loop, and the answer
    // comes from there.
    s.screen.advance(0);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "loaded glassgauge-house-banner" }));
    ASSERT_TRUE(banner->ad());
    EXPECT_EQ(banner->ad()->clickURL, "https://example.org/glassgauge");
    // The drawing test below reads this same colour back as pixel 0x0A3D5C.
    EXPECT_EQ(banner->ad()->background, Color::colorWithRed(0x0a / 255.0f, 0x3d / 255.0f, 0x5c / 255.0f, 1));
    EXPECT_EQ(banner->artworkRect(), Rect::make(0, 0, 320, 50));

    // Two requests without a turn between them are not merged: one earlier event plus two gives 3.
    // The long wait afterwards shows that a banner does not reload by itself.
    banner->loadRequest(AdRequest::request());
    banner->loadRequest(AdRequest::request());
    s.screen.advance(1);
    EXPECT_EQ(listener.events.size(), 3u);
    s.screen.advance(100);
    EXPECT_EQ(listener.events.size(), 3u);
}

// An empty unit and a unit of the other format are invalid requests, while an unknown one is
// merely not filled. Each case has its own listener, so exactly one event is expected.
TEST(HouseAds, UnitsWithoutABannerFailToLoad)
{
    AdScreen s;
    struct Case {
        const char* unit;
        AdError::Code code;
    } cases[] = {
        { "", AdError::InvalidRequest },
        { "ca-app-pub-0000000000000000/0000000000", AdError::NoFill },
        { kInterstitialUnit, AdError::InvalidRequest },
    };
    for (auto& c : cases) {
        Listener listener;
        auto banner = makeBanner(c.unit, &listener);
        banner->loadRequest(AdRequest::request());
        s.screen.advance(0);
        EXPECT_EQ(listener.events, (std::vector<std::string> { "failed " + std::to_string(c.code) })) << c.unit;
        EXPECT_FALSE(banner->ad());
    }
}

// Three banners share one listener, and two are cut loose between request and answer: one has its
// delegate cleared, one is released. Only the untouched one may be heard.
TEST(HouseAds, NoAnswerReachesAClearedOrGoneDelegateOrComesFromAGoneBanner)
{
    AdScreen s;
    auto listener = std::make_unique<Listener>();
    auto cleared = makeBanner(kBannerUnit, listener.get());
    cleared->loadRequest(AdRequest::request());
    cleared->setDelegate(nullptr);

    auto orphan = makeBanner(kBannerUnit, listener.get());
    orphan->loadRequest(AdRequest::request());

    auto gone = makeBanner(kBannerUnit, listener.get());
    gone->loadRequest(AdRequest::request());
    // This drops the test's only reference while the request is waiting. A pending load that kept
    // the banner alive would add a second event.
    gone.reset();

    s.screen.advance(0);
    EXPECT_EQ(listener->events, (std::vector<std::string> { "loaded glassgauge-house-banner" })); // the orphan's
    EXPECT_TRUE(cleared->ad()); // it still loaded, it only told nobody

    orphan->loadRequest(AdRequest::request());
    orphan->setRootViewController(listener.get());
    EXPECT_EQ(orphan->rootViewController(), listener.get());
    // Destroying the listener has to empty both the delegate and the root view controller of the
    // banner, although neither is reset by hand. A plain pointer left there would dangle at the
    // next turn.
    listener.reset();
    EXPECT_EQ(orphan->delegate(), nullptr);
    s.screen.advance(0); // the delegate is gone: nothing is called, nothing crashes
    EXPECT_EQ(orphan->rootViewController(), nullptr);
}

TEST(HouseAds, AClickOnTheBannerOpensItsAddressButAClickOnItsCloseButtonDoesNot)
{
    AdScreen s;
    CommandRecorder recorder;
    Listener listener;
    auto banner = makeBanner(kBannerUnit, &listener);
    s.window->addSubview(banner);
    s.screen.tap({ 100, 25 });
    EXPECT_TRUE(recorder.commands.empty()); // nothing loaded yet: nothing to click

    banner->loadRequest(AdRequest::request());
    s.screen.advance(0);
    auto close = Button::buttonWithType(ButtonType::Custom);
    close->setFrame(Rect::make(295, 0, 24, 24));
    // The handler holds the banner weakly because the banner is about to hold the button, and the
    // button holds the handler. A shared pointer here would close a cycle and keep all of them
    // alive.
    close->addTarget(Action<Button*>([weak = std::weak_ptr<BannerView>(banner)](Button*) {
        if (auto b = weak.lock())
            b->removeFromSuperview();
    }),
        ControlEventTouchUpInside);
    banner->addSubview(close);

    s.screen.tap({ 100, 25 });
    EXPECT_EQ(recorder.openedURLs(), (std::vector<std::string> { "https://example.org/glassgauge" }));
    // (305, 10) is inside the button, which spans 295 to 319 across, and inside the banner too.
    // The touch must stop at the button, so the command count stays at 1.
    s.screen.tap({ 305, 10 });
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(recorder.commands.size(), 1u);
}

TEST(HouseAds, TheBannerShowsItsArtworkCentredOnItsBackground)
{
    AdScreen s;
    Listener listener;
    auto banner = makeBanner(kBannerUnit, &listener);
    banner->setFrame(Rect::make(0, 0, 480, 50));
    s.window->setFrame(Rect::make(0, 0, 480, 320));
    s.window->addSubview(banner);
    EXPECT_EQ(s.screen.pixelAt({ 10, 25 }), 0x000000u); // the window: nothing loaded, nothing drawn
    banner->loadRequest(AdRequest::request());
    s.screen.advance(0);
    // The banner is wider than its artwork: (480 - 320) / 2 leaves 80 points on each side, and the
    // pixels at x = 10 and x = 470 fall in those margins.
    EXPECT_EQ(banner->artworkRect(), Rect::make(80, 0, 320, 50));
    EXPECT_EQ(s.screen.pixelAt({ 10, 25 }), 0x0A3D5Cu);
    EXPECT_EQ(s.screen.pixelAt({ 470, 25 }), 0x0A3D5Cu);
    // Point (40, 34) of the artwork, shifted by the 80-point margin.
    unsigned ruler = s.screen.pixelAt({ 80 + 40, 34 });
    // Pixels are packed as 0xRRGGBB. Red and green only have lower bounds, so the exact shade of
    // yellow may vary.
    EXPECT_GT((ruler >> 16) & 0xFF, 0xE0u) << std::hex << ruler; // the yellow ruler of the artwork
    EXPECT_GT((ruler >> 8) & 0xFF, 0xB0u) << std::hex << ruler;
    // The picture is left in the temporary directory; no check reads it.
    s.screen.writePNG(testing::TempDir() + "house-banner.png");
}

// One advertisement passes through its whole life: not loaded, ready, shown, closed. Presenting
// has an effect only in the ready state and ends that state, so a closed advertisement cannot come
// back without another load.
TEST(HouseAds, AFullScreenAdvertisementShowsOnceOverTheKeyWindowUntilClosed)
{
    AdScreen s;
    CommandRecorder recorder;
    Listener listener;
    auto below = std::make_shared<View>(Rect::make(0, 0, 320, 480));
    s.window->addSubview(below);

    auto ad = std::make_shared<InterstitialAd>();
    ad->setAdUnitID(kInterstitialUnit);
    ad->setDelegate(&listener);
    ad->presentFromRootViewController(&listener); // not loaded: nothing
    EXPECT_EQ(s.window->subviews().size(), 1u);

    ad->loadRequest(AdRequest::request());
    EXPECT_FALSE(ad->isReady());
    s.screen.advance(0);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "intro loaded glassgauge-house-interstitial" }));
    EXPECT_TRUE(ad->isReady());

    ad->presentFromRootViewController(&listener);
    // The second call must not stack another view: the window ends up with two subviews, the one
    // below and the one shown.
    ad->presentFromRootViewController(&listener);
    auto shown = ad->presentedView();
    ASSERT_TRUE(shown);
    EXPECT_EQ(s.window->subviews().size(), 2u);
    EXPECT_EQ(s.window->subviews().back(), shown);
    EXPECT_FALSE(ad->isReady());
    EXPECT_EQ(shown->frame(), s.window->bounds());
    // The artwork is centred: (320 - 280) / 2 = 20 and (480 - 400) / 2 = 40.
    EXPECT_EQ(shown->artworkRect(), Rect::make(20, 40, 280, 400));
    // The button sits 6 points in from the artwork's top right corner: 300 - 6 - 30 = 264 and 40 +
    // 6 = 46.
    EXPECT_EQ(shown->closeRect(), Rect::make(264, 46, 30, 30));
    s.screen.writePNG(testing::TempDir() + "house-interstitial.png");

    // The backdrop takes the touches: nothing below it hears them.
    EXPECT_EQ(s.window->hitTest({ 5, 5 }), shown.get());
    // (5, 5) is backdrop outside the artwork and opens nothing. (160, 240) is the middle of the
    // artwork and opens the address, leaving the view up.
    s.screen.tap({ 5, 5 });
    s.screen.tap({ 160, 240 });
    EXPECT_EQ(recorder.openedURLs(), (std::vector<std::string> { "https://example.org/glassgauge" }));
    EXPECT_EQ(ad->presentedView(), shown);

    // The centre of the close button, 264 + 15 and 46 + 15. It lies on the artwork too, but
    // closing must not count as a click.
    s.screen.tap({ 279, 61 });
    EXPECT_FALSE(ad->presentedView());
    EXPECT_EQ(s.window->subviews().size(), 1u);
    EXPECT_EQ(recorder.commands.size(), 1u);

    ad->presentFromRootViewController(&listener); // shown once already
    EXPECT_FALSE(ad->presentedView());
}

TEST(HouseAds, TheFullScreenAdvertisementFitsASmallWindowAndFollowsItsSize)
{
    AdScreen s;
    Listener listener;
    listener.showOnLoad = true;
    auto ad = std::make_shared<InterstitialAd>();
    ad->setAdUnitID(kInterstitialUnit);
    ad->setDelegate(&listener);
    ad->loadRequest(AdRequest::request());
    s.screen.advance(0);
    auto shown = ad->presentedView();
    ASSERT_TRUE(shown);
    s.window->setFrame(Rect::make(0, 0, 480, 320));
    EXPECT_EQ(shown->frame(), Rect::make(0, 0, 480, 320));
    // With 20 points kept above and below, 320 leaves a height of 280, a scale of 280 / 400 = 0.7.
    // The width becomes 280 * 0.7 = 196, and x is (480 - 196) / 2 = 142.
    EXPECT_EQ(shown->artworkRect(), Rect::make(142, 20, 196, 280));
}

TEST(HouseAds, AFullScreenUnitFailsForUnknownOrBannerUnits)
{
    AdScreen s;
    Listener listener;
    for (const char* unit : { "", "nope", kBannerUnit }) {
        auto ad = std::make_shared<InterstitialAd>();
        ad->setAdUnitID(unit);
        ad->setDelegate(&listener);
        ad->loadRequest(AdRequest::request());
        s.screen.advance(0);
        EXPECT_FALSE(ad->isReady()) << unit;
    }
    // One listener gathers all three answers in the order of the units: InvalidRequest prints as 0
    // and NoFill as 1.
    EXPECT_EQ(listener.events, (std::vector<std::string> { "intro failed 0", "intro failed 1", "intro failed 0" }));
}

TEST(HouseAds, ABrokenInventoryFailsEveryLoadWithoutACrash)
{
    AdScreen s;
    TemporaryDirectory dir;
    std::filesystem::create_directories(dir.path() / "ads");
    EnvironmentScope resources("GLASSGAUGE_RESOURCES", dir.path().string());
    // The stream is a temporary, so the file is truncated, written and closed by the end of the
    // statement, and the next load reads it whole.
    auto write = [&](const std::string& json) { std::ofstream(dir.path() / "ads" / "inventory.json") << json; };
    // The damage moves inwards: text that is not JSON, a wrong top-level type, units that are no
    // object, then single entries with a missing image, a path leading out of the directory, wrong
    // field types or a script as click address.
    const char* inventories[] = {
        "",
        "{ not json",
        "[1, 2]",
        R"({"units": 5})",
        R"({"units": {"u": {"format": "banner", "image": "missing.png", "url": "https://x.example"}}})",
        R"({"units": {"u": {"format": "banner", "image": "../Info.json", "url": "https://x.example"}}})",
        R"({"units": {"u": {"format": 7, "image": [], "url": null}}})",
        R"x({"units": {"u": {"format": "banner", "image": "a.png", "url": "javascript:alert(1)"}}})x",
    };
    for (const char* json : inventories) {
        write(json);
        Listener listener;
        auto banner = makeBanner("u", &listener);
        banner->loadRequest(AdRequest::request());
        s.screen.advance(0);
        ASSERT_EQ(listener.events.size(), 1u) << json;
        // Only the prefix is compared, which leaves open which error code each kind of damage
        // gives.
        EXPECT_TRUE(listener.events[0].starts_with("failed")) << json;
    }
}

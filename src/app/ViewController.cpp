/*
 * Runs the main screen: one measuring tool at a time, a pop-up options panel, saved settings and
 * the advertisements. The members buttonIndex, colorIndex, lineWidth and metric are the current
 * settings; viewDidLoad fills them from the store, the button actions change them and pass them to
 * the tool on show, and saveDefaults writes them back. updateActiveView builds a new tool from
 * them, both when a tool is picked and after a rotation. Advertisement answers arrive later
 * through the delegate methods, which put the interstitial or banner on screen.
 */
#include "ViewController.h"

#include "BoltView.h"
#include "CircleView.h"
#include "HelpViewController.h"
#include "LineView.h"
#include "SquarView.h"
#include "TriView.h"
#include "UIColor+Tools.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Format.h"
#include "platform/Image.h"
#include "platform/Info.h"
#include "platform/RunLoop.h"
#include "platform/SaturatingCast.h"

#include <functional>
#include <optional>

using platform::AffineTransform;
using platform::Color;
using platform::Notification;
using platform::NotificationCenter;
using platform::Point;
using platform::Rect;
using platform::RunLoop;
using platform::Screen;
using platform::stringWithFormat;
using platform::UserDefaults;
using platform::View;

// The settings keys of the store.
static const char* const kFirstRun = "firstRun";
static const char* const kButtonIndex = "buttonIndex";
static const char* const kColorIndex = "colorIndex";
static const char* const kLineWidth = "lineWidth";
static const char* const kMetric = "metric";

// Seconds between an orientation notification and the rebuilding of the layout.
static constexpr double kLayoutDelay = 0.5;

// Maps a saved or tapped tool index to its view; an index outside 0 to 4 gives null.
static std::shared_ptr<ToolView> makeTool(int index, Rect frame)
{
    switch (index) {
    case 0:
        return std::make_shared<LineView>(frame);
    case 1:
        return std::make_shared<TriView>(frame);
    case 2:
        return std::make_shared<SquarView>(frame);
    case 3:
        return std::make_shared<CircleView>(frame);
    case 4:
        return std::make_shared<BoltView>(frame);
    default:
        return nullptr;
    }
}

ViewController::ViewController(std::string nibName)
    : platform::ViewController(std::move(nibName))
{
    connectOutlet("optionsView", optionsView);
    connectOutlet("menuButton", menuButton);
    connectAction("showMenuClick:", &ViewController::showMenuClick);
    connectAction("changeViewClick:", &ViewController::changeViewClick);
    connectAction("changeLineWidth:", &ViewController::changeLineWidth);
    connectAction("colorChangeClick:", &ViewController::colorChangeClick);
    connectAction("unitsChange:", &ViewController::unitsChange);
    connectAction("centerClick:", &ViewController::centerClick);
    connectAction("openHelp:", &ViewController::openHelp);
}

// Works only while a shared_ptr owns the controller, so it cannot be called from the constructor.
// The cast is needed because shared_from_this returns a pointer to a base type.
std::shared_ptr<ViewController> ViewController::strongSelf()
{
    return std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();

    NotificationCenter::defaultCenter().addObserver(this, platform::UIDeviceOrientationDidChangeNotification,
        [this](const Notification& notification) { orientationChanged(notification); });

    defs = UserDefaults::standardUserDefaults();

    auto firstRun = defs->objectForKey(kFirstRun);
    // A missing value, one that is not text, or any text but "NO" counts as a first run and writes
    // the starting settings: tool 0, colour 0, width 2 and metric 1.
    if (!(firstRun && firstRun->is_string() && firstRun->get<std::string>() == "NO")) {
        defs->setInteger(0, kButtonIndex);
        defs->setInteger(0, kColorIndex);
        defs->setInteger(2, kLineWidth);
        defs->setInteger(1, kMetric);
        defs->setObject("NO", kFirstRun);
        defs->synchronize();
    }

    colorIndex = static_cast<int>(defs->integerForKey(kColorIndex));
    // Has to run before the panel is built below, which takes its stroke colour from `line`. No
    // tool exists yet, so only the background changes on screen.
    changeColor();
    lineWidth = static_cast<float>(defs->integerForKey(kLineWidth));
    metric = static_cast<int>(defs->integerForKey(kMetric));
    buttonIndex = static_cast<int>(defs->integerForKey(kButtonIndex));

    menuView = std::make_shared<UIPinView>(Rect::make(0, 0, 224, 239));
    menuView->setBgColor(Color::colorWithWhite(1.0f, 0.95f));
    menuView->setStrokeColor(line);
    menuView->setCornerRadius(10.0f);
    if (optionsView)
        menuView->addSubview(optionsView);
    menuView->setHidden(true);
    // Puts the anchor at the middle of the bottom edge. setCenter then places the pointer's tip,
    // and scaling grows or shrinks the panel from that tip.
    menuView->layer().setAnchorPoint({ 0.5f, 1.0f });
    menuView->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin
        | platform::AutoresizingFlexibleRightMargin | platform::AutoresizingFlexibleBottomMargin);
    view()->addSubview(menuView);
}

void ViewController::didReceiveMemoryWarning() { platform::ViewController::didReceiveMemoryWarning(); }

void ViewController::saveDefaults()
{
    defs->setInteger(buttonIndex, kButtonIndex);
    defs->setInteger(colorIndex, kColorIndex);
    // The width starts from a stored integer and moves in steps of 1, so truncating it drops no
    // fraction.
    defs->setInteger(platform::truncateToward0<int>(lineWidth), kLineWidth);
    defs->setInteger(metric, kMetric);
    defs->synchronize();
}

void ViewController::changeColor()
{
    // The cast turns a negative index into a very large number, so one comparison rejects both -1
    // and 5. A rejected index keeps the colours already set, which are still applied below.
    if (static_cast<unsigned>(colorIndex) <= 4) {
        switch (colorIndex) {
        case 0:
            line = Color::whiteColor();
            bg = UIColorTools::colorFromRed(0, 160, 255, 1.0f);
            break;
        case 1:
            line = Color::blueColor();
            bg = Color::blackColor();
            break;
        case 2:
            line = Color::greenColor();
            bg = Color::blackColor();
            break;
        case 3:
            line = Color::redColor();
            bg = Color::blackColor();
            break;
        case 4:
            line = Color::purpleColor();
            bg = Color::blackColor();
            break;
        }
    }
    view()->setBackgroundColor(bg);
    if (activeView)
        activeView->updateLineColor(line, bg);
}

// Besides returning the tool's area, this stores winW and winH, which later place the menu button,
// the banner and its close button. Screen bounds of 320 by 480 give 480 by 320 in landscape.
Rect ViewController::rectForState()
{
    Rect screen = Screen::mainScreen().bounds();
    int orientation = interfaceOrientation();
    if (platform::isPortrait(orientation)) {
        winW = screen.size.width;
        winH = screen.size.height;
    } else {
        winW = screen.size.height;
        winH = screen.size.width;
    }
    return Rect::make(0, 0, winW, winH);
}

void ViewController::changeViewClick(Button* sender)
{
    // Remembered as well as used: a rotation rebuilds this tool, and saveDefaults stores its
    // index.
    buttonIndex = sender->tag();
    updateActiveView(buttonIndex);
}

// Replaces the tool on show with a new one sized for the current orientation and gives it the
// current settings. An index outside 0 to 4 creates nothing, so the previous tool, if there was
// one, is put back.
void ViewController::updateActiveView(int index)
{
    if (activeView)
        activeView->removeFromSuperview();
    Rect area = rectForState();
    if (static_cast<unsigned>(index) <= 4)
        activeView = makeTool(index, area);
    // Called after the new tool is in place so that the tool receives the colours too.
    changeColor();
    if (activeView) {
        activeView->updateLineWidth(lineWidth);
        activeView->updateMetric(metric);
        // Index 0 puts the tool behind the other subviews, so the menu button and the panel stay
        // on top.
        view()->insertSubview(activeView, 0);
    }
    if (menuButton) {
        float h = menuButton->frame().size.height;
        // Leaves 4 points under the button: with winH 480 and a height of 40 the centre is at y =
        // 456 and the lower edge at 476.
        menuButton->setCenter({ winW / 2, winH - h / 2 - 4 });
    }
}

void ViewController::orientationChanged(const Notification&)
{
    // The lambda captures a bare `this`; the lifetime token ties the delayed call to the
    // controller's life.
    RunLoop::main().performAfter(kLayoutDelay, [this] { didChange(); }, lifetime());
}

void ViewController::didChange()
{
    // Comes first because it moves the menu button, and an open panel must then follow the
    // button's new position.
    updateActiveView(buttonIndex);
    if (menuView && menuButton && !menuView->isHidden())
        placeMenuOn(*menuButton);
}

void ViewController::placeMenuOn(const Button& button)
{
    if (!menuView)
        return;
    Point c = button.center();
    // The panel's centre is its bottom tip, so this sets the tip on the button's top edge: a
    // button centred at y = 456 and 40 high puts it at 436.
    menuView->setCenter({ c.x, c.y - button.frame().size.height / 2 });
}

void ViewController::changeLineWidth(Button* sender)
{
    // Steps through 1 to 5 and starts over: 4 becomes 5, and 5 becomes 6 and then 1. A larger
    // stored width also goes back to 1.
    lineWidth = lineWidth + 1.0f;
    if (lineWidth > 5.0f)
        lineWidth = 1.0f;
    sender->setTitle(stringWithFormat("Width %d", platform::truncateToward0<int>(lineWidth)), 0);
    if (activeView)
        activeView->updateLineWidth(lineWidth);
}

void ViewController::colorChangeClick(Button*)
{
    // The same as adding one and wrapping past 4, without overflowing at the top of int.
    colorIndex = colorIndex >= 4 ? 0 : colorIndex + 1;
    changeColor();
}

void ViewController::unitsChange(Button* sender)
{
    // The button's title, not `metric`, decides which way to switch, so the text compared here
    // must stay the same as the one set in the other branch.
    if (sender->titleLabel().text() == "Inche") {
        sender->setTitle("MM", 0);
        metric = 0;
    } else {
        sender->setTitle("Inche", 0);
        metric = 1;
    }
    if (activeView)
        activeView->updateMetric(metric);
}

void ViewController::centerClick(Button*)
{
    if (activeView)
        activeView->updateCenter();
}

// Opens or closes the options panel in two animated stages, each started by the end of the one
// before. The panel is placed on the button first, so both directions scale around the button's
// top edge.
void ViewController::showMenuClick(Button* sender)
{
    placeMenuOn(*sender);
    if (!menuView)
        return;
    // Every step holds the controller until the loop lets the step go.
    auto self = strongSelf();
    // One stage of a sequence: the panel scales (and fades, where an alpha is given) on its curve,
    // then `next` runs whether or not the stage ran to its end.
    auto stage = [self](double duration, platform::AnimationCurve curve, float scale, std::optional<float> alpha,
                     std::function<void(bool)> next) {
        View::animate(
            duration,
            [self, curve, scale, alpha] {
                View::setAnimationCurve(curve);
                self->menuView->setTransform(AffineTransform::makeScale(scale, scale));
                if (alpha)
                    self->menuView->setAlpha(*alpha);
            },
            std::move(next));
    };
    if (menuView->isHidden()) {
        // Set outside the animation, these are the values it starts from: the panel is unhidden at
        // zero scale and then grows.
        menuView->setTransform(AffineTransform::makeScale(0.0f, 0.0f));
        menuView->setHidden(false);
        menuView->setAlpha(0.0f);
        // Swell out of the pointer's tip, then settle to full size.
        stage(0.25, platform::AnimationCurveEaseOut, 1.2f, 1.0f, [stage](bool) {
            // This runs after showMenuClick has returned, so `stage` is captured by copy and
            // brings its own hold on the controller.
            stage(0.15, platform::AnimationCurveEaseInOut, 1.0f, std::nullopt, [](bool) {});
        });
    } else {
        // Swell from wherever it is, then shrink into the tip and hide.
        stage(0.15, platform::AnimationCurveEaseOut, 1.2f, 1.0f, [self, stage](bool) {
            // The panel counts as open until this stage ends, because only then is it hidden. A
            // click before that takes the closing branch again.
            stage(0.25, platform::AnimationCurveEaseInOut, 0.0f, 0.0f,
                [self](bool) { self->menuView->setHidden(true); });
        });
    }
}

void ViewController::loadIntro()
{
    introAd = std::make_shared<ads::InterstitialAd>();
    // The identifier has to be set before loadRequest, which looks up the inventory at once; only
    // the answer waits for a later turn of the main loop.
    introAd->setAdUnitID(platform::infoStringForKey("InterstitialUnitID"));
    introAd->setDelegate(this);
    introAd->loadRequest(ads::AdRequest::request());
}

void ViewController::introAdDidLoad(ads::InterstitialAd*)
{
    // Presents the advertisement held in `introAd`; the call does nothing if that one is not ready
    // or has been shown.
    if (introAd)
        introAd->presentFromRootViewController(this);
}

void ViewController::loadAds()
{
    // NOTE: Each activation's banner replaces the one before, which leaves the screen and hears
    // no more from the advertising component: banners never pile up over many activations.
    if (banner) {
        banner->setDelegate(nullptr);
        banner->removeFromSuperview();
    }
    banner = std::make_shared<ads::BannerView>(Rect::make(0.0f, 0.0f, winW, 50.0f));
    banner->setAdUnitID(platform::infoStringForKey("BannerUnitID"));
    banner->setDelegate(this);
    banner->setRootViewController(this);
    banner->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    // The banner is not added to the view here. bannerDidLoad does that once there is something to
    // show, so a failed load leaves the screen as it was.
    banner->loadRequest(ads::AdRequest::request());
}

void ViewController::bannerDidLoad(ads::BannerView* bannerView)
{
    // The banner that reported, which need not be the one in `banner`.
    auto loaded = std::static_pointer_cast<ads::BannerView>(bannerView->shared_from_this());
    loaded->setAlpha(0.0f);
    // A banner 50 points high centred at y = -25 sits just above the top edge. The animation
    // brings it to 25, where it covers 0 to 50.
    loaded->setCenter({ loaded->center().x, -25.0f });
    view()->addSubview(loaded);
    auto self = strongSelf();
    View::animate(
        1.0,
        [loaded] {
            loaded->setCenter({ loaded->center().x, 25.0f });
            loaded->setAlpha(1.0f);
        },
        [self, loaded](bool) {
            // The close button is added only after the slide has ended. The captured pointers keep
            // the controller and the banner alive until then, even if `banner` has been replaced.
            auto close = Button::buttonWithType(platform::ButtonType::Custom);
            // With winW 320 the button covers x = 295 to 319, one point short of the right end.
            close->setFrame(Rect::make(self->winW - 25.0f, 0.0f, 24.0f, 24.0f));
            // It keeps its distance to the right end when a rotation changes the banner's width.
            close->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin);
            close->setImage(platform::Image::imageNamed("closeButton.png"), 0);
            close->addTarget(platform::Action<Button*>(self.get(), &ViewController::closeBanner),
                platform::ControlEventTouchUpInside);
            loaded->addSubview(close);
        });
}

// Nothing to undo: the banner joins the view only after a successful load.
void ViewController::bannerDidFailToLoad(ads::BannerView*, const ads::AdError&) { }

void ViewController::closeBanner(Button* sender)
{
    // The banner the button sits on, which is the one in `banner` unless the button outlived it.
    ads::BannerView* closing = banner.get();
    if (sender) {
        // The cast gives null when the button has no superview or sits on another kind of view,
        // and `banner` is then the one closed.
        if (auto* onBanner = dynamic_cast<ads::BannerView*>(sender->superview()))
            closing = onBanner;
    }
    if (!closing)
        return;
    // Only the delegate link and the place on screen go; `banner` keeps its pointer until the next
    // loadAds replaces it.
    closing->setDelegate(nullptr);
    closing->removeFromSuperview();
}

void ViewController::openHelp(Button*) { openHelpView(); }

void ViewController::openHelpView()
{
    auto help = std::make_shared<HelpViewController>("HelpViewController");
    // Chosen before presenting, so that the presentation below can use it.
    help->setModalTransitionStyle(platform::ModalTransitionStyleCrossDissolve);
    presentModalViewController(help, true);
}

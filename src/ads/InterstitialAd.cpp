/*
 * Loads a full-screen advertisement and shows it in a view laid over a window. InterstitialAd
 * keeps the loaded HouseAd and passes a copy to a new InterstitialView, which then draws and
 * handles touches on its own. Layout, drawing and hit testing all derive from artworkRect, so they
 * agree after a resize.
 */
#include "InterstitialAd.h"

#include "BannerView.h"
#include "HouseAdLoad.h"

#include "platform/Application.h"
#include "platform/Browser.h"

namespace ads {

using namespace platform;

static constexpr float kMargin = 20;
static constexpr float kCloseSize = 30;
static constexpr float kCloseInset = 6;

InterstitialView::InterstitialView(Rect frame, HouseAd ad)
    : View(frame)
    , m_ad(std::move(ad))
    , m_closeImage(inventoryImage("close.png"))
{
    setBackgroundColor(Color::colorWithWhite(0, 0.8f));
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

Rect InterstitialView::artworkRect() const
{
    Rect b = bounds();
    // In a 320 by 480 window the box is 280 by 440 at (20, 20), and an artwork that fills it ends
    // at x = 300.
    Rect box = Rect::make(b.origin.x + kMargin, b.origin.y + kMargin, b.size.width - 2 * kMargin,
        b.size.height - 2 * kMargin);
    return fitArtwork(m_ad.size, box);
}

Rect InterstitialView::closeRect() const
{
    Rect a = artworkRect();
    // For that artwork the control starts at x = 300 - 6 - 30 = 264 and y = 20 + 6 = 26.
    return Rect::make(a.maxX() - kCloseInset - kCloseSize, a.minY() + kCloseInset, kCloseSize, kCloseSize);
}

InterstitialView::Part InterstitialView::partAt(Point p) const
{
    // Tested first because the control lies over the artwork; in the other order its touches would
    // open the advertisement.
    if (closeRect().contains(p))
        return Part::Close;
    if (artworkRect().contains(p))
        return Part::Artwork;
    return Part::None;
}

void InterstitialView::dismiss() { removeFromSuperview(); }

void InterstitialView::touchesBegan(const TouchSet& touches, const Event*)
{
    m_pressed = partAt(locationOfAnyTouch(touches, this));
}

void InterstitialView::touchesEnded(const TouchSet& touches, const Event*)
{
    Part pressed = std::exchange(m_pressed, Part::None);
    // A touch counts only when it ends on the part where it began, so sliding off the close
    // control cancels it.
    if (pressed == Part::None || partAt(locationOfAnyTouch(touches, this)) != pressed)
        return;
    if (pressed == Part::Close) {
        dismiss();
        return;
    }
    openURL(m_ad.clickURL);
}

void InterstitialView::renderContent(GraphicsContext& context, float)
{
    drawArtwork(context, m_ad, artworkRect());
    if (m_closeImage)
        context.drawImage(*m_closeImage, closeRect(), InterpolationQuality::High);
}

void InterstitialAd::loadRequest(const AdRequest&)
{
    loadHouseAd(
        *this, m_adUnitID, AdFormat::Interstitial,
        [this](HouseAd ad) {
            m_ad = std::move(ad);
            if (auto* d = delegate())
                d->introAdDidLoad(this);
        },
        [this](const AdError& error) {
            if (auto* d = delegate())
                d->introAdDidFailToLoad(this, error);
        });
}

void InterstitialAd::presentFromRootViewController(ViewController* controller)
{
    if (!isReady())
        return;
    Application* app = Application::sharedApplication();
    Window* window = app ? app->keyWindow() : nullptr;
    if (!window && controller && controller->isViewLoaded())
        window = controller->view()->window();
    if (!window)
        return;
    // Set only once a window is found: a call without one leaves the advertisement ready for
    // another try. Nothing resets it, so one object shows at most one advertisement.
    m_shown = true;
    auto view = std::make_shared<InterstitialView>(window->bounds(), *m_ad);
    window->addSubview(view);
    // Kept weakly, so this object does not prolong the view's life after it is closed.
    m_presented = view;
}

}

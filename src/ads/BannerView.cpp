/*
 * Loads, draws and opens a house advertisement inside a view. loadRequest hands two callbacks to
 * loadHouseAd; the successful one stores the advertisement and asks for a redraw before it tells
 * the delegate. Drawing and clicks do nothing until that has happened. The fitting and drawing
 * helpers are free functions, which the interstitial uses too.
 */
#include "BannerView.h"

#include "HouseAdLoad.h"

#include "platform/Browser.h"

#include <algorithm>

namespace ads {

using namespace platform;

BannerView::BannerView(Rect frame)
    : View(frame)
{
}

void BannerView::loadRequest(const AdRequest&)
{
    loadHouseAd(
        *this, m_adUnitID, AdFormat::Banner,
        [this](HouseAd ad) {
            m_ad = std::move(ad);
            invalidate();
            if (auto* d = delegate())
                d->bannerDidLoad(this);
        },
        [this](const AdError& error) {
            if (auto* d = delegate())
                d->bannerDidFailToLoad(this, error);
        });
}

Rect fitArtwork(Size artwork, Rect box)
{
    // Written as negated comparisons so that a NaN side also ends here, with an empty rectangle
    // and no division by zero.
    if (!(artwork.width > 0 && artwork.height > 0) || !(box.size.width > 0 && box.size.height > 0))
        return Rect::make(box.midX(), box.midY(), 0, 0);
    // A 640 by 100 artwork in a 320 by 50 box is scaled by 0.5; a 100 by 50 one would allow 1, and
    // smaller ones stop at 1 too.
    float fit = std::min(1.0f, std::min(box.size.width / artwork.width, box.size.height / artwork.height));
    float w = artwork.width * fit, h = artwork.height * fit;
    return Rect::make(box.midX() - w / 2, box.midY() - h / 2, w, h);
}

Rect BannerView::artworkRect() const
{
    if (!m_ad)
        return {};
    return fitArtwork(m_ad->size, bounds());
}

void drawArtwork(GraphicsContext& context, const HouseAd& ad, Rect rect)
{
    if (ad.image)
        context.drawImage(*ad.image, rect, InterpolationQuality::High);
}

void BannerView::renderContent(GraphicsContext& context, float)
{
    if (!m_ad)
        return;
    Rect b = bounds();
    context.saveGState();
    context.clipToRect(b);
    context.setFillColor(m_ad->background);
    context.fillRect(b);
    drawArtwork(context, *m_ad, artworkRect());
    context.restoreGState();
}

void BannerView::touchesBegan(const TouchSet& touches, const Event*)
{
    // Touches passed on from a subview (the close button) are not clicks on the advertisement.
    const Touch* touch = touches.anyObject();
    m_pressed = m_ad && touch && touch->view.lock().get() == this;
}

void BannerView::touchesEnded(const TouchSet& touches, const Event*)
{
    // The exchange ends the press whether or not it counts as a click. m_pressed is set only when
    // m_ad holds a value, and m_ad is never emptied, so the dereference below holds.
    bool click = std::exchange(m_pressed, false) && window() && bounds().contains(locationOfAnyTouch(touches, this));
    if (click)
        openURL(m_ad->clickURL);
}

}

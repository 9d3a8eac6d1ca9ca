#pragma once

#include "AdInventory.h"
#include "AdRequest.h"

#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/WeakRef.h"

#include <optional>

namespace ads {

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerDidLoad(BannerView*) { }
    virtual void bannerDidFailToLoad(BannerView*, const AdError&) { }
};

// A banner advertisement: a view that shows the advertisement of its unit once a load has
// brought one. Each load answers its delegate once, on the main run loop and never inside
// loadRequest itself; a delegate cleared or gone by then hears nothing. A click on the
// advertisement opens its address in the desktop's browser.
class BannerView : public platform::View {
public:
    explicit BannerView(platform::Rect frame = {});

    const std::string& adUnitID() const { return m_adUnitID; }
    void setAdUnitID(std::string id) { m_adUnitID = std::move(id); }

    // Held weakly: a delegate that has gone is never called.
    void setDelegate(platform::WeakRef<BannerViewDelegate> delegate) { m_delegate = delegate; }
    BannerViewDelegate* delegate() const { return m_delegate.get(); }

    // The controller the advertisement works with; held weakly.
    void setRootViewController(platform::ViewController* controller) { m_rootViewController = controller; }
    platform::ViewController* rootViewController() const { return m_rootViewController.get(); }

    void loadRequest(const AdRequest&);

    // The advertisement on show, once one has loaded.
    const std::optional<HouseAd>& ad() const { return m_ad; }
    // Where the artwork is drawn: centred, as large as fits and never larger than its own size.
    platform::Rect artworkRect() const;

    void touchesBegan(const platform::TouchSet&, const platform::Event*) override;
    void touchesMoved(const platform::TouchSet&, const platform::Event*) override { }
    void touchesEnded(const platform::TouchSet&, const platform::Event*) override;
    void touchesCancelled(const platform::TouchSet&, const platform::Event*) override { m_pressed = false; }

protected:
    void renderContent(platform::GraphicsContext&, float pixelScale) override;

private:
    std::string m_adUnitID;
    platform::WeakRef<BannerViewDelegate> m_delegate;
    platform::WeakRef<platform::ViewController> m_rootViewController;
    std::optional<HouseAd> m_ad;
    bool m_pressed { false };
};

// Draws `ad`'s artwork into `rect`.
void drawArtwork(platform::GraphicsContext&, const HouseAd& ad, platform::Rect rect);
// The largest rectangle of the artwork's proportions that fits `box`, centred in it, at most the
// artwork's own size.
platform::Rect fitArtwork(platform::Size artwork, platform::Rect box);

}

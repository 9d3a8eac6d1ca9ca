#pragma once

#include "AdInventory.h"
#include "AdRequest.h"

#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/WeakRef.h"

#include <optional>

namespace ads {

class InterstitialAd;

class InterstitialAdDelegate {
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual void introAdDidLoad(InterstitialAd*) { }
    virtual void introAdDidFailToLoad(InterstitialAd*, const AdError&) { }
};

// What a full-screen advertisement shows over the screen: a dimmed backdrop that takes every
// touch, the artwork in the middle and a close control at the artwork's top right corner.
// It follows the window's size.
class InterstitialView : public platform::View {
public:
    InterstitialView(platform::Rect frame, HouseAd ad);

    platform::Rect artworkRect() const;
    platform::Rect closeRect() const;
    const HouseAd& ad() const { return m_ad; }
    void dismiss();

    void touchesBegan(const platform::TouchSet&, const platform::Event*) override;
    void touchesMoved(const platform::TouchSet&, const platform::Event*) override { }
    void touchesEnded(const platform::TouchSet&, const platform::Event*) override;
    void touchesCancelled(const platform::TouchSet&, const platform::Event*) override { m_pressed = Part::None; }

protected:
    void renderContent(platform::GraphicsContext&, float pixelScale) override;

private:
    enum class Part { None, Artwork, Close };
    Part partAt(platform::Point) const;

    HouseAd m_ad;
    std::shared_ptr<platform::Image> m_closeImage;
    Part m_pressed { Part::None };
};

// A full-screen advertisement. It loads like a banner (one answer per load, on the main run
// loop, to a delegate that is still there) and, once loaded, shows once over the key window.
class InterstitialAd : public platform::Object, public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd() = default;

    const std::string& adUnitID() const { return m_adUnitID; }
    void setAdUnitID(std::string id) { m_adUnitID = std::move(id); }

    // Held weakly: a delegate that has gone is never called.
    void setDelegate(platform::WeakRef<InterstitialAdDelegate> delegate) { m_delegate = delegate; }
    InterstitialAdDelegate* delegate() const { return m_delegate.get(); }

    void loadRequest(const AdRequest&);
    // Whether an advertisement has loaded and has not been shown yet.
    bool isReady() const { return m_ad.has_value() && !m_shown; }

    // Shows the advertisement over the screen: on the key window, or else on the window of the
    // controller's view. Does nothing unless it is ready.
    void presentFromRootViewController(platform::ViewController* controller);
    // The view on show, until it is closed.
    std::shared_ptr<InterstitialView> presentedView() const
    {
        auto view = m_presented.lock();
        return view && view->superview() ? view : nullptr;
    }

private:
    std::string m_adUnitID;
    platform::WeakRef<InterstitialAdDelegate> m_delegate;
    std::optional<HouseAd> m_ad;
    bool m_shown { false };
    std::weak_ptr<InterstitialView> m_presented;
};

}

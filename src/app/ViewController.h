#pragma once

#include "BannerView.h"
#include "InterstitialAd.h"
#include "ToolView.h"
#include "UIPinView.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"

#include <memory>
#include <string>

// The main screen: keeps the tool, colour scheme, line width and unit, builds the active tool
// filling the screen, runs the pop-up options menu that points at the menu button, places the
// advertisements and opens the help screen.
class ViewController : public platform::ViewController,
                       public ads::BannerViewDelegate,
                       public ads::InterstitialAdDelegate {
public:
    using Button = platform::Button;
    using Rect = platform::Rect;

    // `nibName` is the main-screen layout file of the device idiom.
    explicit ViewController(std::string nibName);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void didReceiveMemoryWarning() override;

    void saveDefaults();
    void changeColor();
    Rect rectForState();
    void changeViewClick(Button* sender);
    void updateActiveView(int index);
    void orientationChanged(const platform::Notification&);
    void didChange();

    // The option buttons.
    void changeLineWidth(Button* sender);
    void colorChangeClick(Button* sender);
    void unitsChange(Button* sender);
    void centerClick(Button* sender);

    // The menu button: opens or closes the menu.
    void showMenuClick(Button* sender);

    // The advertisements: requested after each activation, shown when they arrive.
    void loadIntro();
    void loadAds();
    void introAdDidLoad(ads::InterstitialAd*) override;
    void bannerDidLoad(ads::BannerView*) override;
    void bannerDidFailToLoad(ads::BannerView*, const ads::AdError&) override;
    void closeBanner(Button* sender);

    // The help screen.
    void openHelp(Button* sender);
    void openHelpView();

private:
    // Puts the menu's pointer tip on the middle of the button's top edge.
    void placeMenuOn(const Button& button);
    std::shared_ptr<ViewController> strongSelf();

    std::shared_ptr<ToolView> activeView;
    float lineWidth { 0 };
    int colorIndex { 0 };
    int metric { 0 };
    std::shared_ptr<platform::UserDefaults> defs;
    platform::OptionalColor line;
    platform::OptionalColor bg;
    std::shared_ptr<platform::View> optionsView;
    std::shared_ptr<Button> menuButton;
    std::shared_ptr<ads::BannerView> banner;
    std::shared_ptr<UIPinView> menuView;
    float winW { 0 };
    float winH { 0 };
    int buttonIndex { 0 };
    std::shared_ptr<ads::InterstitialAd> introAd;
};

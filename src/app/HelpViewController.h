#pragma once

#include "BannerView.h"
#include "platform/Button.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"

#include <memory>
#include <string>

// The help screen: the help video's page in a web view under a banner of its own. Each time it
// is about to appear it sizes the page to the screen's width in the current orientation.
class HelpViewController : public platform::ViewController {
public:
    explicit HelpViewController(std::string nibName);

    bool prefersStatusBarHidden() const override { return true; }
    void viewWillAppear(bool animated) override;
    void loadAds();
    void closeView(platform::Button* sender);

private:
    std::shared_ptr<platform::WebView> web;
    std::shared_ptr<ads::BannerView> banner;
    float winW { 0 };
};

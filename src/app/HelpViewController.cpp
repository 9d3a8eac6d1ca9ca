/*
 * Shows the help video in a web view below a banner, and sizes both from winW each time the screen
 * is about to appear.
 */
#include "HelpViewController.h"

#include "HelpPage.h"
#include "platform/Device.h"
#include "platform/Info.h"

using platform::Rect;

HelpViewController::HelpViewController(std::string nibName)
    : platform::ViewController(std::move(nibName))
{
    connectOutlet("web", web);
    connectAction("closeView:", &HelpViewController::closeView);
}

void HelpViewController::viewWillAppear(bool)
{
    // The screen's height serves as the width in landscape, so these bounds are taken not to turn
    // with the device.
    Rect screen = platform::Screen::mainScreen().bounds();
    int orientation = interfaceOrientation();
    if (platform::isPortrait(orientation))
        winW = screen.size.width - 10.0f;
    else
        winW = screen.size.height - 10.0f;

    // Must follow the lines that set winW, since the banner is winW + 10 wide. On a 320 point
    // screen winW is 310, the banner 320 and the web view 310 by about 174.
    loadAds();

    std::string videoURL = platform::infoStringForKey("HelpVideoURL");
    if (!web)
        return;
    web->loadHTMLString(helpPageHTML(winW, videoURL), helpPageBaseURL(videoURL));
    // NOTE: As high as the video frame, not as high as it is wide: a square web view would
    // reach below the bottom of a landscape screen.
    web->setFrame(Rect::make(0.0f, 50.0f, winW, winW / 1.7777778f));
}

void HelpViewController::loadAds()
{
    banner = std::make_shared<ads::BannerView>(Rect::make(0.0f, 0.0f, winW + 10.0f, 50.0f));
    banner->setAdUnitID(platform::infoStringForKey("BannerUnitID"));
    banner->setRootViewController(this);
    banner->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    banner->loadRequest(ads::AdRequest::request());
    view()->addSubview(banner);
}

void HelpViewController::closeView(platform::Button*) { dismissModalViewControllerAnimated(true); }

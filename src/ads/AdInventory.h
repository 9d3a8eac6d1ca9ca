#pragma once

#include "AdRequest.h"

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

#include <memory>
#include <string>
#include <variant>

namespace ads {

enum class AdFormat { Banner, Interstitial };

// One advertisement of the house inventory, ready to show.
struct HouseAd {
    std::shared_ptr<platform::Image> image;
    platform::Size size;             // the artwork's size in points (its pixels may be denser)
    std::string clickURL;            // opened in the browser when the advertisement is clicked
    platform::Color background;      // fills a banner wider than its artwork
};

// The advertisements served to a unit identifier, from "ads/inventory.json" in the resources:
//   { "units": { "<unit id>": { "format": "banner" | "interstitial", "image": "<file in ads/>",
//                               "size": [w, h], "url": "https://...", "background": "#rrggbb" } } }
// (the background may also be "#rrggbbaa"; anything else leaves it black).
// Nothing is fetched from the network.
std::variant<HouseAd, AdError> findHouseAd(const std::string& unitID, AdFormat);

// A picture from the inventory's folder, read once and kept; null when it is missing or
// unreadable.
std::shared_ptr<platform::Image> inventoryImage(const std::string& file);

}

/*
 * Looks up one advertisement in the JSON inventory among the app's resources and turns it into a
 * HouseAd. findHouseAd checks in stages (identifier, file, unit, format, address, artwork) and
 * returns at the first failure, so a returned HouseAd has a web address and a decoded picture. The
 * inventory is read and parsed again on each lookup, while pictures stay in a map that lives as
 * long as the program.
 */
#include "AdInventory.h"

#include "platform/URL.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace ads {

static AdError error(AdError::Code code, std::string message) { return { code, std::move(message) }; }

// A text member, or empty when it is missing or of another type.
static std::string textOf(const nlohmann::json& object, const char* key)
{
    // The type check comes before get, which would throw on a number or an object; such members
    // read as empty text instead.
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::shared_ptr<platform::Image> inventoryImage(const std::string& file)
{
    // NOTE: Every load of a unit shows the same picture, and decoding it costs more than
    // drawing it.
    static std::map<std::string, std::shared_ptr<platform::Image>> loaded;
    std::string path = platform::resourcePath("ads/" + file);
    // A new path gets an empty slot. A failed load leaves it null, so the next call for that path
    // tries the file again.
    auto& slot = loaded[path];
    if (slot)
        return slot;
    auto image = platform::Image::imageWithContentsOfFile(path);
    slot = image;
    return image;
}

std::variant<HouseAd, AdError> findHouseAd(const std::string& unitID, AdFormat format)
{
    if (unitID.empty())
        return error(AdError::InvalidRequest, "no advertising unit identifier");

    std::string path = platform::resourcePath("ads/inventory.json");
    std::ifstream in(path);
    // With exceptions turned off, malformed JSON comes back as a discarded value and is reported
    // below as InternalError.
    nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!in || doc.is_discarded() || !doc.is_object() || !doc.contains("units") || !doc["units"].is_object())
        return error(AdError::InternalError, "cannot read the inventory " + path);

    const auto& units = doc["units"];
    auto it = units.find(unitID);
    if (it == units.end() || !it->is_object())
        return error(AdError::NoFill, "no advertisement for unit " + unitID);
    const auto& unit = *it;

    std::string wanted = format == AdFormat::Banner ? "banner" : "interstitial";
    if (textOf(unit, "format") != wanted)
        return error(AdError::InvalidRequest, "unit " + unitID + " is not a " + wanted + " unit");

    HouseAd ad;
    ad.clickURL = textOf(unit, "url");
    if (!platform::isWebAddress(ad.clickURL))
        return error(AdError::InternalError, "unit " + unitID + " has no http or https address");

    // Artwork comes only from the inventory's own folder.
    std::string image = textOf(unit, "image");
    // "top.png" passes; "sub/top.png", "../top.png" and ".top.png" are refused.
    if (image.empty() || image.find('/') != std::string::npos || image.starts_with("."))
        return error(AdError::InternalError, "unit " + unitID + " names no artwork file");
    ad.image = inventoryImage(image);
    if (!ad.image)
        return error(AdError::InternalError, "cannot read the artwork ads/" + image);

    ad.size = ad.image->size();
    // A usable "size" replaces the picture's own: [320, 50] is taken, but [0, 50], [320] or
    // ["320", 50] leaves the size set above.
    if (auto size = unit.find("size"); size != unit.end() && size->is_array() && size->size() == 2
        && (*size)[0].is_number() && (*size)[1].is_number()) {
        double w = (*size)[0].get<double>(), h = (*size)[1].get<double>();
        if (w > 0 && h > 0 && w <= 10000 && h <= 10000)
            ad.size = { static_cast<float>(w), static_cast<float>(h) };
    }
    ad.background = platform::colorFromHex(textOf(unit, "background")).value_or(platform::Color::blackColor());
    return ad;
}

}

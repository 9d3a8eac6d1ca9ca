#pragma once

#include "AdInventory.h"

#include "platform/RunLoop.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace ads {

// How every format loads: the inventory is asked at once, and the answer comes on a later turn
// of the main loop, as a network answer would. No answer comes once `owner` has gone.
template<class Owner>
void loadHouseAd(Owner& owner, const std::string& unitID, AdFormat format, std::function<void(HouseAd)> loaded,
    std::function<void(const AdError&)> failed)
{
    auto result = findHouseAd(unitID, format);
    platform::performAfter(
        0,
        [&owner, result = std::move(result), loaded = std::move(loaded), failed = std::move(failed)]() mutable {
            // NOTE: The delegate told of the answer may remove or release the owner; keep it alive
            // until we are done.
            auto protector = owner.weak_from_this().lock();
            if (auto* ad = std::get_if<HouseAd>(&result))
                loaded(std::move(*ad));
            else
                failed(std::get<AdError>(result));
        },
        owner.lifetime());
}

}

#pragma once

#include <string>

namespace platform {

// A text setting of the app's configuration: "Info.json" in the resources, which a file of the
// same name in the user's config folder (where the settings store lives: by default
// ~/.config/glassgauge) overrides key by key. Empty when no file has the key.
// Each call reads the files again, so a changed setting takes effect at its next use.
std::string infoStringForKey(const std::string& key);

}

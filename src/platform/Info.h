#pragma once

#include <string>

namespace platform {

// The user's folder for this app's files: $XDG_CONFIG_HOME/glassgauge, by default
// ~/.config/glassgauge.
std::string userConfigDirectory();

// A text setting of the app's configuration: "Info.json" in the resources, which a file of the
// same name in the user's config folder overrides key by key. Empty when no file has the key.
// Each call reads the files again, so a changed setting takes effect at its next use.
std::string infoStringForKey(const std::string& key);

}

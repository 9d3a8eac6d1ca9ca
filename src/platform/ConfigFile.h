#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The files of the user's config folder (the settings store, Info.json) are outside input: a
// named pipe, a device, a huge or a deeply nested file must not hang, exhaust or crash the app.
// These limits are far above anything the app writes itself.
inline constexpr std::size_t kConfigFileSizeLimit = 1 << 20;
inline constexpr int kConfigNestingLimit = 32;

enum class ConfigFileStatus {
    Read,       // the text is in `text`
    Missing,    // no such file, or no folder for it
    Unreadable, // a file that cannot be opened or read (permissions, I/O); `problem` says why
    Refused,    // not a regular file, or too large: never opened or never read whole
};

// Reads a config file whole without ever blocking: only a regular file of at most
// kConfigFileSizeLimit bytes is read. `problem` completes "the file '...' ": "is a named pipe,
// not a regular file", "cannot be read (Permission denied)".
ConfigFileStatus readConfigFile(const std::string& path, std::string& text, std::string& problem);

// How deeply arrays and objects nest in a JSON text, counted without parsing it: a top-level
// object of plain values is 1. Brackets inside strings do not count.
int jsonNestingDepth(std::string_view text);

// The text as a JSON object. False, with `problem` completing "the file '...' ", when it is not
// valid JSON, not an object, or nested deeper than kConfigNestingLimit (which is refused before
// the parser sees it).
bool parseConfigObject(const std::string& text, nlohmann::json& object, std::string& problem);

}

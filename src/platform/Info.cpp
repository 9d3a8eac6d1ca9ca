#include "platform/Info.h"

#include "platform/Image.h"
#include "platform/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform {

// The key's value in one file: nothing when the file or the key is missing; a file that
// cannot be read as an object, or a value that is not a text, is reported and skipped.
static std::optional<std::string> readKey(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "glassgauge: ignoring %s: not a JSON object\n", path.c_str());
        return std::nullopt;
    }
    auto it = doc.find(key);
    if (it == doc.end())
        return std::nullopt;
    if (!it->is_string()) {
        std::fprintf(stderr, "glassgauge: ignoring %s in %s: not a text\n", key.c_str(), path.c_str());
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string infoStringForKey(const std::string& key)
{
    if (std::string dir = UserDefaults::defaultDirectory(); !dir.empty()) {
        if (auto user = readKey(dir + "/Info.json", key))
            return *user;
    }
    return readKey(resourcePath("Info.json"), key).value_or(std::string());
}

}

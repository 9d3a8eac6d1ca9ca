#include "platform/Info.h"

#include "platform/ConfigFile.h"
#include "platform/Image.h"
#include "platform/UserDefaults.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform {

// The key's value in one file: nothing when the file or the key is missing; a file that
// cannot be used (not a regular file, too large, unreadable, not a JSON object, too deep), or
// a value that is not a text, is reported and skipped.
static std::optional<std::string> readKey(const std::string& path, const std::string& key)
{
    std::string text;
    std::string problem;
    nlohmann::json doc;
    ConfigFileStatus status = readConfigFile(path, text, problem);
    if (status == ConfigFileStatus::Missing)
        return std::nullopt;
    if (status != ConfigFileStatus::Read || !parseConfigObject(text, doc, problem)) {
        std::fprintf(stderr, "glassgauge: ignoring %s: it %s\n", path.c_str(), problem.c_str());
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

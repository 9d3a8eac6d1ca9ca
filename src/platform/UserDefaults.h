#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The standard settings store: one JSON object in $XDG_CONFIG_HOME/glassgauge/defaults.json
// (~/.config/glassgauge/defaults.json by default), read when it is first opened. Values live in
// memory until `synchronize` writes the whole object to a temporary file in the same folder,
// syncs it and renames it over the old one, so a crash leaves the old file or the new one and
// never half of either; the next start removes the temporary file of a save that was cut short.
// A settings file that is a symbolic link stays one: the file it leads to is replaced.
// A file that cannot be read or parsed, or that nests too deeply, is reported, kept aside under
// a new name and never overwritten. Something that is not a regular file (a folder, a pipe, a
// device) or a file too large for settings is reported and left where it is, and nothing is
// saved over it. A folder that cannot be written is reported and the app runs on with its
// settings in memory.
class UserDefaults {
public:
    static std::shared_ptr<UserDefaults> standardUserDefaults();
    // Forgets the standard store, so that the next use reads the file again (tests, restarts).
    static void resetStandardUserDefaults();

    // A store on a file of its own.
    explicit UserDefaults(std::string path);

    const std::string& path() const { return m_path; }

    // The stored value, or nothing when the key is missing.
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;
    // 0 when the key is missing or holds anything but a whole number that fits an int; a value
    // that is there but unusable is reported on stderr, naming the key.
    int integerForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;

    void setInteger(long value, const std::string& key);
    void setObject(const std::string& value, const std::string& key);

    // Writes the store to its file. Returns false, after saying why on stderr, when it cannot.
    bool synchronize();

    // The folder of the standard store.
    static std::string defaultDirectory();

private:
    void load();

    std::string m_path;
    nlohmann::json m_values = nlohmann::json::object();
    // Set when what stands at the path is not to be replaced: something other than a settings
    // file, or a bad file that could not be moved aside. `m_keptBecause` says which.
    bool m_keepFile { false };
    std::string m_keptBecause;
};

}

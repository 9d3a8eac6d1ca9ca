/*
 * Checks how infoStringForKey finds a value: the user's Info.json in the configuration directory
 * comes first, and built-in values answer for keys it does not usably define. The tests point the
 * environment at a temporary directory and write the file there, so the settings of whoever runs
 * them play no part.
 */
#include "platform/Info.h"
#include "support/Recorders.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::EnvironmentScope;
using testing_support::TemporaryDirectory;

namespace {

// dir has to stay declared before xdg, whose initializer uses its path. The constructor makes the
// glassgauge folder because an ofstream creates files but not directories.
struct ConfigHome {
    ConfigHome() { std::filesystem::create_directories(dir.path() / "glassgauge"); }
    void writeInfo(const std::string& json) { std::ofstream(dir.path() / "glassgauge" / "Info.json") << json; }
    TemporaryDirectory dir;
    EnvironmentScope xdg { "XDG_CONFIG_HOME", dir.path().string() };
};

}

TEST(InfoSettings, TheBuiltInValues)
{
    ConfigHome home;
    EXPECT_EQ(infoStringForKey("BannerUnitID"), "glassgauge-house-banner");
    EXPECT_EQ(infoStringForKey("InterstitialUnitID"), "glassgauge-house-interstitial");
    EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://video.example.org/embed/glassgauge-help");
    EXPECT_EQ(infoStringForKey("NoSuchKey"), "");
}

TEST(InfoSettings, TheUserFileOverridesKeyByKey)
{
    ConfigHome home;
    home.writeInfo(R"({"BannerUnitID": "", "HelpVideoURL": "https://v.example/embed/mine", "Other": 1})");
    EXPECT_EQ(infoStringForKey("BannerUnitID"), ""); // empty turns the banner off
    EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://v.example/embed/mine");
    EXPECT_EQ(infoStringForKey("InterstitialUnitID"), "glassgauge-house-interstitial");

    // Read at every use: a changed file counts at once.
    home.writeInfo(R"({"InterstitialUnitID": "x"})");
    EXPECT_EQ(infoStringForKey("InterstitialUnitID"), "x");
    EXPECT_EQ(infoStringForKey("BannerUnitID"), "glassgauge-house-banner");
}

TEST(InfoSettings, AnUnusableUserFileOrValueFallsBackToTheBuiltInOne)
{
    ConfigHome home;
    // The fallback works for single values as well as whole files: a number, null or array counts
    // as absent, unlike the empty string, which is a real setting.
    for (const char* json : { "", "{ broken", "[\"BannerUnitID\"]", R"({"BannerUnitID": 5})",
             R"({"BannerUnitID": null})", R"({"BannerUnitID": ["a"]})" }) {
        home.writeInfo(json);
        EXPECT_EQ(infoStringForKey("BannerUnitID"), "glassgauge-house-banner") << json;
    }
}

TEST(InfoSettings, WithoutXdgConfigHomeTheUserFileIsUnderHome)
{
    TemporaryDirectory dir;
    EnvironmentScope home("HOME", dir.path().string());
    // An unset variable and a relative path are treated alike: both lead to .config under HOME.
    for (std::optional<std::string> xdg : { std::optional<std::string>(), std::optional<std::string>("relative/dir") }) {
        EnvironmentScope scope("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://video.example.org/embed/glassgauge-help");
        std::filesystem::create_directories(dir.path() / ".config" / "glassgauge");
        std::ofstream(dir.path() / ".config" / "glassgauge" / "Info.json") << R"({"HelpVideoURL": "https://h.example/v"})";
        EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://h.example/v");
        // Removed so that the second round starts from the built-in value again.
        std::filesystem::remove(dir.path() / ".config" / "glassgauge" / "Info.json");
    }
}

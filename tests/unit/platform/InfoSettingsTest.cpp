/*
 * Checks how infoStringForKey chooses between built-in values and a user's Info.json found through
 * XDG_CONFIG_HOME or HOME. Each test points the environment at a temporary directory, writes a
 * file there or leaves it out, and then looks keys up. The lookups have to happen while the
 * environment scope is alive. Files that could block or flood a reader are tried in a child
 * process, so that a hang becomes a failed test and not a stuck run.
 */
#include "platform/ConfigFile.h"
#include "platform/Info.h"
#include "support/ChildProcess.h"
#include "support/Recorders.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testing_support::EnvironmentScope;
using testing_support::TemporaryDirectory;

namespace {

// A temporary configuration directory that XDG_CONFIG_HOME names for as long as the object lives.
// The member order matters: dir is built before xdg, whose initialiser reads dir.path(), and is
// destroyed after it. The constructor body runs once both exist.
struct ConfigHome {
    ConfigHome() { std::filesystem::create_directories(dir.path() / "glassgauge"); }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next lookup. Opening it also truncates, so each call replaces the whole file.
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
    // The first three texts fail as a whole: empty, broken, and an array where an object is
    // needed. The other three are good JSON whose value for the key is not a string.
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
    // The first round has no value for the variable, the second a relative path. Both must lead to
    // .config under HOME.
    for (std::optional<std::string> xdg : { std::optional<std::string>(), std::optional<std::string>("relative/dir") }) {
        EnvironmentScope scope("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://video.example.org/embed/glassgauge-help");
        std::filesystem::create_directories(dir.path() / ".config" / "glassgauge");
        std::ofstream(dir.path() / ".config" / "glassgauge" / "Info.json") << R"({"HelpVideoURL": "https://h.example/v"})";
        EXPECT_EQ(infoStringForKey("HelpVideoURL"), "https://h.example/v");
        // Without this the second round would find the file of the first, and its check for the
        // built-in value would fail.
        std::filesystem::remove(dir.path() / ".config" / "glassgauge" / "Info.json");
    }
}

namespace {

// infoStringForKey in a child process stopped after a few seconds. Null when it did not come back.
std::optional<std::string> valueInTime(const std::string& key, std::string& report)
{
    auto output = testing_support::runInChild([&] { return infoStringForKey(key); });
    if (!output)
        return std::nullopt;
    // Filled only when the child came back; after a timeout the caller's string stays as it was.
    report = output->report;
    return output->out;
}

}

TEST(InfoSettings, AUserFileThatIsNotASmallRegularFileIsReportedAndSkippedAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    };
    // Each row makes something unusable at the path of Info.json and gives the words the report
    // must use for it.
    const Case cases[] = {
        { "named pipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a named pipe" },
        { "link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
            "is a character device" },
        { "folder", [](const auto& p) { std::filesystem::create_directory(p); }, "is a folder" },
        { "oversize",
            [](const auto& p) {
                // The padding alone is as long as the limit, so the text around it takes the file
                // over. The JSON is well formed and says "mine", so getting the built-in value
                // shows that the file was not used.
                std::ofstream(p) << R"({"BannerUnitID": "mine", "pad": ")" << std::string(kConfigFileSizeLimit, 'x')
                                 << "\"}";
            },
            "is larger than 1024 KiB" },
        { "deep",
            [](const auto& p) {
                // 100000 arrays inside the outer object make the 100001 levels named in the
                // report.
                std::ofstream(p) << R"({"BannerUnitID": "mine", "deep": )" << std::string(100000, '[')
                                 << std::string(100000, ']') << "}";
            },
            "nests 100001 levels deep" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigHome home;
        auto file = home.dir.path() / "glassgauge" / "Info.json";
        c.make(file);
        std::string report;
        // Opening a pipe that has no writer can block, and /dev/zero has no end, hence the child
        // process.
        auto value = valueInTime("BannerUnitID", report);
        // An assertion, because the next line dereferences the value.
        ASSERT_TRUE(value.has_value()) << "the read did not return";
        EXPECT_EQ(*value, "glassgauge-house-banner");
        EXPECT_NE(report.find("ignoring " + file.string() + ": it " + c.problem), std::string::npos) << report;
    }
}

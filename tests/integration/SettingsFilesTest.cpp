/*
 * Launches the app on settings files with unusable values, and on a named pipe in the file's
 * place, and checks both the report on stderr and the values the app goes on with. An unusable
 * number costs only its own key, which reads as 0, while a path that is no regular file gives the
 * first-run values and is left alone.
 */
#include "ShellFixture.h"

#include "LineView.h"

#include <sys/stat.h>

using namespace platform;
using nlohmann::json;

// Settings files that parse but hold what the app cannot use, and paths that are no settings
// file at all, seen from the app.

TEST_F(ShellTest, StoredNumbersThatAreNotWholeIntsReadAsZeroAndAreReported)
{
    struct Case {
        const char* key;
        json stored;
        const char* found;
    } cases[] = {
        { "buttonIndex", 4294967298.0, "4294967298.0" }, // would wrap to tool 2
        { "buttonIndex", json::parse("4294967298"), "4294967298" },
        { "buttonIndex", "two", "\"two\"" },
        { "lineWidth", "thick", "\"thick\"" },
        { "lineWidth", nullptr, "null" },
        { "lineWidth", -2147483649.0, "-2147483649.0" },
        { "metric", 2.5, "2.5" },
        { "colorIndex", json::array({ 1 }), "a list" },
    };
    for (const Case& c : cases) {
        // The parentheses make the inner sum a std::string first; without them two plain character
        // pointers would be added, which does not compile.
        SCOPED_TRACE(c.key + (": " + c.stored.dump()));
        // Tool, scheme and width start from values other than 0, so a fall to 0 shows, and so does
        // any harm to a neighbouring key.
        json stored = returning(1, 1, 3, 0);
        stored[c.key] = c.stored;
        writeSettings(stored);
        testing::internal::CaptureStderr();
        launch();
        std::string report = testing::internal::GetCapturedStderr();
        // The whole output is compared, so a second report or any other line on stderr fails the
        // case too.
        EXPECT_EQ(report, std::string("glassgauge: the setting \"") + c.key + "\" holds " + c.found
                + ", not a whole number from -2147483648 to 2147483647; it reads as 0\n");
        json expected = returning(1, 1, 3, 0);
        expected[c.key] = 0;
        EXPECT_EQ(heldSettings(), expected);
        // 4294967298 is 2^32 + 2, so cutting it to 32 bits would build tool 2 instead of the line.
        if (std::string(c.key) == "buttonIndex") {
            postOrientation();
            advance(0.5);
            EXPECT_NE(dynamic_cast<LineView*>(tool()), nullptr) << "tool 0, the line";
        }
        endApp();
    }
}

TEST_F(ShellTest, ANamedPipeAtTheSettingsFileNeitherBlocksTheLaunchNorIsReplaced)
{
    std::filesystem::create_directories(m_home + "/glassgauge");
    // Opening a pipe to read normally waits for a writer, and none ever comes here. For the same
    // reason the test cannot use heldSettings, which reads this path, and looks at the tool
    // instead.
    ASSERT_EQ(mkfifo(settingsPath().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    launch();
    postOrientation();
    advance(0.5);
    // Entering the background saves, which is when the pipe could be replaced by a file.
    app().enterBackground();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("the settings file '" + settingsPath() + "' is a named pipe"), std::string::npos) << report;
    // The first-run values, in memory only.
    ASSERT_NE(dynamic_cast<LineView*>(tool()), nullptr);
    EXPECT_EQ(tool()->lineWidth(), 2.0f);
    EXPECT_EQ(tool()->metric(), 1);
    EXPECT_EQ(std::filesystem::symlink_status(settingsPath()).type(), std::filesystem::file_type::fifo);
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(m_home + "/glassgauge"))
        ++entries;
    // The pipe alone: no temporary file and no copy set aside next to it.
    EXPECT_EQ(entries, 1);
}

/*
 * Exercises the JSON-backed settings store against real files in a temporary folder. A store loads
 * its file when constructed, keeps changes in memory and writes them on synchronize, so most tests
 * prepare the file first, then build a store and often build a second one to see what reached the
 * disk. The failure tests cover damaged, unreadable and unwritable paths, and the last one kills a
 * process in the middle of saving.
 */
#include "platform/UserDefaults.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <csignal>
#include <set>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

// googletest builds a new fixture for each test, so every test starts with its own folder and no
// settings file.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        dir = temporary.path().string();
        // Only the path is composed here. The glassgauge folder is not created, because some tests
        // need the store to make it and one puts a plain file in its place.
        path = dir + "/glassgauge/defaults.json";
    }

    // Binary mode keeps deliberately broken bytes as given. The stream is a temporary that closes
    // at the end of its statement, so the text is on disk before a test opens a store.
    void write(const std::string& text)
    {
        fs::create_directories(dir + "/glassgauge");
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // Lists the files that were moved out of the way, recognised by their name prefix. The
    // glassgauge folder must exist, since directory_iterator throws otherwise. Directory order is
    // unspecified, hence the sort.
    std::vector<std::string> setAside() const
    {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(dir + "/glassgauge")) {
            if (entry.path().filename().string().rfind("defaults.json.corrupt-", 0) == 0)
                out.push_back(entry.path().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    testing_support::TemporaryDirectory temporary { "glassgauge-defaults" };
    std::string dir;
    std::string path;
};

TEST_F(UserDefaultsTest, StandardStoreLivesUnderTheConfigFolder)
{
    // The value is copied because the pointer from getenv may not survive the setenv that follows.
    std::string saved = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // The shared store is dropped so that the next request builds one from the changed
    // environment.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults()->path(), path);
    // A relative folder is not a base directory: the home folder's .config is used.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UserDefaults::defaultDirectory(), "/home/someone/.config/glassgauge");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserDefaults::defaultDirectory(), "/home/someone/.config/glassgauge");
    if (!saved.empty())
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    // Without this, later users of the shared store would get the one that points into this test's
    // temporary folder.
    UserDefaults::resetStandardUserDefaults();
}

TEST_F(UserDefaultsTest, IntegersReadAsStoredAndAnythingElseAsZero)
{
    write(R"({"int": 3, "neg": -2, "whole": 3.0, "half": 2.5, "text": "3", "yes": true, "null": null,
              "list": [1], "huge": 1e300, "top": 9223372036854775807, "over": 18446744073709551615,
              "nan-ish": -1e19})");
    UserDefaults store(path);
    // A number counts only if it is whole and fits a long: 3.0 reads as 3, but 2.5 is not
    // truncated to 2. "top" is the largest 64-bit signed value and is kept, while "over" is 2^64 -
    // 1 and -1e19 lies below the smallest one, so both give 0. Texts and booleans are not
    // converted.
    struct Case {
        const char* key;
        long value;
    } cases[] = { { "int", 3 }, { "neg", -2 }, { "whole", 3 }, { "half", 0 }, { "text", 0 }, { "yes", 0 },
        { "null", 0 }, { "list", 0 }, { "huge", 0 }, { "top", 9223372036854775807L }, { "over", 0 },
        { "nan-ish", 0 }, { "missing", 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(store.integerForKey(c.key), c.value) << c.key;
    EXPECT_EQ(store.stringForKey("text"), "3");
    // The text getter does not convert either: a stored number gives no value, not "3".
    EXPECT_FALSE(store.stringForKey("int").has_value());
    EXPECT_FALSE(store.objectForKey("missing").has_value());
    EXPECT_EQ(store.objectForKey("yes"), json(true));
}

TEST_F(UserDefaultsTest, SynchronizeWritesOneObjectWithStringsAndNumbers)
{
    {
        UserDefaults store(path);
        store.setInteger(4, "lineWidth");
        store.setObject("NO", "firstRun");
        EXPECT_FALSE(fs::exists(path)) << "nothing is written before synchronize";
        EXPECT_TRUE(store.synchronize());
    }
    json saved = json::parse(read(path));
    EXPECT_EQ(saved, (json { { "lineWidth", 4 }, { "firstRun", "NO" } }));
    // The comparison above would also accept 4.0, because the JSON library compares numbers by
    // value, so the stored type is checked separately.
    EXPECT_TRUE(saved["lineWidth"].is_number_integer());
    UserDefaults again(path);
    EXPECT_EQ(again.integerForKey("lineWidth"), 4);
    EXPECT_EQ(again.stringForKey("firstRun"), "NO");
    // No temporary file is left behind, and the folder is private.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/glassgauge"), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(dir + "/glassgauge").permissions() & fs::perms::others_all, fs::perms::none);
}

TEST_F(UserDefaultsTest, CorruptFileIsReportedKeptAsideAndNeverOverwritten)
{
    // In order: an object cut short, an array, an empty file, a bare string and an object with a
    // byte that is not valid UTF-8. Valid JSON whose top level is not an object is thus treated as
    // corrupt too.
    const std::string contents[] = { "{\"lineWidth\": 3", "[1, 2, 3]", "", "\"NO\"", "{\"a\": \"\xff\"}" };
    for (const std::string& text : contents) {
        SCOPED_TRACE(text);
        write(text);
        // Capturing starts before the store is built because loading, and so the report, happens
        // in the constructor.
        testing::internal::CaptureStderr();
        UserDefaults store(path);
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(path), std::string::npos) << report;
        EXPECT_EQ(store.integerForKey("lineWidth"), 0);
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(report.find(aside[0]), std::string::npos) << report;
        EXPECT_EQ(read(aside[0]), text);
        // Saving after the damaged file was moved must create a new settings file and leave the
        // kept copy byte for byte the same.
        store.setInteger(2, "lineWidth");
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(read(aside[0]), text);
        EXPECT_EQ(UserDefaults(path).integerForKey("lineWidth"), 2);
        // The check for exactly one kept file would fail in the next round if this one stayed.
        fs::remove(aside[0]);
    }
}

TEST_F(UserDefaultsTest, SecondCorruptFileInTheSameSecondGetsANameOfItsOwn)
{
    testing::internal::CaptureStderr();
    write("{broken one");
    UserDefaults first(path);
    write("{broken two");
    UserDefaults second(path);
    testing::internal::GetCapturedStderr();
    auto aside = setAside();
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> texts { read(aside[0]), read(aside[1]) };
    // Comparing contents as a set avoids relying on which name sorts first. A reused name would
    // have lost one of the two texts.
    EXPECT_EQ(texts, (std::set<std::string> { "{broken one", "{broken two" }));
}

TEST_F(UserDefaultsTest, UnreadableFileIsKeptAside)
{
    // A folder where the file should be cannot be read as one.
    fs::create_directories(path);
    testing::internal::CaptureStderr();
    UserDefaults store(path);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(path), std::string::npos) << report;
    ASSERT_EQ(setAside().size(), 1u);
    EXPECT_TRUE(fs::is_directory(setAside()[0]));
    // Saving to the same path works only because the folder that stood there has been moved away.
    store.setInteger(1, "metric");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaults(path).integerForKey("metric"), 1);
}

TEST_F(UserDefaultsTest, UnwritableFolderIsReportedAndTheStoreRunsOn)
{
    // The settings folder cannot be made where a plain file stands.
    std::ofstream(dir + "/glassgauge") << "not a folder";
    UserDefaults store(path);
    store.setInteger(5, "lineWidth");
    testing::internal::CaptureStderr();
    // A failed save returns false and discards nothing: the value set before is still in memory
    // afterwards.
    EXPECT_FALSE(store.synchronize());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(path), std::string::npos) << report;
    EXPECT_EQ(store.integerForKey("lineWidth"), 5);
}

TEST_F(UserDefaultsTest, KilledWhileSavingLeavesTheOldFileOrTheNewOneWhole)
{
    // Each version is large enough that a write takes many system calls.
    auto version = [](int n) {
        json v = json::object();
        v["n"] = n;
        v["padding"] = std::string(200000, static_cast<char>('a' + n % 26));
        return v;
    };
    {
        // A complete version 0 is saved first, so a child killed before its first save still
        // leaves a file that parses.
        UserDefaults store(path);
        store.setObject(version(0)["padding"].get<std::string>(), "padding");
        store.setInteger(0, "n");
        ASSERT_TRUE(store.synchronize());
    }
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefaults store(path);
            // The child never leaves this loop and so never runs the rest of the test; only the
            // kill ends it. It saves after both values are set, so each save is a matching pair.
            for (int n = 1;; ++n) {
                json v = version(n);
                store.setObject(v["padding"].get<std::string>(), "padding");
                store.setInteger(n, "n");
                store.synchronize();
            }
        }
        // The wait grows from 3 ms to 20.5 ms over the rounds, so the kill lands at different
        // moments of the saving loop.
        usleep(static_cast<useconds_t>(3000 + round * 2500));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone ensures that nobody is writing while the file is read.
        waitpid(child, &status, 0);
        // With exceptions turned off a broken text gives a discarded value, which fails the object
        // check with the round's number instead of throwing.
        json now = json::parse(read(path), nullptr, false);
        ASSERT_TRUE(now.is_object()) << "round " << round;
        int n = now["n"].get<int>();
        EXPECT_EQ(now, version(n)) << "round " << round;
    }
}

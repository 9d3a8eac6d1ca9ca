/*
 * Checks that UserDefaults reads, reports and saves its JSON settings file without losing what
 * stood there before. The tests put a file, a link or something odder at `path` in a temporary
 * folder, build a store on it, and compare the values read, the words on stderr and what is left
 * on disk. A store loads when it is constructed and writes when synchronize is called, so stderr
 * must be captured before the step whose report is checked. Cases that could block, run away or be
 * killed run in a child process, which the parent judges by its output and files.
 */
#include "platform/ConfigFile.h"
#include "platform/UserDefaults.h"
#include "support/ChildProcess.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

// SetUp works out the paths but does not create the "glassgauge" folder. That leaves a test free
// to start with no folder at all, or to put a plain file in its place.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        dir = temporary.path().string();
        path = dir + "/glassgauge/defaults.json";
    }

    // Creates the folder when it is missing and replaces any earlier contents. Binary mode keeps
    // the bytes as given, which matters for the invalid and empty texts and for exact comparisons
    // later.
    void write(const std::string& text)
    {
        fs::create_directories(dir + "/glassgauge");
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // Returns the full paths of the files a store has moved out of the way, found by their name
    // prefix. The folder must exist, since the iterator throws otherwise. Directory order is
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
    // The value is copied into a string because a later setenv may invalidate the pointer that
    // getenv returned. An unset variable and an empty one both become "".
    std::string saved = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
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
    // This second reset comes after the variable is dealt with, so that later users of the
    // standard store do not get one that still points into this test's temporary folder.
    UserDefaults::resetStandardUserDefaults();
}

TEST_F(UserDefaultsTest, IntegersReadAsStoredAndAnythingElseAsZeroAndSaysSo)
{
    // The values sit on both sides of each rule: whole numbers count even when written as 3.0, the
    // int limits themselves are accepted, and one step past them is not. "wraps" is 2^32 + 2,
    // which would read as 2 if it were simply cut to 32 bits.
    write(R"({"int": 3, "neg": -2, "whole": 3.0, "half": 2.5, "text": "3", "yes": true, "null": null,
              "list": [1], "huge": 1e300, "top": 2147483647, "bottom": -2147483648, "over": 2147483648,
              "under": -2147483649, "wraps": 4294967298, "long": 9223372036854775807,
              "ulong": 18446744073709551615, "nan-ish": -1e19, "thick": "thick", "top.0": 2147483647.0,
              "bottom.0": -2147483648.0, "over.0": 2147483648.0, "near top": 2147483646.5,
              "long text": "a very long text that goes on and on and on and on and on"})");
    UserDefaults store(path);
    struct Case {
        const char* key;
        int value;
        const char* report; // what the line about it says was found; null when nothing is said
    } cases[] = {
        { "int", 3, nullptr },
        { "neg", -2, nullptr },
        { "whole", 3, nullptr },
        { "top", 2147483647, nullptr },
        { "bottom", -2147483647 - 1, nullptr },
        { "top.0", 2147483647, nullptr },
        { "bottom.0", -2147483647 - 1, nullptr },
        { "missing", 0, nullptr },
        { "half", 0, "2.5" },
        { "text", 0, "\"3\"" },
        { "yes", 0, "true" },
        { "null", 0, "null" },
        { "list", 0, "a list" },
        { "huge", 0, "1e+300" },
        // Outside the int range a number reads as 0, never as what is left after wrapping.
        { "over", 0, "2147483648" },
        { "under", 0, "-2147483649" },
        { "wraps", 0, "4294967298" },
        { "long", 0, "9223372036854775807" },
        { "ulong", 0, "18446744073709551615" },
        { "nan-ish", 0, "-1e+19" },
        { "over.0", 0, "2147483648.0" },
        { "near top", 0, "2147483646.5" },
        { "thick", 0, "\"thick\"" },
        { "long text", 0, "\"a very long text that goes on and on..." },
    };
    // Stderr is captured anew for each key, so a report is tied to the one read that caused it,
    // and a quiet read is shown to print nothing.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.integerForKey(c.key), c.value) << c.key;
        std::string report = testing::internal::GetCapturedStderr();
        if (!c.report) {
            EXPECT_EQ(report, "") << c.key;
            continue;
        }
        // The whole line is compared, not a part of it. For "half" it says that the setting holds
        // 2.5. The long text is cut so that the quoted beginning and the three dots make 40
        // characters together.
        EXPECT_EQ(report, std::string("glassgauge: the setting \"") + c.key + "\" holds " + c.report
                + ", not a whole number from -2147483648 to 2147483647; it reads as 0\n");
    }
    EXPECT_EQ(store.stringForKey("text"), "3");
    // There is no conversion between kinds: a stored number gives no string, just as the string
    // "3" above gives no number. objectForKey hands back the JSON value itself, so `true` is still
    // available there.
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
    // The comparison above cannot tell 4 from 4.0, because the JSON library compares numbers by
    // value. This line checks that the integer was stored as one.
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
    // Two of these do not parse because they are cut short or empty, and one holds a byte that is
    // not valid UTF-8. The list and the bare string are valid JSON but not an object, so they are
    // refused as well.
    const std::string contents[] = { "{\"lineWidth\": 3", "[1, 2, 3]", "", "\"NO\"", "{\"a\": \"\xff\"}" };
    for (const std::string& text : contents) {
        SCOPED_TRACE(text);
        write(text);
        testing::internal::CaptureStderr();
        // Loading happens in the constructor, so the report and the move to the aside name both
        // take place inside the capture.
        UserDefaults store(path);
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(path), std::string::npos) << report;
        EXPECT_EQ(store.integerForKey("lineWidth"), 0);
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(report.find(aside[0]), std::string::npos) << report;
        EXPECT_EQ(read(aside[0]), text);
        store.setInteger(2, "lineWidth");
        EXPECT_TRUE(store.synchronize());
        // Read again after the save: the new settings must go to `path` and leave the kept copy
        // byte for byte as it was.
        EXPECT_EQ(read(aside[0]), text);
        EXPECT_EQ(UserDefaults(path).integerForKey("lineWidth"), 2);
        // Without this the next round would find two kept files and fail the count of one.
        fs::remove(aside[0]);
    }
}

TEST_F(UserDefaultsTest, SecondCorruptFileInTheSameSecondGetsANameOfItsOwn)
{
    testing::internal::CaptureStderr();
    write("{broken one");
    // The first store moves its broken file away, which frees `path` for the second text. The two
    // loads follow each other at once, so a name made from the time in seconds alone could come
    // out the same for both.
    UserDefaults first(path);
    write("{broken two");
    UserDefaults second(path);
    testing::internal::GetCapturedStderr();
    auto aside = setAside();
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, because the sorted names need not follow the order in which the files
    // were set aside.
    std::set<std::string> texts { read(aside[0]), read(aside[1]) };
    EXPECT_EQ(texts, (std::set<std::string> { "{broken one", "{broken two" }));
}

TEST_F(UserDefaultsTest, UnwritableFolderIsReportedAndTheStoreRunsOn)
{
    // The settings folder cannot be made where a plain file stands.
    std::ofstream(dir + "/glassgauge") << "not a folder";
    UserDefaults store(path);
    store.setInteger(5, "lineWidth");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.synchronize());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(path), std::string::npos) << report;
    // A failed save does not discard the value in memory, so the program can go on with it for the
    // rest of its run.
    EXPECT_EQ(store.integerForKey("lineWidth"), 5);
}

TEST_F(UserDefaultsTest, KilledWhileSavingLeavesTheOldFileOrTheNewOneWhole)
{
    // Each version is large enough that a write takes many system calls.
    auto version = [](int n) {
        // The letter of the padding follows from `n`, so a file mixing two versions would not
        // equal version(n). Version 1 is filled with 'b'; version 27 is too, but there `n` itself
        // differs.
        json v = json::object();
        v["n"] = n;
        v["padding"] = std::string(200000, static_cast<char>('a' + n % 26));
        return v;
    };
    {
        // A complete version 0 is on disk before the first child starts, so a kill that comes
        // before any save still leaves a file that must parse.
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
            // The loop has no exit, so the child never returns into the test framework's code; the
            // parent's SIGKILL ends it.
            for (int n = 1;; ++n) {
                json v = version(n);
                store.setObject(v["padding"].get<std::string>(), "padding");
                store.setInteger(n, "n");
                store.synchronize();
            }
        }
        // The delay grows by 2.5 ms a round, from 3 ms to 20.5 ms in the eighth, so that the kills
        // land at different points of the saving.
        usleep(static_cast<useconds_t>(3000 + round * 2500));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or a save still under way could change
        // it between the checks.
        waitpid(child, &status, 0);
        // With `false` as the last argument a parse failure gives a discarded value instead of an
        // exception. That value is not an object, so the next line fails with the round's number.
        json now = json::parse(read(path), nullptr, false);
        ASSERT_TRUE(now.is_object()) << "round " << round;
        int n = now["n"].get<int>();
        EXPECT_EQ(now, version(n)) << "round " << round;
    }
}

// What is at the settings path and around it, before and after: odd files are opened in a
// child process that is stopped after a few seconds, so that a store that blocks or runs away
// fails the case instead of hanging the tests.
namespace {

// The defaults describe a child that gave no usable answer. A `lineWidth` of -1 stands apart from
// the 0 that a store returns for a missing or refused setting.
struct Outcome {
    bool finished { false };  // the child opened, read and saved within its time
    std::string report;       // what it said on stderr
    int lineWidth { -1 };     // "lineWidth" as the store read it
    bool saved { false };     // synchronize after setting "lineWidth" to 3
    long growthKiB { -1 };    // how much the child's peak memory grew
};

// Runs one complete load, change and save in a child and brings the results back as JSON text,
// since the child's memory is out of the parent's reach. The file at `path` is changed for real,
// so callers can inspect it afterwards.
Outcome openAndSave(const std::string& path)
{
    auto output = testing_support::runInChild([&] {
        // ru_maxrss is a peak that does not fall again, in KiB on Linux. The difference therefore
        // also catches memory that the store took for a moment and released before the second
        // reading.
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        json result;
        {
            UserDefaults store(path);
            result["lineWidth"] = store.integerForKey("lineWidth");
            store.setInteger(3, "lineWidth");
            result["saved"] = store.synchronize();
        }
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        result["growth"] = after.ru_maxrss - before.ru_maxrss;
        return result.dump();
    });
    Outcome outcome;
    if (!output)
        return outcome;
    // The report is filled in before the output is judged, so that a failing test can still print
    // what the child said.
    outcome.report = output->report;
    json parsed = json::parse(output->out, nullptr, false);
    if (!parsed.is_object())
        return outcome;
    outcome.finished = true;
    outcome.lineWidth = parsed["lineWidth"].get<int>();
    outcome.saved = parsed["saved"].get<bool>();
    outcome.growthKiB = parsed["growth"].get<long>();
    return outcome;
}

// The object is the first level and the brackets make up the rest: nested(32) has 31 lists inside
// one object. `depth` must be at least 1, or the count turns into a huge size_t.
std::string nested(int depth)
{
    return R"({"firstRun": "NO", "lineWidth": 4, "deep": )" + std::string(static_cast<size_t>(depth - 1), '[')
        + std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

// Builds valid settings of exactly `size` bytes. The fixed parts take 28 bytes, so padded(100)
// holds 72 times 'x'. A `size` below 28 would make the subtraction wrap round.
std::string padded(size_t size)
{
    std::string head = R"({"lineWidth":4,"padding":")";
    std::string tail = "\"}";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

}

class OddSettingsFileTest : public UserDefaultsTest {
protected:
    // The names in the settings folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(dir + "/glassgauge"))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // symlink_status does not follow links, so a link is reported as a link and not as what it
    // leads to.
    static fs::file_type typeOf(const std::string& file) { return fs::symlink_status(file).type(); }
};

TEST_F(OddSettingsFileTest, WhatIsNotARegularFileOfSettingsSizeIsReportedLeftAloneAndNeverSavedOver)
{
    // `make` puts the odd thing at the path, `problem` is the text expected right after the path
    // in the report, and `unchanged` checks that the same thing is still there after the attempt
    // to save.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;
        std::function<bool(const std::string&)> unchanged;
    };
    // One byte past the bound, 1024 * 1024 + 1 = 1048577, which is the number the report must
    // name.
    const std::string oversize = padded(kConfigFileSizeLimit + 1);
    const Case cases[] = {
        { "named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a named pipe",
            [](const std::string& p) { return typeOf(p) == fs::file_type::fifo; } },
        { "link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
            "is a character device",
            [](const std::string& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; } },
        { "folder",
            [](const std::string& p) {
                fs::create_directories(p);
                std::ofstream(p + "/inside") << "mine";
            },
            "is a folder",
            [](const std::string& p) { return fs::is_directory(p) && read(p + "/inside") == "mine"; } },
        { "file over the size bound", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << oversize; },
            "is larger than 1024 KiB (1048577 bytes)", [&](const std::string& p) { return read(p) == oversize; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir + "/glassgauge");
        c.make(path);
        Outcome outcome = openAndSave(path);
        // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end. A
        // store that simply opened and read them would not finish in time.
        ASSERT_TRUE(outcome.finished) << outcome.report;
        // The bound is 64 MiB in KiB. It leaves room for ordinary allocations but not for reading
        // an endless device into memory.
        EXPECT_LT(outcome.growthKiB, 64 * 1024);
        EXPECT_EQ(outcome.lineWidth, 0) << "the first-run reading";
        EXPECT_FALSE(outcome.saved);
        EXPECT_NE(outcome.report.find("the settings file '" + path + "' " + c.problem), std::string::npos)
            << outcome.report;
        EXPECT_NE(outcome.report.find("settings not saved"), std::string::npos) << outcome.report;
        EXPECT_TRUE(c.unchanged(path));
        EXPECT_EQ(names(), (std::vector<std::string> { "defaults.json" })) << "nothing set aside or left behind";
        // remove_all deletes a link itself and not its target, so the /dev/zero case takes away
        // nothing but the link. The next round starts without the folder.
        fs::remove_all(dir + "/glassgauge");
    }
}

TEST_F(OddSettingsFileTest, DeepNestingIsKeptAsideLikeACorruptFileAndTheSaveStaysSmall)
{
    // The last two cases pin the edge: 33 levels are refused and exactly 32 are accepted. The far
    // deeper ones would show a reader or writer that recurses without a limit.
    struct Case {
        int depth;
        bool refused;
    } cases[] = { { 100000, true }, { 10000, true }, { kConfigNestingLimit + 1, true }, { kConfigNestingLimit, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text = nested(c.depth);
        write(text);
        Outcome outcome = openAndSave(path);
        ASSERT_TRUE(outcome.finished) << outcome.report.substr(0, 2000);
        EXPECT_LT(outcome.growthKiB, 64 * 1024);
        EXPECT_TRUE(outcome.saved);
        auto aside = setAside();
        if (c.refused) {
            EXPECT_EQ(outcome.lineWidth, 0);
            EXPECT_NE(outcome.report.find("the settings file '" + path + "' nests " + std::to_string(c.depth)
                          + " levels deep, more than 32"),
                std::string::npos)
                << outcome.report;
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(read(aside[0]), text);
            // The old values went away with the kept file, so the new one holds nothing but the
            // setting made after loading.
            EXPECT_EQ(json::parse(read(path)), (json { { "lineWidth", 3 } }));
        } else {
            EXPECT_EQ(outcome.lineWidth, 4);
            EXPECT_EQ(outcome.report, "");
            EXPECT_TRUE(aside.empty());
            json saved = json::parse(read(path));
            EXPECT_EQ(saved["lineWidth"], 3);
            EXPECT_EQ(saved["deep"], json::parse(text)["deep"]);
            // Indenting adds spaces for each level on every line, so the text can grow with the
            // square of the depth. This bound keeps such growth in check at the deepest nesting
            // allowed.
            EXPECT_LT(read(path).size(), 4096u);
        }
        fs::remove_all(dir + "/glassgauge");
    }
}

TEST_F(OddSettingsFileTest, AFileAtTheSizeBoundIsReadAndSavedAgain)
{
    // The bound itself is still allowed. The text has no spaces, and changing 4 to 3 keeps its
    // length, so a compact save comes to the same 1048576 bytes.
    std::string text = padded(kConfigFileSizeLimit);
    write(text);
    Outcome outcome = openAndSave(path);
    ASSERT_TRUE(outcome.finished) << outcome.report;
    EXPECT_EQ(outcome.report, "");
    EXPECT_EQ(outcome.lineWidth, 4);
    EXPECT_TRUE(outcome.saved);
    // Written compactly when indenting would pass the bound the store reads back.
    std::string saved = read(path);
    EXPECT_LE(saved.size(), kConfigFileSizeLimit);
    EXPECT_EQ(json::parse(saved)["lineWidth"], 3);
    EXPECT_EQ(json::parse(saved)["padding"], json::parse(text)["padding"]);
}

TEST_F(OddSettingsFileTest, NothingIsSavedThatTheStoreWouldRefuseToRead)
{
    write(R"({"lineWidth": 2})");
    UserDefaults store(path);
    // The value alone is as long as the whole file may be, so the quotes, the key and the braces
    // push it over. setObject gives no sign of this; the refusal comes from synchronize.
    store.setObject(std::string(kConfigFileSizeLimit, 'x'), "padding");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.synchronize());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot save settings to '" + path + "' (too large"), std::string::npos) << report;
    EXPECT_EQ(read(path), R"({"lineWidth": 2})");
    EXPECT_EQ(names(), (std::vector<std::string> { "defaults.json" }));
}

TEST_F(OddSettingsFileTest, TheNextStartRemovesOnlyTheStoresOwnLeftoverTemporaryFiles)
{
    write(R"({"firstRun": "NO", "lineWidth": 4})");
    std::string folder = dir + "/glassgauge";
    // These two have the name the store removes: the settings file's name, ".tmp-" and six letters
    // or digits. The second is empty, so contents play no part. The names below miss the pattern
    // by one character fewer, one more, or a hyphen.
    std::ofstream(folder + "/defaults.json.tmp-AbC123") << "{\"half\": ";
    std::ofstream(folder + "/defaults.json.tmp-zz9ZZ9") << "";
    // Not the store's: other names, other lengths, a folder, a link and a file outside.
    std::ofstream(folder + "/defaults.json.tmp-AbC12") << "a";
    std::ofstream(folder + "/defaults.json.tmp-AbC1234") << "b";
    std::ofstream(folder + "/defaults.json.tmp-AbC-12") << "c";
    std::ofstream(folder + "/Info.json.tmp-AbC123") << "d";
    std::ofstream(folder + "/notes.txt") << "e";
    // The folder's name fits the pattern, as does the link's below, so it must be the kind of file
    // that spares them both.
    fs::create_directory(folder + "/defaults.json.tmp-dir123");
    std::ofstream(dir + "/outside") << "f";
    fs::create_symlink(dir + "/outside", folder + "/defaults.json.tmp-lnk123");
    std::ofstream(dir + "/defaults.json.tmp-Out123") << "g";
    // One being written by another instance right now: it holds a lock on it.
    std::ofstream(folder + "/defaults.json.tmp-Busy12") << "h";
    // A flock lock belongs to this open file, so an attempt to lock it through a separate open is
    // refused, even from a child process. Read access is enough to take it.
    int busy = ::open((folder + "/defaults.json.tmp-Busy12").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(flock(busy, LOCK_EX), 0);

    // `busy` stays open until the child is done; closing it earlier would release the lock and
    // make the file look like a leftover.
    Outcome outcome = openAndSave(path);
    ::close(busy);
    ASSERT_TRUE(outcome.finished) << outcome.report;
    EXPECT_EQ(outcome.lineWidth, 4);
    EXPECT_TRUE(outcome.saved);
    EXPECT_NE(outcome.report.find("removed '" + folder + "/defaults.json.tmp-AbC123'"), std::string::npos)
        << outcome.report;
    EXPECT_NE(outcome.report.find("removed '" + folder + "/defaults.json.tmp-zz9ZZ9'"), std::string::npos)
        << outcome.report;
    // The order is by byte value: the capital in "Info" comes before "defaults", and the hyphen in
    // "AbC-12" before the digits in "AbC12".
    EXPECT_EQ(names(),
        (std::vector<std::string> { "Info.json.tmp-AbC123", "defaults.json", "defaults.json.tmp-AbC-12",
            "defaults.json.tmp-AbC12", "defaults.json.tmp-AbC1234", "defaults.json.tmp-Busy12",
            "defaults.json.tmp-dir123", "defaults.json.tmp-lnk123", "notes.txt" }));
    EXPECT_EQ(read(dir + "/outside"), "f");
    EXPECT_TRUE(fs::exists(dir + "/defaults.json.tmp-Out123"));
}

// Each case puts a link at the settings path and checks that a save changes the file at the end of
// the link, while the link keeps its place and its text. A missing target is created, and a
// corrupt one is set aside in its own folder.
TEST_F(OddSettingsFileTest, ALinkedSettingsFileStaysLinked)
{
    struct Case {
        const char* name;
        std::string link;        // the link's text
        std::string target;      // where it leads, under the test's folder
        const char* contents;    // the target's contents before, null for none
        int lineWidth;
        bool keptAside;
    } cases[] = {
        { "relative link", "../dotfiles/gauge.json", "dotfiles/gauge.json", R"({"firstRun": "NO", "lineWidth": 4})", 4,
            false },
        { "absolute link", dir + "/dotfiles/gauge.json", "dotfiles/gauge.json", R"({"lineWidth": 5})", 5, false },
        { "link to a link", "../dotfiles/hop.json", "dotfiles/gauge.json", R"({"lineWidth": 1})", 1, false },
        { "dangling link", "../dotfiles/new.json", "dotfiles/new.json", nullptr, 0, false },
        { "link to a corrupt file", "../dotfiles/gauge.json", "dotfiles/gauge.json", "{broken", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir + "/glassgauge");
        fs::create_directories(dir + "/dotfiles");
        std::string target = dir + "/" + c.target;
        if (c.contents) {
            std::ofstream(target) << c.contents;
            // The mode is set outright so that it does not depend on the umask, and so that a
            // replacement made with private permissions would show in the check below.
            fs::permissions(target, fs::perms(0644));
        }
        // The path leads to hop.json and that to gauge.json, so the store has to follow two links,
        // the second relative to the folder it lies in.
        if (std::string(c.name) == "link to a link")
            fs::create_symlink("gauge.json", dir + "/dotfiles/hop.json");
        fs::create_symlink(c.link, path);

        Outcome outcome = openAndSave(path);
        ASSERT_TRUE(outcome.finished) << outcome.report;
        EXPECT_EQ(outcome.lineWidth, c.lineWidth);
        EXPECT_TRUE(outcome.saved) << outcome.report;
        // Renaming a new file onto `path` itself would have put a regular file in the link's place
        // and left the target with its old contents.
        ASSERT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), c.link);
        EXPECT_EQ(json::parse(read(target))["lineWidth"], 3);
        // The dangling link had no file whose mode could be kept, and the corrupt file was moved
        // away with its own, so neither is checked.
        if (c.contents && !c.keptAside) {
            EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644)) << "the replaced file's permissions";
        }
        std::vector<std::string> beside;
        for (auto& entry : fs::directory_iterator(dir + "/dotfiles")) {
            std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) {
                EXPECT_EQ(read(entry.path().string()), c.contents);
                EXPECT_NE(outcome.report.find("/dotfiles/" + name + "'"), std::string::npos) << outcome.report;
            }
            beside.push_back(name);
        }
        // The target counts in every case, with one more for a kept copy and one more for the
        // middle link. The corrupt case therefore has 2 entries and the plain relative link 1.
        EXPECT_EQ(beside.size(), 1u + (c.keptAside ? 1 : 0) + (std::string(c.name) == "link to a link" ? 1 : 0));
        EXPECT_EQ(names(), (std::vector<std::string> { "defaults.json" }));
        fs::remove_all(dir + "/glassgauge");
        fs::remove_all(dir + "/dotfiles");
    }
}

TEST_F(UserDefaultsTest, AFailedWriteReportsItsOwnCause)
{
    write(R"({"lineWidth": 2})");
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may grow to 64 bytes only: the write stops part way with EFBIG. The report goes
        // to a pipe, which the limit does not cover.
        dup2(err[1], 2);
        // SIGXFSZ ends the process by default. When it is ignored, the write returns an error that
        // the store can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
        UserDefaults store(path);
        store.setObject(std::string(1000, 'x'), "padding");
        // The status is turned round: 0 means that the save failed as it should. _exit leaves
        // without running the exit handlers and buffer flushes that the child inherited from the
        // test program.
        _exit(store.synchronize() ? 1 : 0);
    }
    // The parent's copy of the write end has to go, or the read loop would never see the end of
    // the pipe.
    close(err[1]);
    std::string report;
    char buffer[4096];
    // The pipe is drained before the wait, so a child with a long report could not get stuck on a
    // full pipe while the parent waits for it to exit.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The text must match in full, so the cause has to be the write's own error and not one left
    // by a later clean-up step.
    EXPECT_EQ(report, "glassgauge: cannot save settings to '" + path + "' (cannot write: " + std::strerror(EFBIG) + ")\n");
    EXPECT_EQ(read(path), R"({"lineWidth": 2})");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/glassgauge"), fs::directory_iterator()), 1);
}

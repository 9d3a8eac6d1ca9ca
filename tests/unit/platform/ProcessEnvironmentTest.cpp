// The app's own environment settings stay its own: the programs it starts get the user's.
#include "platform/Browser.h"
#include "platform/ProcessEnvironment.h"
#include "platform/RunLoop.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace platform;

namespace {

bool hasEntry(const std::vector<std::string>& environment, const std::string& entry)
{
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

bool hasName(const std::vector<std::string>& environment, const std::string& name)
{
    // The "=" is part of the prefix, so a longer name does not count: "PATH" matches "PATH=/bin"
    // but not "PATHS=1".
    return std::any_of(environment.begin(), environment.end(),
        [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
}

TEST(ProcessEnvironment, TheAppsOwnDefaultStaysOutOfTheUsersEnvironment)
{
    unsetenv("GG_TEST_OWN_DEFAULT");
    setenv("GG_TEST_USERS_CHOICE", "/home/me/compose", 1);
    // One variable is unset and the other already set, so the two calls take both ways through:
    // the first default enters the process's environment, the second leaves the value that is
    // there.
    setOwnEnvironmentDefault("GG_TEST_OWN_DEFAULT", "/dev/null");
    setOwnEnvironmentDefault("GG_TEST_USERS_CHOICE", "/dev/null");

    EXPECT_STREQ(std::getenv("GG_TEST_OWN_DEFAULT"), "/dev/null") << "the app's libraries see it";
    EXPECT_STREQ(std::getenv("GG_TEST_USERS_CHOICE"), "/home/me/compose") << "the user's value is kept";
    auto user = userEnvironment();
    EXPECT_FALSE(hasName(user, "GG_TEST_OWN_DEFAULT"));
    EXPECT_TRUE(hasEntry(user, "GG_TEST_USERS_CHOICE=/home/me/compose"));
    EXPECT_TRUE(hasName(user, "PATH"));
}

TEST(ProcessEnvironment, AStartedProgramGetsTheUsersEnvironment)
{
    testing_support::TemporaryDirectory folder;
    ASSERT_FALSE(folder.path().empty());
    // A value inherited from the shell that runs the tests would count as the user's and reach the
    // program, so it is cleared before the default is set.
    unsetenv("GG_TEST_SPAWN_OWN");
    setOwnEnvironmentDefault("GG_TEST_SPAWN_OWN", "1");
    setenv("GG_TEST_SPAWN_USER", "kept", 1);
    std::string out = (folder.path() / "env").string();
    // The path arrives as the script's $0, so it needs no quoting inside the script. The output
    // goes to a ".part" file that is renamed once complete, so the wait below cannot meet a
    // half-written file under the final name.
    ASSERT_TRUE(spawnDetached({ "sh", "-c", "env > \"$0.part\" && mv \"$0.part\" \"$0\"", out }));
    // The program runs on its own; wait for what it wrote, for up to 10 s.
    for (int i = 0; i < 1000 && !std::ifstream(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    ASSERT_TRUE(in) << "the program wrote nothing";
    std::vector<std::string> seen;
    for (std::string line; std::getline(in, line);)
        seen.push_back(line);
    EXPECT_FALSE(hasName(seen, "GG_TEST_SPAWN_OWN"));
    EXPECT_TRUE(hasEntry(seen, "GG_TEST_SPAWN_USER=kept"));
}

TEST(RunLoopErrors, ATickerThatThrowsLeavesTheOthersTicking)
{
    RunLoop loop(std::make_shared<ManualClock>());
    int first = 0, last = 0;
    loop.addTicker([&](double) { return ++first < 100; });
    loop.addTicker([](double) -> bool { throw std::runtime_error("broken"); });
    loop.addTicker([&](double) { return ++last < 100; });
    // The throw ends the first pass with `first` at 1 and `last` still at 0. The second pass
    // brings them to 2 and 1 without throwing, which shows that the failing ticker has left the
    // loop.
    EXPECT_THROW(loop.runDue(), std::runtime_error);
    EXPECT_TRUE(loop.hasTickers());
    loop.runDue();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 1) << "the ticker after the failing one ticks on";
}

}

#include "platform/Browser.h"
#include "platform/URL.h"
#include "support/Recorders.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using testing_support::CommandRecorder;
using testing_support::TemporaryDirectory;

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndNothingUnprintable)
{
    struct Case {
        const char* address;
        bool web;
    } cases[] = {
        { "https://www.example.com/embed/abc", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM/x?y=1#z", true },
        { "https://[::1]:8080/v", true },
        { "https://user@example.com/", true },
        { "", false },
        { "example.com/embed", false },
        { "//example.com/embed", false },
        { "https:///path-without-host", false },
        { "https:example.com", false },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "ftp://example.com/file", false },
        { "-https://example.com", false },
        { "https://exa mple.com/", false },
        { "https://example.com/\nsecond line", false },
        { "https://example.com:80x/", false },
    };
    for (auto& c : cases)
        EXPECT_EQ(isWebAddress(c.address), c.web) << c.address;
}

TEST(WebAddress, PartsAndSiteRoot)
{
    struct Case {
        const char* address;
        const char* host;
        const char* root;
    } cases[] = {
        { "https://www.youtube.com/embed/abc?rel=0", "www.youtube.com", "https://www.youtube.com" },
        { "http://example.com", "example.com", "http://example.com" },
        { "http://example.com/", "example.com", "http://example.com" },
        { "https://example.com:8443/v", "example.com", "https://example.com:8443" },
        { "https://name:secret@example.com/v", "example.com", "https://example.com" },
        { "https://example.com?q=/x", "example.com", "https://example.com" },
        { "https://[2001:db8::1]:99/v", "[2001:db8::1]", "https://[2001:db8::1]:99" },
    };
    for (auto& c : cases) {
        auto url = URL::parse(c.address);
        ASSERT_TRUE(url) << c.address;
        EXPECT_EQ(url->host, c.host) << c.address;
        EXPECT_EQ(url->siteRoot(), c.root) << c.address;
    }
    for (const char* bad : { "", "no scheme", "1http://x", "http:/x", "https://[::1/x", "https://h:8a/" })
        EXPECT_FALSE(URL::parse(bad)) << bad;
}

TEST(WebAddress, ReferencesResolveAgainstTheBase)
{
    struct Case {
        const char* reference;
        const char* base;
        const char* resolved;
    } cases[] = {
        { "https://a.example/v", "https://b.example", "https://a.example/v" },
        { "//cdn.example/v", "https://b.example", "https://cdn.example/v" },
        { "/embed/v", "https://b.example", "https://b.example/embed/v" },
        { "/embed/v", "https://b.example:81/x/y", "https://b.example:81/embed/v" },
        { "v.html", "https://b.example", "https://b.example/v.html" },
        { "v.html", "https://b.example/dir/page", "https://b.example/dir/v.html" },
        { "/embed/v", "", "/embed/v" },
        { "", "https://b.example", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ(resolveAgainstBase(c.reference, c.base), c.resolved) << c.reference << " on " << c.base;
}

TEST(Browser, OpensWebAddressesWithXdgOpenAsOneArgumentAndRefusesTheRest)
{
    CommandRecorder recorder;
    EXPECT_TRUE(openURL("https://example.com/a?b=1&c='2'"));
    EXPECT_FALSE(openURL("javascript:alert(1)"));
    EXPECT_FALSE(openURL("file:///etc/passwd"));
    EXPECT_FALSE(openURL("https://example.com/; rm -rf ~"));
    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.commands[0], (std::vector<std::string> { "xdg-open", "https://example.com/a?b=1&c='2'" }));
}

// Up to 10 s: a started program may be slow to run on a loaded machine.
static bool waitForFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Browser, TheRealRunnerPassesArgumentsWithoutAShellAndReportsAMissingCommand)
{
    TemporaryDirectory dir;
    // Shell syntax in an argument stays one literal file name.
    auto target = dir.path() / "a b;touch $HOME|x";
    EXPECT_TRUE(spawnDetached({ "touch", target.string() }));
    EXPECT_TRUE(waitForFile(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(spawnDetached({ "glassgauge-no-such-command-here" }));
    EXPECT_FALSE(spawnDetached({}));
}

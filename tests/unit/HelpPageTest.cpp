/*
 * Checks the two text functions behind the help page: helpPageHTML, which builds one iframe
 * element from a width and a video address, and helpPageBaseURL, which cuts an address down to its
 * scheme and host. Expected strings are exact, so a change in number formatting, attribute order
 * or quoting fails here. The awkward addresses are also read back with parseEmbeddedFrame, which
 * holds writer and reader to the same escaping.
 */
#include "HelpPage.h"

#include "platform/WebView.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

static const char* kVideo = "https://www.youtube.com/embed/abc123";

TEST(HelpPage, TextForPortraitAndLandscapeWidths)
{
    // 320-point screens: 320 - 10 in portrait, 480 - 10 in landscape. The height comes from a
    // divisor a little above 16/9, so it falls a few millionths short of 174.375.
    EXPECT_EQ(helpPageHTML(310.0f, kVideo),
        "<iframe width='310.000000' height='174.374998' src='https://www.youtube.com/embed/abc123' "
        "frameborder='0'></iframe>");
    // 470 * 9 / 16 is 264.375, so the shortfall grows with the width, here to three millionths.
    EXPECT_EQ(helpPageHTML(470.0f, kVideo),
        "<iframe width='470.000000' height='264.374997' src='https://www.youtube.com/embed/abc123' "
        "frameborder='0'></iframe>");
}

// Parameters and fragments must come out byte for byte. Escaping every & again would turn an
// address already written with &amp; into one with &amp;amp;.
TEST(HelpPage, AnAddressWithParametersStandsAsConfigured)
{
    struct Case {
        const char* address;
    } cases[] = {
        { "https://www.youtube.com/embed/abc123?rel=0&showinfo=0" },
        { "https://www.youtube.com/embed/abc123?rel=0&amp;showinfo=0&autoplay=1#t=1m5s" },
        { "https://player.example.org/v/x;y=1?a=b+c&d=%20e&f=&g" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpPageHTML(310.0f, c.address),
            std::string("<iframe width='310.000000' height='174.374998' src='") + c.address
                + "' frameborder='0'></iframe>");
    }
}

TEST(HelpPage, AnAddressWithQuotesOrMarkupStaysInsideItsAttribute)
{
    // The list mixes ways to end the attribute, a quote already written as a character reference,
    // and printf directives, which would be expanded if the address ever served as a format
    // string.
    const std::string hostile[] = {
        "https://v.example/x' onload='alert(1)",
        "https://v.example/x'></iframe><script>alert(1)</script>",
        "https://v.example/x\" onload=\"alert(1)",
        "https://v.example/a&b=<c>",
        "https://v.example/x'/><iframe src='https://evil.example'",
        "https://v.example/x&#39; onload=&#39;alert(1)",
        "%s%n%f",
    };
    for (auto& address : hostile) {
        std::string page = helpPageHTML(310.0f, address);
        std::string prefix = "<iframe width='310.000000' height='174.374998' src='";
        std::string suffix = "' frameborder='0'></iframe>";
        ASSERT_TRUE(page.starts_with(prefix)) << page;
        ASSERT_TRUE(page.ends_with(suffix)) << page;
        std::string value = page.substr(prefix.size(), page.size() - prefix.size() - suffix.size());
        EXPECT_EQ(value.find_first_of("'\"<>"), std::string::npos) << value;
        // One element, with its four attributes and nothing else.
        EXPECT_EQ(std::count(page.begin(), page.end(), '<'), 2) << page;
        // The opening and closing tags give the 2 above; width, height, src and frameborder with
        // two quotes each give 8.
        EXPECT_EQ(std::count(page.begin(), page.end(), '\''), 8) << page;

        // Read back, the frame keeps its size, and the attribute holds the address as given:
        // a character reference in the address itself means what it would in any page.
        auto frame = parseEmbeddedFrame(page);
        ASSERT_TRUE(frame);
        // The address that already holds &#39; reads back with real apostrophes, since its & is
        // not escaped a second time.
        std::string meant = address.find("&#39;") == std::string::npos ? address
                                                                         : "https://v.example/x' onload='alert(1)";
        EXPECT_EQ(frame->source, meant);
        EXPECT_EQ(frame->size, (Size { 310.0f, 174.374998f }));
    }
}

// A port is kept; path, query, fragment and trailing slash are dropped. Without a scheme or with
// an empty host the result is an empty string.
TEST(HelpPage, BaseAddressIsTheSiteRoot)
{
    struct Case {
        const char* video;
        const char* base;
    } cases[] = {
        { "https://www.youtube.com/embed/abc123", "https://www.youtube.com" },
        { "http://www.youtube.com/embed/abc123?rel=0#t=5", "http://www.youtube.com" },
        { "https://player.example.org", "https://player.example.org" },
        { "https://player.example.org/", "https://player.example.org" },
        { "https://player.example.org:8443/embed/x", "https://player.example.org:8443" },
        { "", "" },
        { "www.youtube.com/embed/abc123", "" },
        { "https:///embed/abc123", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ(helpPageBaseURL(c.video), c.base) << c.video;
}

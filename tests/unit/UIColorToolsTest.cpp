/*
 * Converts colours both ways through UIColorTools and compares the results exactly. One route
 * takes integer components straight to a colour; the other writes them to a dictionary of decimal
 * texts and parses those back. Alpha is the point to watch: colorFromRed takes it as a ready
 * fraction, while the dictionary carries it on the same scale as red, green and blue and it is
 * divided on reading.
 */
#include "UIColor+Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using platform::Color;

namespace {

void expectColor(const Color& actual, const Color& expected)
{
    // Exact: the components are single-precision quotients and must be the very same floats.
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
    EXPECT_EQ(actual.alpha, expected.alpha);
}

}

TEST(UIColorTools, ColorFromRedDividesComponentsBy255AndPassesAlphaOn)
{
    struct Case {
        const char* what;
        int red, green, blue;
        float alpha;
        Color expected;
    };
    const Case cases[] = {
        { "the shell's scheme colour", 0, 160, 255, 1.0f, { 0.0f, 0.627451f, 1.0f, 1.0f } },
        { "128 and 1", 128, 1, 0, 0.5f, { 0.50196081f, 0.0039215689f, 0.0f, 0.5f } },
        { "alpha is never divided", 0, 0, 0, 255.0f, { 0.0f, 0.0f, 0.0f, 255.0f } },
        { "nothing is clamped", 300, -1, 510, -0.5f, { 1.1764706f, -0.0039215689f, 2.0f, -0.5f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectColor(UIColorTools::colorFromRed(c.red, c.green, c.blue, c.alpha), c.expected);
    }
    // 160 / 255 in single precision, not a double quotient rounded afterwards.
    EXPECT_EQ(UIColorTools::colorFromRed(0, 160, 0, 1.0f).green, 0.6274510026f);
}

TEST(UIColorTools, DictionaryHoldsDecimalTextsAndReadsBackWithAlphaDivided)
{
    auto dictionary = UIColorTools::dictionaryFromRed(0, 160, 255, 255);
    const std::map<std::string, std::string> expected {
        { "red", "0" }, { "green", "160" }, { "blue", "255" }, { "alpha", "255" }
    };
    EXPECT_EQ(dictionary, expected);
    expectColor(UIColorTools::colorFromDictionary(dictionary), { 0.0f, 0.627451f, 1.0f, 1.0f });

    // Alpha is not clamped on its way into the dictionary, so the smallest int keeps its sign and
    // all its digits. It is spelled as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(UIColorTools::dictionaryFromRed(-7, 300, 2147483647, -2147483647 - 1).at("alpha"), "-2147483648");

    struct Components {
        int red, green, blue, alpha;
    };
    const Components roundTrips[] = { { 0, 160, 255, 255 }, { 128, 1, 64, 0 }, { 300, -20, 7, 128 } };
    for (const auto& c : roundTrips) {
        SCOPED_TRACE(c.red);
        // The direct call needs alpha divided by hand to match: 128 in the dictionary must equal
        // 128 / 255 passed to colorFromRed.
        expectColor(UIColorTools::colorFromDictionary(UIColorTools::dictionaryFromRed(c.red, c.green, c.blue, c.alpha)),
            UIColorTools::colorFromRed(c.red, c.green, c.blue, static_cast<float>(c.alpha) / 255.0f));
    }
}

TEST(UIColorTools, DictionaryEntriesReadAsTheNumberTheyBeginWith)
{
    // A missing key and a text that holds no number both read 0.
    expectColor(UIColorTools::colorFromDictionary({ { "red", "255" }, { "green", "128" }, { "blue", "1" } }),
        { 1.0f, 0.50196081f, 0.0039215689f, 0.0f });
    expectColor(UIColorTools::colorFromDictionary({}), { 0.0f, 0.0f, 0.0f, 0.0f });

    struct Case {
        const char* text;
        float value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that cannot
    // continue a decimal number. An exponent counts only when digits follow, so "1e" is 1 and
    // "2e+" is 2. Plain strtof would not do: it reads "0x10" as 16 and accepts "inf" and "nan".
    const Case cases[] = {
        { "", 0.0f },
        { "abc", 0.0f },
        { "-", 0.0f },
        { ".", 0.0f },
        { "  \t51", 51.0f },
        { "+51", 51.0f },
        { "-51", -51.0f },
        { "12.75xyz", 12.75f },
        { ".5", 0.5f },
        { "7.", 7.0f },
        { "1e2", 100.0f },
        { "1e", 1.0f },
        { "2e+", 2.0f },
        { "0x10", 0.0f },
        { "inf", 0.0f },
        { "nan", 0.0f },
        { "1e-60", 0.0f },
        { "255 128", 255.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Color color = UIColorTools::colorFromDictionary({ { "red", c.text }, { "green", "0" }, { "blue", "0" }, { "alpha", "255" } });
        // Both sides divide the same float by 255.0f, so exact equality holds even for 12.75.
        EXPECT_EQ(color.red, c.value / 255.0f);
        EXPECT_EQ(color.alpha, 1.0f);
    }

    // A number too large for a float reads as infinity, the way a float value of a string does.
    Color huge = UIColorTools::colorFromDictionary({ { "red", "1e60" }, { "green", "-1e60" } });
    // Infinity divided by 255 is still infinity, so the overflow survives the scaling with its
    // sign.
    EXPECT_TRUE(std::isinf(huge.red) && huge.red > 0);
    EXPECT_TRUE(std::isinf(huge.green) && huge.green < 0);
}

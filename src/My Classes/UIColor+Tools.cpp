#include "UIColor+Tools.h"

#include "platform/Format.h"

#include <cstdlib>
#include <locale.h>

// The length of the decimal number at the start of `text`: an optional sign, digits with an
// optional fraction, and an exponent only when digits follow it. Hex, "inf" and "nan" are not
// numbers here, so a stored text can never turn into a non-finite component.
static size_t decimalPrefixLength(const std::string& text, size_t start)
{
    auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; isDigit(i); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (isDigit(e)) {
            for (i = e; isDigit(i); ++i) { }
        }
    }
    return i - start;
}

// The float that a text begins with, after leading white space; 0 when it begins with none.
// Read in the C locale, so the decimal point is a point whatever the user's locale says.
static float floatValue(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r')))
        ++start;
    size_t length = decimalPrefixLength(text, start);
    if (length == 0)
        return 0.0f;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string number = text.substr(start, length);
    // Out of range gives plus or minus HUGE_VALF, or a value rounded towards 0.
    return strtof_l(number.c_str(), nullptr, cLocale);
}

static float componentFromDictionary(const std::map<std::string, std::string>& dictionary, const char* key)
{
    auto entry = dictionary.find(key);
    float value = entry == dictionary.end() ? 0.0f : floatValue(entry->second);
    return value / 255.0f;
}

platform::Color UIColorTools::colorFromRed(int red, int green, int blue, float alpha)
{
    float r = static_cast<float>(red) / 255.0f;
    float g = static_cast<float>(green) / 255.0f;
    float b = static_cast<float>(blue) / 255.0f;
    return platform::Color::colorWithRed(r, g, b, alpha);
}

platform::Color UIColorTools::colorFromDictionary(const std::map<std::string, std::string>& dictionary)
{
    float r = componentFromDictionary(dictionary, "red");
    float g = componentFromDictionary(dictionary, "green");
    float b = componentFromDictionary(dictionary, "blue");
    float a = componentFromDictionary(dictionary, "alpha");
    return platform::Color::colorWithRed(r, g, b, a);
}

const std::map<std::string, std::string> UIColorTools::dictionaryFromRed(int red, int green, int blue, int alpha)
{
    std::string redText = platform::stringWithFormat("%d", red);
    std::string greenText = platform::stringWithFormat("%d", green);
    std::string blueText = platform::stringWithFormat("%d", blue);
    std::string alphaText = platform::stringWithFormat("%d", alpha);
    return { { "red", redText }, { "green", greenText }, { "blue", blueText }, { "alpha", alphaText } };
}

/*
 * Turns hexadecimal colour text into float components, two digits at a time; one bad digit rejects
 * the whole string.
 */
#include "platform/Color.h"

namespace platform {

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Color> colorFromHex(std::string_view text)
{
    // Checking the length first keeps text[0] and both digits of every pair below in range.
    if (!(text.size() == 7 || text.size() == 9) || text[0] != '#')
        return std::nullopt;
    float components[4] { 0, 0, 0, 1 };
    for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
        int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        components[n] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color::colorWithRed(components[0], components[1], components[2], components[3]);
}

}

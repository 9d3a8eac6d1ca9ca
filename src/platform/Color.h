#pragma once

#include <optional>
#include <string_view>

namespace platform {

// RGBA components as given: nothing is clamped, so a caller's out-of-range value reaches the
// drawing unchanged.
struct Color {
    float red { 0 };
    float green { 0 };
    float blue { 0 };
    float alpha { 1 };
    bool operator==(const Color&) const = default;

    static Color colorWithRed(float r, float g, float b, float a) { return { r, g, b, a }; }
    static Color colorWithWhite(float white, float a) { return { white, white, white, a }; }
    static Color whiteColor() { return { 1, 1, 1, 1 }; }
    static Color blackColor() { return { 0, 0, 0, 1 }; }
    static Color clearColor() { return { 0, 0, 0, 0 }; }
    static Color yellowColor() { return { 1, 1, 0, 1 }; }
    static Color blueColor() { return { 0, 0, 1, 1 }; }
    static Color greenColor() { return { 0, 1, 0, 1 }; }
    static Color redColor() { return { 1, 0, 0, 1 }; }
    static Color purpleColor() { return { 0.5f, 0, 0.5f, 1 }; }
};

// "No colour" is a real state: drawing with it changes nothing.
using OptionalColor = std::optional<Color>;

// A colour written "#rrggbb" or "#rrggbbaa" (two hexadecimal digits a component, either case;
// no alpha means opaque). Anything else, signs and "0x" included, is no colour.
std::optional<Color> colorFromHex(std::string_view text);

}

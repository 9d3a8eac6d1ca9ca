#pragma once

#include <string>

namespace platform {

// A font by the name the app asks for and its size in points.
struct Font {
    std::string name;
    float size { 12 };

    static Font fontWithName(std::string name, float size) { return { std::move(name), size }; }
    static Font boldSystemFontOfSize(float size) { return { "Helvetica-Bold", size }; }
    static Font systemFontOfSize(float size) { return { "Helvetica", size }; }
};

// The Pango family list and weight a font name stands for. fontconfig must not see
// "Helvetica-Bold" as it is: it would read "-Bold" as a size and pick any sans face.
struct FontFace {
    std::string families;
    bool bold { false };
};
FontFace fontFaceForName(const std::string& name);

}

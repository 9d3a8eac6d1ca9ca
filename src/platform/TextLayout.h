#pragma once

#include "platform/Font.h"
#include "platform/Geometry.h"

#include <string>

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Starts loading the label fonts in the background, to overlap other start-up work.
void warmUpLabelFonts();

// One line of text shaped in one font: what a label measures and a painter draws. Sizes are in
// points, with unhinted metrics, so the same text has the same size at every pixel scale.
class TextLayout {
public:
    TextLayout() = default;
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const std::string& text() const { return m_text; }
    void setText(const std::string&);
    const Font& font() const { return m_font; }
    void setFont(const Font&);

    // Whether there is anything to draw: some text in a font of a usable size.
    bool isEmpty() const;
    // The logical size: the advance width and the line height.
    Size size() const;
    // Glyphs that no installed font holds (drawn as boxes).
    int unknownGlyphsCount() const;

    // For the painter: the shaped text, or null when there is nothing to draw.
    PangoLayout* pangoLayout() const;

    // The text's coverage drawn upright at `scaleX` by `scaleY` pixels per point, for a painter
    // that turns it: `origin` is where the mask's first pixel lies, in points from the text's
    // origin. Kept until the text, the font or the scale changes. Null when there is nothing
    // to draw or the mask would be unreasonably large.
    struct Mask {
        cairo_surface_t* surface { nullptr };
        double scaleX { 0 }, scaleY { 0 };
        Point origin;
    };
    const Mask* upright(double scaleX, double scaleY) const;

private:
    std::string m_text;
    Font m_font { "Helvetica", 17 };
    mutable PangoLayout* m_layout { nullptr };
    mutable bool m_sizeKnown { false };
    mutable Size m_size;
    mutable Mask m_mask;
    void releaseMask() const;
};

}

#pragma once

#include "platform/Font.h"
#include "platform/View.h"

#include <string>

typedef struct _PangoLayout PangoLayout;

namespace platform {

// Starts loading the label fonts in the background, to overlap other start-up work.
void warmUpLabelFonts();

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Display-only text: placed by its centre, rotated about it, takes no touches. Text wider than
// the label is scaled down to fit, never cut, so no digit of a measurement is hidden.
class Label : public View {
public:
    explicit Label(Rect frame = {});
    ~Label() override;

    const std::string& text() const { return m_text; }
    void setText(const std::string&);
    const Font& font() const { return m_font; }
    void setFont(const Font&);
    const OptionalColor& textColor() const { return m_textColor; }
    void setTextColor(const OptionalColor&);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment);
    void setTextAlignment(int alignment) { setTextAlignment(static_cast<TextAlignment>(alignment)); }

    // The text's natural size in points, before any fitting.
    Size textSize() const;
    // Glyphs that no installed font holds (drawn as boxes).
    int unknownGlyphsCount() const;

protected:
    void renderContent(cairo_t*, float pixelScale) override;

private:
    PangoLayout* layout() const;
    void resetLayout();

    std::string m_text;
    Font m_font { "Helvetica", 17 };
    OptionalColor m_textColor { Color::blackColor() };
    TextAlignment m_alignment { TextAlignment::Left };
    mutable PangoLayout* m_layout { nullptr };
};

}

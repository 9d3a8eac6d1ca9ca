#pragma once

#include "platform/Font.h"
#include "platform/TextLayout.h"
#include "platform/View.h"

#include <string>

namespace platform {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Display-only text: placed by its centre, rotated about it, takes no touches. Text wider than
// the label is scaled down to fit, never cut, so no digit of a measurement is hidden.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::string& text() const { return m_layout.text(); }
    void setText(const std::string&);
    const Font& font() const { return m_layout.font(); }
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
    void renderContent(GraphicsContext&, float pixelScale) override;

private:
    TextLayout m_layout;
    OptionalColor m_textColor { Color::blackColor() };
    TextAlignment m_alignment { TextAlignment::Left };
};

}

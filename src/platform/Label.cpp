/*
 * Keeps a text in a layout and draws it within the bounds, shrunk when it is too wide. The setters
 * store their value and call invalidate, and renderContent works out scale and place afresh each
 * time.
 */
#include "platform/Label.h"

namespace platform {

Label::Label(Rect frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text)
{
    if (text == m_layout.text())
        return;
    m_layout.setText(text);
    invalidate();
}

void Label::setFont(const Font& font)
{
    m_layout.setFont(font);
    invalidate();
}

void Label::setTextColor(const OptionalColor& color)
{
    m_textColor = color;
    invalidate();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

Size Label::textSize() const { return m_layout.size(); }

int Label::unknownGlyphsCount() const { return m_layout.unknownGlyphsCount(); }

void Label::renderContent(GraphicsContext& context, float)
{
    if (m_layout.isEmpty() || !m_textColor || m_textColor->alpha <= 0)
        return;
    Size natural = textSize();
    Rect b = bounds();
    float fit = 1;
    // Width alone decides the scale, and text is never enlarged. Text 200 by 20 in a label 100
    // wide gives 0.5, so it is placed as 100 by 10.
    if (natural.width > b.size.width && natural.width > 0)
        fit = b.size.width / natural.width;
    float width = natural.width * fit;
    float height = natural.height * fit;
    float x = b.origin.x;
    if (m_alignment == TextAlignment::Center)
        x += (b.size.width - width) / 2;
    else if (m_alignment == TextAlignment::Right)
        x += b.size.width - width;
    float y = b.origin.y + (b.size.height - height) / 2;

    // A label with no width scales its text to nothing, and the painter then draws nothing.
    context.saveGState();
    // Moves before scaling, so that x and y count in the label's own points, not in shrunken ones.
    context.translateCTM(x, y);
    context.scaleCTM(fit, fit);
    context.setFillColor(m_textColor);
    context.drawText(m_layout, { 0, 0 });
    context.restoreGState();
}

}

/*
 * Keeps the settings the measuring tools draw with and builds the labels they show. The `update`
 * methods that take a value store it and ask for a redraw, while the plain setters only store it.
 * The next drawing pass reads the stored values, through `drawPrologue` or directly.
 */
#include "ToolView.h"

#include "UIDevice+Extention.h"

using namespace platform;

ToolView::ToolView(Rect frame)
    : View(frame)
{
    ppi = UIDeviceExtention::pointsPerInch();
    setMetric(0);
}

void ToolView::updateCenter() { setNeedsDisplay(); }

void ToolView::updateLineWidth(float width)
{
    setLineWidth(width);
    setNeedsDisplay();
}

void ToolView::updateMetric(int value)
{
    setMetric(value);
    setNeedsDisplay();
}

void ToolView::updateLineColor(const OptionalColor& line, const OptionalColor& bg)
{
    // Both colours are stored before the single redraw request, so no pass shows a mixed pair.
    setLineColor(line);
    setBgColor(bg);
    setNeedsDisplay();
}

void ToolView::setMeasurementDash(GraphicsContext& context)
{
    static const float dash[] = { 6.0f, 3.0f };
    // The last argument is the number of lengths in `dash` and must change with it.
    context.setLineDash(0.0f, dash, 2);
}

void ToolView::drawPrologue(GraphicsContext& context, Rect rect)
{
    // The fill comes first because it would cover anything already drawn; the stroke settings stay
    // in force for the paths the caller strokes next.
    context.setFillColor(bgColor());
    context.fillRect(rect);
    context.setLineWidth(lineWidth());
    context.setStrokeColor(lineColor());
    setMeasurementDash(context);
}

std::shared_ptr<Label> ToolView::makeLabel(Size size, float fontSize, Color textColor)
{
    auto label = std::make_shared<Label>(Rect { { 0, 0 }, size });
    label->setBackgroundColor(Color::clearColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(textColor);
    label->setFont(Font::fontWithName("Helvetica-Bold", fontSize));
    return label;
}

std::shared_ptr<Label> ToolView::makeBorderedLabel(Size size, float fontSize)
{
    auto label = std::make_shared<Label>(Rect { { 0, 0 }, size });
    label->setBackgroundColor(Color::clearColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(Color::whiteColor());
    label->layer().setBorderColor(Color::whiteColor());
    label->layer().setBorderWidth(2.0f);
    label->layer().setCornerRadius(6.0f);
    label->setFont(Font::fontWithName("Helvetica-Bold", fontSize));
    return label;
}

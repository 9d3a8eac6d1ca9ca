#pragma once

#include "platform/Button.h"
#include "platform/GraphicsContext.h"
#include "platform/Label.h"
#include "platform/View.h"

#include <memory>

// The interface through which the shell drives whichever measuring tool is on screen, and the
// machinery every tool shares: points per inch, unit conversion, the drawing prologue and the
// measurement labels. The tools report nothing back.
class ToolView : public platform::View {
public:
    using Point = platform::Point;
    using Rect = platform::Rect;
    using Size = platform::Size;
    using OptionalColor = platform::OptionalColor;

    // Inches per millimetre, as the nearest single-precision float.
    static constexpr float kInchesPerMillimetre = 0.03937008f;

    // Requests a redraw and nothing else: the figure is not moved.
    virtual void updateCenter();
    virtual void updateLineWidth(float width);
    virtual void updateMetric(int metric);
    virtual void updateLineColor(const OptionalColor& line, const OptionalColor& bgColor);

    bool isLocked() const { return locked; }
    void setLocked(bool value) { locked = value; }
    int metric() const { return _metric; }
    void setMetric(int value) { _metric = value; }
    float lineWidth() const { return _lineWidth; }
    void setLineWidth(float value) { _lineWidth = value; }
    const OptionalColor& bgColor() const { return _bgColor; }
    void setBgColor(const OptionalColor& value) { _bgColor = value; }
    const OptionalColor& lineColor() const { return _lineColor; }
    void setLineColor(const OptionalColor& value) { _lineColor = value; }

    float pointsPerInch() const { return ppi; }

    // Every drawing pass starts by filling the whole view with the background colour.
    bool isOpaque() const override { return _bgColor && _bgColor->alpha >= 1.0f; }

protected:
    // Fixes the points per inch: a phone's 163, or the hardware model's on any other idiom.
    explicit ToolView(Rect frame);

    // Fill with the background, then width, stroke colour and the 6-on 3-off dash.
    void drawPrologue(platform::GraphicsContext&, Rect);
    static void setMeasurementDash(platform::GraphicsContext&);

    // A label placed by its centre, with no text until the first drawing pass.
    std::shared_ptr<platform::Label> makeLabel(Size size, float fontSize, platform::Color textColor);
    // The same with a white 2-point border and rounded corners.
    std::shared_ptr<platform::Label> makeBorderedLabel(Size size, float fontSize);

    static float inchesFromPoints(float length, float pointsPerInch) { return (length * 1.0f) / pointsPerInch; }
    static float millimetresFromInches(float inches) { return inches / kInchesPerMillimetre; }

    bool locked { false };
    int _metric { 0 };
    float _lineWidth { 0 };
    OptionalColor _bgColor;
    OptionalColor _lineColor;
    float ppi { 0 };
};

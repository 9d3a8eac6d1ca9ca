#pragma once

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/View.h"

#include <atomic>

// A filled callout: a box with curved corners and, under the middle of its bottom edge, a pin
// 20 points wide and 15 high whose tip is the view's bottom centre. It draws only its own
// shape; subviews draw over it.
class UIPinView : public platform::View {
public:
    explicit UIPinView(platform::Rect frame);

    // NOTE: Setters request no redraw; a change shows at the next drawing the platform asks for.
    const platform::OptionalColor& strokeColor() const { return _strokeColor; }
    void setStrokeColor(const platform::OptionalColor& color) { _strokeColor = color; }
    const platform::OptionalColor& bgColor() const { return _bgColor; }
    void setBgColor(const platform::OptionalColor& color) { _bgColor = color; }
    platform::Point pinPoint() const { return _pinPoint.load(); }
    void setPinPoint(platform::Point point) { _pinPoint.store(point); }
    float cornerRadius() const { return _cornerRadius.load(); }
    void setCornerRadius(float radius) { _cornerRadius.store(radius); }
    float lineWidth() const { return _lineWidth.load(); }
    void setLineWidth(float width) { _lineWidth.store(width); }

    void drawRect(platform::Rect) override;

private:
    platform::OptionalColor _strokeColor;
    platform::OptionalColor _bgColor;
    // Read and written whole, never one coordinate at a time.
    std::atomic<platform::Point> _pinPoint { platform::Point {} };
    std::atomic<float> _cornerRadius { 0.0f };
    std::atomic<float> _lineWidth { 0.0f };
};

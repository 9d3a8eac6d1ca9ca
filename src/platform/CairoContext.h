#pragma once

#include "platform/GraphicsContext.h"

#include <cairo.h>

namespace platform {

// Draws on a Cairo context. Cairo stops drawing for good once it meets one bad value (a
// negative or non-finite width, a non-finite coordinate), so such values are dropped here: the
// rest of the frame still draws.
class CairoContext final : public GraphicsContext {
public:
    explicit CairoContext(cairo_t*);

    // What a drawing pass put on its surface: an opaque fill of the whole surface first (when it
    // began so), and the device-pixel box that holds everything drawn after it.
    struct Ink {
        OptionalColor baseFill;
        bool bounded { true };
        bool empty { true };
        double x0 { 0 }, y0 { 0 }, x1 { 0 }, y1 { 0 };
    };
    const Ink& ink() const { return m_ink; }

    void setShouldAntialias(bool) override;
    void setFillColor(const OptionalColor&) override;
    void setStrokeColor(const OptionalColor&) override;
    void setLineWidth(float) override;
    void setLineDash(float phase, const float* lengths, int count) override;
    void fillRect(Rect) override;
    void beginPath() override;
    void moveTo(Point) override;
    void addLineTo(Point) override;
    void addCurveTo(Point control1, Point control2, Point end) override;
    void addArc(Point center, float radius, float startAngle, float endAngle, int clockwise) override;
    void closePath() override;
    void strokePath() override;
    void fillPath() override;
    void drawPath(PathDrawingMode) override;

private:
    void applyColor(const OptionalColor&);
    void addInk(double x0, double y0, double x1, double y1);
    void addPathInk(double outset);

    cairo_t* m_cairo;
    OptionalColor m_fill;
    OptionalColor m_stroke;
    bool m_hasPath { false };
    bool m_painted { false };
    Ink m_ink;
};

}

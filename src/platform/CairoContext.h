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

    cairo_t* m_cairo;
    OptionalColor m_fill;
    OptionalColor m_stroke;
    bool m_hasPath { false };
};

}

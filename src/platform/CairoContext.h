#pragma once

#include "platform/GraphicsContext.h"

#include <cairo.h>
#include <vector>

namespace platform {

// Draws on a Cairo context. Cairo stops drawing for good once it meets one bad value (a
// negative or non-finite width, a non-finite coordinate, a transform that cannot be inverted, a
// font of no size), so such values are dropped here: the rest of the frame still draws. The
// Cairo context's own state is as it was once this one is gone.
class CairoContext final : public GraphicsContext {
public:
    explicit CairoContext(cairo_t*);
    ~CairoContext() override;
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;

    // Applies `transform` to a Cairo context unless the result would squash the plane flat or
    // have no value; returns whether it did. Nothing drawn under such a transform would show.
    static bool concatIfUsable(cairo_t*, const AffineTransform&);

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

    void saveGState() override;
    void restoreGState() override;
    void translateCTM(float tx, float ty) override;
    void scaleCTM(float sx, float sy) override;
    void concatCTM(const AffineTransform&) override;
    void clipToRect(Rect) override;
    void drawImage(const Image&, Rect, InterpolationQuality) override;
    void drawText(const TextLayout&, Point origin) override;

private:
    struct SavedState {
        OptionalColor fill;
        OptionalColor stroke;
        bool collapsed;
    };

    void applyColor(const OptionalColor&);
    void addInk(double x0, double y0, double x1, double y1);
    void addPathInk(double outset);

    cairo_t* m_cairo;
    OptionalColor m_fill;
    OptionalColor m_stroke;
    bool m_hasPath { false };
    // Set by a transform or clip that leaves nothing to draw into, until the matching restore.
    bool m_collapsed { false };
    std::vector<SavedState> m_saved;
    bool m_painted { false };
    Ink m_ink;
};

}

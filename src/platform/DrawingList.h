#pragma once

#include "platform/GraphicsContext.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A drawing pass kept as its calls, to be played again on another context. Played under a
// clip of whole device pixels it gives, inside the clip, exactly what the whole pass gives, so
// a view can redraw only the few pixels that changed without its drawRect knowing.
class DrawingList final : public GraphicsContext {
public:
    void setShouldAntialias(bool on) override { add(Op::Antialias, { on ? 1.0f : 0.0f }); }
    void setFillColor(const OptionalColor& c) override { add(Op::FillColor, {}, c); }
    void setStrokeColor(const OptionalColor& c) override { add(Op::StrokeColor, {}, c); }
    void setLineWidth(float w) override { add(Op::LineWidth, { w }); }
    void setLineDash(float phase, const float* lengths, int count) override;
    void fillRect(Rect r) override { add(Op::FillRect, { r.origin.x, r.origin.y, r.size.width, r.size.height }); }
    void beginPath() override { add(Op::BeginPath, {}); }
    void moveTo(Point p) override { add(Op::MoveTo, { p.x, p.y }); }
    void addLineTo(Point p) override { add(Op::LineTo, { p.x, p.y }); }
    void addCurveTo(Point c1, Point c2, Point e) override { add(Op::CurveTo, { c1.x, c1.y, c2.x, c2.y, e.x, e.y }); }
    void addArc(Point c, float radius, float start, float end, int clockwise) override
    {
        add(Op::Arc, { c.x, c.y, radius, start, end, clockwise ? 1.0f : 0.0f });
    }
    void closePath() override { add(Op::ClosePath, {}); }
    void strokePath() override { add(Op::StrokePath, {}); }
    void fillPath() override { add(Op::FillPath, {}); }
    void drawPath(PathDrawingMode mode) override { add(Op::DrawPath, { static_cast<float>(mode) }); }
    void saveGState() override { add(Op::Save, {}); }
    void restoreGState() override { add(Op::Restore, {}); }
    void translateCTM(float tx, float ty) override { add(Op::Translate, { tx, ty }); }
    void scaleCTM(float sx, float sy) override { add(Op::Scale, { sx, sy }); }
    void concatCTM(const AffineTransform& m) override { add(Op::Concat, { m.a, m.b, m.c, m.d, m.tx, m.ty }); }
    void clipToRect(Rect r) override { add(Op::Clip, { r.origin.x, r.origin.y, r.size.width, r.size.height }); }
    // NOTE: A drawing pass draws paths only; text and images belong to the views that show
    // them (labels, buttons, banners), which paint them outside the pass. The list keeps no
    // reference to either, so it cannot play them again.
    void drawImage(const Image&, Rect, InterpolationQuality) override { assert(!"drawImage in a drawing pass"); }
    void drawText(const TextLayout&, Point) override { assert(!"drawText in a drawing pass"); }

    // Makes the same calls, in the same order, on `target`.
    void replay(GraphicsContext& target) const { replay(target, 0, m_calls.size(), {}); }
    // The same for calls [from, to). A call that paints (a stroke, a fill, a filled rectangle)
    // is left out where `paints` says no; a path it would have used up is then dropped.
    void replay(GraphicsContext& target, size_t from, size_t to, const std::function<bool(size_t)>& paints) const;
    // Whether call `index` paints, and whether it paints the current path.
    bool isPaint(size_t index) const;
    bool isPathPaint(size_t index) const;
    // The rectangle of a fillRect call.
    Rect filledRect(size_t index) const;
    void clear();
    size_t size() const { return m_calls.size(); }

private:
    enum class Op : uint8_t {
        Antialias,
        FillColor,
        StrokeColor,
        LineWidth,
        LineDash,
        FillRect,
        BeginPath,
        MoveTo,
        LineTo,
        CurveTo,
        Arc,
        ClosePath,
        StrokePath,
        FillPath,
        DrawPath,
        Save,
        Restore,
        Translate,
        Scale,
        Concat,
        Clip,
    };
    struct Call {
        Op op;
        // The arguments start here in m_args; a colour call's colour is in m_colors.
        uint32_t first;
    };
    void add(Op, std::initializer_list<float> args, const OptionalColor& color = std::nullopt);

    std::vector<Call> m_calls;
    std::vector<float> m_args;
    std::vector<OptionalColor> m_colors;
};

}

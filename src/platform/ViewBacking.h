#pragma once

#include "platform/Color.h"
#include "platform/DrawingList.h"
#include "platform/FrameDamage.h"
#include "platform/Geometry.h"

#include <cairo.h>
#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

class View;

// What the compositor keeps of a view that draws: its last drawing pass, kept as its calls, and
// the pixels made of it. The pass is recorded again only after setNeedsDisplay, when first shown,
// or when the view's size changes; a frame otherwise copies what is already there, and only
// what changed since it was last copied.
class ViewBacking {
public:
    ViewBacking();
    ~ViewBacking();
    ViewBacking(const ViewBacking&) = delete;
    ViewBacking& operator=(const ViewBacking&) = delete;

    // Draws the view's pass with `cr` in the view's bounds, recording it first where it is due.
    // Returns whether it painted the backing (rather than copying it row by row, or drawing it
    // straight onto the frame as its base layer, which report their own damage).
    bool render(View&, cairo_t*, float pixelScale);

    // A pass is drawn again in square tiles of this many pixels, whole tiles at a time.
    static constexpr int kTileSide = 64;

private:
    struct PixelScale {
        double x, y;
    };

    // Draws the last pass straight onto the frame when the view is the frame's base layer on
    // whole pixels; returns false, drawing nothing, where it is not.
    bool renderAsBase(const View&, cairo_t*, float pixelScale, int width, int height, bool newPass);
    // Plays the last pass onto `target`, only inside `boxes` unless they are nothing.
    void playDrawing(Rect bounds, cairo_surface_t* target, PixelScale,
        const std::optional<std::vector<PixelRect>>& boxes, bool clearFirst) const;
    // Measures the last pass (without drawing it) at the size of `target`, and notes it as the
    // one shown; gives the pixels that may differ from the pass before it, or nothing when
    // that is not known.
    std::optional<std::vector<PixelRect>> noteNewPass(Rect bounds, cairo_surface_t* target, PixelScale, bool fresh);
    void releaseSurface();

    // The last drawing pass, kept as its calls: a few kilobytes, where its pixels would be
    // megabytes for a view that fills the screen.
    DrawingList m_drawing;
    bool m_recorded { false };
    // For each call of the pass that paints, the pixels it can touch, at the scale measured.
    std::vector<PixelRect> m_paintBoxes;
    PixelScale m_measuredScale { 0, 0 };
    // The opaque colour that the pass's first call spreads over the whole surface, and that call.
    OptionalColor m_baseFill;
    size_t m_baseFillIndex { 0 };
    cairo_surface_t* m_surface { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    bool m_opaque { false };
    // Pixels of the backing drawn anew since it was last copied (empty: none; nothing: not
    // known), and the box of what the last pass drew over its background, with that fill.
    std::optional<std::vector<PixelRect>> m_owed;
    // The same for a view drawn straight onto the frame as its base layer.
    std::optional<std::vector<PixelRect>> m_baseOwed;
    std::optional<PixelRect> m_lastInk;
    OptionalColor m_lastBaseFill;
    // Tells this view's frames apart from another's in the frame's bookkeeping.
    unsigned long long m_serial;
};

}

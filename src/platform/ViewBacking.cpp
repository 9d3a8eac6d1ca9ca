#include "platform/ViewBacking.h"

#include "platform/CairoContext.h"
#include "platform/PixelAlignedCopy.h"
#include "platform/View.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

static unsigned long long s_lastSerial = 0;

ViewBacking::ViewBacking()
    : m_serial(++s_lastSerial)
{
}

ViewBacking::~ViewBacking() { releaseSurface(); }

void ViewBacking::releaseSurface()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
}

// Sides of a backing: whole pixels, none for a size without a value, and at most this many, so
// that a view of absurd bounds costs bounded memory (it shows its top left part).
static constexpr int kMaxBackingSide = 8192;

static int backingSide(float points, float scale)
{
    float pixels = std::ceil(points * scale);
    if (!(pixels > 0))
        return 0;
    return pixels >= float(kMaxBackingSide) ? kMaxBackingSide : static_cast<int>(pixels);
}

// The pixel boxes of a pass reach this far past the surface's edges at most: far-off ink is cut
// there. Each box has a pixel more each side for antialiasing.
static constexpr int kEdgeMargin = 2;

static int pixelBelow(double v, int size)
{
    return static_cast<int>(std::floor(std::clamp(v, double(-kEdgeMargin), double(size + kEdgeMargin)))) - 1;
}

static int pixelAbove(double v, int size)
{
    return static_cast<int>(std::ceil(std::clamp(v, double(-kEdgeMargin), double(size + kEdgeMargin)))) + 1;
}

// How far past a path, in line widths, a stroke's mitre joins can reach: Cairo's default mitre
// limit of 10 lets a join run five widths past its corner.
static constexpr double kMiterReach = 5;

// Each box is a pass played again.
static constexpr size_t kMaxBoxes = 8;

// Adds boxes to a list of boxes that do not overlap.
static void appendBoxes(std::vector<PixelRect>& to, const std::vector<PixelRect>& boxes)
{
    for (PixelRect r : boxes) {
        if (r.width > 0 && r.height > 0)
            addBox(to, r, BoxFold::Overlapping);
    }
    limitBoxes(to, kMaxBoxes);
}

std::optional<std::vector<PixelRect>> ViewBacking::noteNewPass(Rect bounds, cairo_surface_t* target, PixelScale scale,
    bool fresh)
{
    // The pass is played once with everything clipped: the paths are built and measured, and
    // no pixel is touched.
    cairo_t* m = cairo_create(target);
    cairo_rectangle(m, 0, 0, 0, 0);
    cairo_clip(m);
    cairo_scale(m, scale.x, scale.y);
    cairo_translate(m, -bounds.origin.x, -bounds.origin.y);
    // Boxes are kept within the view's own pixels, whatever surface it is measured on.
    int w = backingSide(bounds.size.width, static_cast<float>(scale.x));
    int h = backingSide(bounds.size.height, static_cast<float>(scale.y));
    // Where each call that paints can touch, so that a tile it misses is spared it.
    m_paintBoxes.assign(m_drawing.size(), PixelRect {});
    m_measuredScale = scale;
    auto deviceBox = [&](double x0, double y0, double x1, double y1) {
        double xs[] = { x0, x1, x1, x0 }, ys[] = { y0, y0, y1, y1 };
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            double x = xs[i], y = ys[i];
            cairo_user_to_device(m, &x, &y);
            if (!std::isfinite(x) || !std::isfinite(y))
                return PixelRect { -kEdgeMargin, -kEdgeMargin, w + 2 * kEdgeMargin, h + 2 * kEdgeMargin };
            minX = i ? std::min(minX, x) : x, maxX = i ? std::max(maxX, x) : x;
            minY = i ? std::min(minY, y) : y, maxY = i ? std::max(maxY, y) : y;
        }
        int ix0 = pixelBelow(minX, w), iy0 = pixelBelow(minY, h);
        return PixelRect { ix0, iy0, pixelAbove(maxX, w) - ix0, pixelAbove(maxY, h) - iy0 };
    };
    CairoContext::Ink ink;
    {
        CairoContext context(m);
        for (size_t i = 0; i < m_drawing.size(); ++i) {
            if (m_drawing.isPathPaint(i)) {
                double x0, y0, x1, y1;
                cairo_path_extents(m, &x0, &y0, &x1, &y1);
                // As far as mitre joins reach, and a pixel more for antialiasing.
                double outset = cairo_get_line_width(m) * kMiterReach + 1;
                m_paintBoxes[i] = deviceBox(x0 - outset, y0 - outset, x1 + outset, y1 + outset);
            } else if (m_drawing.isPaint(i)) {
                Rect r = m_drawing.filledRect(i);
                m_paintBoxes[i] = deviceBox(r.minX(), r.minY(), r.maxX(), r.maxY());
            }
            m_drawing.replay(context, i, i + 1, {});
        }
        ink = context.ink();
    }
    cairo_destroy(m);
    // The base fill: the first call that paints fills the whole surface with an opaque colour.
    m_baseFill = std::nullopt;
    for (size_t i = 0; i < m_drawing.size(); ++i) {
        if (!m_drawing.isPaint(i))
            continue;
        const PixelRect& r = m_paintBoxes[i];
        if (!m_drawing.isPathPaint(i) && ink.baseFill && ink.baseFill->alpha >= 1 && r.x <= 0 && r.y <= 0
            && r.maxX() >= w && r.maxY() >= h) {
            m_baseFill = ink.baseFill;
            m_baseFillIndex = i;
        }
        break;
    }
    std::optional<PixelRect> box;
    if (ink.bounded && ink.baseFill) {
        box = PixelRect {};
        if (!ink.empty) {
            int x0 = pixelBelow(ink.x0, w), y0 = pixelBelow(ink.y0, h);
            int x1 = pixelAbove(ink.x1, w), y1 = pixelAbove(ink.y1, h);
            box = PixelRect { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
        }
    }
    std::optional<std::vector<PixelRect>> changed;
    if (!fresh && box && m_lastInk && m_lastBaseFill == ink.baseFill) {
        changed.emplace();
        appendBoxes(*changed, { *m_lastInk, *box });
    }
    m_lastInk = box;
    m_lastBaseFill = ink.baseFill;
    return changed;
}

void ViewBacking::playDrawing(Rect bounds, cairo_surface_t* target, PixelScale scale,
    const std::optional<std::vector<PixelRect>>& boxes, bool clearFirst) const
{
    // NOTE: The pass is played tile by tile, each under a clip of that one tile, whether the
    // whole surface is drawn or a few boxes of it. Cairo cuts the path's edges at the clip, and
    // a cut edge rounds differently by a few levels of antialiasing: only a fixed grid of clips
    // draws every pixel the same in a full pass and in a partial one.
    constexpr int kTile = kTileSide;
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    int columns = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<char> due(static_cast<size_t>(columns) * static_cast<size_t>(rows), boxes ? 0 : 1);
    bool measured = m_paintBoxes.size() == m_drawing.size() && m_measuredScale.x == scale.x
        && m_measuredScale.y == scale.y;
    if (boxes) {
        for (auto& r : *boxes) {
            int x0 = std::max(0, r.x), x1 = std::min(w, r.maxX()), y0 = std::max(0, r.y), y1 = std::min(h, r.maxY());
            if (x0 >= x1 || y0 >= y1)
                continue;
            int c0 = x0 / kTile, c1 = (x1 - 1) / kTile, r0 = y0 / kTile, r1 = (y1 - 1) / kTile;
            for (int row = r0; row <= r1; ++row)
                for (int column = c0; column <= c1; ++column)
                    due[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = 1;
        }
    }
    // Tiles that nothing but the opaque base fill touches are that colour whole, whatever the
    // clip: they are filled together, and the pass is played only over the others.
    bool plain = measured && m_baseFill;
    Color plainColor = m_baseFill.value_or(Color {});
    cairo_t* d = cairo_create(target);
    std::vector<PixelRect> plainTiles;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!due[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)])
                continue;
            PixelRect tile { column * kTile, row * kTile, kTile, kTile };
            auto paints = [&](size_t i) {
                const PixelRect& r = m_paintBoxes[i];
                return r.x < tile.maxX() && tile.x < r.maxX() && r.y < tile.maxY() && tile.y < r.maxY();
            };
            if (plain) {
                bool touched = false;
                for (size_t i = m_baseFillIndex + 1; i < m_drawing.size() && !touched; ++i)
                    touched = m_drawing.isPaint(i) && paints(i);
                if (!touched) {
                    plainTiles.push_back(tile);
                    continue;
                }
            }
            cairo_save(d);
            cairo_new_path(d); // a pass may end with a path it never used
            cairo_rectangle(d, tile.x, tile.y, tile.width, tile.height);
            cairo_clip(d);
            if (clearFirst) {
                cairo_set_operator(d, CAIRO_OPERATOR_CLEAR);
                cairo_paint(d);
                cairo_set_operator(d, CAIRO_OPERATOR_OVER);
            }
            cairo_scale(d, scale.x, scale.y);
            cairo_translate(d, -bounds.origin.x, -bounds.origin.y);
            {
                CairoContext context(d);
                m_drawing.replay(context, 0, m_drawing.size(), measured ? paints : std::function<bool(size_t)> {});
            }
            cairo_restore(d);
        }
    }
    if (!plainTiles.empty()) {
        cairo_new_path(d);
        for (auto& tile : plainTiles)
            cairo_rectangle(d, tile.x, tile.y, tile.width, tile.height);
        cairo_set_source_rgba(d, plainColor.red, plainColor.green, plainColor.blue, plainColor.alpha);
        cairo_fill(d);
    }
    cairo_destroy(d);
    cairo_surface_mark_dirty(target);
}

bool ViewBacking::renderAsBase(const View& view, cairo_t* cr, float scale, int width, int height, bool newPass)
{
    // A background of its own is painted whole under the drawing each frame.
    if (view.backgroundColor() && view.backgroundColor()->alpha > 0)
        return false;
    Rect bounds = view.bounds();
    cairo_surface_t* target = directImageTarget(cr);
    if (!target)
        return false;
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    if (width < tw || height < th)
        return false;
    cairo_save(cr);
    cairo_translate(cr, bounds.origin.x, bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    auto offset = wholePixelOffset(cr);
    bool unclipped = clipsNothingOf(cr, tw, th);
    cairo_restore(cr);
    if (!offset || *offset != std::pair { 0, 0 } || !unclipped)
        return false;
    // The view must cover every pixel of the frame whole: a part-covered last column would be
    // blended with whatever the frame held before. Short of the edge by rounding alone, the
    // drawing is stretched by as much so that its background reaches it.
    double pw = double(bounds.size.width) * scale, ph = double(bounds.size.height) * scale;
    constexpr double kRoundingShortfall = 1e-3, kStretchPast = 1e-6;
    if (!(pw >= tw - kRoundingShortfall) || !(ph >= th - kRoundingShortfall))
        return false;
    PixelScale exact { pw < tw ? (tw + kStretchPast) / double(bounds.size.width) : double(scale),
        ph < th ? (th + kStretchPast) / double(bounds.size.height) : double(scale) };
    // NOTE: The base layer needs no backing: it is drawn again only where it changed or where
    // something lay over it in the last frame, which spares a copy of the whole window in memory
    // and the first touch of all its pages at launch.
    FrameDamage* damage = FrameDamage::current();
    // What changed since this view was last drawn onto its usual frame: a snapshot drawn in
    // between leaves it owed.
    if (newPass) {
        auto changed = noteNewPass(bounds, target, exact, false);
        if (!changed || !m_baseOwed)
            m_baseOwed = std::nullopt;
        else
            appendBoxes(*m_baseOwed, *changed);
    }
    std::optional<std::vector<PixelRect>> boxes;
    if (m_baseOwed && damage && damage->previousFrameValid() && damage->previousBase() == m_serial) {
        boxes = *m_baseOwed;
        appendBoxes(*boxes, damage->overlaysToRestore(view, *m_baseOwed));
    }
    playDrawing(bounds, target, exact, boxes, false);
    if (!damage || !damage->isSnapshot())
        m_baseOwed.emplace();
    if (damage) {
        damage->setBase(m_serial);
        for (auto& r : boxes ? *boxes : std::vector<PixelRect> { { 0, 0, tw, th } })
            damage->addCopied(r);
    }
    releaseSurface();
    m_owed = std::nullopt;
    return true;
}

bool ViewBacking::render(View& view, cairo_t* cr, float scale)
{
    if (!view.drawsContent())
        return false;
    Rect bounds = view.bounds();
    int width = backingSide(bounds.size.width, scale);
    int height = backingSide(bounds.size.height, scale);
    if (width <= 0 || height <= 0)
        return false;
    bool newPass = false;
    if (view.needsDisplay() || !m_recorded) {
        bool draws = view.recordDrawing(m_drawing);
        m_recorded = true;
        newPass = true;
        if (!draws) {
            releaseSurface();
            return false;
        }
    }
    bool opaque = view.isOpaque();
    if (opaque && renderAsBase(view, cr, scale, width, height, newPass))
        return false;
    bool fresh = false;
    if (!m_surface || width != m_width || height != m_height || opaque != m_opaque) {
        releaseSurface();
        m_surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            releaseSurface();
            return false;
        }
        m_width = width;
        m_height = height;
        m_opaque = opaque;
        fresh = true;
    }
    if (newPass || fresh) {
        auto changed = noteNewPass(bounds, m_surface, { scale, scale }, fresh);
        playDrawing(bounds, m_surface, { scale, scale }, changed, !opaque && !fresh);
        // Anything not yet copied stays owed: two passes between copies add up.
        if (!changed || !m_owed)
            m_owed = std::nullopt;
        else
            appendBoxes(*m_owed, *changed);
    }
    cairo_save(cr);
    cairo_translate(cr, bounds.origin.x, bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    FrameDamage* damage = FrameDamage::current();
    bool snapshot = damage && damage->isSnapshot();
    if (m_opaque && copyPixelAligned(cr, m_surface, m_owed, m_serial)) {
        if (!snapshot)
            m_owed.emplace();
        cairo_restore(cr);
        return false;
    }
    if (!snapshot)
        m_owed = std::nullopt;
    cairo_set_source_surface(cr, m_surface, 0, 0);
    if (m_opaque) {
        // Opaque pixels replace what is below: a copy, not a blend.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
    return true;
}

}

#include "platform/CairoContext.h"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include <vector>

namespace platform {

static bool finite(float v) { return std::isfinite(v); }
static bool finite(Point p) { return p.isFinite(); }

CairoContext::CairoContext(cairo_t* cairo)
    : m_cairo(cairo)
{
    cairo_save(m_cairo);
    // The platform's defaults: 1-point lines, butt caps, mitre joins, solid strokes.
    cairo_set_line_width(m_cairo, 1.0);
    cairo_new_path(m_cairo);
    // Curves flattened to within a quarter of a device pixel look the same and stroke faster:
    // a dashed circle across the screen is hundreds of dashes.
    cairo_set_tolerance(m_cairo, 0.25);
}

CairoContext::~CairoContext()
{
    while (!m_saved.empty())
        restoreGState();
    cairo_new_path(m_cairo);
    cairo_restore(m_cairo);
}

static bool finite(const cairo_matrix_t& m)
{
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy)
        && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Cairo takes a matrix only when the product with its own, and that product's inverse, have
// values; one it refuses stops the context for good.
static bool concatMatrix(cairo_t* cr, const cairo_matrix_t& m)
{
    if (!finite(m))
        return false;
    cairo_matrix_t current, product;
    cairo_get_matrix(cr, &current);
    cairo_matrix_multiply(&product, &m, &current);
    cairo_matrix_t inverse = product, own = m;
    if (!finite(product) || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS || !finite(inverse)
        || cairo_matrix_invert(&own) != CAIRO_STATUS_SUCCESS || !finite(own))
        return false;
    // Cairo's own step keeps its inverse as it always has, so what is drawn is to the bit the same.
    cairo_transform(cr, &m);
    return true;
}

bool CairoContext::concatIfUsable(cairo_t* cr, const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return concatMatrix(cr, m);
}

void CairoContext::setShouldAntialias(bool on)
{
    cairo_set_antialias(m_cairo, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CairoContext::setFillColor(const OptionalColor& color) { m_fill = color; }
void CairoContext::setStrokeColor(const OptionalColor& color) { m_stroke = color; }

void CairoContext::setLineWidth(float width)
{
    if (!finite(width) || width < 0)
        return;
    cairo_set_line_width(m_cairo, width);
}

void CairoContext::setLineDash(float phase, const float* lengths, int count)
{
    if (count <= 0 || !lengths) {
        cairo_set_dash(m_cairo, nullptr, 0, 0);
        return;
    }
    std::vector<double> dashes;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        if (!finite(lengths[i]) || lengths[i] < 0)
            return;
        dashes.push_back(lengths[i]);
        total += lengths[i];
    }
    if (total <= 0 || !finite(phase))
        return;
    cairo_set_dash(m_cairo, dashes.data(), count, phase);
}

void CairoContext::applyColor(const OptionalColor& color)
{
    cairo_set_source_rgba(m_cairo, color->red, color->green, color->blue, color->alpha);
}

// Grows the ink box by a user-space box, taken to device pixels.
void CairoContext::addInk(double x0, double y0, double x1, double y1)
{
    double xs[] = { x0, x1, x1, x0 }, ys[] = { y0, y0, y1, y1 };
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(m_cairo, &x, &y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            m_ink.bounded = false;
            return;
        }
        if (m_ink.empty) {
            m_ink.x0 = m_ink.x1 = x, m_ink.y0 = m_ink.y1 = y;
            m_ink.empty = false;
        }
        m_ink.x0 = std::min(m_ink.x0, x), m_ink.x1 = std::max(m_ink.x1, x);
        m_ink.y0 = std::min(m_ink.y0, y), m_ink.y1 = std::max(m_ink.y1, y);
    }
}

// The current path's box, grown by `outset` user units for line width, joins and caps.
void CairoContext::addPathInk(double outset)
{
    double x0, y0, x1, y1;
    cairo_path_extents(m_cairo, &x0, &y0, &x1, &y1);
    addInk(x0 - outset, y0 - outset, x1 + outset, y1 + outset);
}

void CairoContext::fillRect(Rect r)
{
    if (m_collapsed || !m_fill || !finite(r.origin) || !finite(r.size.width) || !finite(r.size.height))
        return;
    bool first = !m_painted;
    m_painted = true;
    if (first && m_fill->alpha >= 1) {
        cairo_surface_t* target = cairo_get_target(m_cairo);
        double x0 = r.origin.x, y0 = r.origin.y, x1 = r.origin.x + r.size.width, y1 = r.origin.y + r.size.height;
        cairo_user_to_device(m_cairo, &x0, &y0);
        cairo_user_to_device(m_cairo, &x1, &y1);
        bool whole = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE && std::min(x0, x1) <= 0
            && std::min(y0, y1) <= 0 && std::max(x0, x1) >= cairo_image_surface_get_width(target)
            && std::max(y0, y1) >= cairo_image_surface_get_height(target);
        if (whole)
            m_ink.baseFill = m_fill;
        else
            addInk(r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height);
    } else {
        addInk(r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height);
    }
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
    applyColor(m_fill);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void CairoContext::beginPath()
{
    cairo_new_path(m_cairo);
    m_hasPath = false;
}

void CairoContext::moveTo(Point p)
{
    if (m_collapsed || !finite(p))
        return;
    cairo_move_to(m_cairo, p.x, p.y);
    m_hasPath = true;
}

void CairoContext::addLineTo(Point p)
{
    if (m_collapsed || !finite(p))
        return;
    if (cairo_has_current_point(m_cairo))
        cairo_line_to(m_cairo, p.x, p.y);
    else
        cairo_move_to(m_cairo, p.x, p.y);
    m_hasPath = true;
}

void CairoContext::addCurveTo(Point c1, Point c2, Point end)
{
    if (m_collapsed || !finite(c1) || !finite(c2) || !finite(end))
        return;
    if (!cairo_has_current_point(m_cairo))
        cairo_move_to(m_cairo, c1.x, c1.y);
    cairo_curve_to(m_cairo, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    m_hasPath = true;
}

void CairoContext::addArc(Point center, float radius, float startAngle, float endAngle, int clockwise)
{
    if (m_collapsed || !finite(center) || !finite(radius) || !finite(startAngle) || !finite(endAngle))
        return;
    double r = std::fabs(radius);
    if (clockwise)
        cairo_arc_negative(m_cairo, center.x, center.y, r, startAngle, endAngle);
    else
        cairo_arc(m_cairo, center.x, center.y, r, startAngle, endAngle);
    m_hasPath = true;
}

void CairoContext::closePath()
{
    if (cairo_has_current_point(m_cairo))
        cairo_close_path(m_cairo);
}

void CairoContext::strokePath()
{
    if (!m_collapsed && m_stroke && m_hasPath) {
        // Mitre joins reach up to ten half-widths out; a pixel more for antialiasing.
        m_painted = true;
        addPathInk(cairo_get_line_width(m_cairo) * 5 + 1);
        applyColor(m_stroke);
        cairo_stroke(m_cairo);
    }
    beginPath();
}

void CairoContext::fillPath()
{
    if (!m_collapsed && m_fill && m_hasPath) {
        m_painted = true;
        addPathInk(1);
        applyColor(m_fill);
        cairo_fill(m_cairo);
    }
    beginPath();
}

void CairoContext::drawPath(PathDrawingMode mode)
{
    switch (mode) {
    case PathDrawingMode::Stroke:
        strokePath();
        return;
    case PathDrawingMode::Fill:
    case PathDrawingMode::EvenOddFill:
        cairo_set_fill_rule(m_cairo,
            mode == PathDrawingMode::Fill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        fillPath();
        cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
        return;
    case PathDrawingMode::FillStroke:
        if (!m_collapsed && m_fill && m_hasPath) {
            m_painted = true;
            addPathInk(1);
            applyColor(m_fill);
            cairo_fill_preserve(m_cairo);
        }
        strokePath();
        return;
    }
}

void CairoContext::saveGState()
{
    cairo_save(m_cairo);
    m_saved.push_back({ m_fill, m_stroke, m_collapsed });
}

void CairoContext::restoreGState()
{
    // An unmatched restore would pop the state of whoever made this context.
    if (m_saved.empty())
        return;
    cairo_restore(m_cairo);
    m_fill = m_saved.back().fill;
    m_stroke = m_saved.back().stroke;
    m_collapsed = m_saved.back().collapsed;
    m_saved.pop_back();
}

void CairoContext::translateCTM(float tx, float ty)
{
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, tx, ty);
    if (!m_collapsed && !concatMatrix(m_cairo, m))
        m_collapsed = true;
}

void CairoContext::scaleCTM(float sx, float sy)
{
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    if (!m_collapsed && !concatMatrix(m_cairo, m))
        m_collapsed = true;
}

void CairoContext::concatCTM(const AffineTransform& t)
{
    if (!m_collapsed && !concatIfUsable(m_cairo, t))
        m_collapsed = true;
}

// Runs `fn` with an empty path, then gives back the path being built: clipping and text need a
// path or a current point of their own.
template<class Fn>
static void withPathSetAside(cairo_t* cr, bool hasPath, Fn fn)
{
    cairo_path_t* path = hasPath ? cairo_copy_path(cr) : nullptr;
    cairo_new_path(cr);
    fn();
    cairo_new_path(cr);
    if (path) {
        if (path->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
}

void CairoContext::clipToRect(Rect r)
{
    if (m_collapsed)
        return;
    if (!finite(r.origin) || !finite(r.size.width) || !finite(r.size.height)) {
        m_collapsed = true;
        return;
    }
    withPathSetAside(m_cairo, m_hasPath, [&] {
        cairo_rectangle(m_cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_clip(m_cairo);
    });
}

void CairoContext::drawImage(const Image& image, Rect rect, InterpolationQuality quality)
{
    Size pixels = image.size();
    if (m_collapsed || !finite(rect.origin) || !(rect.size.width > 0 && rect.size.height > 0)
        || !finite(rect.size.width) || !finite(rect.size.height) || !(pixels.width > 0 && pixels.height > 0))
        return;
    cairo_save(m_cairo);
    cairo_matrix_t placement;
    cairo_matrix_init(&placement, rect.size.width / pixels.width, 0, 0, rect.size.height / pixels.height,
        rect.origin.x, rect.origin.y);
    if (!concatMatrix(m_cairo, placement)) {
        cairo_restore(m_cairo);
        return;
    }
    m_painted = true;
    addInk(0, 0, pixels.width, pixels.height);
    cairo_surface_t* source = image.surface();
    cairo_matrix_t device;
    cairo_get_matrix(m_cairo, &device);
    // NOTE: An image drawn at the same size frame after frame (an advertisement sliding in) is
    // resampled once for that size and then only moved: the good filter's shrinking was most of
    // the cost of each frame.
    if (quality == InterpolationQuality::High && device.xy == 0 && device.yx == 0 && device.xx > 0
        && device.yy > 0 && !(device.xx == 1 && device.yy == 1)) {
        double w = pixels.width * device.xx, h = pixels.height * device.yy;
        int iw = static_cast<int>(std::lround(std::min(w, 1e6))), ih = static_cast<int>(std::lround(std::min(h, 1e6)));
        if (cairo_surface_t* scaled = iw > 0 && ih > 0 ? image.scaledSurface(iw, ih) : nullptr) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, w / iw, 0, 0, h / ih, device.x0, device.y0);
            cairo_set_matrix(m_cairo, &m);
            source = scaled;
        }
    }
    cairo_set_source_surface(m_cairo, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cairo),
        quality == InterpolationQuality::High ? CAIRO_FILTER_GOOD : CAIRO_FILTER_FAST);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

void CairoContext::drawText(const TextLayout& text, Point origin)
{
    if (m_collapsed || !m_fill || !finite(origin))
        return;
    PangoLayout* layout = text.pangoLayout();
    if (!layout)
        return;
    m_painted = true;
    // Glyphs may reach a little outside the logical box (accents, the angle sign's fallback face).
    Size size = text.size();
    double margin = std::min(text.font().size, 1e5f);
    addInk(origin.x - margin, origin.y - margin, origin.x + size.width + margin, origin.y + size.height + margin);
    // NOTE: Text turned by the transform (a side label along its side) is drawn upright once
    // and the coverage turned, as a layer's contents are: glyphs rasterised at a new angle on
    // every frame cost a new font instance each, and the instances pile up in Cairo's caches.
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cairo, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0) {
        // At twice the pixels and shrunk with the good filter, the turned text is as sharp as
        // glyphs rasterised at the angle; at the same pixels it would be resampled soft.
        constexpr double kOversampling = 2;
        // The scale is taken to a 64th: a turn changes its last bits, and each new scale would
        // be a new font instance again.
        auto step = [](double s) { return std::max(1.0, std::round(s * 64)) / 64; };
        double sx = step(kOversampling * std::hypot(ctm.xx, ctm.yx));
        double sy = step(kOversampling * std::hypot(ctm.xy, ctm.yy));
        if (const TextLayout::Mask* mask = text.upright(sx, sy)) {
            withPathSetAside(m_cairo, m_hasPath, [&] {
                cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask->surface);
                cairo_matrix_t placement;
                cairo_matrix_init_scale(&placement, mask->scaleX, mask->scaleY);
                cairo_matrix_translate(&placement, -(origin.x + mask->origin.x), -(origin.y + mask->origin.y));
                cairo_pattern_set_matrix(pattern, &placement);
                cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
                applyColor(m_fill);
                cairo_mask(m_cairo, pattern);
                cairo_pattern_destroy(pattern);
            });
            return;
        }
    }
    withPathSetAside(m_cairo, m_hasPath, [&] {
        applyColor(m_fill);
        cairo_move_to(m_cairo, origin.x, origin.y);
        pango_cairo_show_layout(m_cairo, layout);
    });
}

}

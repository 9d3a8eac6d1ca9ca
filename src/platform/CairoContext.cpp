#include "platform/CairoContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

static bool finite(float v) { return std::isfinite(v); }
static bool finite(Point p) { return p.isFinite(); }

CairoContext::CairoContext(cairo_t* cairo)
    : m_cairo(cairo)
{
    // The platform's defaults: 1-point lines, butt caps, mitre joins, solid strokes.
    cairo_set_line_width(m_cairo, 1.0);
    cairo_new_path(m_cairo);
    // Curves flattened to within a quarter of a device pixel look the same and stroke faster:
    // a dashed circle across the screen is hundreds of dashes.
    cairo_set_tolerance(m_cairo, 0.25);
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
    if (!m_fill || !finite(r.origin) || !finite(r.size.width) || !finite(r.size.height))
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
    if (!finite(p))
        return;
    cairo_move_to(m_cairo, p.x, p.y);
    m_hasPath = true;
}

void CairoContext::addLineTo(Point p)
{
    if (!finite(p))
        return;
    if (cairo_has_current_point(m_cairo))
        cairo_line_to(m_cairo, p.x, p.y);
    else
        cairo_move_to(m_cairo, p.x, p.y);
    m_hasPath = true;
}

void CairoContext::addCurveTo(Point c1, Point c2, Point end)
{
    if (!finite(c1) || !finite(c2) || !finite(end))
        return;
    if (!cairo_has_current_point(m_cairo))
        cairo_move_to(m_cairo, c1.x, c1.y);
    cairo_curve_to(m_cairo, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    m_hasPath = true;
}

void CairoContext::addArc(Point center, float radius, float startAngle, float endAngle, int clockwise)
{
    if (!finite(center) || !finite(radius) || !finite(startAngle) || !finite(endAngle))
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
    if (m_stroke && m_hasPath) {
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
    if (m_fill && m_hasPath) {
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
        if (m_fill && m_hasPath) {
            m_painted = true;
            addPathInk(1);
            applyColor(m_fill);
            cairo_fill_preserve(m_cairo);
        }
        strokePath();
        return;
    }
}

}

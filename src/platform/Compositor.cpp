#include "platform/Compositor.h"

#include "platform/CairoContext.h"
#include "platform/View.h"
#include "platform/ViewBacking.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {

std::vector<PixelRect> Compositor::renderInto(Window& window, cairo_surface_t* surface, float pixelScale)
{
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const void* data = cairo_image_surface_get_data(surface);
    bool sameTarget = data && data == m_lastTarget && width == m_lastWidth && height == m_lastHeight
        && pixelScale == m_lastScale;
    // Black shows wherever no opaque view covers the window: then nothing of the last frame is
    // kept, since a view drawn over only part of it would leave black elsewhere.
    bool paintsBlack = coveringSubviewIndex(window) == kNotCovered && !coveredByContent(window);
    FrameDamage damage(width, height, sameTarget && !paintsBlack);
    damage.setSnapshot(m_snapshotting);
    if (sameTarget) {
        damage.setPreviousOverlays(m_lastOverlays);
        damage.setPreviousBase(m_lastBase);
    }
    if (!sameTarget || paintsBlack)
        damage.addCopied({ 0, 0, width, height });
    cairo_t* cr = cairo_create(surface);
    if (paintsBlack) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    cairo_scale(cr, pixelScale, pixelScale);
    renderView(window, cr, pixelScale);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_lastTarget = data;
    m_lastWidth = width;
    m_lastHeight = height;
    m_lastScale = pixelScale;
    m_lastOverlays = damage.overlays();
    m_lastBase = damage.base();
    return damage.rects();
}

void Compositor::renderSnapshotInto(Window& window, cairo_surface_t* surface, float pixelScale)
{
    auto target = m_lastTarget;
    int width = m_lastWidth, height = m_lastHeight;
    float scale = m_lastScale;
    auto overlays = m_lastOverlays;
    auto base = m_lastBase;
    m_lastTarget = nullptr;
    m_snapshotting = true;
    renderInto(window, surface, pixelScale);
    m_snapshotting = false;
    m_lastTarget = target;
    m_lastWidth = width;
    m_lastHeight = height;
    m_lastScale = scale;
    m_lastOverlays = std::move(overlays);
    m_lastBase = base;
}

bool Compositor::coveredByContent(const Window& window)
{
    Rect bounds = window.bounds();
    for (auto& root : window.subviews()) {
        Rect f = root->frame();
        bool fills = !root->isHidden() && root->alpha() >= 1 && root->transform().isIdentity() && f.minX() <= 0
            && f.minY() <= 0 && f.maxX() >= bounds.maxX() && f.maxY() >= bounds.maxY();
        if (fills && coveringSubviewIndex(*root) != kNotCovered)
            return true;
    }
    return false;
}

// Fills a rounded rectangle path, the way a layer with a corner radius shows its background.
static void appendRoundedRect(cairo_t* cr, Rect r, float radius)
{
    radius = std::max(0.0f, std::min(radius, std::min(r.size.width, r.size.height) / 2));
    if (radius <= 0) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

static void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

void Compositor::renderView(View& view, cairo_t* cr, float scale)
{
    if (view.isHidden() || !(view.alpha() > 0))
        return;
    cairo_save(cr);
    // A view squashed flat (scale 0) shows nothing, nor do its subviews; such a matrix would stop
    // the frame's drawing for every view after it.
    if (view.superview() && !CairoContext::concatIfUsable(cr, view.placementTransform())) {
        cairo_restore(cr);
        return;
    }
    bool group = view.alpha() < 1;
    if (group) {
        // NOTE: A group is as large as the clip. A fading view whose drawing stays inside its
        // bounds (a pop-up panel) fades in a group of its own size, not the whole frame's.
        if (drawsWithinBounds(view))
            clipToDeviceBox(cr, view.bounds());
        cairo_push_group(cr);
    }

    Rect b = view.bounds();
    // NOTE: What an opaque subview covers whole is not drawn: at full-screen sizes every skipped
    // layer is a megabyte-sized pass saved on each frame.
    size_t firstVisible = coveringSubviewIndex(view);
    bool covered = firstVisible != kNotCovered;
    if (!covered) {
        bool drew = false;
        if (view.backgroundColor() && view.backgroundColor()->alpha > 0) {
            cairo_new_path(cr);
            appendRoundedRect(cr, b, view.layer().cornerRadius());
            setSource(cr, *view.backgroundColor());
            cairo_fill(cr);
            drew = true;
        }
        if (view.drawsContent()) {
            if (!view.m_backing)
                view.m_backing = std::make_unique<ViewBacking>();
            drew |= view.m_backing->render(view, cr, scale);
        }
        {
            CairoContext painter(cr);
            view.renderContent(painter, scale);
        }
        // An opaque backing copied on whole pixels reports its own changed rows; anything else
        // drawn counts as changed wherever it lies.
        if (drew || !view.drawsContent() || view.layer().borderWidth() > 0)
            addDeviceBoxToDamage(cr, b);
    }
    if (view.layer().borderWidth() > 0 && view.layer().borderColor()) {
        float w = view.layer().borderWidth();
        Rect inset = Rect::make(b.origin.x + w / 2, b.origin.y + w / 2, b.size.width - w, b.size.height - w);
        cairo_new_path(cr);
        appendRoundedRect(cr, inset, view.layer().cornerRadius() - w / 2);
        setSource(cr, *view.layer().borderColor());
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    renderSubviews(view, cr, scale, covered ? firstVisible : 0);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::min(1.0f, view.alpha()));
    }
    cairo_restore(cr);
}

// The whole pixels that a rectangle in user space covers on the device, one more each side for
// antialiasing; nothing where the corners have no usable value.
static std::optional<PixelRect> devicePixelBox(cairo_t* cr, Rect r)
{
    double xs[] = { r.minX(), r.maxX(), r.maxX(), r.minX() };
    double ys[] = { r.minY(), r.minY(), r.maxY(), r.maxY() };
    // Past this a coordinate is no pixel's, and its box would overflow an int.
    constexpr double kFarOff = 1e8;
    double x0 = 10 * kFarOff, y0 = 10 * kFarOff, x1 = -10 * kFarOff, y1 = -10 * kFarOff;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (!(x1 >= x0) || !(y1 >= y0) || x0 < -kFarOff || y0 < -kFarOff || x1 > kFarOff || y1 > kFarOff)
        return std::nullopt;
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return PixelRect { ix0, iy0, ix1 - ix0, iy1 - iy0 };
}

void Compositor::addDeviceBoxToDamage(cairo_t* cr, Rect r)
{
    FrameDamage* damage = FrameDamage::current();
    if (!damage)
        return;
    if (auto box = devicePixelBox(cr, r))
        damage->add(*box);
    else
        damage->addAll();
}

bool Compositor::drawsWithinBounds(const View& view)
{
    Rect b = view.bounds();
    for (auto& subview : view.subviews()) {
        if (subview->isHidden())
            continue;
        Rect f = subview->frame();
        if (!(f.minX() >= b.minX() && f.minY() >= b.minY() && f.maxX() <= b.maxX() && f.maxY() <= b.maxY())
            || !drawsWithinBounds(*subview))
            return false;
    }
    return true;
}

void Compositor::clipToDeviceBox(cairo_t* cr, Rect r)
{
    auto box = devicePixelBox(cr, r);
    if (!box)
        return;
    // Whole pixels, so the clip stays a plain rectangle.
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, box->x, box->y, box->width, box->height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

void Compositor::renderSubviews(View& view, cairo_t* cr, float scale, size_t first)
{
    auto subviews = view.subviews(); // a drawing pass may change the list
    for (size_t i = first; i < subviews.size(); ++i)
        renderView(*subviews[i], cr, scale);
}

bool Compositor::coversItsBounds(const View& view)
{
    if (view.isHidden() || view.alpha() < 1 || !view.transform().isIdentity() || !view.center().isFinite())
        return false;
    if (view.isOpaque() && view.drawsContent())
        return true;
    return view.backgroundColor() && view.backgroundColor()->alpha >= 1 && view.layer().cornerRadius() <= 0;
}

size_t Compositor::coveringSubviewIndex(const View& view)
{
    Rect b = view.bounds();
    auto& subviews = view.subviews();
    for (size_t i = subviews.size(); i-- > 0;) {
        const View& v = *subviews[i];
        if (!coversItsBounds(v))
            continue;
        Rect f = v.frame();
        if (f.minX() <= b.minX() && f.minY() <= b.minY() && f.maxX() >= b.maxX() && f.maxY() >= b.maxY())
            return i;
    }
    return kNotCovered;
}

}

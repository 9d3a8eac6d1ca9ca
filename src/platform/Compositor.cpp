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

static std::optional<PixelRect> devicePixelBox(cairo_t* cr, Rect r);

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
    m_planned = false;
    if (!m_snapshotting && sameTarget && !paintsBlack) {
        damage.setOverlayPlanner([&](const View& base, const std::vector<PixelRect>& changed) {
            return planOverlays(window, surface, pixelScale, base, changed, damage);
        });
    }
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
    // A frame drawn without a plan leaves nothing known of what each view showed.
    if (!m_planned && !m_snapshotting)
        m_lastShownKnown = false;
    return damage.rects();
}

static bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

static bool meets(const PixelRect& a, const PixelRect& b)
{
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY() && a.width > 0 && a.height > 0
        && b.width > 0 && b.height > 0;
}

std::vector<PixelRect> Compositor::planOverlays(Window& window, cairo_surface_t* surface, float pixelScale,
    const View& base, const std::vector<PixelRect>& changed, FrameDamage& damage)
{
    m_planned = true;
    std::unordered_map<const View*, const Shown*> before;
    for (auto& shown : m_lastShown)
        before[shown.view] = &shown;
    std::vector<Shown> now;
    bool afterBase = false, usable = true;
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, pixelScale, pixelScale);
    listShown(window, cr, base, afterBase, false, before, now, usable);
    cairo_destroy(cr);
    bool known = m_lastShownKnown && usable;
    std::vector<PixelRect> restore;
    if (known) {
        // NOTE: A view over the base is left as it is on screen when it shows what it showed
        // and nothing drawn this frame touches it: neither the base, drawn again in whole tiles
        // where it changed and under every view that moved, changed or went, nor a view under
        // it that is drawn again. Each view so drawn again widens what is drawn, until nothing
        // more is touched.
        int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
        constexpr int kTile = ViewBacking::kTileSide;
        int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
        std::vector<char> tiles(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
        auto tileRange = [&](const PixelRect& r, auto&& each) {
            int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
            int x1 = std::min(width, r.maxX()), y1 = std::min(height, r.maxY());
            if (x0 >= x1 || y0 >= y1)
                return false;
            for (int row = y0 / kTile; row <= (y1 - 1) / kTile; ++row)
                for (int column = x0 / kTile; column <= (x1 - 1) / kTile; ++column)
                    if (each(static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)))
                        return true;
            return false;
        };
        auto markTiles = [&](const PixelRect& r) {
            tileRange(r, [&](size_t t) {
                tiles[t] = 1;
                return false;
            });
        };
        auto redrawBaseUnder = [&](const PixelRect& r) {
            restore.push_back(r);
            markTiles(r);
        };
        for (auto& r : changed)
            markTiles(r);
        // Under what changed or went, the base shows again.
        std::unordered_map<const View*, const Shown*> shownNow;
        for (auto& shown : now)
            shownNow[shown.view] = &shown;
        for (auto& shown : m_lastShown) {
            auto it = shownNow.find(shown.view);
            if (shown.overlay && (it == shownNow.end() || !it->second->overlay || it->second->changed))
                redrawBaseUnder(shown.box);
        }
        std::vector<char> drawn(now.size(), 0);
        for (size_t i = 0; i < now.size(); ++i)
            drawn[i] = now[i].overlay && now[i].changed;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < now.size(); ++i) {
                if (!now[i].overlay || drawn[i])
                    continue;
                bool touched = tileRange(now[i].box, [&](size_t t) { return tiles[t] != 0; });
                for (size_t j = 0; j < i && !touched; ++j)
                    touched = drawn[j] && now[j].overlay && meets(now[j].box, now[i].box);
                if (touched) {
                    drawn[i] = 1;
                    redrawBaseUnder(now[i].box);
                    grew = true;
                }
            }
        }
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].overlay && !drawn[i])
                damage.keep(now[i].view);
    } else {
        restore = damage.previousOverlays();
    }
    m_lastShown = std::move(now);
    m_lastShownKnown = usable;
    return restore;
}

void Compositor::listShown(const View& view, cairo_t* cr, const View& base, bool& afterBase, bool ancestorChanged,
    const std::unordered_map<const View*, const Shown*>& before, std::vector<Shown>& out, bool& usable) const
{
    if (!enterView(view, cr))
        return;
    // A view drawn through a group of its own is composited whole each frame.
    if (view.alpha() < 1)
        usable = false;
    size_t firstVisible = coveringSubviewIndex(view);
    bool covered = firstVisible != kNotCovered;
    Shown shown { &view, view.changeStamp(), {}, {}, afterBase && !covered && &view != &base, false };
    cairo_get_matrix(cr, &shown.placement);
    if (auto box = devicePixelBox(cr, view.bounds()))
        shown.box = *box;
    else
        usable = false;
    auto was = before.find(&view);
    bool changed = ancestorChanged || was == before.end() || was->second->stamp != shown.stamp
        || !sameMatrix(was->second->placement, shown.placement) || !(was->second->box == shown.box);
    shown.changed = changed;
    out.push_back(shown);
    // The base's own drawing changes at every move, which its tiles account for; what lies over
    // it changes only with its own place.
    bool passOn = &view == &base ? ancestorChanged : changed;
    if (&view == &base)
        afterBase = true;
    auto& subviews = view.subviews();
    for (size_t i = covered ? firstVisible : 0; i < subviews.size(); ++i)
        listShown(*subviews[i], cr, base, afterBase, passOn, before, out, usable);
    cairo_restore(cr);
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

bool Compositor::enterView(const View& view, cairo_t* cr)
{
    if (view.isHidden() || !(view.alpha() > 0))
        return false;
    cairo_save(cr);
    // A view squashed flat (scale 0) shows nothing, nor do its subviews; such a matrix would stop
    // the frame's drawing for every view after it.
    if (view.superview() && !CairoContext::concatIfUsable(cr, view.placementTransform())) {
        cairo_restore(cr);
        return false;
    }
    return true;
}

void Compositor::renderView(View& view, cairo_t* cr, float scale)
{
    if (!enterView(view, cr))
        return;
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
    FrameDamage* damage = FrameDamage::current();
    bool kept = damage && damage->isKept(&view);
    if (kept)
        addDeviceBoxToDamage(cr, b, true);
    if (!covered && !kept) {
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
    if (!kept && view.layer().borderWidth() > 0 && view.layer().borderColor()) {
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

void Compositor::addDeviceBoxToDamage(cairo_t* cr, Rect r, bool kept)
{
    FrameDamage* damage = FrameDamage::current();
    if (!damage)
        return;
    if (auto box = devicePixelBox(cr, r))
        kept ? damage->addKept(*box) : damage->add(*box);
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

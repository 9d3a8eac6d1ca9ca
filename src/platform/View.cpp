#include "platform/View.h"

#include "platform/Animation.h"
#include "platform/CairoContext.h"
#include "platform/Damage.h"
#include "platform/GestureRecognizer.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

static unsigned long long s_lastSerial = 0;

View::View(Rect frame)
    : m_serial(++s_lastSerial)
{
    setFrame(frame);
}

View::~View()
{
    for (auto& subview : m_subviews)
        subview->m_superview = nullptr;
    if (m_backing)
        cairo_surface_destroy(m_backing);
}

void View::Layer::setAnchorPoint(Point p)
{
    // The frame stays derived: moving the anchor moves the view about its centre.
    m_anchorPoint = p;
    m_view.invalidate();
}

Rect View::frame() const
{
    Point a = m_layer.anchorPoint();
    if (m_transform.isIdentity()) {
        return Rect::make(m_center.x - a.x * m_bounds.size.width, m_center.y - a.y * m_bounds.size.height,
            m_bounds.size.width, m_bounds.size.height);
    }
    AffineTransform t = placementTransform();
    Rect b = m_bounds;
    Point corners[] = { t.apply(b.origin), t.apply({ b.maxX(), b.minY() }), t.apply({ b.maxX(), b.maxY() }),
        t.apply({ b.minX(), b.maxY() }) };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (auto& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

void View::setFrame(Rect frame)
{
    Point a = m_layer.anchorPoint();
    Size oldSize = m_bounds.size;
    m_bounds.size = frame.size;
    setCenter({ frame.origin.x + a.x * frame.size.width, frame.origin.y + a.y * frame.size.height });
    if (!(oldSize == frame.size)) {
        setNeedsDisplay();
        resizeSubviews(oldSize);
    }
}

void View::setBounds(Rect bounds)
{
    Size oldSize = m_bounds.size;
    m_bounds = bounds;
    if (!(oldSize == bounds.size)) {
        setNeedsDisplay();
        resizeSubviews(oldSize);
    }
    invalidate();
}

// Shares a change of this view's size among the flexible margins and sizes of its subviews.
static void resizeAxis(float delta, bool flexibleBefore, bool flexibleSize, bool flexibleAfter, float& origin,
    float& length)
{
    int parts = int(flexibleBefore) + int(flexibleSize) + int(flexibleAfter);
    if (parts == 0 || delta == 0)
        return;
    float share = delta / static_cast<float>(parts);
    if (flexibleBefore)
        origin += share;
    if (flexibleSize)
        length += share;
}

void View::resizeSubviews(Size oldSize)
{
    float dw = m_bounds.size.width - oldSize.width;
    float dh = m_bounds.size.height - oldSize.height;
    for (auto& subview : m_subviews) {
        unsigned mask = subview->m_autoresizingMask;
        if (!mask || !subview->m_transform.isIdentity())
            continue;
        Rect f = subview->frame();
        resizeAxis(dw, mask & AutoresizingFlexibleLeftMargin, mask & AutoresizingFlexibleWidth,
            mask & AutoresizingFlexibleRightMargin, f.origin.x, f.size.width);
        resizeAxis(dh, mask & AutoresizingFlexibleTopMargin, mask & AutoresizingFlexibleHeight,
            mask & AutoresizingFlexibleBottomMargin, f.origin.y, f.size.height);
        subview->setFrame(f);
    }
}

void View::animate(double duration, const std::function<void()>& animations,
    std::function<void(bool finished)> completion)
{
    RunLoop::main().animations().animate(duration, animations, std::move(completion));
}

void View::setAnimationCurve(int curve) { RunLoop::main().animations().setAnimationCurve(curve); }

void View::setCenter(Point center)
{
    float value[] = { center.x, center.y };
    if (!RunLoop::main().animations().willSet(*this, AnimatedProperty::Center, value))
        applyCenter(center);
}

void View::applyCenter(Point center)
{
    // A position without a value is kept as given, but the view stays where it last was.
    m_center = center;
    if (center.isFinite())
        m_lastFiniteCenter = center;
    invalidate();
}

void View::setTransform(const AffineTransform& transform)
{
    const AffineTransform& t = transform;
    float value[] = { t.a, t.b, t.c, t.d, t.tx, t.ty };
    if (!RunLoop::main().animations().willSet(*this, AnimatedProperty::Transform, value))
        applyTransform(transform);
}

void View::applyTransform(const AffineTransform& transform)
{
    m_transform = transform;
    if (transform.isFinite())
        m_lastFiniteTransform = transform;
    invalidate();
}

void View::setAlpha(float alpha)
{
    if (!RunLoop::main().animations().willSet(*this, AnimatedProperty::Alpha, &alpha))
        applyAlpha(alpha);
}

void View::applyAlpha(float alpha)
{
    m_alpha = alpha;
    invalidate();
}

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    invalidate();
}

void View::setBackgroundColor(const OptionalColor& color)
{
    m_backgroundColor = color;
    invalidate();
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index)
{
    if (!view || view.get() == this)
        return;
    auto keep = view;
    if (view->m_superview)
        view->removeFromSuperview();
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->setSuperview(this);
    invalidate();
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    auto self = shared_from_this(); // the superview's reference may be the last one
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](auto& v) { return v.get() == this; }),
        siblings.end());
    parent->invalidate();
    setSuperview(nullptr);
}

void View::setSuperview(View* superview)
{
    Window* before = window();
    m_superview = superview;
    if (window() != before)
        notifyMovedToWindow();
}

void View::notifyMovedToWindow()
{
    didMoveToWindow();
    for (auto& subview : m_subviews)
        subview->notifyMovedToWindow();
}

Window* View::window() const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_superview == nullptr)
            return dynamic_cast<Window*>(const_cast<View*>(v));
    }
    return nullptr;
}

bool View::isDescendantOf(const View* ancestor) const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v == ancestor)
            return true;
    }
    return false;
}

void View::invalidate()
{
    if (Window* w = window())
        w->setNeedsComposite();
}

void View::setNeedsDisplay()
{
    m_needsDisplay = true;
    invalidate();
}

void View::drawRect(Rect)
{
    // Plain views draw nothing of their own and need no backing surface.
    m_drawsContent = false;
}

void View::touchesBegan(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesCancelled(touches, event);
}

bool View::pointInside(Point p) const { return m_bounds.contains(p); }

View* View::hitTest(Point p)
{
    if (m_hidden || m_alpha < 0.01f || !m_userInteractionEnabled || !pointInside(p))
        return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        bool ok = false;
        AffineTransform inverse = (*it)->placementTransform().inverted(&ok);
        if (!ok)
            continue;
        if (View* hit = (*it)->hitTest(inverse.apply(p)))
            return hit;
    }
    return this;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    recognizer->attach(this);
    m_recognizers.push_back(std::move(recognizer));
}

AffineTransform View::placementTransform() const
{
    Point a = m_layer.anchorPoint();
    float ox = m_bounds.origin.x + a.x * m_bounds.size.width;
    float oy = m_bounds.origin.y + a.y * m_bounds.size.height;
    return AffineTransform::makeTranslation(-ox, -oy)
        .then(m_lastFiniteTransform)
        .then(AffineTransform::makeTranslation(m_lastFiniteCenter.x, m_lastFiniteCenter.y));
}

AffineTransform View::transformToWindow() const
{
    AffineTransform t;
    for (const View* v = this; v && v->m_superview; v = v->m_superview)
        t = t.then(v->placementTransform());
    return t;
}

Point View::convertPointToWindow(Point p) const { return transformToWindow().apply(p); }

Point View::convertPointFromWindow(Point p) const { return transformToWindow().inverted().apply(p); }

void appendRoundedRect(cairo_t* cr, Rect r, float radius)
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

void View::render(cairo_t* cr, float scale)
{
    if (m_hidden || !(m_alpha > 0))
        return;
    cairo_save(cr);
    // A view squashed flat (scale 0) shows nothing, nor do its subviews; such a matrix would stop
    // the frame's drawing for every view after it.
    if (m_superview && !CairoContext::concatIfUsable(cr, placementTransform())) {
        cairo_restore(cr);
        return;
    }
    bool group = m_alpha < 1;
    if (group) {
        // NOTE: A group is as large as the clip. A fading view whose drawing stays inside its
        // bounds (a pop-up panel) fades in a group of its own size, not the whole frame's.
        if (drawsWithinBounds())
            clipToDeviceBox(cr, m_bounds);
        cairo_push_group(cr);
    }

    Rect b = m_bounds;
    // NOTE: What an opaque subview covers whole is not drawn: at full-screen sizes every skipped
    // layer is a megabyte-sized pass saved on each frame.
    size_t firstVisible = coveringSubviewIndex();
    bool covered = firstVisible != kNotCovered;
    if (!covered) {
        bool drew = false;
        if (m_backgroundColor && m_backgroundColor->alpha > 0) {
            cairo_new_path(cr);
            appendRoundedRect(cr, b, m_layer.cornerRadius());
            setSource(cr, *m_backgroundColor);
            cairo_fill(cr);
            drew = true;
        }
        drew |= renderBacking(cr, scale);
        {
            CairoContext painter(cr);
            renderContent(painter, scale);
        }
        // An opaque backing copied on whole pixels reports its own changed rows; anything else
        // drawn counts as changed wherever it lies.
        if (drew || !m_drawsContent || m_layer.borderWidth() > 0)
            addDeviceBoxToDamage(cr, b);
    }
    if (m_layer.borderWidth() > 0 && m_layer.borderColor()) {
        float w = m_layer.borderWidth();
        Rect inset = Rect::make(b.origin.x + w / 2, b.origin.y + w / 2, b.size.width - w, b.size.height - w);
        cairo_new_path(cr);
        appendRoundedRect(cr, inset, m_layer.cornerRadius() - w / 2);
        setSource(cr, *m_layer.borderColor());
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    renderSubviews(cr, scale, covered ? firstVisible : 0);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::min(1.0f, m_alpha));
    }
    cairo_restore(cr);
}

// The whole pixels that a rectangle in user space covers on the device, one more each side for
// antialiasing; nothing where the corners have no usable value.
static std::optional<PixelRect> devicePixelBox(cairo_t* cr, Rect r)
{
    double xs[] = { r.minX(), r.maxX(), r.maxX(), r.minX() };
    double ys[] = { r.minY(), r.minY(), r.maxY(), r.maxY() };
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (!(x1 >= x0) || !(y1 >= y0) || x0 < -1e8 || y0 < -1e8 || x1 > 1e8 || y1 > 1e8)
        return std::nullopt;
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return PixelRect { ix0, iy0, ix1 - ix0, iy1 - iy0 };
}

void View::addDeviceBoxToDamage(cairo_t* cr, Rect r)
{
    FrameDamage* damage = FrameDamage::current();
    if (!damage)
        return;
    if (auto box = devicePixelBox(cr, r))
        damage->add(*box);
    else
        damage->addAll();
}

bool View::drawsWithinBounds() const
{
    for (auto& subview : m_subviews) {
        if (subview->m_hidden)
            continue;
        Rect f = subview->frame();
        if (!(f.minX() >= m_bounds.minX() && f.minY() >= m_bounds.minY() && f.maxX() <= m_bounds.maxX()
                && f.maxY() <= m_bounds.maxY())
            || !subview->drawsWithinBounds())
            return false;
    }
    return true;
}

void View::clipToDeviceBox(cairo_t* cr, Rect r)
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

void View::renderSubviews(cairo_t* cr, float scale, size_t first)
{
    auto subviews = m_subviews; // a drawing pass may change the list
    for (size_t i = first; i < subviews.size(); ++i)
        subviews[i]->render(cr, scale);
}

bool View::coversItsBounds() const
{
    if (m_hidden || m_alpha < 1 || !m_transform.isIdentity() || !m_center.isFinite())
        return false;
    if (isOpaque() && m_drawsContent)
        return true;
    return m_backgroundColor && m_backgroundColor->alpha >= 1 && m_layer.cornerRadius() <= 0;
}

size_t View::coveringSubviewIndex() const
{
    for (size_t i = m_subviews.size(); i-- > 0;) {
        const View& v = *m_subviews[i];
        if (!v.coversItsBounds())
            continue;
        Rect f = v.frame();
        if (f.minX() <= m_bounds.minX() && f.minY() <= m_bounds.minY() && f.maxX() >= m_bounds.maxX()
            && f.maxY() >= m_bounds.maxY())
            return i;
    }
    return kNotCovered;
}

// The whole-pixel offset of a transform that moves by whole pixels and nothing else. The app's
// scales are not whole numbers (96/132 pixels per point), and scaling by one and back by its
// inverse leaves 0.99999999999999989 where 1 was meant: that still counts as 1.
static std::optional<std::pair<int, int>> wholePixelOffset(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    constexpr double kScaleSlack = 1e-9, kOffsetSlack = 1e-6;
    if (!(std::fabs(m.xx - 1) <= kScaleSlack) || !(std::fabs(m.yy - 1) <= kScaleSlack)
        || !(std::fabs(m.xy) <= kScaleSlack) || !(std::fabs(m.yx) <= kScaleSlack))
        return std::nullopt;
    double x = std::round(m.x0), y = std::round(m.y0);
    if (!(std::fabs(m.x0 - x) <= kOffsetSlack) || !(std::fabs(m.y0 - y) <= kOffsetSlack) || std::fabs(x) > 1e6
        || std::fabs(y) > 1e6)
        return std::nullopt;
    return std::pair { static_cast<int>(x), static_cast<int>(y) };
}

// The 32-bit image surface that `cr` draws on with no group in between, or null.
static cairo_surface_t* directImageTarget(cairo_t* cr)
{
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return nullptr;
    return target;
}

static bool clipsNothingOf(cairo_t* cr, int width, int height)
{
    // In device space: in user space Cairo gives no list unless the transform is an exact
    // whole-pixel translation, and the app's scales leave it off by rounding.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool unclipped = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 && clip->rectangles[0].x <= 0
        && clip->rectangles[0].y <= 0 && clip->rectangles[0].width >= width && clip->rectangles[0].height >= height;
    cairo_rectangle_list_destroy(clip);
    return unclipped;
}

// Copies an opaque backing row by row when it lands on whole pixels of an image target with
// nothing clipped; pixman's general path is markedly slower for full-screen copies.
// `owed`: the source pixels that its drawing changed since it was last copied (none when it was
// not drawn again), or nothing when that is not known. `view` names the backing's view.
static bool copyPixelAligned(cairo_t* cr, cairo_surface_t* source, const std::optional<std::vector<PixelRect>>& owed,
    unsigned long long view)
{
    cairo_surface_t* target = directImageTarget(cr);
    std::optional<std::pair<int, int>> offset = target ? wholePixelOffset(cr) : std::nullopt;
    if (!offset)
        return false;
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    if (!clipsNothingOf(cr, tw, th))
        return false;
    auto [ox, oy] = *offset;
    int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
    int x0 = std::max(0, ox), y0 = std::max(0, oy);
    int x1 = std::min(tw, ox + sw), y1 = std::min(th, oy + sh);
    if (x0 >= x1 || y0 >= y1)
        return true;
    cairo_surface_flush(target);
    cairo_surface_flush(source);
    cairo_format_t format = cairo_image_surface_get_format(target);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const unsigned char* src = cairo_image_surface_get_data(source);
    int dstStride = cairo_image_surface_get_stride(target), srcStride = cairo_image_surface_get_stride(source);
    FrameDamage* damage = FrameDamage::current();
    bool skipEqual = damage && damage->previousFrameValid() && format == CAIRO_FORMAT_RGB24;
    // The base layer of the frame: what lies over it is drawn after it, every frame.
    bool base = x0 == 0 && y0 == 0 && x1 == tw && y1 == th && ox == 0 && oy == 0;
    // The columns [first, last) of each row that may differ.
    std::vector<std::pair<int, int>> spans(static_cast<size_t>(th), { x0, x1 });
    if (base && damage) {
        if (skipEqual && owed && damage->previousBase() == view) {
            // NOTE: Only what the base's drawing changed, or what something covered in the last
            // frame, can differ from the base; nothing else is even compared.
            spans.assign(static_cast<size_t>(th), { 0, 0 });
            auto mark = [&](const PixelRect& r) {
                int a = std::max(0, r.x), b = std::min(tw, r.maxX());
                if (a >= b)
                    return;
                for (int y = std::max(0, r.y); y < std::min(th, r.maxY()); ++y) {
                    auto& span = spans[static_cast<size_t>(y)];
                    span = span.first >= span.second ? std::pair { a, b }
                                                      : std::pair { std::min(a, span.first), std::max(b, span.second) };
                }
            };
            for (auto& r : *owed)
                mark(r);
            for (auto& r : damage->previousOverlays())
                mark(r);
        }
        damage->setBase(view);
    } else if (damage) {
        // Over the base, this copy is an overlay the next frame must restore.
        damage->add({ x0, y0, x1 - x0, y1 - y0 });
    }
    int bandStart = -1, bandX0 = 0, bandX1 = 0;
    auto closeBand = [&](int y) {
        if (bandStart >= 0 && damage)
            damage->addCopied({ bandX0, bandStart, bandX1 - bandX0, y - bandStart });
        bandStart = -1;
    };
    for (int y = y0; y < y1; ++y) {
        auto [a, b] = spans[static_cast<size_t>(y)];
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstStride);
        auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y - oy) * srcStride) - ox;
        // NOTE: Pixels that already show exactly this are left alone and not sent to the
        // screen. Whatever was drawn over them in the last frame made them differ, so it is
        // restored here.
        if (skipEqual) {
            while (a < b && d[a] == s[a])
                ++a;
            while (b > a && d[b - 1] == s[b - 1])
                --b;
        }
        if (a >= b) {
            closeBand(y);
            continue;
        }
        if (bandStart < 0)
            bandStart = y, bandX0 = a, bandX1 = b;
        else
            bandX0 = std::min(bandX0, a), bandX1 = std::max(bandX1, b);
        std::memcpy(d + a, s + a, static_cast<size_t>(b - a) * 4);
        if (format == CAIRO_FORMAT_ARGB32) {
            // The unused byte of an opaque source is undefined; the target keeps its alpha full.
            for (int x = a; x < b; ++x)
                d[x] |= 0xFF000000u;
        }
    }
    closeBand(y1);
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    return true;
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

static PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return { x0, y0, x1 - x0, y1 - y0 };
}

// Adds boxes to a list of boxes that do not overlap, folding each into what it overlaps.
static void appendBoxes(std::vector<PixelRect>& to, const std::vector<PixelRect>& boxes)
{
    for (PixelRect r : boxes) {
        if (r.width <= 0 || r.height <= 0)
            continue;
        for (;;) {
            auto it = std::find_if(to.begin(), to.end(), [&](const PixelRect& e) {
                return e.x < r.maxX() && r.x < e.maxX() && e.y < r.maxY() && r.y < e.maxY();
            });
            if (it == to.end())
                break;
            r = unite(*it, r);
            to.erase(it);
        }
        to.push_back(r);
    }
    // Each box is a pass played again: past a few, one box costs less than the pixels it spares.
    if (to.size() > 8) {
        PixelRect all = to[0];
        for (auto& r : to)
            all = unite(all, r);
        to = { all };
    }
}

std::optional<std::vector<PixelRect>> View::noteNewPass(cairo_surface_t* target, PixelScale scale, bool fresh)
{
    // The pass is played once with everything clipped: the paths are built and measured, and
    // no pixel is touched.
    cairo_t* m = cairo_create(target);
    cairo_rectangle(m, 0, 0, 0, 0);
    cairo_clip(m);
    cairo_scale(m, scale.x, scale.y);
    cairo_translate(m, -m_bounds.origin.x, -m_bounds.origin.y);
    // Boxes are kept within the view's own pixels, whatever surface it is measured on.
    int w = backingSide(m_bounds.size.width, static_cast<float>(scale.x));
    int h = backingSide(m_bounds.size.height, static_cast<float>(scale.y));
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
                return PixelRect { -2, -2, w + 4, h + 4 };
            minX = i ? std::min(minX, x) : x, maxX = i ? std::max(maxX, x) : x;
            minY = i ? std::min(minY, y) : y, maxY = i ? std::max(maxY, y) : y;
        }
        auto lo = [](double v, int size) { return static_cast<int>(std::floor(std::clamp(v, -2.0, size + 2.0))) - 1; };
        auto hi = [](double v, int size) { return static_cast<int>(std::ceil(std::clamp(v, -2.0, size + 2.0))) + 1; };
        int ix0 = lo(minX, w), iy0 = lo(minY, h);
        return PixelRect { ix0, iy0, hi(maxX, w) - ix0, hi(maxY, h) - iy0 };
    };
    CairoContext::Ink ink;
    {
        CairoContext context(m);
        for (size_t i = 0; i < m_drawing.size(); ++i) {
            if (m_drawing.isPathPaint(i)) {
                double x0, y0, x1, y1;
                cairo_path_extents(m, &x0, &y0, &x1, &y1);
                // As far as mitre joins reach, and a pixel more for antialiasing.
                double outset = cairo_get_line_width(m) * 5 + 1;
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
            // One pixel more each side for antialiasing; far-off ink is cut at the edges first.
            auto lo = [](double v, int size) { return static_cast<int>(std::floor(std::clamp(v, -2.0, size + 2.0))) - 1; };
            auto hi = [](double v, int size) { return static_cast<int>(std::ceil(std::clamp(v, -2.0, size + 2.0))) + 1; };
            int x0 = lo(ink.x0, w), y0 = lo(ink.y0, h), x1 = hi(ink.x1, w), y1 = hi(ink.y1, h);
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

void View::playDrawing(cairo_surface_t* target, PixelScale scale, const std::optional<std::vector<PixelRect>>& boxes,
    bool clearFirst) const
{
    // NOTE: The pass is played tile by tile, each under a clip of that one tile, whether the
    // whole surface is drawn or a few boxes of it. Cairo cuts the path's edges at the clip, and
    // a cut edge rounds differently by a few levels of antialiasing: only a fixed grid of clips
    // draws every pixel the same in a full pass and in a partial one.
    constexpr int kTile = 64;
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
            cairo_translate(d, -m_bounds.origin.x, -m_bounds.origin.y);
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

bool View::renderAsBase(cairo_t* cr, float scale, int width, int height, bool newPass)
{
    // A background of its own is painted whole under the drawing each frame.
    if (m_backgroundColor && m_backgroundColor->alpha > 0)
        return false;
    cairo_surface_t* target = directImageTarget(cr);
    if (!target)
        return false;
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    if (width < tw || height < th)
        return false;
    cairo_save(cr);
    cairo_translate(cr, m_bounds.origin.x, m_bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    auto offset = wholePixelOffset(cr);
    bool unclipped = clipsNothingOf(cr, tw, th);
    cairo_restore(cr);
    if (!offset || *offset != std::pair { 0, 0 } || !unclipped)
        return false;
    // The view must cover every pixel of the frame whole: a part-covered last column would be
    // blended with whatever the frame held before. Short of the edge by rounding alone, the
    // drawing is stretched by as much so that its background reaches it.
    double pw = double(m_bounds.size.width) * scale, ph = double(m_bounds.size.height) * scale;
    if (!(pw >= tw - 1e-3) || !(ph >= th - 1e-3))
        return false;
    PixelScale exact { pw < tw ? (tw + 1e-6) / double(m_bounds.size.width) : double(scale),
        ph < th ? (th + 1e-6) / double(m_bounds.size.height) : double(scale) };
    // NOTE: The base layer needs no backing: it is drawn again only where it changed or where
    // something lay over it in the last frame, which spares a copy of the whole window in memory
    // and the first touch of all its pages at launch.
    FrameDamage* damage = FrameDamage::current();
    // What changed since this view was last drawn onto its usual frame: a snapshot drawn in
    // between leaves it owed.
    if (newPass) {
        auto changed = noteNewPass(target, exact, false);
        if (!changed || !m_baseOwed)
            m_baseOwed = std::nullopt;
        else
            appendBoxes(*m_baseOwed, *changed);
    }
    std::optional<std::vector<PixelRect>> boxes;
    if (m_baseOwed && damage && damage->previousFrameValid() && damage->previousBase() == m_serial) {
        boxes = *m_baseOwed;
        appendBoxes(*boxes, damage->previousOverlays());
    }
    playDrawing(target, exact, boxes, false);
    if (!damage || !damage->isSnapshot())
        m_baseOwed.emplace();
    if (damage) {
        damage->setBase(m_serial);
        for (auto& r : boxes ? *boxes : std::vector<PixelRect> { { 0, 0, tw, th } })
            damage->addCopied(r);
    }
    if (m_backing) {
        cairo_surface_destroy(m_backing);
        m_backing = nullptr;
    }
    m_owed = std::nullopt;
    return true;
}

bool View::renderBacking(cairo_t* cr, float scale)
{
    if (!m_drawsContent)
        return false;
    int width = backingSide(m_bounds.size.width, scale);
    int height = backingSide(m_bounds.size.height, scale);
    if (width <= 0 || height <= 0)
        return false;
    bool newPass = false;
    if (m_needsDisplay || !m_recorded) {
        m_needsDisplay = false;
        m_drawing.clear();
        {
            GraphicsContextScope scope(m_drawing);
            drawRect(m_bounds);
        }
        m_recorded = true;
        newPass = true;
        if (!m_drawsContent) {
            m_drawing.clear();
            if (m_backing)
                cairo_surface_destroy(m_backing);
            m_backing = nullptr;
            return false;
        }
    }
    bool opaque = isOpaque();
    if (opaque && renderAsBase(cr, scale, width, height, newPass))
        return false;
    bool fresh = false;
    if (!m_backing || width != m_backingWidth || height != m_backingHeight || opaque != m_backingOpaque) {
        if (m_backing)
            cairo_surface_destroy(m_backing);
        m_backing = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(m_backing) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_backing);
            m_backing = nullptr;
            return false;
        }
        m_backingWidth = width;
        m_backingHeight = height;
        m_backingOpaque = opaque;
        fresh = true;
    }
    if (newPass || fresh) {
        auto changed = noteNewPass(m_backing, { scale, scale }, fresh);
        playDrawing(m_backing, { scale, scale }, changed, !opaque && !fresh);
        // Anything not yet copied stays owed: two passes between copies add up.
        if (!changed || !m_owed)
            m_owed = std::nullopt;
        else
            appendBoxes(*m_owed, *changed);
    }
    cairo_save(cr);
    cairo_translate(cr, m_bounds.origin.x, m_bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    FrameDamage* damage = FrameDamage::current();
    bool snapshot = damage && damage->isSnapshot();
    if (m_backingOpaque && copyPixelAligned(cr, m_backing, m_owed, m_serial)) {
        if (!snapshot)
            m_owed.emplace();
        cairo_restore(cr);
        return false;
    }
    if (!snapshot)
        m_owed = std::nullopt;
    cairo_set_source_surface(cr, m_backing, 0, 0);
    if (m_backingOpaque) {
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

void View::renderContent(GraphicsContext&, float) { }

}

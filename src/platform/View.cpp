#include "platform/View.h"

#include "platform/CairoContext.h"
#include "platform/GestureRecognizer.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace platform {

View::View(Rect frame)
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

void View::setCenter(Point center)
{
    // A position without a value is kept as given, but the view stays where it last was.
    m_center = center;
    if (center.isFinite())
        m_lastFiniteCenter = center;
    invalidate();
}

void View::setTransform(const AffineTransform& transform)
{
    m_transform = transform;
    if (transform.isFinite())
        m_lastFiniteTransform = transform;
    invalidate();
}

void View::setAlpha(float alpha)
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
    if (m_superview) {
        AffineTransform t = placementTransform();
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
    }
    bool group = m_alpha < 1;
    if (group)
        cairo_push_group(cr);

    Rect b = m_bounds;
    // NOTE: What an opaque subview covers whole is not drawn: at full-screen sizes every skipped
    // layer is a megabyte-sized pass saved on each frame.
    size_t firstVisible = coveringSubviewIndex();
    bool covered = firstVisible != kNotCovered;
    if (!covered) {
        if (m_backgroundColor && m_backgroundColor->alpha > 0) {
            cairo_new_path(cr);
            appendRoundedRect(cr, b, m_layer.cornerRadius());
            setSource(cr, *m_backgroundColor);
            cairo_fill(cr);
        }
        renderBacking(cr, scale);
        renderContent(cr, scale);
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

void View::renderBacking(cairo_t* cr, float scale)
{
    if (!m_drawsContent)
        return;
    int width = static_cast<int>(std::ceil(std::max(0.0f, m_bounds.size.width) * scale));
    int height = static_cast<int>(std::ceil(std::max(0.0f, m_bounds.size.height) * scale));
    if (width <= 0 || height <= 0)
        return;
    bool fresh = false;
    bool opaque = isOpaque();
    if (!m_backing || width != m_backingWidth || height != m_backingHeight || opaque != m_backingOpaque) {
        if (m_backing)
            cairo_surface_destroy(m_backing);
        m_backing = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
        m_backingWidth = width;
        m_backingHeight = height;
        m_backingOpaque = opaque;
        m_needsDisplay = true;
        fresh = true;
    }
    if (m_needsDisplay) {
        m_needsDisplay = false;
        cairo_t* bc = cairo_create(m_backing);
        if (!fresh && !opaque) {
            cairo_set_operator(bc, CAIRO_OPERATOR_CLEAR);
            cairo_paint(bc);
            cairo_set_operator(bc, CAIRO_OPERATOR_OVER);
        }
        cairo_scale(bc, scale, scale);
        cairo_translate(bc, -m_bounds.origin.x, -m_bounds.origin.y);
        {
            CairoContext context(bc);
            GraphicsContextScope scope(context);
            drawRect(m_bounds);
        }
        cairo_destroy(bc);
        cairo_surface_mark_dirty(m_backing);
        if (!m_drawsContent) {
            cairo_surface_destroy(m_backing);
            m_backing = nullptr;
            return;
        }
    }
    cairo_save(cr);
    cairo_translate(cr, m_bounds.origin.x, m_bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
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
}

void View::renderContent(cairo_t*, float) { }

}

/*
 * Keeps a tree of views: where each one sits, how it looks, what it draws and which one a touch
 * lands on. Setters for centre, transform and alpha first offer the new value to the main run
 * loop's animation engine and apply it directly only when the engine declines. A change that can
 * show ends in `invalidate`, which gives the view a fresh stamp and asks its window, if it has
 * one, for a new frame. `placementTransform` is the shared piece of geometry: transformed frames,
 * hit testing and window conversion all build on it. Drawing is separate from placement, so moving
 * a view does not call `drawRect` again.
 */
#include "platform/View.h"

#include "platform/Animation.h"
#include "platform/DrawingList.h"
#include "platform/GestureRecognizer.h"
#include "platform/RunLoop.h"
#include "platform/ViewBacking.h"
#include "platform/Window.h"

#include <algorithm>

namespace platform {

// A view fainter than this takes no touches, as if it were hidden.
static constexpr float kMinimumTouchableAlpha = 0.01f;

// Shared by all views and incremented before use, so no two views hold the same stamp and 0 is
// never given out.
static unsigned long long s_lastChangeStamp = 0;

View::View(Rect frame)
    : m_changeStamp(++s_lastChangeStamp)
{
    setFrame(frame);
}

View::~View()
{
    // Subviews are held by shared pointers and may outlive this view, while their link back is a
    // raw pointer that would dangle.
    for (auto& subview : m_subviews)
        subview->m_superview = nullptr;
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
    // With a transform the frame is the upright box around the four placed corners. Bounds of 100
    // x 40 centred on (50, 20) and turned a quarter give x 30 to 70 and y -30 to 70, a frame of 40
    // x 100.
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

// Splits the frame into a bounds size, set at once, and a centre, which may be animated; the
// bounds origin is kept. With the anchor at (0.5, 0.5), a frame at (10, 20) of 100 x 40 puts the
// centre at (60, 40).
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

// The centre stays put, so the view grows around its anchor point: widening from 100 to 120 with a
// centred anchor moves the left edge 10 to the left.
void View::setBounds(Rect bounds)
{
    Size oldSize = m_bounds.size;
    m_bounds = bounds;
    if (!(oldSize == bounds.size)) {
        setNeedsDisplay();
        resizeSubviews(oldSize);
    }
    // Needed even when the size is unchanged, because a new bounds origin shifts the subviews on
    // screen without a redraw of this view.
    invalidate();
}

// Shares a change of this view's size among the flexible margins and sizes of its subviews.
static void resizeAxis(float delta, bool flexibleBefore, bool flexibleSize, bool flexibleAfter, float& origin,
    float& length)
{
    int parts = int(flexibleBefore) + int(flexibleSize) + int(flexibleAfter);
    if (parts == 0 || delta == 0)
        return;
    // Equal shares go to each flexible part. For a delta of 30 with the leading margin and the
    // size flexible, the origin moves 15 and the length grows 15; a flexible trailing margin takes
    // its share simply by being left out of both.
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
        // A transformed subview is skipped because its frame is a bounding box, and `setFrame`
        // would write that box's size into its bounds.
        if (!mask || !subview->m_transform.isIdentity())
            continue;
        Rect f = subview->frame();
        resizeAxis(dw, mask & AutoresizingFlexibleLeftMargin, mask & AutoresizingFlexibleWidth,
            mask & AutoresizingFlexibleRightMargin, f.origin.x, f.size.width);
        resizeAxis(dh, mask & AutoresizingFlexibleTopMargin, mask & AutoresizingFlexibleHeight,
            mask & AutoresizingFlexibleBottomMargin, f.origin.y, f.size.height);
        // A changed size makes the subview resize its own subviews in turn, so the change travels
        // down the tree.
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
    // A true result means the engine has taken the change over, so the value must not be applied
    // here as well.
    if (!RunLoop::main().animations().willSet(*this, AnimatedProperty::Center, value))
        applyCenter(center);
}

void View::applyCenter(Point center)
{
    // Placing a view where it is changes nothing on screen (a drawing pass places its labels
    // at every move, most of them where they were).
    if (center == m_center)
        return;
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
    if (transform == m_transform)
        return;
    m_transform = transform;
    // `placementTransform` reads this copy, so a transform with a non-finite entry cannot spoil
    // hit testing or conversion.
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
    // Clamped after the removal, since leaving the same parent shortens the list. With subviews A,
    // B, C, adding A again asks for index 3, which becomes 2 and gives B, C, A: re-adding brings a
    // view to the front.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = this;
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
    m_superview = nullptr;
}

Window* View::window() const
{
    for (const View* v = this; v; v = v->m_superview) {
        // Only the root of the chain is tested, so a tree that does not end in a window yields
        // null.
        if (v->m_superview == nullptr)
            return dynamic_cast<Window*>(const_cast<View*>(v));
    }
    return nullptr;
}

void View::invalidate()
{
    m_changeStamp = ++s_lastChangeStamp;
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

bool View::recordDrawing(DrawingList& drawing)
{
    // Cleared before drawing, so that a `setNeedsDisplay` made from inside `drawRect` still counts
    // for the next pass.
    m_needsDisplay = false;
    drawing.clear();
    {
        GraphicsContextScope scope(drawing);
        drawRect(m_bounds);
    }
    // The flag starts true and only the base `drawRect` clears it, for good. An override that also
    // calls the base version therefore has its drawing dropped here.
    if (!m_drawsContent)
        drawing.clear();
    return m_drawsContent;
}

void View::touchesBegan(const TouchSet& touches, const Event* event)
{
    // Touches climb until an override handles them; an override that does not call the base
    // version ends the climb.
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
    // These checks come before the subviews are visited, so a hidden, faint or disabled view shuts
    // out its whole subtree, as does a point outside its bounds.
    if (m_hidden || m_alpha < kMinimumTouchableAlpha || !m_userInteractionEnabled || !pointInside(p))
        return nullptr;
    // Walks backwards because later subviews lie on top and must get the touch first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        bool ok = false;
        AffineTransform inverse = (*it)->placementTransform().inverted(&ok);
        // A transform without an inverse, such as a scale to zero, leaves no point to test, so
        // that subview is passed over.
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

// Moves the anchor to the origin, applies the transform there, then moves it to the centre, so
// rotation and scale act about the anchor. For 100 x 40 bounds centred on (60, 40), the corner (0,
// 0) becomes (-50, -20) and lands on (10, 20); at scale 2 it lands on (-40, 0).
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
    // Stops before the root, whose own placement is left out: the result is in the root's bounds
    // coordinates, even when the root is not a window.
    for (const View* v = this; v && v->m_superview; v = v->m_superview)
        t = t.then(v->placementTransform());
    return t;
}

Point View::convertPointToWindow(Point p) const { return transformToWindow().apply(p); }

Point View::convertPointFromWindow(Point p) const { return transformToWindow().inverted().apply(p); }

void View::renderContent(GraphicsContext&, float) { }

}

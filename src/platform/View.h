#pragma once

#include "platform/CairoContext.h"
#include "platform/Color.h"
#include "platform/Event.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/TouchSet.h"

#include <cairo.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class AnimationEngine;
class Compositor;
class DrawingList;
class GestureRecognizer;
class ViewBacking;
class Window;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1,
    AutoresizingFlexibleWidth = 2,
    AutoresizingFlexibleRightMargin = 4,
    AutoresizingFlexibleTopMargin = 8,
    AutoresizingFlexibleHeight = 16,
    AutoresizingFlexibleBottomMargin = 32,
};

// A rectangle on screen with subviews. A view that draws (overrides drawRect) is drawn again only
// after setNeedsDisplay, when first shown, or when its size changes; the compositor keeps what
// it drew and composites every other frame from that.
class View : public Object, public std::enable_shared_from_this<View> {
public:
    // The view's layer: border and corner radius, and the anchor point its centre refers to.
    class Layer {
    public:
        explicit Layer(View& view)
            : m_view(view)
        {
        }
        void setBorderColor(const OptionalColor& c) { m_borderColor = c, m_view.invalidate(); }
        void setBorderWidth(float w) { m_borderWidth = w, m_view.invalidate(); }
        void setCornerRadius(float r) { m_cornerRadius = r, m_view.invalidate(); }
        void setAnchorPoint(Point p);
        const OptionalColor& borderColor() const { return m_borderColor; }
        float borderWidth() const { return m_borderWidth; }
        float cornerRadius() const { return m_cornerRadius; }
        Point anchorPoint() const { return m_anchorPoint; }

    private:
        View& m_view;
        OptionalColor m_borderColor { Color::blackColor() };
        float m_borderWidth { 0 };
        float m_cornerRadius { 0 };
        Point m_anchorPoint { 0.5f, 0.5f };
    };

    explicit View(Rect frame = {});
    ~View() override;

    // Geometry. The frame is derived from bounds, center, anchor point and transform.
    Rect frame() const;
    void setFrame(Rect);
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect);
    Point center() const { return m_center; }
    void setCenter(Point);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform&);
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }

    float alpha() const { return m_alpha; }
    void setAlpha(float);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool);
    const OptionalColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const OptionalColor&);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool on) { m_userInteractionEnabled = on; }

    // Block animations of centre, alpha and transform. The step's changes run over `duration`
    // seconds from what is on screen, on the curve that setAnimationCurve chooses inside the
    // step (ease-in-out when it chooses none). `completion` runs once, when the animation has
    // ended, with false when another animation or a direct change took its properties over.
    static void animate(double duration, const std::function<void()>& animations,
        std::function<void(bool finished)> completion = {});
    static void setAnimationCurve(int curve);

    // Hierarchy. A superview owns its subviews; later subviews lie above earlier ones.
    void addSubview(std::shared_ptr<View>);
    void insertSubview(std::shared_ptr<View>, size_t index);
    void removeFromSuperview();
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    virtual Window* window() const;

    // Drawing. An opaque view promises that its drawRect covers all of its bounds with opaque
    // paint, so its backing needs no alpha and is copied, not blended.
    virtual bool isOpaque() const { return false; }
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    virtual void drawRect(Rect);
    // Whether drawRect draws anything; false once the base drawRect has run.
    bool drawsContent() const { return m_drawsContent; }
    // Records a drawing pass (drawRect over the bounds) into `drawing`, after which the view no
    // longer needs display; false, leaving it empty, when the view draws nothing.
    bool recordDrawing(DrawingList& drawing);

    // Touches: the default passes them on to the superview, as on touch platforms.
    virtual void touchesBegan(const TouchSet&, const Event*);
    virtual void touchesMoved(const TouchSet&, const Event*);
    virtual void touchesEnded(const TouchSet&, const Event*);
    virtual void touchesCancelled(const TouchSet&, const Event*);
    virtual View* hitTest(Point pointInSelf);
    virtual bool pointInside(Point pointInSelf) const;

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer>);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

    // From this view's bounds to its superview's, using the last finite placement.
    AffineTransform placementTransform() const;
    AffineTransform transformToWindow() const;
    Point convertPointToWindow(Point) const;
    Point convertPointFromWindow(Point) const;

    // Marks the window as needing a new frame.
    void invalidate();
    // Changes whenever the view's own look or place may have changed (each invalidate); never
    // the same for two views.
    unsigned long long changeStamp() const { return m_changeStamp; }

protected:
    // Content drawn above the background and backing, below the subviews (label text, images),
    // through the same guarded painter as drawRect.
    virtual void renderContent(GraphicsContext&, float pixelScale);

private:
    friend class AnimationEngine;
    // Composites the view: calls renderContent and keeps the view's backing.
    friend class Compositor;
    void applyCenter(Point);
    void applyAlpha(float);
    void applyTransform(const AffineTransform&);

    void resizeSubviews(Size oldSize);

    Rect m_bounds;
    Point m_center;
    Point m_lastFiniteCenter;
    AffineTransform m_transform;
    AffineTransform m_lastFiniteTransform;
    Layer m_layer { *this };
    float m_alpha { 1 };
    bool m_hidden { false };
    OptionalColor m_backgroundColor;
    int m_tag { 0 };
    unsigned m_autoresizingMask { 0 };
    bool m_userInteractionEnabled { true };

    View* m_superview { nullptr };
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;

    bool m_needsDisplay { true };
    unsigned long long m_changeStamp;
    bool m_drawsContent { true };
    // What the compositor keeps of the view's drawing; none until it is first composited.
    std::unique_ptr<ViewBacking> m_backing;
};

}

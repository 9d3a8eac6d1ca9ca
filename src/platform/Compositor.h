#pragma once

#include "platform/FrameDamage.h"
#include "platform/Geometry.h"

#include <cairo.h>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class View;
class Window;

// Composites a view tree into frames: for each view its background, backing and content, its
// border, then its subviews, leaving out what an opaque subview covers whole. It remembers the
// last frame it composited into a target, so that the next one there only changes, and only
// reports, the pixels that differ. A window owns one.
class Compositor {
public:
    // Composites the tree under `window` into `surface` at `pixelScale` pixels per point and
    // returns the pixel rectangles that differ from the last frame composited there.
    std::vector<PixelRect> renderInto(Window&, cairo_surface_t* surface, float pixelScale);
    // Composites the tree into another surface, leaving what is known of the usual target's last
    // frame as it was.
    void renderSnapshotInto(Window&, cairo_surface_t* surface, float pixelScale);
    // The target no longer holds the last frame (it was exposed or recreated).
    void forgetLastFrame() { m_lastTarget = nullptr; }

    // Composites one view and its subviews, `cr` being in its superview's coordinates.
    static void renderView(View&, cairo_t*, float pixelScale);

    static constexpr size_t kNotCovered = static_cast<size_t>(-1);
    // Whether the view paints every pixel of its frame opaquely.
    static bool coversItsBounds(const View&);
    // The topmost subview that covers the view's bounds, or kNotCovered.
    static size_t coveringSubviewIndex(const View&);

private:
    // Whether the window's first layer (a root view filling it) is itself covered by an opaque view.
    static bool coveredByContent(const Window&);
    // Whether every visible subview, and theirs, lies inside the view's bounds.
    static bool drawsWithinBounds(const View&);
    // `kept`: the box stays over the base as it was, changing nothing this frame.
    static void addDeviceBoxToDamage(cairo_t*, Rect, bool kept = false);
    static void clipToDeviceBox(cairo_t*, Rect);
    static void renderSubviews(View&, cairo_t*, float pixelScale, size_t first);
    // Saves `cr` and takes it into the view's coordinates; false, leaving `cr` as it was, when the
    // view shows nothing (hidden, transparent, or squashed flat).
    static bool enterView(const View&, cairo_t*);

    // A view as the last frame showed it: its change stamp, its transform onto the frame, and
    // the pixels of its bounds; `overlay` when it lay over the base layer.
    struct Shown {
        const View* view;
        unsigned long long stamp;
        cairo_matrix_t placement;
        PixelRect box;
        bool overlay;
        bool changed;
    };
    // Decides which views over `base` stay on screen as they are this frame (see
    // FrameDamage::keep), and returns where the base must be drawn again under the others.
    std::vector<PixelRect> planOverlays(Window&, cairo_surface_t*, float pixelScale, const View& base,
        const std::vector<PixelRect>& changed, FrameDamage&);
    // Lists the views the frame draws, in drawing order, as renderView walks them.
    void listShown(const View&, cairo_t*, const View& base, bool& afterBase, bool ancestorChanged,
        const std::unordered_map<const View*, const Shown*>& before, std::vector<Shown>& out, bool& usable) const;

    const void* m_lastTarget { nullptr };
    int m_lastWidth { 0 };
    int m_lastHeight { 0 };
    float m_lastScale { 0 };
    std::vector<PixelRect> m_lastOverlays;
    unsigned long long m_lastBase { 0 };
    bool m_snapshotting { false };
    // What the last frame showed, when it was planned (else nothing is known of it).
    std::vector<Shown> m_lastShown;
    bool m_lastShownKnown { false };
    bool m_planned { false };
};

}

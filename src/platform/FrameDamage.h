#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class View;

struct PixelRect {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    bool operator==(const PixelRect&) const = default;
    int maxX() const { return x + width; }
    int maxY() const { return y + height; }
};

// Which boxes a new box is folded into: those it shares pixels with, or also those it only
// borders on.
enum class BoxFold { Overlapping, Touching };

// Adds `box` to `boxes`, folding it into each box it meets by `fold` until it meets none, so
// that the list never covers a pixel twice.
void addBox(std::vector<PixelRect>& boxes, PixelRect box, BoxFold fold);
// Past `most` boxes, their union: each box costs a pass or an upload of its own, and past a
// few, one box costs less than the pixels the others spare.
void limitBoxes(std::vector<PixelRect>& boxes, size_t most);

// The parts of a frame that differ from the frame before it, gathered while the window
// composites, so that only they are sent to the screen.
class FrameDamage {
public:
    // `previousFrameValid`: the target still holds the last frame, so unchanged pixels may be
    // left alone.
    FrameDamage(int width, int height, bool previousFrameValid);
    ~FrameDamage();
    FrameDamage(const FrameDamage&) = delete;
    FrameDamage& operator=(const FrameDamage&) = delete;

    // The collector of the frame being composited, or null outside one.
    static FrameDamage* current();

    bool previousFrameValid() const { return m_previousValid; }
    // Something drawn over the frame's base layer: it changed these pixels this frame, and they
    // differ from the base until the base is copied over them again.
    void add(PixelRect);
    void addAll() { add({ 0, 0, m_width, m_height }); }
    // Base-layer pixels copied where they differed from the last frame.
    void addCopied(PixelRect);
    const std::vector<PixelRect>& rects() const { return m_rects; }
    const std::vector<PixelRect>& overlays() const { return m_overlays; }

    // What was drawn over the base in the last frame: outside it, and outside what the base's
    // own drawing changed, the target already shows the base.
    void setPreviousOverlays(std::vector<PixelRect> overlays) { m_previousOverlays = std::move(overlays); }
    const std::vector<PixelRect>& previousOverlays() const { return m_previousOverlays; }

    // Which view the frame's base layer came from (0: none), this frame and the last: a base
    // may be restored in part only over a frame that showed the same base.
    void setBase(unsigned long long view) { m_base = view; }
    unsigned long long base() const { return m_base; }
    void setPreviousBase(unsigned long long view) { m_previousBase = view; }
    unsigned long long previousBase() const { return m_previousBase; }

    // Where the base layer is to be drawn again under what lies over it, given where its own
    // drawing changed: by default under everything that lay over it in the last frame. The
    // compositor may instead keep some of those as they are on screen (see keep).
    using OverlayPlanner = std::function<std::vector<PixelRect>(const View& base, const std::vector<PixelRect>& changed)>;
    void setOverlayPlanner(OverlayPlanner planner) { m_planner = std::move(planner); }
    std::vector<PixelRect> overlaysToRestore(const View& base, const std::vector<PixelRect>& changed)
    {
        return m_planner ? m_planner(base, changed) : m_previousOverlays;
    }
    // A view over the base that shows the same as in the last frame and that nothing drawn this
    // frame touches: it is left on screen as it is, not drawn again.
    void keep(const View* view) { m_kept.push_back(view); }
    bool isKept(const View* view) const;
    // Something kept over the base: still over it, though not changed this frame.
    void addKept(PixelRect);

    // A frame drawn somewhere else (a snapshot): what views owe their usual target stays owed.
    void setSnapshot(bool on) { m_snapshot = on; }
    bool isSnapshot() const { return m_snapshot; }

private:
    static constexpr size_t kMaxRects = 8;

    int m_width;
    int m_height;
    bool m_previousValid;
    void merge(std::vector<PixelRect>&, PixelRect) const;

    std::vector<PixelRect> m_rects;
    std::vector<PixelRect> m_overlays;
    std::vector<PixelRect> m_previousOverlays;
    unsigned long long m_base { 0 };
    unsigned long long m_previousBase { 0 };
    bool m_snapshot { false };
    OverlayPlanner m_planner;
    std::vector<const View*> m_kept;
    FrameDamage* m_outer;
};

}

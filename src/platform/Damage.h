#pragma once

#include <cstddef>
#include <vector>

namespace platform {

struct PixelRect {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    bool operator==(const PixelRect&) const = default;
    int maxX() const { return x + width; }
    int maxY() const { return y + height; }
};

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
    void add(PixelRect);
    void addAll() { add({ 0, 0, m_width, m_height }); }
    const std::vector<PixelRect>& rects() const { return m_rects; }

private:
    static constexpr size_t kMaxRects = 8;

    int m_width;
    int m_height;
    bool m_previousValid;
    std::vector<PixelRect> m_rects;
    FrameDamage* m_outer;
};

}

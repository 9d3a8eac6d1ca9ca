#include "platform/FrameDamage.h"

#include <algorithm>

namespace platform {

static FrameDamage* s_current = nullptr;

FrameDamage::FrameDamage(int width, int height, bool previousFrameValid)
    : m_width(width)
    , m_height(height)
    , m_previousValid(previousFrameValid)
    , m_outer(s_current)
{
    s_current = this;
}

FrameDamage::~FrameDamage() { s_current = m_outer; }

FrameDamage* FrameDamage::current() { return s_current; }

static bool touches(const PixelRect& a, const PixelRect& b)
{
    return a.x <= b.maxX() && b.x <= a.maxX() && a.y <= b.maxY() && b.y <= a.maxY();
}

static PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return { x0, y0, x1 - x0, y1 - y0 };
}

void FrameDamage::add(PixelRect r)
{
    merge(m_rects, r);
    merge(m_overlays, r);
}

void FrameDamage::addCopied(PixelRect r) { merge(m_rects, r); }

void FrameDamage::merge(std::vector<PixelRect>& rects, PixelRect r) const
{
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(m_width, r.maxX()), y1 = std::min(m_height, r.maxY());
    if (x0 >= x1 || y0 >= y1)
        return;
    PixelRect clipped { x0, y0, x1 - x0, y1 - y0 };
    // Fold it into what it touches, and keep folding until nothing touches.
    for (;;) {
        auto it = std::find_if(rects.begin(), rects.end(), [&](auto& e) { return touches(e, clipped); });
        if (it == rects.end())
            break;
        clipped = unite(*it, clipped);
        rects.erase(it);
    }
    rects.push_back(clipped);
    if (rects.size() > kMaxRects) {
        PixelRect all = rects.front();
        for (auto& e : rects)
            all = unite(all, e);
        rects = { all };
    }
}

}

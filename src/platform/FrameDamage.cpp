/*
 * Gathers, while a frame is composited, one list of pixel boxes that changed and one of boxes
 * lying over the base layer. Both grow through merge, which clips a box to the frame, folds it
 * into its neighbours and caps the list. The newest collector is the current one and its
 * destructor brings back the one before, so collectors must end in reverse order.
 */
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

static PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return { x0, y0, x1 - x0, y1 - y0 };
}

void addBox(std::vector<PixelRect>& boxes, PixelRect box, BoxFold fold)
{
    auto meets = [&](const PixelRect& e) {
        if (fold == BoxFold::Touching)
            return e.x <= box.maxX() && box.x <= e.maxX() && e.y <= box.maxY() && box.y <= e.maxY();
        return e.x < box.maxX() && box.x < e.maxX() && e.y < box.maxY() && box.y < e.maxY();
    };
    for (;;) {
        auto it = std::find_if(boxes.begin(), boxes.end(), meets);
        if (it == boxes.end())
            break;
        // The grown box may meet boxes it missed before, so the search starts over. With Touching,
        // {0,0,2,2} and {4,0,2,2} stay apart until {2,0,2,2} joins them into {0,0,6,2}.
        box = unite(*it, box);
        boxes.erase(it);
    }
    boxes.push_back(box);
}

void limitBoxes(std::vector<PixelRect>& boxes, size_t most)
{
    if (boxes.size() <= most)
        return;
    PixelRect all = boxes.front();
    for (auto& e : boxes)
        all = unite(all, e);
    boxes = { all };
}

void FrameDamage::add(PixelRect r)
{
    merge(m_rects, r);
    merge(m_overlays, r);
}

void FrameDamage::addCopied(PixelRect r) { merge(m_rects, r); }

void FrameDamage::addKept(PixelRect r) { merge(m_overlays, r); }

bool FrameDamage::isKept(const View* view) const
{
    return std::find(m_kept.begin(), m_kept.end(), view) != m_kept.end();
}

void FrameDamage::merge(std::vector<PixelRect>& rects, PixelRect r) const
{
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(m_width, r.maxX()), y1 = std::min(m_height, r.maxY());
    // An empty box, or one outside the frame, must not enter the list, where it could stretch a
    // union.
    if (x0 >= x1 || y0 >= y1)
        return;
    addBox(rects, { x0, y0, x1 - x0, y1 - y0 }, BoxFold::Touching);
    limitBoxes(rects, kMaxRects);
}

}

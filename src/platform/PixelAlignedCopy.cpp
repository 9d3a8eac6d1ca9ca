#include "platform/PixelAlignedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

// The alpha byte of a 32-bit pixel, full.
static constexpr uint32_t kOpaqueAlpha = 0xFF000000u;


// The whole-pixel offset of a transform that moves by whole pixels and nothing else. The app's
// scales are not whole numbers (96/132 pixels per point), and scaling by one and back by its
// inverse leaves 0.99999999999999989 where 1 was meant: that still counts as 1.
std::optional<std::pair<int, int>> wholePixelOffset(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    constexpr double kScaleSlack = 1e-9, kOffsetSlack = 1e-6;
    // Offsets past this are no frame's: their pixels would overflow the copy's arithmetic.
    constexpr double kMaxOffset = 1e6;
    if (!(std::fabs(m.xx - 1) <= kScaleSlack) || !(std::fabs(m.yy - 1) <= kScaleSlack)
        || !(std::fabs(m.xy) <= kScaleSlack) || !(std::fabs(m.yx) <= kScaleSlack))
        return std::nullopt;
    double x = std::round(m.x0), y = std::round(m.y0);
    if (!(std::fabs(m.x0 - x) <= kOffsetSlack) || !(std::fabs(m.y0 - y) <= kOffsetSlack) || std::fabs(x) > kMaxOffset
        || std::fabs(y) > kMaxOffset)
        return std::nullopt;
    return std::pair { static_cast<int>(x), static_cast<int>(y) };
}

// The 32-bit image surface that `cr` draws on with no group in between, or null.
cairo_surface_t* directImageTarget(cairo_t* cr)
{
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return nullptr;
    return target;
}

bool clipsNothingOf(cairo_t* cr, int width, int height)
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
bool copyPixelAligned(cairo_t* cr, cairo_surface_t* source, const std::optional<std::vector<PixelRect>>& owed,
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
        std::memcpy(d + a, s + a, static_cast<size_t>(b - a) * sizeof(uint32_t));
        if (format == CAIRO_FORMAT_ARGB32) {
            // The unused byte of an opaque source is undefined; the target keeps its alpha full.
            for (int x = a; x < b; ++x)
                d[x] |= kOpaqueAlpha;
        }
    }
    closeBand(y1);
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    return true;
}

}

#pragma once

#include "platform/Window.h"

#include <cairo.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

// The app's pixels per point: a 96-dpi display shows a 132- or 163-point-per-inch layout at
// 96/132 or 96/163, and HiDPI displays at 1.5, 2 and 3. Whole numbers alone hide rounding faults.
inline const std::vector<float> kPixelScales { 96.0f / 132, 96.0f / 163, 1, 1.5f, 2, 3 };

// The surface's pixels as 0xRRGGBB, row by row.
inline std::vector<uint32_t> pixelsOf(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x)
            out.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

// The pixel under a point of a surface drawn at `scale` pixels per point, as 0xRRGGBB.
inline uint32_t pixelAt(cairo_surface_t* s, float scale, platform::Point p)
{
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + int(p.y * scale) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[int(p.x * scale)] & 0xFFFFFF;
}

// Composites the next frame onto `target` on top of the last one, as the window does, and checks
// that it equals a frame composited from nothing and that every pixel it changed lies in the
// damage it reported. Returns the reported area in pixels.
inline long expectFrameMatchesAFreshOne(platform::Window& window, cairo_surface_t* target, float pixelScale = 1)
{
    auto before = pixelsOf(target);
    std::vector<platform::PixelRect> damage = window.renderInto(target, pixelScale);
    auto incremental = pixelsOf(target);
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    window.renderSnapshotInto(fresh, pixelScale);
    auto whole = pixelsOf(fresh);
    cairo_surface_destroy(fresh);
    size_t wrong = 0, unreported = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            wrong += incremental[i] != whole[i];
            if (incremental[i] == before[i])
                continue;
            bool inside = false;
            for (auto& r : damage)
                inside |= x >= r.x && x < r.maxX() && y >= r.y && y < r.maxY();
            unreported += !inside;
        }
    EXPECT_EQ(wrong, 0u) << "pixels that differ from a fresh frame";
    EXPECT_EQ(unreported, 0u) << "changed pixels outside the reported damage";
    long area = 0;
    for (auto& r : damage)
        area += long(r.width) * r.height;
    return area;
}

}

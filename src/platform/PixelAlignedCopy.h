#pragma once

#include "platform/FrameDamage.h"

#include <cairo.h>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// The fast path of compositing: an opaque image copied row by row onto whole pixels of an
// image target, sending to the screen only the rows and columns that differ.

// The whole-pixel offset of a transform that moves by whole pixels and nothing else.
std::optional<std::pair<int, int>> wholePixelOffset(cairo_t*);
// The 32-bit image surface that the context draws on with no group in between, or null.
cairo_surface_t* directImageTarget(cairo_t*);
// Whether the context's clip leaves every pixel of a width x height target drawable.
bool clipsNothingOf(cairo_t*, int width, int height);

// Copies an opaque backing row by row when it lands on whole pixels of an image target with
// nothing clipped; returns false, copying nothing, where it does not.
// `owed`: the source pixels that its drawing changed since it was last copied (none when it was
// not drawn again), or nothing when that is not known. `view` names the backing's view.
bool copyPixelAligned(cairo_t*, cairo_surface_t* source, const std::optional<std::vector<PixelRect>>& owed,
    unsigned long long view);

}

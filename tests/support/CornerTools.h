#pragma once

#include "SquarView.h"
#include "TriView.h"
#include "support/ToolHarness.h"

#include <cmath>
#include <string>

namespace testing_support {

inline float rotationDegrees(const platform::View& v)
{
    return std::atan2(v.transform().b, v.transform().a) * 180.0f / 3.14159265f;
}

// Where a view is drawn: its last finite centre, even while its centre has no value.
inline platform::Point drawnCenter(const platform::View& v)
{
    platform::Rect b = v.bounds();
    return v.placementTransform().apply({ b.midX(), b.midY() });
}

template<class Tool>
platform::Point corner(const ToolHarness<Tool>& h, size_t k)
{
    return h.tool->handles()[k]->center();
}

template<class Tool>
void doubleTap(ToolHarness<Tool>& h, platform::Point p)
{
    h.screen.advance(1.0);
    h.screen.tap(p);
    h.screen.advance(0.15);
    h.screen.tap(p);
    h.screen.advance(1.0);
}

// A finger that goes down on corner k's handle and drags it to `to`. On the triangle this
// leaves corner k the only one selected.
inline void moveCorner(ToolHarness<TriView>& h, size_t k, platform::Point to)
{
    h.screen.advance(1.0);
    h.screen.drag(corner(h, k), to);
    h.screen.advance(1.0);
}

// On the square a touch toggles its handle: with no corner selected, the drag selects corner k
// and moves it, and a tap on it afterwards leaves it unselected again.
inline void moveCorner(ToolHarness<SquarView>& h, size_t k, platform::Point to)
{
    h.screen.advance(1.0);
    h.screen.drag(corner(h, k), to);
    h.screen.advance(1.0);
    h.screen.tap(to);
    h.screen.advance(1.0);
}

// The square with no corner selected, ready for moveCorner: two double taps in its middle.
inline void deselectAll(ToolHarness<SquarView>& h)
{
    doubleTap(h, { 160, 240 });
    doubleTap(h, { 160, 240 });
}

inline bool isNanText(const std::string& text) { return text.find("nan") != std::string::npos; }

}

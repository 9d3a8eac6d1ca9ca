#pragma once

#include "SquarView.h"
#include "TriView.h"
#include "support/ToolChecks.h"
#include "support/ToolHarness.h"

#include "platform/Button.h"
#include "platform/GestureRecognizer.h"

#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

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

struct CornerMove {
    size_t corner;
    platform::Point to;
};

template<class Tool>
void moveCorners(ToolHarness<Tool>& h, const std::vector<CornerMove>& moves)
{
    for (const auto& m : moves)
        moveCorner(h, m.corner, m.to);
}

// A new corner tool's handles, all selected, each stacked under its side label and then its
// angle label, in the labels' fonts and colours.
template<class Tool>
void expectCornersStacked(const Tool& tool, size_t count)
{
    ASSERT_EQ(tool.handles().size(), count);
    ASSERT_EQ(tool.subviews().size(), 3 * count);
    for (size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        const platform::Button& handle = *tool.handles()[k];
        EXPECT_TRUE(handle.isSelected());
        EXPECT_EQ(handle.tag(), static_cast<int>(k));
        EXPECT_EQ(handle.backgroundColor(), platform::Color::colorWithWhite(1, 0.6f));
        EXPECT_EQ(handle.bounds().size, (platform::Size { 30, 30 }));
        EXPECT_EQ(handle.layer().cornerRadius(), 15.0f);
        EXPECT_EQ(tool.subviews()[3 * k], tool.handles()[k]);
        EXPECT_EQ(tool.subviews()[3 * k + 1], tool.sideLabels()[k]);
        EXPECT_EQ(tool.subviews()[3 * k + 2], tool.angleLabels()[k]);
        EXPECT_EQ(tool.sideLabels()[k]->font().size, 12.0f);
        EXPECT_EQ(tool.sideLabels()[k]->textColor(), platform::Color::whiteColor());
        EXPECT_EQ(tool.angleLabels()[k]->font().size, 14.0f);
        EXPECT_EQ(tool.angleLabels()[k]->textColor(), platform::Color::yellowColor());
    }
}

// The one recogniser a corner tool carries: a one-finger double tap.
inline void expectOnlyADoubleTap(const platform::View& tool)
{
    ASSERT_EQ(tool.gestureRecognizers().size(), 1u);
    auto* tap = dynamic_cast<platform::TapGestureRecognizer*>(tool.gestureRecognizers()[0].get());
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->numberOfTapsRequired(), 2);
    EXPECT_EQ(tap->numberOfTouchesRequired(), 1);
}

inline bool isNanText(const std::string& text) { return text.find("nan") != std::string::npos; }

}

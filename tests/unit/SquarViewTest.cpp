/*
 * Checks the four-cornered tool: where its corners start, what its side labels say, and where the
 * labels stand as corners move. Side k runs from corner k to the next one, wrapping round, and
 * both the text and the place of its label depend on that direction. The harness tests set up a
 * device, build the view, move corners, and run a frame before they read the labels. At the
 * phone's 163 points per inch the starting side of 200 points reads 31.2 mm.
 */
#include "SquarView.h"
#include "platform/GestureRecognizer.h"
#include "platform/RecordingContext.h"
#include "support/CornerTools.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Metric 0 prints millimetres, and the rows with 1, 2 and -1 print inches. 200 points at 132 per
// inch are 1.515 inches, shown as 1.5, or 38.48 mm, shown as 38.5.
struct InitialCase {
    const char* what;
    int idiom;
    const char* model;
    Size area;
    int metric;
    const char* length;
};

const InitialCase kInitialCases[] = {
    { "163, mm", UserInterfaceIdiomPhone, "", { 320, 480 }, 0, "l=31.2mm" },
    { "163, inch", UserInterfaceIdiomPhone, "", { 320, 480 }, 1, "l=1.2\"" },
    { "163, unit flag 2", UserInterfaceIdiomPhone, "", { 320, 480 }, 2, "l=1.2\"" },
    { "163, unit flag -1", UserInterfaceIdiomPhone, "", { 320, 480 }, -1, "l=1.2\"" },
    { "132, mm", UserInterfaceIdiomPad, "iPad3,4", { 320, 480 }, 0, "l=38.5mm" },
    { "132, inch", UserInterfaceIdiomPad, "iPad3,4", { 320, 480 }, 1, "l=1.5\"" },
    { "132, pad area", UserInterfaceIdiomPad, "iPad3,4", { 768, 1024 }, 0, "l=38.5mm" },
    { "small-tablet model, landscape", UserInterfaceIdiomPad, "iPad4,4", { 1024, 768 }, 1, "l=1.2\"" },
};

}

TEST(SquarView, InitialSquareAndItsLabels)
{
    for (const auto& c : kInitialCases) {
        SCOPED_TRACE(c.what);
        // Declared before the harness, so the device is in place while the tool is built and
        // outlives it.
        DeviceScope device(c.idiom, c.model);
        ToolHarness<SquarView> h(c.area);
        h.tool->updateMetric(c.metric);
        h.frame();
        float cx = c.area.width / 2, cy = c.area.height / 2;
        const Point corners[] = { { cx - 100, cy - 100 }, { cx + 100, cy - 100 }, { cx + 100, cy + 100 },
            { cx - 100, cy + 100 } };
        // Every label 10 points outside its side; the bottom one upright, not upside down.
        const char* angles[] = { " ∡=0.0°", " ∡=90.0°", " ∡=-0.0°", " ∡=-90.0°" };
        const Point centers[] = { { cx, cy - 110 }, { cx + 110, cy }, { cx, cy + 110 }, { cx - 110, cy } };
        // The corners go round clockwise, so the bottom side runs right to left. Its slope is 0 /
        // -200, which prints as -0.0 but leaves the label upright.
        const float rotations[] = { 0, 90, 0, -90 };
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE("corner and side " + std::to_string(k));
            EXPECT_EQ(corner(h, k), corners[k]);
            const Label& side = *h.tool->sideLabels()[k];
            EXPECT_EQ(side.text(), std::string(c.length) + angles[k]);
            expectPlaced(side, centers[k], rotations[k]);
            EXPECT_EQ(side.unknownGlyphsCount(), 0) << side.text();
            // The corner labels are never filled or moved from the top left of the area.
            const Label& angle = *h.tool->angleLabels()[k];
            EXPECT_TRUE(angle.text().empty());
            EXPECT_EQ(angle.center(), (Point { 60, 10 }));
        }
    }
}

TEST(SquarView, NewViewHandlesLabelsAndStacking)
{
    DeviceScope device(UserInterfaceIdiomPad, "iPad3,4");
    SquarView square(Rect::make(0, 0, 320, 480));
    EXPECT_EQ(square.pointsPerInch(), 132.0f);
    EXPECT_FALSE(square.isLocked());
    expectCornersStacked(square, 4);
    expectOnlyADoubleTap(square);
}

TEST(SquarView, DrawingPassStrokesOneOpenOutline)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    SquarView square(Rect::make(0, 0, 320, 480));
    square.updateLineColor(Color::redColor(), Color::blackColor());
    square.updateLineWidth(5);
    expectOneOpenOutline(square, Color::redColor(), Color::blackColor(), 5, { { 60, 140 }, { 260, 140 }, { 260, 340 }, { 60, 340 } });
}

namespace {

// Only the named side is checked. A label stands 10 points from the middle of its side, square to
// the slope. The slope jumps from near 90 to near -90 as a side passes the vertical, and the label
// changes sides with it: for a right side from 250, 140 to 260, 340 it is 9.99 points to the right
// of the middle, and from 270, 140 it is 9.99 to the left.
struct SideCase {
    const char* what;
    std::vector<CornerMove> moves;
    size_t side;
    const char* text;
    Point center;
    float rotation;
};

// From the corners (60, 140), (260, 140), (260, 340), (60, 340) at 163 points per inch.
const SideCase kSideCases[] = {
    { "top side run right to left", { { 0, { 300, 140 } } }, 0, "l=6.2mm ∡=-0.0°", { 280, 130 }, 0 },
    { "right side just right of vertical: label outside", { { 1, { 250, 140 } } }, 1, "l=31.2mm ∡=87.1°",
        { 264.9875f, 239.5006f }, 87.1376f },
    { "right side just left of vertical: label jumps inside", { { 1, { 270, 140 } } }, 1, "l=31.2mm ∡=-87.1°",
        { 255.0125f, 239.5006f }, -87.1376f },
    { "left side run downwards: label to its right", { { 0, { 60, 440 } } }, 3, "l=15.6mm ∡=90.0°", { 70, 390 },
        90 },
    // A parallelogram: its top side runs forwards and its bottom side backwards, with one angle.
    { "top side of a parallelogram", { { 0, { 60, 100 } }, { 3, { 60, 300 } } }, 0, "l=31.8mm ∡=11.3°",
        { 161.9612f, 110.1942f }, 11.3099f },
    { "bottom side of a parallelogram", { { 0, { 60, 100 } }, { 3, { 60, 300 } } }, 2, "l=31.8mm ∡=11.3°",
        { 158.0388f, 329.8058f }, 11.3099f },
    { "bottom side sloping the other way", { { 2, { 260, 300 } } }, 2, "l=31.8mm ∡=-11.3°", { 161.9612f, 329.8058f },
        -11.3099f },
};

}

TEST(SquarView, SideAnglesAndPlacesFollowTheCorners)
{
    for (const auto& c : kSideCases) {
        SCOPED_TRACE(c.what);
        DeviceScope device(UserInterfaceIdiomPhone);
        ToolHarness<SquarView> h;
        deselectAll(h);
        moveCorners(h, c.moves);
        h.frame();
        const Label& side = *h.tool->sideLabels()[c.side];
        EXPECT_EQ(side.text(), c.text);
        expectPlaced(side, c.center, c.rotation);
        EXPECT_EQ(side.unknownGlyphsCount(), 0) << side.text();
        for (auto& angle : h.tool->angleLabels())
            EXPECT_TRUE(angle->text().empty());
    }
}

TEST(SquarView, ZeroLengthSideKeepsItsLabelWhereItLastStood)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    ToolHarness<SquarView> h;
    deselectAll(h);
    // Halving the top side first moves its label from 160, 130 to 110, 130, so the place where it
    // last stood can be told from where it started.
    moveCorner(h, 1, { 160, 140 });
    h.frame();
    const Label& top = *h.tool->sideLabels()[0];
    ASSERT_EQ(top.center(), (Point { 110, 130 }));

    moveCorner(h, 1, { 60, 140 }); // onto corner 0
    h.frame();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The angle after it is NaN, as rise and run are both 0.
    EXPECT_EQ(top.text().rfind("l=0.0mm ∡=", 0), 0u) << top.text();
    EXPECT_TRUE(isNanText(top.text())) << top.text();
    EXPECT_EQ(top.unknownGlyphsCount(), 0);
    EXPECT_TRUE(std::isnan(top.center().x));
    EXPECT_EQ(drawnCenter(top), (Point { 110, 130 }));
    // The other three sides are measured as usual.
    EXPECT_EQ(h.tool->sideLabels()[1]->text(), "l=44.1mm ∡=45.0°");
    EXPECT_EQ(h.tool->sideLabels()[2]->text(), "l=31.2mm ∡=-0.0°");
    EXPECT_EQ(h.tool->sideLabels()[3]->text(), "l=31.2mm ∡=-90.0°");

    // Two corners that are not neighbours may coincide too: that is no zero-length side.
    moveCorner(h, 1, { 260, 140 });
    // Corner 2 now lies on corner 0, yet each side is still 200 points long. Side 2 runs from 60,
    // 140 down to 60, 340, hence its 90 degrees.
    moveCorner(h, 2, { 60, 140 });
    h.frame();
    EXPECT_EQ(top.text(), "l=31.2mm ∡=0.0°");
    EXPECT_EQ(top.center(), (Point { 160, 130 }));
    EXPECT_EQ(h.tool->sideLabels()[1]->text(), "l=31.2mm ∡=-0.0°");
    EXPECT_EQ(h.tool->sideLabels()[2]->text(), "l=31.2mm ∡=90.0°");
    EXPECT_EQ(h.tool->sideLabels()[3]->text(), "l=31.2mm ∡=-90.0°");
}

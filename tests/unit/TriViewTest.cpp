/*
 * Checks the three-cornered tool: side lengths and slopes, interior angles, and where both kinds
 * of label stand as corners move. Corners 0 and 1 start as the base and corner 2 as the apex, and
 * side k runs from corner k to the next, wrapping round. Side 0 has its label pushed the opposite
 * way from the other two, which puts it below the base. The harness tests move corners, run a
 * frame and then compare the labels with expected values. A side of no length gives NaN, and its
 * label is still drawn at its last place.
 */
#include "TriView.h"
#include "platform/GestureRecognizer.h"
#include "platform/RecordingContext.h"
#include "support/CornerTools.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// "-nan" and "nan" are the same result: the C library's sign of a NaN is not the point.
std::string unsignedNan(std::string text)
{
    // Each pass removes one minus sign in front of a nan, so the loop ends. The sign in a text
    // such as -0.0 is kept.
    for (size_t at; (at = text.find("-nan")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// The base of 250 points is 250 / 163 * 25.4 = 38.96 mm. A slanted side spans 125 by 250 points,
// which is 279.5 points or 43.56 mm. The area moves the triangle but does not change its lengths.
struct InitialCase {
    const char* what;
    int idiom;
    const char* model;
    Size area;
    int metric;
    const char* sides[3];
};

const InitialCase kInitialCases[] = {
    { "163, mm", UserInterfaceIdiomPhone, "", { 320, 480 }, 0,
        { "l=39.0mm ∡=0.0°", "l=43.6mm ∡=63.4°", "l=43.6mm ∡=-63.4°" } },
    { "163, inch", UserInterfaceIdiomPhone, "", { 320, 480 }, 1,
        { "l=1.5\" ∡=0.0°", "l=1.7\" ∡=63.4°", "l=1.7\" ∡=-63.4°" } },
    { "163, unit flag 2", UserInterfaceIdiomPhone, "", { 320, 480 }, 2,
        { "l=1.5\" ∡=0.0°", "l=1.7\" ∡=63.4°", "l=1.7\" ∡=-63.4°" } },
    { "163, unit flag -1", UserInterfaceIdiomPhone, "", { 320, 480 }, -1,
        { "l=1.5\" ∡=0.0°", "l=1.7\" ∡=63.4°", "l=1.7\" ∡=-63.4°" } },
    { "132, mm", UserInterfaceIdiomPad, "iPad3,4", { 320, 480 }, 0,
        { "l=48.1mm ∡=0.0°", "l=53.8mm ∡=63.4°", "l=53.8mm ∡=-63.4°" } },
    { "132, inch", UserInterfaceIdiomPad, "iPad3,4", { 320, 480 }, 1,
        { "l=1.9\" ∡=0.0°", "l=2.1\" ∡=63.4°", "l=2.1\" ∡=-63.4°" } },
    { "132, landscape pad area", UserInterfaceIdiomPad, "iPad3,4", { 1024, 768 }, 0,
        { "l=48.1mm ∡=0.0°", "l=53.8mm ∡=63.4°", "l=53.8mm ∡=-63.4°" } },
    { "small-tablet model, 163", UserInterfaceIdiomPad, "iPad2,5", { 768, 1024 }, 0,
        { "l=39.0mm ∡=0.0°", "l=43.6mm ∡=63.4°", "l=43.6mm ∡=-63.4°" } },
};

}

TEST(TriView, InitialTriangleAndItsLabels)
{
    for (const auto& c : kInitialCases) {
        SCOPED_TRACE(c.what);
        DeviceScope device(c.idiom, c.model);
        ToolHarness<TriView> h(c.area);
        h.tool->updateMetric(c.metric);
        h.frame();
        float cx = c.area.width / 2, cy = c.area.height / 2;
        const Point corners[] = { { cx - 125, cy + 125 }, { cx + 125, cy + 125 }, { cx, cy - 125 } };
        // The base's label sits below it, the two slanted sides' labels above theirs.
        const Point sideCenters[] = { { cx, cy + 135 }, { cx + 71.44427f, cy - 4.47214f },
            { cx - 71.44427f, cy - 4.47214f } };
        const float sideRotations[] = { 0, 63.4349f, -63.4349f };
        // The apex angle is 2 * atan(125 / 250) = 53.13 degrees. Each angle is rounded on its own,
        // so the three printed ones add up to 179.9.
        const char* interior[] = { "∡=63.4°", "∡=63.4°", "∡=53.1°" };
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("corner and side " + std::to_string(k));
            EXPECT_EQ(corner(h, k), corners[k]);
            const Label& side = *h.tool->sideLabels()[k];
            EXPECT_EQ(side.text(), c.sides[k]);
            expectPlaced(side, sideCenters[k], sideRotations[k]);
            const Label& angle = *h.tool->angleLabels()[k];
            EXPECT_EQ(angle.text(), interior[k]);
            EXPECT_EQ(angle.center(), corners[k]);
            EXPECT_TRUE(angle.transform().isIdentity());
            EXPECT_EQ(side.unknownGlyphsCount(), 0) << side.text();
            EXPECT_EQ(angle.unknownGlyphsCount(), 0) << angle.text();
        }
    }
}

TEST(TriView, NewViewHandlesLabelsAndStacking)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    TriView tri(Rect::make(0, 0, 320, 480));
    EXPECT_EQ(tri.pointsPerInch(), 163.0f);
    EXPECT_FALSE(tri.isLocked());
    EXPECT_EQ(tri.metric(), 0);
    // Each corner's handle, then its side label, then its angle label above both.
    expectCornersStacked(tri, 3);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Label& side = *tri.sideLabels()[k];
        const Label& angle = *tri.angleLabels()[k];
        // No frame has run yet, so the side labels exist but have no text.
        EXPECT_TRUE(side.text().empty());
        EXPECT_EQ(side.bounds().size, (Size { 120, 20 }));
        EXPECT_EQ(angle.bounds().size, (Size { 120, 20 }));
        EXPECT_EQ(angle.textAlignment(), TextAlignment::Center);
        EXPECT_FALSE(angle.isUserInteractionEnabled()) << "a handle under its angle label must still take touches";
    }
    expectOnlyADoubleTap(tri);
}

TEST(TriView, DrawingPassStrokesOneOpenOutline)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    TriView tri(Rect::make(0, 0, 320, 480));
    tri.updateLineColor(Color::whiteColor(), Color::blackColor());
    tri.updateLineWidth(3);
    expectOneOpenOutline(tri, Color::whiteColor(), Color::blackColor(), 3, { { 35, 365 }, { 285, 365 }, { 160, 115 } });
}

namespace {

// The moves are made in order and followed by one frame. In the two rows with side 1 upright at x
// 285, its slope is -90 and then 90, so the same push of -90 puts the label at x 275 and then at x
// 295. For three corners in a line the angles are expected as the arithmetic leaves them: 0, 0 and
// 180 with corner 2 between the others, but two NaNs with corner 1 between them.
struct ShapeCase {
    const char* what;
    std::vector<CornerMove> moves;
    const char* sides[3];
    const char* interior[3];
    Point sideCenters[3];
    float sideRotations[3];
};

// Starting from (35, 365), (285, 365), (160, 115) in a 320 x 480 area at 163 points per inch.
const ShapeCase kShapeCases[] = {
    { "apex down: every label inside", { { 2, { 160, 465 } } },
        { "l=39.0mm ∡=0.0°", "l=24.9mm ∡=-38.7°", "l=24.9mm ∡=38.7°" }, { "∡=38.7°", "∡=38.7°", "∡=102.7°" },
        { { 160, 375 }, { 216.2530f, 407.1914f }, { 103.7470f, 407.1914f } }, { 0, -38.6598f, 38.6598f } },
    { "base run right to left keeps its label below", { { 0, { 310, 365 } } },
        { "l=3.9mm ∡=-0.0°", "l=43.6mm ∡=63.4°", "l=45.4mm ∡=59.0°" }, { "∡=59.0°", "∡=116.6°", "∡=4.4°" },
        { { 297.5f, 375 }, { 231.44427f, 235.5279f }, { 243.5749f, 234.8550f } }, { 0, 63.4349f, 59.0362f } },
    { "side 1 straight up: label to its left", { { 2, { 285, 115 } } },
        { "l=39.0mm ∡=0.0°", "l=39.0mm ∡=-90.0°", "l=55.1mm ∡=-45.0°" }, { "∡=45.0°", "∡=90.0°", "∡=45.0°" },
        { { 160, 375 }, { 275, 240 }, { 152.9289f, 232.9289f } }, { 0, -90, -45 } },
    { "side 1 straight down: label to its right", { { 2, { 285, 465 } } },
        { "l=39.0mm ∡=0.0°", "l=15.6mm ∡=90.0°", "l=42.0mm ∡=21.8°" }, { "∡=21.8°", "∡=90.0°", "∡=68.2°" },
        { { 160, 375 }, { 295, 415 }, { 163.7139f, 405.7152f } }, { 0, 90, 21.8014f } },
    { "collinear, corner 2 between the others", { { 2, { 160, 365 } } },
        { "l=39.0mm ∡=0.0°", "l=19.5mm ∡=-0.0°", "l=19.5mm ∡=-0.0°" }, { "∡=0.0°", "∡=0.0°", "∡=180.0°" },
        { { 160, 375 }, { 222.5f, 355 }, { 97.5f, 355 } }, { 0, 0, 0 } },
    { "collinear, corner 1 between the others", { { 2, { 310, 365 } } },
        { "l=39.0mm ∡=0.0°", "l=3.9mm ∡=0.0°", "l=42.9mm ∡=-0.0°" }, { "∡=0.0°", "∡=nan°", "∡=nan°" },
        { { 160, 375 }, { 297.5f, 355 }, { 172.5f, 355 } }, { 0, 0, 0 } },
    { "collinear on a vertical", { { 2, { 35, 300 } }, { 1, { 35, 100 } } },
        { "l=41.3mm ∡=-90.0°", "l=31.2mm ∡=90.0°", "l=10.1mm ∡=90.0°" }, { "∡=0.0°", "∡=0.0°", "∡=180.0°" },
        { { 45, 232.5f }, { 45, 200 }, { 45, 332.5f } }, { -90, 90, 90 } },
};

}

TEST(TriView, SidesAnglesAndPlacesFollowTheCorners)
{
    for (const auto& c : kShapeCases) {
        SCOPED_TRACE(c.what);
        DeviceScope device(UserInterfaceIdiomPhone);
        ToolHarness<TriView> h;
        moveCorners(h, c.moves);
        h.frame();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("side " + std::to_string(i));
            const Label& side = *h.tool->sideLabels()[i];
            EXPECT_EQ(side.text(), c.sides[i]);
            expectPlaced(side, c.sideCenters[i], c.sideRotations[i]);
            const Label& angle = *h.tool->angleLabels()[i];
            // An interior angle can be NaN when the corners are in a line, so its sign is dropped
            // before comparing. No side in this table has zero length, so the side texts are
            // compared as they are.
            EXPECT_EQ(unsignedNan(angle.text()), c.interior[i]);
            EXPECT_EQ(angle.center(), corner(h, i));
            EXPECT_EQ(angle.unknownGlyphsCount(), 0) << angle.text();
        }
    }
}

TEST(TriView, ApexDownPutsEverySideLabelInside)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    ToolHarness<TriView> h;
    moveCorner(h, 2, { 160, 465 });
    h.frame();
    // Inside means on the same side of every edge as the opposite corner.
    auto cross = [](Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (size_t i = 0; i < 3; ++i) {
        Point p = h.tool->sideLabels()[i]->center();
        for (size_t e = 0; e < 3; ++e) {
            // The sign of the cross product tells on which hand of the edge from a to b a point
            // lies, so a positive product means the same hand, and a point on the edge gives 0 and
            // fails. For edge 0 and the label at 216.25, 407.19 the two values are 250 * 42.19 and
            // 250 * 100, both positive.
            Point a = corner(h, e), b = corner(h, (e + 1) % 3), opposite = corner(h, (e + 2) % 3);
            EXPECT_GT(cross(a, b, p) * cross(a, b, opposite), 0) << "label " << i << ", edge " << e;
        }
    }
}

TEST(TriView, ZeroLengthSideKeepsItsLabelWhereItLastStood)
{
    struct Case {
        const char* what;
        std::vector<CornerMove> moves;
        const char* sides[3];
        const char* interior[3];
    } cases[] = {
        { "corner 1 on corner 0", { { 1, { 35, 365 } } },
            { "l=0.0mm ∡=nan°", "l=43.6mm ∡=-63.4°", "l=43.6mm ∡=-63.4°" }, { "∡=nan°", "∡=nan°", "∡=0.0°" } },
        { "all three on one point", { { 1, { 35, 365 } }, { 2, { 35, 365 } } },
            { "l=0.0mm ∡=nan°", "l=0.0mm ∡=nan°", "l=0.0mm ∡=nan°" }, { "∡=nan°", "∡=nan°", "∡=nan°" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceScope device(UserInterfaceIdiomPhone);
        ToolHarness<TriView> h;
        Point before[3];
        float rotationBefore[3];
        // Places and turns are noted before a corner moves, because the stored centre becomes NaN
        // once the side has no length.
        for (size_t i = 0; i < 3; ++i) {
            before[i] = h.tool->sideLabels()[i]->center();
            rotationBefore[i] = rotationDegrees(*h.tool->sideLabels()[i]);
        }
        moveCorners(h, c.moves);
        h.frame();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("side " + std::to_string(i));
            const Label& side = *h.tool->sideLabels()[i];
            EXPECT_EQ(unsignedNan(side.text()), c.sides[i]);
            EXPECT_EQ(unsignedNan(h.tool->angleLabels()[i]->text()), c.interior[i]);
            EXPECT_EQ(side.unknownGlyphsCount(), 0) << side.text();
            // Only sides of no length go on to the checks below: one in the first case, all three
            // in the second.
            if (side.text().rfind("l=0.0mm", 0) != 0)
                continue;
            // The arithmetic's NaN is stored, but the label is still drawn where it last was.
            EXPECT_TRUE(std::isnan(side.center().x));
            EXPECT_NEAR(drawnCenter(side).x, before[i].x, 1e-3f);
            EXPECT_NEAR(drawnCenter(side).y, before[i].y, 1e-3f);
            // In a label of 120 by 20 the point 120, 10 is the middle of the right edge, 60 points
            // straight right of the centre. The direction from the drawn centre to where that
            // point lands is therefore the turn the label is drawn with, and it must match the
            // turn noted before the moves.
            Point edge = side.placementTransform().apply({ 120, 10 });
            EXPECT_NEAR(std::atan2(edge.y - drawnCenter(side).y, edge.x - drawnCenter(side).x) * 180.0f / 3.14159265f,
                rotationBefore[i], 1e-2f);
        }
        // Pulled apart again (the topmost handle first), the side is measured and placed as usual.
        moveCorner(h, 2, { 160, 115 });
        moveCorner(h, 1, { 285, 365 });
        h.frame();
        EXPECT_EQ(h.tool->sideLabels()[0]->text(), "l=39.0mm ∡=0.0°");
        EXPECT_EQ(h.tool->sideLabels()[0]->center(), (Point { 160, 375 }));
    }
}

/*
 * Checks the arithmetic shared by the handle tools without moving a handle: angle and unit
 * conversion, the choice of points per inch, and the placing of a side's label. ProbeTool opens
 * the inherited members to the tests and supplies an empty list of handles. Results are compared
 * exactly where single-precision rounding is the point, and within a tolerance where the expected
 * figures are written to fewer digits.
 */
#include "HandleToolView.h"
#include "support/ToolHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The shared handle-tool machinery with its placement opened up for the test.
class ProbeTool final : public HandleToolView {
public:
    explicit ProbeTool(Rect frame)
        : HandleToolView(frame, 0.6f, 0.2f)
    {
    }
    using HandleToolView::measureSide;
    static float inches(float points, float ppi) { return inchesFromPoints(points, ppi); }
    static float millimetres(float inches) { return millimetresFromInches(inches); }

protected:
    std::vector<HandleSlot> handleSlots() override { return {}; }
};

}

TEST(ToolMachinery, AngleConversionsRoundAsSinglePrecision)
{
    testing_support::DeviceScope device(UserInterfaceIdiomPhone);
    ProbeTool tool(Rect::make(0, 0, 320, 480));
    EXPECT_EQ(tool.d2r(-90.0f), -1.5707964f);
    EXPECT_EQ(tool.r2d(tool.d2r(-90.0f)), -90.0f);
    EXPECT_EQ(tool.r2d(1.0f), 57.29578f);
    EXPECT_EQ(tool.d2r(180.0f), 3.1415927f);
    // 0 and -0 compare equal, so the sign bit is read directly; losing it would turn a label's
    // -0.0° into 0.0°.
    EXPECT_TRUE(std::signbit(tool.r2d(-0.0f)));
}

TEST(ToolMachinery, PointsPerInchFollowsIdiomAndModel)
{
    struct Case {
        int idiom;
        const char* model;
        float ppi;
    } cases[] = {
        { UserInterfaceIdiomPhone, "iPad3,4", 163.0f }, // the phone never asks the model
        { UserInterfaceIdiomPad, "iPad2,5", 163.0f },
        { UserInterfaceIdiomPad, "iPad3,4", 132.0f },
        { 7, "iPad4,4", 163.0f },                       // any idiom that is not the phone
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.model);
        testing_support::DeviceScope device(c.idiom, c.model);
        ProbeTool tool(Rect::make(0, 0, 320, 480));
        EXPECT_EQ(tool.pointsPerInch(), c.ppi);
        // No update call has been made, so the remaining checks pin the defaults: no width, no
        // colours, metric 0 and unlocked.
        EXPECT_EQ(tool.lineWidth(), 0.0f);
        EXPECT_FALSE(tool.bgColor());
        EXPECT_FALSE(tool.lineColor());
        EXPECT_EQ(tool.metric(), 0);
        EXPECT_FALSE(tool.isLocked());
    }
}

TEST(ToolMachinery, UnitConversion)
{
    struct Case {
        float points, ppi, inches, millimetres;
    } cases[] = {
        { 163, 163, 1.0f, 25.3999996f },
        { 132, 163, 0.809816f, 20.5690f },
        { 120, 132, 0.909091f, 23.0909f },
    };
    for (auto& c : cases) {
        float in = ProbeTool::inches(c.points, c.ppi);
        // The millimetre tolerance below is wider because the factor of 25.4 enlarges any error in
        // the inches. For the second row, 132 / 163 = 0.809816 inches, or 20.569 mm.
        EXPECT_NEAR(in, c.inches, 1e-5f);
        EXPECT_NEAR(ProbeTool::millimetres(in), c.millimetres, 1e-3f);
    }
    EXPECT_EQ(ProbeTool::millimetres(1.0f), 25.3999996f);
}

TEST(ToolMachinery, SideLabelPlacement)
{
    testing_support::DeviceScope device(UserInterfaceIdiomPhone);
    ProbeTool tool(Rect::make(0, 0, 320, 480));
    Label label(Rect::make(0, 0, 120, 20));
    // The slope is the one-argument arc tangent, so a side is never read upside down: swapped
    // ends give the same turn (and -0 for a flat side), pushed to the same side.
    struct Case {
        const char* what;
        Point p, q;
        float push;
        Point center;
        float rotationDegrees;
        const char* text;
    } cases[] = {
        { "horizontal, pushed up", { 100, 200 }, { 200, 200 }, -90, { 150, 190 }, 0, "l=15.6mm ∡=0.0°" },
        { "horizontal, pushed down", { 100, 200 }, { 200, 200 }, 90, { 150, 210 }, 0, "l=15.6mm ∡=0.0°" },
        { "swapped ends, pushed up", { 200, 200 }, { 100, 200 }, -90, { 150, 190 }, 0, "l=15.6mm ∡=-0.0°" },
        { "swapped ends, pushed down", { 200, 200 }, { 100, 200 }, 90, { 150, 210 }, 0, "l=15.6mm ∡=-0.0°" },
        { "straight down, pushed -90", { 100, 100 }, { 100, 200 }, -90, { 110, 150 }, 90, "l=15.6mm ∡=90.0°" },
        { "straight up, pushed -90", { 100, 200 }, { 100, 100 }, -90, { 90, 150 }, -90, "l=15.6mm ∡=-90.0°" },
        { "straight down, pushed +90", { 100, 100 }, { 100, 200 }, 90, { 90, 150 }, 90, "l=15.6mm ∡=90.0°" },
        { "diagonal", { 100, 200 }, { 200, 100 }, -90, { 142.928932f, 142.928932f }, -45, "l=22.0mm ∡=-45.0°" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One label serves all the cases, so each call must replace the text, centre and turn left
        // by the one before. The centre is the middle of the side moved 10 points in the direction
        // of slope plus push. For the diagonal that is -45 - 90 = -135 degrees, which takes 7.071
        // off both 150s and gives 142.929.
        tool.measureSide(label, c.p, c.q, c.push);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_NEAR(label.center().x, c.center.x, 1e-4f);
        EXPECT_NEAR(label.center().y, c.center.y, 1e-4f);
        // A rotation keeps its cosine in a and its sine in b, so atan2 recovers the turn with its
        // sign.
        float rotation = std::atan2(label.transform().b, label.transform().a) * 180.0f / 3.14159265f;
        EXPECT_NEAR(rotation, c.rotationDegrees, 1e-3f);
    }
}

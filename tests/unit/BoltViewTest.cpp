/*
 * Checks a tool that draws a hexagon and labels it with its width across the flats in millimetres
 * and inches. The tests make a tool outside any window, bring it to a state by calling its pinch
 * or touch handlers directly, run a drawing pass, and then compare corners, label texts or
 * recorded commands. The pass has to come before corners or texts are read, because it is what
 * fills them in. A pinch works from the committed radius, so the order of its began, changed and
 * ended steps decides the result.
 */
#include "BoltView.h"
#include "support/ScriptedFigureTest.h"

#include "platform/GraphicsContext.h"
#include "platform/RecordingContext.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using testing_support::PinchStep;

namespace {

// The scripted pinch is one static object shared by the tests of this fixture. Each step hands it
// the state, fingers and touch count anew, so nothing carries over from an earlier test.
class BoltViewTest : public testing_support::ScriptedFigureTest<BoltView> {
protected:
    static std::shared_ptr<BoltView> makeBolt(const char* padModel = nullptr, int metric = 0)
    {
        return makeTool(padModel, metric);
    }

    // A whole pinch from the committed 40 to `radius`, committed.
    static void pinchToRadius(BoltView& bolt, int radius)
    {
        // Starting at 40, the same number as the committed radius, makes the two cancel: for 46
        // the result is |46 - 40 + 40| = 46. This works only while the tool's commit is still 40.
        pinchStep(bolt, 1, 40);
        pinchStep(bolt, 2, static_cast<float>(radius));
        pinchStep(bolt, 3, static_cast<float>(radius));
    }
};

TEST_F(BoltViewTest, InitialHexagonCornersAndLabels)
{
    auto bolt = makeBolt();
    // The middle of the 320 by 480 frame that makeTool gives the tool.
    EXPECT_EQ(bolt->figureCenter(), (Point { 160, 240 }));
    EXPECT_EQ(bolt->figureRadius(), 40);
    for (auto& p : bolt->corners())
        EXPECT_EQ(p, (Point {})) << "no corners before the first pass";
    EXPECT_EQ(bolt->millimetreLabel()->text(), "");
    EXPECT_EQ(bolt->inchLabel()->text(), "");

    draw(*bolt);
    // Entry 0 stays at the origin even after a pass; the hexagon uses 1 to 6. Corner 1 is at 60
    // degrees above the horizontal, (160 + 40 cos 60, 240 - 40 sin 60) = (180, 205.36), and the
    // rest follow in steps of 60 degrees to corner 6 at the far right.
    const Point expected[7] = { { 0, 0 }, { 180, 205.36f }, { 140, 205.36f }, { 120, 240 }, { 140, 274.64f },
        { 180, 274.64f }, { 200, 240 } };
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(bolt->corners()[static_cast<size_t>(i)].x, expected[i].x, 0.01f) << "corner " << i;
        EXPECT_NEAR(bolt->corners()[static_cast<size_t>(i)].y, expected[i].y, 0.01f) << "corner " << i;
    }
    // Across the flats the hexagon measures 40 * sqrt(3) = 69.28 points; at 163 points per inch
    // that is 69.28 / 163 * 25.4 = 10.80 mm. The inch text is looked up by the whole millimetres,
    // here 10.
    EXPECT_EQ(bolt->millimetreLabel()->text(), "10.80mm");
    EXPECT_EQ(bolt->inchLabel()->text(), "3/8\"");
    // The labels follow the two upper corners, 50 points outwards and 28 up: 180 + 50 = 230 and
    // 205.36 - 28 = 177.36 here, 140 - 50 = 90 for the inch label.
    EXPECT_NEAR(bolt->millimetreLabel()->center().x, 230, 0.01f);
    EXPECT_NEAR(bolt->millimetreLabel()->center().y, 177.36f, 0.01f);
    EXPECT_NEAR(bolt->inchLabel()->center().x, 90, 0.01f);
    EXPECT_NEAR(bolt->inchLabel()->center().y, 177.36f, 0.01f);
    for (auto* label : { bolt->millimetreLabel().get(), bolt->inchLabel().get() }) {
        EXPECT_EQ(label->bounds().size, (Size { 70, 30 }));
        EXPECT_EQ(label->layer().borderColor(), Color::whiteColor());
        EXPECT_EQ(label->layer().borderWidth(), 2.0f);
        EXPECT_EQ(label->layer().cornerRadius(), 6.0f);
        EXPECT_EQ(label->font().name, "Helvetica-Bold");
        EXPECT_EQ(label->font().size, 12.0f);
    }
}

// One expected pair of texts; a null model means the phone.
struct Reading {
    const char* padModel;
    int radius;
    const char* millimetres;
    const char* inches;
};

TEST_F(BoltViewTest, ReadingsByDensityAndRadius)
{
    // The same radius reads larger on the coarser pad screen: 69.28 points at 132 per inch are
    // 13.33 mm. Radius 39 there gives 12.998 mm, which prints as 13.00 but has the floor 12, so it
    // misses the entry for 13 and shows decimal inches.
    const Reading cases[] = {
        { nullptr, 40, "10.80mm", "3/8\"" },
        { "iPad3,4", 40, "13.33mm", "1/2\"" },
        { "iPad2,5", 40, "10.80mm", "3/8\"" },
        // No entry under 12: the decimal inch size.
        { nullptr, 46, "12.42mm", "0.49\"" },
        { nullptr, 0, "0.00mm", "0.00\"" },
        { nullptr, 161, "43.45mm", "1=11/16\"" },
        // The text rounds to two decimals while the key takes the floor: 13.998 is 14.00mm and 1/2".
        { "iPad3,4", 42, "14.00mm", "1/2\"" },
        { "iPad3,4", 39, "13.00mm", "0.51\"" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.padModel ? c.padModel : "phone") + " radius " + std::to_string(c.radius));
        // The density is settled when the tool is made, so a tool cannot be reused for the next
        // model.
        auto bolt = makeBolt(c.padModel);
        pinchToRadius(*bolt, c.radius);
        // If the pinch missed its radius the texts below would mean nothing, so the whole test
        // stops here.
        ASSERT_EQ(bolt->figureRadius(), c.radius);
        draw(*bolt);
        EXPECT_EQ(bolt->millimetreLabel()->text(), c.millimetres);
        EXPECT_EQ(bolt->inchLabel()->text(), c.inches);
    }
}

TEST_F(BoltViewTest, RadiusZeroPutsEveryCornerOnTheCentre)
{
    auto bolt = makeBolt();
    pinchStep(*bolt, 1, 200);
    // 160 - 200 + 40 = 0, the one result at which the absolute value does not turn the figure
    // outwards again.
    pinchStep(*bolt, 2, 160);
    ASSERT_EQ(bolt->figureRadius(), 0);
    draw(*bolt);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(bolt->corners()[static_cast<size_t>(i)], (Point { 160, 240 }));
    // With no radius left, only the fixed label offsets of 50 and 28 points from the centre
    // remain.
    EXPECT_EQ(bolt->millimetreLabel()->center(), (Point { 210, 212 }));
    EXPECT_EQ(bolt->inchLabel()->center(), (Point { 110, 212 }));
}

TEST_F(BoltViewTest, BothUnitsShowWhateverTheUnitFlag)
{
    for (int metric : { 0, 1, 2, -1 }) {
        auto bolt = makeBolt(nullptr, metric);
        draw(*bolt);
        EXPECT_EQ(bolt->millimetreLabel()->text(), "10.80mm") << metric;
        EXPECT_EQ(bolt->inchLabel()->text(), "3/8\"") << metric;
        // The flag is stored exactly as given, even 2 or -1; the drawing just does not use it.
        EXPECT_EQ(bolt->metric(), metric);
    }
}

TEST_F(BoltViewTest, InchTableHoldsTheNominalSizes)
{
    // The keys are whole millimetres as text, and a reading is cut down to its floor before the
    // lookup. Each entry therefore serves one millimetre upwards: "13" answers for 13.00 up to
    // just under 14.
    const std::map<std::string, std::string> expected {
        { "8", "5/16\"" }, { "10", "3/8\"" }, { "11", "7/16\"" }, { "13", "1/2\"" }, { "14", "9/16\"" },
        { "16", "5/8\"" }, { "19", "3/4\"" }, { "21", "13/16\"" }, { "22", "7/8\"" }, { "24", "15/16\"" },
        { "25", "1\"" }, { "29", "1-1/8\"" }, { "32", "1-1/4\"" }, { "34", "1-5/16\"" }, { "35", "1-3/8\"" },
        { "38", "1-1/2\"" }, { "41", "1-5/8\"" }, { "43", "1=11/16\"" }, { "45", "1-3/4\"" }, { "48", "1-7/8\"" },
        { "51", "2\"" }, { "57", "2-1/4\"" }, { "64", "2-1/2\"" }, { "67", "2-5/8\"" }, { "70", "2-3/4\"" },
        { "75", "2-15/16\"" }, { "76", "3\"" }, { "80", "3-1/8\"" }, { "83", "3-1/4\"" }, { "89", "3-1/2\"" },
        { "95", "3-3/4\"" }, { "99", "3-7/8\"" }, { "102", "4\"" }, { "108", "4-1/4\"" }, { "114", "4-1/2\"" },
        { "118", "4-5/8\"" },
    };
    auto bolt = makeBolt();
    EXPECT_EQ(bolt->inchSizes().size(), 36u);
    EXPECT_EQ(bolt->inchSizes(), expected);
    // Every size reads in the label's own face, with no glyph drawn as a box.
    for (auto& [key, text] : bolt->inchSizes()) {
        // This overwrites the label's text directly, without a drawing pass, so that sizes no
        // pinch has produced are checked as well.
        bolt->inchLabel()->setText(text);
        EXPECT_EQ(bolt->inchLabel()->unknownGlyphsCount(), 0) << text;
    }
}

TEST_F(BoltViewTest, DrawingPassOrderAndArguments)
{
    auto bolt = makeBolt();
    // Colours and a width different from the ones makeTool sets, so that values left over from the
    // making would show up.
    bolt->updateLineColor(Color::redColor(), Color::blueColor());
    bolt->updateLineWidth(3);
    RecordingContext context;
    draw(*bolt, context);
    std::vector<std::string> expected { "setFillColor", "fillRect", "setLineWidth", "setStrokeColor", "setLineDash",
        "moveTo", "addLineTo", "addLineTo", "addLineTo", "addLineTo", "addLineTo", "addLineTo", "closePath",
        "drawPath", "setLineWidth", "setLineDash", "moveTo", "addLineTo", "moveTo", "addLineTo", "closePath",
        "drawPath" };
    // The numbered lookups below rely on this exact list, so a mismatch must end the test before
    // they run.
    ASSERT_EQ(context.names(), expected);
    auto& cmds = context.commands();
    EXPECT_EQ(cmds[0].color, Color::blueColor());
    EXPECT_EQ(cmds[2].args, (std::vector<float> { 3 }));
    EXPECT_EQ(cmds[3].color, Color::redColor());
    EXPECT_EQ(cmds[4].args, (std::vector<float> { 0, 2, 6, 3 }));
    EXPECT_EQ(cmds[5].args, (std::vector<float> { 200, 240 }));
    EXPECT_EQ(cmds[13].args, (std::vector<float> { 2 })) << "stroke mode";
    // The ticks have their own width of 2, whatever the tool's line width, which is 3 here. No
    // second stroke colour is set, so they keep the line colour.
    EXPECT_EQ(cmds[14].args, (std::vector<float> { 2 }));
    EXPECT_EQ(cmds[15].args, (std::vector<float> { 0, 0 })) << "the ticks are solid";
    // The ticks leave the two upper corners diagonally, up and outwards.
    Point c1 = bolt->corners()[1], c2 = bolt->corners()[2];
    EXPECT_EQ(cmds[16].args, (std::vector<float> { c1.x + 5, c1.y - 5 }));
    EXPECT_EQ(cmds[17].args, (std::vector<float> { c1.x + 16, c1.y - 16 }));
    EXPECT_EQ(cmds[18].args, (std::vector<float> { c2.x - 5, c2.y - 5 }));
    EXPECT_EQ(cmds[19].args, (std::vector<float> { c2.x - 16, c2.y - 16 }));
    EXPECT_EQ(cmds[21].args, (std::vector<float> { 2 }));
}

// Steps to feed in, then the radius shown and the radius the next pinch would start from.
struct PinchCase {
    const char* name;
    std::vector<PinchStep> steps;
    int radius;
    int committed;
};

TEST_F(BoltViewTest, PinchArithmetic)
{
    // The radius is |distance - starting distance + committed radius|, with both distances cut to
    // whole points first. "spread" gives 130 - 100 + 40 = 70, where subtracting first would leave
    // 29.5. "close past the radius" gives |30 - 100 + 40| = 30: the figure shrinks to nothing and
    // then grows again.
    const PinchCase cases[] = {
        { "spread", { { 1, 100.7f, 2 }, { 2, 130.2f, 2 } }, 70, 40 },
        { "close", { { 1, 100.7f, 2 }, { 2, 130.2f, 2 }, { 2, 50, 2 } }, 10, 40 },
        { "close past the radius", { { 1, 100.7f, 2 }, { 2, 130.2f, 2 }, { 2, 50, 2 }, { 2, 30, 2 } }, 30, 40 },
        { "end commits", { { 1, 100.7f, 2 }, { 2, 30, 2 }, { 3, 30, 2 } }, 30, 30 },
        { "later pinch from the commit", { { 1, 100.7f, 2 }, { 2, 30, 2 }, { 3, 30, 2 }, { 1, 60, 2 }, { 2, 65.9f, 2 } },
            35, 30 },
        { "one touch is skipped", { { 1, 100, 2 }, { 2, 130, 1 } }, 40, 40 },
        { "three touches are skipped", { { 1, 100, 2 }, { 2, 130, 3 } }, 40, 40 },
        { "a skipped end keeps the old commit", { { 1, 100, 2 }, { 2, 130, 2 }, { 3, 130, 3 } }, 70, 40 },
        { "cancelled changes nothing", { { 1, 100, 2 }, { 2, 130, 2 }, { 4, 10, 2 } }, 70, 40 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bolt = makeBolt();
        pinchSteps(*bolt, c.steps);
        EXPECT_EQ(bolt->figureRadius(), c.radius);
        EXPECT_EQ(bolt->committedRadius(), c.committed);
    }
}

TEST_F(BoltViewTest, PinchBeyondTheIntegerRangeSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // Two finger positions. For "huge" the distance is 2e30, or infinity if a float overflows
        // on the way; both end at the largest integer.
        Point far0, far1;
        int radius;
    };
    const Case cases[] = {
        // 40 + 2^31 - 1 would overflow 32 bits; the sum saturates at the largest radius instead.
        { "huge", { -1e30f, 0 }, { 1e30f, 0 }, INT_MAX },
        { "infinite", { 0, 0 }, { inf, 0 }, INT_MAX },
        // A distance without a value counts as 0 points: |0 - 0 + 40|.
        { "not a number", { nan, 0 }, { 0, 0 }, 40 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bolt = makeBolt();
        // Starting from 0 leaves the whole far distance to be added to the committed 40.
        pinchStep(*bolt, 1, 0);
        pinchStep(*bolt, 2, c.far0, c.far1);
        EXPECT_EQ(bolt->figureRadius(), c.radius);
        // A commit and a pinch back from there do not wrap either.
        pinchStep(*bolt, 3, 0);
        pinchStep(*bolt, 1, 0);
        pinchStep(*bolt, 2, c.far0, c.far1);
        // A sum that wrapped around would show as a negative radius.
        EXPECT_GE(bolt->figureRadius(), 0);
        draw(*bolt);
        EXPECT_FALSE(bolt->millimetreLabel()->text().empty());
    }
}

TEST_F(BoltViewTest, CentreWithoutAValueReadsAsDecimalInches)
{
    auto bolt = makeBolt();
    auto touch = std::make_shared<Touch>();
    touch->windowLocation = { 0, 0 };
    TouchSet touches({ touch });
    bolt->touchesBegan(touches, nullptr);
    // The touch is changed in place, so the set passed on again reports the new position. An
    // infinite x ends up in the centre and from there in the corners, which is why the reading is
    // lost although the radius is still 40.
    touch->windowLocation = { std::numeric_limits<float>::infinity(), 0 };
    bolt->touchesMoved(touches, nullptr);
    draw(*bolt);
    // inf - inf has no value: no whole number of millimetres, so no table entry. The sign of
    // the NaN is the processor's; the text is what the C library prints for it.
    std::string mm = bolt->millimetreLabel()->text(), in = bolt->inchLabel()->text();
    EXPECT_TRUE(mm == "nanmm" || mm == "-nanmm") << mm;
    EXPECT_TRUE(in == "nan\"" || in == "-nan\"") << in;
}

}

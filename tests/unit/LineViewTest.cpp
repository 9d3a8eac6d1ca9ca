/*
 * Checks the line tool: two round handles joined by a dashed line, with a label giving length and
 * angle. Some tests send touches through a harness that supplies screen, clock and frames; others
 * build the view alone to look at its initial state or its drawing commands. On the 320 by 480
 * screen the handles start at (220, 240) and (100, 240), and the expected lengths, places and tap
 * points follow from that. The device scope is set before the view is made, since the same
 * distance reads differently on different devices.
 */
#include "LineView.h"
#include "platform/RecordingContext.h"
#include "support/ToolChecks.h"
#include "support/ToolHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::DeviceScope;
using testing_support::expectOutlinePrelude;
using testing_support::expectPlaced;
using testing_support::recordDrawing;
using testing_support::ToolHarness;

namespace {

// Moves the selected right handle by (dx, dy) with a drag that starts well away from it.
void dragBy(ToolHarness<LineView>& h, float dx, float dy)
{
    // The handle moves by the offset of the drag, not to the finger: with dx = 43 the drag ends at
    // (63, 20) and the handle at (263, 240).
    h.screen.drag({ 20, 20 }, { 20 + dx, 20 + dy });
    h.frame();
}

struct LabelCase {
    const char* what;
    int idiom;
    const char* model;
    Point rightHandleMove; // from the initial (220, 240), left handle at (100, 240)
    // 0 gives millimetres; the table holds 1, 2 and -1 to show that other values give inches.
    int metric;
    const char* text;
    // The midpoint between the handles, moved 10 points off the line at a right angle. For the
    // vertical line with the right handle below, (100, 290) becomes (110, 290).
    Point center;
    // In degrees, clockwise on screen, so a tilted line has the opposite sign of the angle in its
    // text.
    float rotation;
};

const LabelCase kLabelCases[] = {
    { "initial, mm, 163", UserInterfaceIdiomPhone, "", { 0, 0 }, 0, "l=18.70mm ∡=-0.0°", { 160, 230 }, 0 },
    { "initial, inch, 163", UserInterfaceIdiomPhone, "", { 0, 0 }, 1, "l=0.74\" ∡=-0.0°", { 160, 230 }, 0 },
    { "initial, mm, 132", UserInterfaceIdiomPad, "iPad3,4", { 0, 0 }, 0, "l=23.09mm ∡=-0.0°", { 160, 230 }, 0 },
    { "initial, inch, 132", UserInterfaceIdiomPad, "iPad3,4", { 0, 0 }, 1, "l=0.91\" ∡=-0.0°", { 160, 230 }, 0 },
    { "one inch at 163", UserInterfaceIdiomPhone, "", { 43, 0 }, 1, "l=1.00\" ∡=-0.0°", { 181.5f, 230 }, 0 },
    { "one inch in mm", UserInterfaceIdiomPhone, "", { 43, 0 }, 0, "l=25.40mm ∡=-0.0°", { 181.5f, 230 }, 0 },
    { "45 degrees up", UserInterfaceIdiomPhone, "", { -20, -100 }, 0, "l=22.04mm ∡=45.0°",
        { 150 - 7.0710678f, 190 - 7.0710678f }, -45 },
    { "45 degrees up, inch", UserInterfaceIdiomPhone, "", { -20, -100 }, 2, "l=0.87\" ∡=45.0°",
        { 150 - 7.0710678f, 190 - 7.0710678f }, -45 },
    { "vertical, right below", UserInterfaceIdiomPhone, "", { -120, 100 }, 0, "l=15.58mm ∡=-90.0°", { 110, 290 }, 90 },
    { "vertical, right above", UserInterfaceIdiomPhone, "", { -120, -100 }, 0, "l=15.58mm ∡=90.0°", { 90, 190 }, -90 },
    { "level, right left of left", UserInterfaceIdiomPhone, "", { -170, 0 }, -1, "l=0.31\" ∡=0.0°", { 75, 230 }, 0 },
};

}

TEST(LineView, LabelTextCentreAndRotation)
{
    for (const auto& c : kLabelCases) {
        SCOPED_TRACE(c.what);
        DeviceScope device(c.idiom, c.model);
        ToolHarness<LineView> h;
        h.tool->updateMetric(c.metric);
        // The initial cases skip the drag, so they see the view before any touch.
        if (c.rightHandleMove.x != 0 || c.rightHandleMove.y != 0)
            dragBy(h, c.rightHandleMove.x, c.rightHandleMove.y);
        h.frame();
        const Label& label = *h.tool->measurementLabel();
        EXPECT_EQ(label.text(), c.text);
        expectPlaced(label, c.center, c.rotation);
        EXPECT_EQ(label.frame().size.width > 0, true);
        EXPECT_EQ(label.bounds().size, (Size { 120, 20 }));
        EXPECT_EQ(label.unknownGlyphsCount(), 0) << "a glyph would show as a box";
    }
}

TEST(LineView, InitialFigure)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    LineView line(Rect::make(0, 0, 480, 320));
    // The handles start 60 points to either side of the view's centre, here (240, 160).
    EXPECT_EQ(line.rightHandle()->center(), (Point { 300, 160 }));
    EXPECT_EQ(line.leftHandle()->center(), (Point { 180, 160 }));
    EXPECT_TRUE(line.rightHandle()->isSelected());
    EXPECT_FALSE(line.leftHandle()->isSelected());
    EXPECT_EQ(line.rightHandle()->backgroundColor()->alpha, 0.4f);
    EXPECT_EQ(line.leftHandle()->backgroundColor()->alpha, 0.1f);
    EXPECT_EQ(line.rightHandle()->bounds().size, (Size { 30, 30 }));
    EXPECT_EQ(line.rightHandle()->layer().cornerRadius(), 15.0f);
    // The view has not been drawn yet, so the label has no text.
    EXPECT_TRUE(line.measurementLabel()->text().empty());
    EXPECT_FALSE(line.isLocked());
    // The label lies above both handles.
    ASSERT_EQ(line.subviews().size(), 3u);
    EXPECT_EQ(line.subviews()[2], line.measurementLabel());
}

TEST(LineView, DrawingPassOrderAndArguments)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    LineView line(Rect::make(0, 0, 320, 480));
    line.updateLineColor(Color::whiteColor(), Color::blackColor());
    line.updateLineWidth(3);
    RecordingContext context;
    recordDrawing(line, context);
    auto names = context.names();
    std::vector<std::string> expected { "setFillColor", "fillRect", "setLineWidth", "setStrokeColor", "setLineDash",
        "moveTo", "addLineTo", "strokePath", "setStrokeColor", "setLineDash" };
    // Four crosshair arms for each of the two handles, all stroked as one path.
    for (int i = 0; i < 8; ++i) {
        expected.push_back("moveTo");
        expected.push_back("addLineTo");
    }
    expected.push_back("strokePath");
    EXPECT_EQ(names, expected);

    auto& cmds = context.commands();
    expectOutlinePrelude(context, Color::blackColor(), { 320, 480 }, 3, Color::whiteColor());
    // The dashed line runs from the right handle to the left one.
    EXPECT_EQ(cmds[5].args, (std::vector<float> { 220, 240 }));
    EXPECT_EQ(cmds[6].args, (std::vector<float> { 100, 240 }));
    // The crosshairs are yellow although the line colour was set to white.
    EXPECT_EQ(cmds[8].color, Color::yellowColor());
    EXPECT_EQ(cmds[9].args, (std::vector<float> { 0, 0 }));
    // First crosshair arm of the right handle, and the last arm of the left one.
    EXPECT_EQ(cmds[10].args, (std::vector<float> { 215, 240 }));
    EXPECT_EQ(cmds[11].args, (std::vector<float> { 202, 240 }));
    // Ten commands precede the arms and each arm takes two, so the eighth starts at 10 + 2 * 7 =
    // 24. An arm runs from 5 to 18 points from the centre, past the handle's 15-point radius.
    EXPECT_EQ(cmds[24].args, (std::vector<float> { 100, 245 }));
    EXPECT_EQ(cmds[25].args, (std::vector<float> { 100, 258 }));
}

TEST(LineView, SelectionTable)
{
    // The state (right, left, locked) after each input, from each reachable state.
    enum Input { DoubleTap, TouchRight, TouchLeft };
    struct State {
        bool right, left, locked;
        bool operator==(const State&) const = default;
    };
    struct Row {
        std::vector<Input> reach; // from the initial state
        State state;
        State afterDoubleTap, afterRight, afterLeft;
    };
    // The rows follow two rules. A double tap locks and selects both handles, or, when locked,
    // unlocks and clears both. A touch on a handle selects it alone and leaves the lock as it was.
    // Every resulting state is itself a row, so both selected while unlocked, or none while
    // locked, cannot be reached by these inputs.
    const Row rows[] = {
        { {}, { true, false, false }, { true, true, true }, { true, false, false }, { false, true, false } },
        { { TouchLeft }, { false, true, false }, { true, true, true }, { true, false, false }, { false, true, false } },
        { { DoubleTap }, { true, true, true }, { false, false, false }, { true, false, true }, { false, true, true } },
        { { DoubleTap, TouchRight }, { true, false, true }, { false, false, false }, { true, false, true },
            { false, true, true } },
        { { DoubleTap, TouchLeft }, { false, true, true }, { false, false, false }, { true, false, true },
            { false, true, true } },
        { { DoubleTap, DoubleTap }, { false, false, false }, { true, true, true }, { true, false, false },
            { false, true, false } },
    };
    DeviceScope device(UserInterfaceIdiomPhone);
    auto apply = [](ToolHarness<LineView>& h, Input input) {
        h.screen.advance(1.0); // keep separate inputs from making a double tap
        switch (input) {
        case DoubleTap:
            // A spot away from both handles; two taps 0.1 seconds apart count as one double tap.
            h.screen.tap({ 160, 400 });
            h.screen.advance(0.1);
            h.screen.tap({ 160, 400 });
            break;
        case TouchRight:
            h.screen.tap(h.tool->rightHandle()->center());
            break;
        case TouchLeft:
            h.screen.tap(h.tool->leftHandle()->center());
            break;
        }
    };
    auto state = [](ToolHarness<LineView>& h) {
        return State { h.tool->rightHandle()->isSelected(), h.tool->leftHandle()->isSelected(), h.tool->isLocked() };
    };
    int rowIndex = 0;
    for (const auto& row : rows) {
        Input inputs[] = { DoubleTap, TouchRight, TouchLeft };
        State expected[] = { row.afterDoubleTap, row.afterRight, row.afterLeft };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("row " + std::to_string(rowIndex) + ", input " + std::to_string(i));
            // Each of the 18 combinations starts from a fresh tool, so one input's result never
            // feeds the next.
            ToolHarness<LineView> h;
            for (Input step : row.reach)
                apply(h, step);
            // Stops the test if the starting state was not reached, since the comparison after the
            // input would then mean nothing.
            ASSERT_EQ(state(h), row.state);
            apply(h, inputs[i]);
            EXPECT_EQ(state(h), expected[i]);
            // Each handle's alpha shows its flag.
            EXPECT_EQ(h.tool->rightHandle()->backgroundColor()->alpha, state(h).right ? 0.4f : 0.1f);
            EXPECT_EQ(h.tool->leftHandle()->backgroundColor()->alpha, state(h).left ? 0.4f : 0.1f);
        }
        ++rowIndex;
    }
}

TEST(LineView, CoincidentHandlesDrawOn)
{
    DeviceScope device(UserInterfaceIdiomPhone);
    ToolHarness<LineView> h;
    // The two drags add up to (-120, 0), the full distance between the handles, with a stop at
    // (160, 210) where the label can still be placed.
    dragBy(h, -60, -30); // a finite placement first
    Point before = h.tool->measurementLabel()->frame().origin;
    dragBy(h, -60, 30);  // the right handle now sits exactly on the left one
    ASSERT_EQ(h.tool->rightHandle()->center(), h.tool->leftHandle()->center());
    const Label& label = *h.tool->measurementLabel();
    // The length is a plain zero, but the angle of a line without direction is nan. The text is
    // matched in two parts because a printed nan may carry a sign.
    EXPECT_EQ(label.text().rfind("l=0.00mm ∡=", 0), 0u) << label.text();
    EXPECT_NE(label.text().find("nan"), std::string::npos) << label.text();
    EXPECT_TRUE(std::isnan(label.center().x));
    // The label stays at its last finite place, and the rest of the frame still draws.
    EXPECT_EQ(label.placementTransform().apply({ 0, 0 }).x, before.x);
    // (116, 240) is on the crosshair arm from 105 to 118, just beyond the edge of the handle at
    // 115.
    EXPECT_EQ(h.screen.pixelAt({ 100 + 16, 240 }), 0xFFFF00u);
    // A later drag places everything normally again.
    dragBy(h, 50, 0);
    // The right handle is now at (150, 240): 50 / 163 * 25.4 = 7.79, and the label's centre is
    // midway, at 125.
    EXPECT_EQ(label.text(), "l=7.79mm ∡=-0.0°");
    EXPECT_NEAR(label.center().x, 125, 1e-4);
}

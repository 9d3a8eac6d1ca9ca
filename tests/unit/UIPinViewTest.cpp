/*
 * Tests the callout panel at two levels. The first tests run drawRect against a recording context
 * and compare the list of drawing commands, which pins down the geometry number by number. The
 * later ones put the panel in a window on a headless screen and probe single pixels, which shows
 * what the fill covers, what stays transparent and when a changed property becomes visible.
 */
#include "UIPinView.h"

#include "platform/GraphicsContext.h"
#include "platform/RecordingContext.h"
#include "platform/Window.h"
#include "platform/backend/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::Color;
using platform::Point;
using platform::Rect;
using platform::RecordingContext;

namespace {

struct Step {
    std::string name;
    std::vector<float> args;
};

// Returns the commands of one drawRect call as names and arguments. Colours are not among the
// arguments, so a test that checks them passes `keep` and gets a copy of the whole context.
std::vector<Step> drawingOf(UIPinView& pin, Rect rect, RecordingContext* keep = nullptr)
{
    RecordingContext context;
    {
        // drawRect takes no context argument, so the recorder has to be the current context while
        // it runs. The inner block ends that before the commands are read.
        platform::GraphicsContextScope scope(context);
        pin.drawRect(rect);
    }
    std::vector<Step> steps;
    for (auto& command : context.commands())
        steps.push_back({ command.name, command.args });
    if (keep)
        *keep = context;
    return steps;
}

// The panel's pass: antialiased, both colours and the line width set, then `path` from a new
// path start, filled.
std::vector<Step> filledOutline(std::vector<Step> path)
{
    // The colour steps have empty arguments because a command holds its colour in a separate
    // field. The width is fixed at 3, so this helper suits only pins that keep their initial line
    // width.
    std::vector<Step> steps {
        { "setShouldAntialias", { 1 } },
        { "setStrokeColor", {} },
        { "setFillColor", {} },
        { "setLineWidth", { 3 } },
        { "beginPath", {} },
    };
    steps.insert(steps.end(), path.begin(), path.end());
    steps.push_back({ "fillPath", {} });
    return steps;
}

void expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected)
{
    // A differing count ends the comparison here, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " " + expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].args, expected[i].args);
    }
}

}

TEST(UIPinView, StartsClearWithNoColoursAndLineWidthThree)
{
    UIPinView pin(Rect::make(5, 6, 224, 239));
    EXPECT_EQ(pin.frame(), Rect::make(5, 6, 224, 239));
    EXPECT_EQ(pin.backgroundColor(), Color::clearColor());
    // An unset colour is empty, which is distinct from the clear colour that the view's background
    // starts with.
    EXPECT_EQ(pin.strokeColor(), std::nullopt);
    EXPECT_EQ(pin.bgColor(), std::nullopt);
    EXPECT_EQ(pin.lineWidth(), 3.0f);
    EXPECT_EQ(pin.cornerRadius(), 0.0f);
    EXPECT_EQ(pin.pinPoint(), (Point { 0, 0 }));

    pin.setPinPoint({ 3.5f, -2 });
    pin.setCornerRadius(10);
    pin.setLineWidth(0.5f);
    pin.setBgColor(Color::redColor());
    pin.setStrokeColor(Color::blueColor());
    EXPECT_EQ(pin.pinPoint(), (Point { 3.5f, -2 }));
    EXPECT_EQ(pin.cornerRadius(), 10.0f);
    EXPECT_EQ(pin.lineWidth(), 0.5f);
    EXPECT_EQ(pin.bgColor(), Color::redColor());
    EXPECT_EQ(pin.strokeColor(), Color::blueColor());
}

TEST(UIPinView, DrawsTheCalloutOutlineWithTheShellsValues)
{
    UIPinView pin(Rect::make(0, 0, 224, 239));
    Color white = Color::colorWithWhite(1, 0.95f);
    Color line = Color::colorWithRed(0, 0.627451f, 1, 1);
    pin.setBgColor(white);
    pin.setStrokeColor(line);
    pin.setCornerRadius(10);

    RecordingContext context;
    auto steps = drawingOf(pin, pin.bounds(), &context);
    // The pin takes the lowest 15 units, so a height of 239 leaves a box ending at 224. Its base
    // reaches 10 to each side of the middle, from 102 to 122 around 112, and its tip is at (112,
    // 239). Each corner is one curve whose control points lie half the radius from the corner:
    // with radius 10 the top right one runs from (214, 0) by (219, 0) and (224, 5) to (224, 10).
    expectSteps(steps, filledOutline({
        { "moveTo", { 10, 0 } },
        { "addLineTo", { 214, 0 } },
        { "addCurveTo", { 219, 0, 224, 5, 224, 10 } },
        { "addLineTo", { 224, 214 } },
        { "addCurveTo", { 224, 219, 219, 224, 214, 224 } },
        { "addLineTo", { 122, 224 } },
        { "addLineTo", { 112, 239 } },
        { "addLineTo", { 102, 224 } },
        { "addLineTo", { 10, 224 } },
        { "addCurveTo", { 5, 224, 0, 219, 0, 214 } },
        { "addLineTo", { 0, 10 } },
        { "addCurveTo", { 0, 5, 5, 0, 10, 0 } },
    }));
    // Five setup steps, twelve path steps and the fill make 18. The stroke colour is set at index
    // 1 and the fill colour at index 2.
    ASSERT_EQ(context.commands().size(), 18u);
    EXPECT_EQ(context.commands()[1].color, line);
    EXPECT_EQ(context.commands()[2].color, white);
}

TEST(UIPinView, ZeroRadiusGivesSharpCornersAndOnlyTheRectSizeCounts)
{
    UIPinView pin(Rect::make(0, 0, 100, 60));
    // The rectangle's origin is not used: the panel is always drawn whole from (0, 0).
    auto steps = drawingOf(pin, Rect::make(30, 40, 100, 60));
    // The corner curves are still issued at radius 0, with all their points on the corner itself.
    // The box ends at 60 - 15 = 45, and the pin is centred on 100 / 2 = 50.
    expectSteps(steps, filledOutline({
        { "moveTo", { 0, 0 } },
        { "addLineTo", { 100, 0 } },
        { "addCurveTo", { 100, 0, 100, 0, 100, 0 } },
        { "addLineTo", { 100, 45 } },
        { "addCurveTo", { 100, 45, 100, 45, 100, 45 } },
        { "addLineTo", { 60, 45 } },
        { "addLineTo", { 50, 60 } },
        { "addLineTo", { 40, 45 } },
        { "addLineTo", { 0, 45 } },
        { "addCurveTo", { 0, 45, 0, 45, 0, 45 } },
        { "addLineTo", { 0, 0 } },
        { "addCurveTo", { 0, 0, 0, 0, 0, 0 } },
    }));
}

TEST(UIPinView, PinPointNeverMovesThePin)
{
    UIPinView pin(Rect::make(0, 0, 224, 239));
    pin.setCornerRadius(10);
    // No colours are set here; the test needs only two drawings that differ in nothing but the pin
    // point.
    auto before = drawingOf(pin, pin.bounds());
    pin.setPinPoint({ 30, 40 });
    expectSteps(drawingOf(pin, pin.bounds()), before);
}

namespace {

// A window with a blue background and the panel on it, composited by the headless screen.
struct PinOnScreen {
    // Pixels are compared as 0xRRGGBB values.
    static constexpr unsigned blue = 0x0000FF;
    static constexpr unsigned red = 0xFF0000;
    static constexpr unsigned green = 0x00FF00;
    static constexpr unsigned yellow = 0xFFFF00;

    explicit PinOnScreen(float scale)
        : screen({ 320, 480 }, scale)
        , window(std::make_shared<platform::Window>(Rect::make(0, 0, 320, 480)))
        , pin(std::make_shared<UIPinView>(Rect::make(40, 100, 224, 239)))
    {
        window->setBackgroundColor(Color::blueColor());
        // A visible stroke would spill over the corners and beside the pin if it were drawn.
        pin->setStrokeColor(Color::greenColor());
        // At this width a stroke would reach 12 units to each side of the outline. The pin's left
        // edge is at x = 106 when y is 230, so a stroke would colour the probe at (100, 230).
        pin->setLineWidth(24);
        pin->setBgColor(Color::redColor());
        pin->setCornerRadius(10);
        window->addSubview(pin);
        screen.setWindow(window);
    }

    // A point in the panel's own coordinates, as a window pixel.
    unsigned at(float x, float y) { return screen.pixelAt({ 40 + x, 100 + y }); }

    platform::HeadlessScreen screen;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<UIPinView> pin;
};

}

TEST(UIPinView, ShowsTheBoxAndPinOverATransparentBackground)
{
    // Probes are given in points, so the same table must hold at both scales.
    for (float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(scale);
        PinOnScreen s(scale);
        auto content = std::make_shared<platform::View>(Rect::make(20, 20, 40, 40));
        content->setBackgroundColor(Color::yellowColor());
        s.pin->addSubview(content);

        struct Probe {
            const char* what;
            float x, y;
            unsigned colour;
        };
        // The probes sit close to the outline on purpose. The middle of the top left curve is at
        // (3.125, 3.125), which leaves (0.5, 0.5) outside. The pin narrows from 20 units at y =
        // 224 to nothing at 239: at 234 it still spans about 108.7 to 115.3, while at 238.5 it is
        // under one unit wide and misses x = 108.
        const Probe probes[] = {
            { "box centre", 112, 112, PinOnScreen::red },
            { "inside the top left corner", 3, 10, PinOnScreen::red },
            { "top left outer corner", 0.5f, 0.5f, PinOnScreen::blue },
            { "top right outer corner", 223.5f, 0.5f, PinOnScreen::blue },
            { "bottom right outer corner", 223.5f, 223.5f, PinOnScreen::blue },
            { "bottom left outer corner", 0.5f, 223.5f, PinOnScreen::blue },
            { "bottom edge, just inside", 60, 223.5f, PinOnScreen::red },
            { "below the bottom edge", 60, 224.5f, PinOnScreen::blue },
            { "pin, under its base", 112, 226, PinOnScreen::red },
            { "pin, near its tip", 112, 234, PinOnScreen::red },
            { "left of the pin", 100, 230, PinOnScreen::blue },
            { "right of the pin", 124, 230, PinOnScreen::blue },
            { "beside the tip", 108, 238.5f, PinOnScreen::blue },
            { "below the panel", 112, 239.5f, PinOnScreen::blue },
            { "subview over the fill", 40, 40, PinOnScreen::yellow },
        };
        for (const auto& p : probes) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(s.at(p.x, p.y), p.colour);
        }
    }
}

TEST(UIPinView, PropertyChangesShowOnlyAtTheNextDrawing)
{
    PinOnScreen s(1);
    ASSERT_EQ(s.at(112, 112), PinOnScreen::red);
    // With radius 10 this point lies outside the corner curve, so the window's blue shows through.
    // It is the pixel that reveals a change of radius.
    ASSERT_EQ(s.at(1, 1), PinOnScreen::blue);

    s.pin->setBgColor(Color::greenColor());
    s.pin->setCornerRadius(0);
    // The window is composited again, but from the drawing already made.
    s.window->setNeedsComposite();
    EXPECT_EQ(s.at(112, 112), PinOnScreen::red);
    EXPECT_EQ(s.at(1, 1), PinOnScreen::blue);

    // Only this call makes the panel draw again, so both changed properties appear together. The
    // area beside the pin stays blue, since neither of them affects it.
    s.pin->setNeedsDisplay();
    EXPECT_EQ(s.at(112, 112), PinOnScreen::green);
    EXPECT_EQ(s.at(1, 1), PinOnScreen::green);
    EXPECT_EQ(s.at(100, 230), PinOnScreen::blue);
}

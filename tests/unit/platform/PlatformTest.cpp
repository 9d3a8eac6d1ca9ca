/*
 * Tests for separate parts of the platform layer: command line options, hex colours, saturating
 * casts, the run loop, Cairo drawing, label text and view redraws. The parsing and casting tests
 * run tables of inputs with their expected results, with many rows at the edges of what is
 * accepted. The run loop tests move a manual clock, so no real time passes. The drawing tests
 * render into image surfaces in memory, and two of them read the result back through the pixel
 * helper.
 */
#include "platform/CairoContext.h"
#include "platform/Color.h"
#include "platform/Compositor.h"
#include "platform/Label.h"
#include "platform/LaunchOptions.h"
#include "platform/RunLoop.h"
#include "platform/SaturatingCast.h"
#include "platform/Window.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

TEST(LaunchOptions, GoodAndBadCommandLines)
{
    // The rows leave out the program name, which the loop puts in front as argv[0]. A value may
    // follow its option as the next argument or after an equals sign.
    struct Case {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        { {}, true },
        { { "--idiom", "phone", "--model", "iPad2,5", "--size", "320x480", "--scale", "2" }, true },
        { { "--size=1024x768", "--display-dpi", "110", "--snapshot", "/tmp/x.png", "--at", "2.5" }, true },
        { { "--idiom", "watch" }, false },
        { { "--idiom" }, false },
        { { "--size", "320" }, false },
        { { "--size", "0x480" }, false },
        { { "--size", "nanx480" }, false },
        { { "--scale", "inf" }, false },
        { { "--scale", "2x" }, false },
        { { "--at", "-1" }, false },
        { { "--display-dpi", "1e400" }, false },
        { { "--frobnicate" }, false },
    };
    for (auto& c : cases) {
        std::vector<const char*> argv { "glassgauge" };
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh for each row, so no value or error is carried over from the one before.
        LaunchOptions options;
        std::string error;
        bool ok = parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        EXPECT_EQ(ok, c.ok) << (c.args.empty() ? "" : c.args[0]) << " " << error;
        // The error text must be empty exactly when parsing succeeds, so a refusal without a
        // reason fails too.
        EXPECT_EQ(error.empty(), c.ok);
    }
    LaunchOptions options;
    std::string error;
    const char* argv[] = { "glassgauge", "--idiom", "phone", "--size", "320x480", "--at", "2.5" };
    // Seven counts the program name and three pairs of option and value.
    ASSERT_TRUE(parseLaunchOptions(7, argv, options, error));
    EXPECT_EQ(options.idiom, 0);
    EXPECT_EQ(*options.size, (Size { 320, 480 }));
    EXPECT_EQ(options.snapshotAt, 2.5);
}

TEST(Color, HexTextsWithTwoDigitsAComponentAndNothingElse)
{
    // Letter case does not matter, and a fourth pair gives alpha: e6 is 230 out of 255. The rows
    // with 0x, a sign or a space have the right length and are forms that common number parsers
    // accept, so they show that each character must itself be a hex digit. Seven digits fit
    // neither six nor eight.
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        { "#102030", Color::colorWithRed(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1) },
        { "#FFfF00", Color::colorWithRed(1, 1, 0, 1) },
        { "#ffffffe6", Color::colorWithRed(1, 1, 1, 230 / 255.0f) },
        { "#0x1234", std::nullopt },
        { "#+12345", std::nullopt },
        { "#-12345", std::nullopt },
        { "# 12345", std::nullopt },
        { "#12345g", std::nullopt },
        { "#1234567", std::nullopt },
        { "102030", std::nullopt },
        { "#102030 ", std::nullopt },
        { "", std::nullopt },
    };
    for (auto& c : cases)
        EXPECT_EQ(colorFromHex(c.text), c.color) << c.text;
}

TEST(SaturatingCast, CutsTowardZeroAndHoldsToTheRange)
{
    // A plain cast of a float that is out of range, or not a number, is undefined in C++, so those
    // rows matter most. 2147483648.0f is one above the largest int and is held to it, while
    // 2147483520.0f, the next float below, converts exactly. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int whole;
    } cases[] = {
        { 1.9f, 1 }, { -1.9f, -1 }, { 0.5f, 0 }, { std::nanf(""), 0 }, { inf, 2147483647 },
        { -inf, -2147483647 - 1 }, { 2147483648.0f, 2147483647 }, { -2147483648.0f, -2147483647 - 1 },
        { 2147483520.0f, 2147483520 }, { 1e30f, 2147483647 }, { -1e30f, -2147483647 - 1 },
    };
    for (auto& c : cases)
        EXPECT_EQ(truncateToward0<int>(c.value), c.whole) << c.value;
    // The limits are those of the target type: 40000 is cut to 32767 for a short, and a negative
    // value becomes 0 for an unsigned.
    EXPECT_EQ(truncateToward0<short>(40000.0), 32767);
    EXPECT_EQ(truncateToward0<long long>(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(truncateToward0<unsigned>(-3.5f), 0u);
}

TEST(RunLoop, DelayedCallsRunInFireOrderFirstInFirstOutOnTies)
{
    auto clock = std::make_shared<ManualClock>();
    RunLoop loop(clock);
    std::string order;
    loop.performAfter(0.5, [&] { order += "b"; });
    loop.performAfter(0.2, [&] { order += "a"; });
    loop.performAfter(0.5, [&] { order += "c"; });
    // Scheduled from inside a running call with no delay, "e" is due at once and must still run
    // within the same advance, after the calls that were already waiting for 0.5.
    loop.performAfter(0.5, [&] {
        order += "d";
        loop.performAfter(0, [&] { order += "e"; });
    });
    loop.advance(0.4);
    EXPECT_EQ(order, "a");
    // Brings the clock to 0.5, where b, c and d are due together and run in the order they were
    // scheduled.
    loop.advance(0.1);
    EXPECT_EQ(order, "abcde");
    EXPECT_FALSE(loop.nextTimerTime());
}

TEST(RunLoop, CallsRunAtTheirOwnMomentAndNeverAfterTheirGuardIsGone)
{
    auto clock = std::make_shared<ManualClock>();
    RunLoop loop(clock);
    std::vector<double> at;
    // Notes the clock as the call sees it: 0.5 and 1.5, not the 3 that advance ends on. The loop
    // must therefore step the clock to each call's time.
    loop.performAfter(0.5, [&] { at.push_back(clock->now()); });
    loop.performAfter(1.5, [&] { at.push_back(clock->now()); });
    {
        // The guard dies with this block, before the clock moves. The loop must not keep it alive,
        // or the call due at 1.0 would run and add -1.
        auto owner = std::make_shared<int>(1);
        loop.performAfter(1.0, [&] { at.push_back(-1); }, owner);
    }
    loop.advance(3);
    EXPECT_EQ(at, (std::vector<double> { 0.5, 1.5 }));
    EXPECT_EQ(clock->now(), 3);
}

namespace {

// Gives the colour of one pixel as 0xRRGGBB. The flush brings pending drawing into memory. The
// stride is in bytes and may exceed the visible width, so the row is found before the cast to
// 32-bit pixels. The mask drops the top byte, which RGB24 leaves unused.
unsigned pixel(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
}

}

TEST(CairoContext, OneBadValueNeverBlanksTheRestOfTheFrame)
{
    // A cairo_t that meets an error keeps it and ignores later drawing, so a single bad number
    // could lose the rest of a frame. The test feeds in bad widths, points, an arc radius and a
    // dash, and then expects a good line to appear.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
    cairo_t* cr = cairo_create(surface);
    {
        CairoContext context(cr);
        context.setFillColor(std::nullopt);
        context.fillRect(Rect::make(0, 0, 40, 40)); // no colour: nothing changes
        context.setLineWidth(-1);
        context.setLineWidth(nan);
        context.setStrokeColor(Color::whiteColor());
        context.moveTo({ nan, 5 });
        context.addLineTo({ inf, 5 });
        context.addArc({ 20, 20 }, nan, 0, 6.28f, 0);
        context.strokePath();
        const float badDash[] = { nan, 3 };
        context.setLineDash(0, badDash, 2);
        context.setLineWidth(4);
        // Four wide and centred on y = 20, the line covers rows 18 to 21, so row 20 is fully white
        // from edge to edge.
        context.moveTo({ 0, 20 });
        context.addLineTo({ 40, 20 });
        context.strokePath();
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    // A new image surface starts out black, so 0 here means that the fill without a colour left it
    // alone.
    EXPECT_EQ(pixel(surface, 1, 1), 0u);
    for (int x = 0; x < 40; x += 5)
        EXPECT_EQ(pixel(surface, x, 20), 0xFFFFFFu) << x; // solid: the bad dash was dropped
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Label, MeasurementTextsHaveEveryGlyphAndWideTextIsScaledNotCut)
{
    Label label(Rect::make(0, 0, 120, 20));
    label.setFont(Font::fontWithName("Helvetica-Bold", 12));
    for (const char* text : { "l=43.6mm ∡=-63.4°", "l=0.74\" ∡=-0.0°", "∡=53.1°", "R=6.23mm", "1=11/16\"" }) {
        label.setText(text);
        EXPECT_EQ(label.unknownGlyphsCount(), 0) << text;
    }
    label.setText("l=43.6mm ∡=-63.4°");
    EXPECT_LT(label.textSize().width, 120.0f) << "the usual side text fits its box";
    label.setText("l=1234.5mm ∡=-63.4°"); // a long side on a large screen
    EXPECT_GT(label.textSize().width, 120.0f) << "wider than its box at size 12";

    // Drawn, the text stays inside the box.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 20);
    cairo_t* cr = cairo_create(surface);
    // Puts the 120 wide label at x 20 to 139 of the 160 wide surface, which leaves 20 columns on
    // each side to catch text that spills over.
    cairo_translate(cr, 20, 0);
    label.setTextColor(Color::whiteColor());
    Compositor::renderView(label, cr, 1);
    cairo_destroy(cr);
    int inside = 0, outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 160; ++x)
            (x >= 20 && x < 140 ? inside : outside) += pixel(surface, x, y) != 0;
    // Without this, a label that drew nothing would pass the check on the outside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    cairo_surface_destroy(surface);
}

// A drawing pass places its labels at every move, most of them where they already are: that
// asks for no new frame, and leaves the label as it was on screen. A real move still does.
TEST(View, PlacingAViewWhereItIsChangesNothing)
{
    RunLoop::resetMain(std::make_shared<ManualClock>());
    auto window = std::make_shared<Window>(Rect::make(0, 0, 200, 100));
    auto label = std::make_shared<Label>(Rect::make(10, 10, 80, 20));
    window->addSubview(label);
    label->setTransform(AffineTransform::makeRotation(0.3f));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
    // Rendering settles the pending request for a frame, so a request seen later comes from the
    // calls after it.
    window->renderInto(surface, 1);
    ASSERT_FALSE(window->needsComposite());
    unsigned long long stamp = label->changeStamp();
    label->setCenter(label->center());
    // A newly built transform with equal values: the comparison has to be by value.
    label->setTransform(AffineTransform::makeRotation(0.3f));
    EXPECT_FALSE(window->needsComposite());
    EXPECT_EQ(label->changeStamp(), stamp);
    label->setCenter({ label->center().x + 1, label->center().y });
    EXPECT_TRUE(window->needsComposite());
    EXPECT_NE(label->changeStamp(), stamp);
    // Clears the request left by the move, so the last check depends on the transform alone.
    window->renderInto(surface, 1);
    label->setTransform(AffineTransform::makeRotation(0.31f));
    EXPECT_TRUE(window->needsComposite());
    cairo_surface_destroy(surface);
}

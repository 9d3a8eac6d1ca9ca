/*
 * Checks three ways in which drawing could go wrong without an error: a recorded list that plays
 * back differently, views whose bounds have no usable size, and frames that redraw only part of
 * the window. The first test compares recorded calls; the others render windows into cairo image
 * surfaces and look at pixels. In the last test one surface is kept through a series of changes,
 * so each frame builds on those before it and is compared with a frame drawn from nothing.
 */
#include "platform/DrawingList.h"
#include "platform/Label.h"
#include "platform/RecordingContext.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "support/FrameChecks.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// Every kind of call, with arguments that tell them apart.
void drawEverything(GraphicsContext& g)
{
    // The array has three entries but the call passes a count of 2, so a list that stored more or
    // less than the count would not match. The later call with a null pointer and a count of 0
    // covers the empty pattern.
    const float dash[] = { 6, 3, 2 };
    g.setShouldAntialias(false);
    g.setFillColor(Color::colorWithRed(0.1f, 0.2f, 0.3f, 1));
    g.fillRect(Rect::make(1, 2, 3, 4));
    g.setStrokeColor(std::nullopt);
    g.setStrokeColor(Color::yellowColor());
    g.setLineWidth(2.5f);
    g.setLineDash(0.5f, dash, 2);
    g.setLineDash(0, nullptr, 0);
    g.beginPath();
    g.moveTo({ 5, 6 });
    g.addLineTo({ 7, 8 });
    g.addCurveTo({ 9, 10 }, { 11, 12 }, { 13, 14 });
    g.addArc({ 15, 16 }, 17, 0.25f, 3.5f, 1);
    g.closePath();
    g.strokePath();
    g.fillPath();
    g.drawPath(PathDrawingMode::FillStroke);
}

class FilledView final : public View {
public:
    using View::View;
    bool isOpaque() const override { return true; }
    void drawRect(Rect r) override
    {
        // The context is dereferenced without a check, so drawRect relies on being called while a
        // frame is being drawn.
        GraphicsContext& g = *currentGraphicsContext();
        g.setFillColor(Color::colorWithRed(1, 0, 0, 1));
        g.fillRect(r);
        g.setStrokeColor(Color::whiteColor());
        g.moveTo({ 0, 0 });
        g.addLineTo({ 50, 50 });
        g.strokePath();
    }
};

}

TEST(DrawingList, PlaysBackEveryCallWithItsArguments)
{
    RecordingContext direct, played;
    DrawingList list;
    drawEverything(direct);
    drawEverything(list);
    list.replay(played);
    // An assertion that stops the test, because the loop below uses the same index for both lists
    // and needs them to be equally long.
    ASSERT_EQ(played.names(), direct.names());
    for (size_t i = 0; i < direct.commands().size(); ++i) {
        EXPECT_EQ(played.commands()[i].args, direct.commands()[i].args) << direct.commands()[i].name;
        EXPECT_EQ(played.commands()[i].color, direct.commands()[i].color) << direct.commands()[i].name;
    }
}

// Bounds without a usable size never reach an integer conversion: nothing is drawn for them, or
// the backing stops at a bounded size; the frame around them is still drawn.
TEST(ViewBacking, BoundsOfAnySizeDrawWithoutFault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The sizes are far too large, not numbers, infinite or negative; 3e9 is just an ordinary
    // number past the int limit of 2147483647. The last, 40 by 40, is a normal view for
    // comparison.
    const Size sizes[] = { { 1e30f, 40 }, { 40, 1e30f }, { nan, 40 }, { inf, inf }, { -5, 40 }, { 3e9f, 40 },
        { 40, 40 } };
    for (float scale : { 1.0f, 96.0f / 132, 3.0f }) {
        for (Size size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " at " << scale);
            // The window is 100 units wide, so the surface has 100, 73 and 300 pixels a side at
            // the three scales; 100 * 96 / 132 is 72.7 and rounds up.
            int side = static_cast<int>(std::lround(100 * scale));
            cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
            {
                // White, so that the window's black must be drawn to show.
                cairo_t* cr = cairo_create(frame);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_destroy(cr);
            }
            auto window = std::make_shared<Window>(Rect::make(0, 0, 100, 100));
            window->setBackgroundColor(Color::blackColor());
            auto view = std::make_shared<FilledView>();
            view->setBounds(Rect { { 0, 0 }, size });
            view->setCenter({ 20, 20 });
            window->addSubview(view);
            window->renderInto(frame, scale);
            EXPECT_EQ(cairo_surface_status(frame), CAIRO_STATUS_SUCCESS);
            // The ordinary view covers 0 to 40 on both axes, so this point lies well outside it.
            // The value 0 is the window's black; the white laid down before would give another.
            EXPECT_EQ(testing_support::pixelAt(frame, scale, { 90, 90 }), 0u) << "the window around it";
            cairo_surface_destroy(frame);
        }
    }
}

namespace {

// A full-window base that draws a line across it at `lineX`.
class LineBase final : public View {
public:
    using View::View;
    bool isOpaque() const override { return true; }
    void setLineX(float x)
    {
        m_lineX = x;
        // Changing the field alone does not tell the view that its picture is out of date; without
        // this call the old line could stay on screen.
        setNeedsDisplay();
    }
    void drawRect(Rect r) override
    {
        GraphicsContext& g = *currentGraphicsContext();
        g.setFillColor(Color::colorWithRed(0, 0.6f, 1, 1));
        g.fillRect(r);
        g.setStrokeColor(Color::whiteColor());
        g.setLineWidth(3);
        g.moveTo({ m_lineX, 10 });
        g.addLineTo({ m_lineX + 20, 140 });
        g.strokePath();
    }

private:
    float m_lineX { 20 };
};

// Makes a view with rounded corners. With a translucent colour, what lies beneath shows through,
// so a stale or doubly painted background would change the pixels.
std::shared_ptr<View> overlay(Rect frame, Color colour)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(colour);
    view->layer().setCornerRadius(6);
    return view;
}

}

// Views over the base that show the same and that nothing drawn touches are left on screen as
// they are; whatever happens to them or around them, each frame equals one drawn from nothing.
TEST(KeptOverlays, EveryFrameEqualsAFreshOneWhateverHappensToAKeptView)
{
    for (float scale : testing_support::kPixelScales) {
        SCOPED_TRACE(testing::Message() << "pixel scale " << scale);
        // Whole pixels, as the app's window is, so that the base is the frame's base layer.
        Size size { std::round(240 * scale) / scale, std::round(160 * scale) / scale };
        auto window = std::make_shared<Window>(Rect { { 0, 0 }, size });
        auto base = std::make_shared<LineBase>(Rect { { 0, 0 }, size });
        window->addSubview(base);
        auto far = overlay(Rect::make(150, 20, 60, 30), Color::colorWithWhite(1, 0.5f));
        auto near = overlay(Rect::make(150, 100, 60, 30), Color::colorWithRed(1, 1, 0, 0.7f));
        auto label = std::make_shared<Label>(Rect::make(140, 60, 90, 20));
        label->setFont(Font::fontWithName("Helvetica-Bold", 12));
        label->setTextColor(Color::whiteColor());
        label->setText("l=3.17\" ∡=-18.2°");
        label->setTransform(AffineTransform::makeRotation(0.2f));
        // `far` is a child of the base while the other two are its siblings, so kept views are
        // tried both inside the redrawn view and above it.
        base->addSubview(far);
        window->addSubview(near);
        window->addSubview(label);
        int w = static_cast<int>(std::lround(size.width * scale)), h = static_cast<int>(std::lround(size.height * scale));
        cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        window->renderInto(screen, scale);
        // The line moves once and a second frame is drawn before the steps begin, so they start
        // from a surface that has already been through an update.
        base->setLineX(22);
        window->renderInto(screen, scale);

        // The far view in pixels, for the check after the steps. The base starts at the window's
        // origin, so the view's frame needs no offset, just the scale.
        PixelRect farPixels { int(150 * scale), int(20 * scale), int(60 * scale), int(30 * scale) };
        auto other = overlay(Rect::make(10, 100, 40, 40), Color::colorWithRed(0, 1, 0, 0.6f));
        // The steps run in order on the same window and build on each other, so moving one changes
        // what the later ones start from. Index 1 puts `other` above the base and below `near`;
        // its centre at (170, 110) then makes it overlap `near`. A line at 160 runs from (160, 10)
        // to (180, 140) and crosses both `far` and `near`.
        const std::vector<std::pair<const char*, std::function<void()>>> steps {
            { "the line moves", [&] { base->setLineX(24); } },
            { "the line moves again", [&] { base->setLineX(26); } },
            { "a kept view goes", [&] { far->removeFromSuperview(); } },
            { "it comes back", [&] { base->addSubview(far); } },
            { "a kept view hides", [&] { near->setHidden(true); } },
            { "it shows again", [&] { near->setHidden(false); } },
            { "another view comes under it", [&] { window->insertSubview(other, 1); } },
            { "and moves over where it is", [&] { other->setCenter({ 170, 110 }); } },
            { "and away", [&] { other->setCenter({ 40, 40 }); } },
            { "a kept view fades", [&] { near->setAlpha(0.5f); } },
            { "and comes back whole", [&] { near->setAlpha(1); } },
            { "the line runs under kept views", [&] { base->setLineX(160); } },
            { "and back out", [&] { base->setLineX(30); } },
            { "a kept view changes colour", [&] { near->setBackgroundColor(Color::redColor()); } },
            { "the turned label changes", [&] { label->setText("l=3.18\" ∡=-18.3°"); } },
            { "nothing changes", [] {} },
        };
        for (auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            testing_support::expectFrameMatchesAFreshOne(*window, screen, scale);
        }
        // A move of the line alone sends nothing of a view that lies far from it.
        base->setLineX(32);
        for (auto& r : window->renderInto(screen, scale)) {
            // Two rectangles overlap when each starts before the other ends on both axes. The
            // comparisons are strict, so an area that merely touches the far view's edge is
            // accepted.
            EXPECT_FALSE(r.x < farPixels.maxX() && farPixels.x < r.maxX() && r.y < farPixels.maxY()
                && farPixels.y < r.maxY())
                << "the far view was drawn again";
        }
        cairo_surface_destroy(screen);
    }
}

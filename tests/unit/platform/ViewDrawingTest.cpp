#include "platform/DrawingList.h"
#include "platform/RecordingContext.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "support/FrameChecks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// Every kind of call, with arguments that tell them apart.
void drawEverything(GraphicsContext& g)
{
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
    const Size sizes[] = { { 1e30f, 40 }, { 40, 1e30f }, { nan, 40 }, { inf, inf }, { -5, 40 }, { 3e9f, 40 },
        { 40, 40 } };
    for (float scale : { 1.0f, 96.0f / 132, 3.0f }) {
        for (Size size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " at " << scale);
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
            EXPECT_EQ(testing_support::pixelAt(frame, scale, { 90, 90 }), 0u) << "the window around it";
            cairo_surface_destroy(frame);
        }
    }
}

#include "BoltView.h"
#include "CircleView.h"
#include "LineView.h"
#include "SquarView.h"
#include "TriView.h"
#include "support/FrameChecks.h"
#include "support/ToolHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::DeviceScope;
using testing_support::ToolHarness;

namespace {

template<class Tool>
class IncrementalFrames : public ::testing::Test {
protected:
    DeviceScope device { UserInterfaceIdiomPhone };
};

using AllTools = ::testing::Types<LineView, TriView, SquarView, CircleView, BoltView>;
TYPED_TEST_SUITE(IncrementalFrames, AllTools);

}

// At every pixel scale the app runs at, each frame after a drag equals one composited from
// nothing, every changed pixel lies in the reported damage, and a short move is not reported as
// a whole new frame (a triangle's moved corner still spans most of a phone's screen).
TYPED_TEST(IncrementalFrames, DragsAtEveryPixelScaleMatchFreshFramesAndStaySmall)
{
    const Point moves[] = { { 30, 0 }, { 0, 60 }, { -200, -100 }, { 5, 5 }, { 0, 0 }, { 170, 90 }, { 0.3f, 0.7f } };
    for (float scale : testing_support::kPixelScales) {
        SCOPED_TRACE(testing::Message() << "pixel scale " << scale);
        // A window of whole pixels, as the app opens.
        ToolHarness<TypeParam> h({ std::round(320 * scale) / scale, std::round(480 * scale) / scale }, scale);
        for (Point m : moves) {
            SCOPED_TRACE(testing::Message() << "move " << m.x << ", " << m.y);
            h.screen.drag({ 160, 300 }, { 160 + m.x, 300 + m.y });
            long area = testing_support::expectFrameMatchesAFreshOne(*h.window, h.screen.surface(), scale);
            double window = double(cairo_image_surface_get_width(h.screen.surface()))
                * cairo_image_surface_get_height(h.screen.surface());
            if (std::fabs(m.x) + std::fabs(m.y) <= 30) {
                EXPECT_LT(double(area), window * 0.9) << "a short move is not a whole new frame";
            }
        }
        // A picture taken between a change and the next frame leaves that frame still to draw it.
        h.screen.drag({ 160, 300 }, { 140, 320 });
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
        h.window->renderSnapshotInto(picture, scale);
        cairo_surface_destroy(picture);
        testing_support::expectFrameMatchesAFreshOne(*h.window, h.screen.surface(), scale);
        // A new colour scheme changes every pixel: the frame is whole again, and still right.
        h.tool->updateLineColor(Color::yellowColor(), Color::blackColor());
        testing_support::expectFrameMatchesAFreshOne(*h.window, h.screen.surface(), scale);
        h.screen.drag({ 160, 300 }, { 170, 310 });
        testing_support::expectFrameMatchesAFreshOne(*h.window, h.screen.surface(), scale);
    }
}

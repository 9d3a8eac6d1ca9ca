// The circle and bolt tools in a headless window, driven through the window's touch input as a
// user's fingers drive them, and looked at as pixels.
#include "BoltView.h"
#include "CircleView.h"
#include "support/FigureToolScreen.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>

using namespace platform;
using testing_support::FigureToolScreen;
using testing_support::kBackgroundPixel;
using testing_support::kLinePixel;
using testing_support::kWhitePixel;

namespace {

// Writes the frame where GLASSGAUGE_TEST_PNG_DIR points, to look at by eye.
void keepPicture(HeadlessScreen& screen, const char* name)
{
    if (const char* dir = std::getenv("GLASSGAUGE_TEST_PNG_DIR"))
        screen.writePNG(std::string(dir) + "/" + name + ".png");
}

// Circle ---------------------------------------------------------------------------------------

TEST(CirclePinch, SpreadCommitsAndALaterPinchStartsFromIt)
{
    FigureToolScreen<CircleView> s;
    s.pinchBegin(100.8f);
    s.pinchTo(150.3f);
    EXPECT_EQ(s.tool->figureRadius(), 90.0f);
    EXPECT_EQ(s.tool->committedRadius(), 40.0f);
    s.pinchTo(150.9f);
    s.pinchEnd(150.9f);
    EXPECT_EQ(s.tool->figureRadius(), 90.0f);
    EXPECT_EQ(s.tool->committedRadius(), 90.0f);

    // The end re-anchored at 150, but the next pinch anchors afresh where it begins.
    s.pinchBegin(50);
    s.pinchTo(60.5f);
    EXPECT_EQ(s.tool->figureRadius(), 100.0f);
    s.screen.renderFrame();
    EXPECT_EQ(s.tool->radiusLabel()->text(), "R=15.58mm");
    s.pinchEnd(60.5f);
    EXPECT_EQ(s.tool->committedRadius(), 100.0f);
}

TEST(CirclePinch, ClosingPastTheRadiusGrowsItAgainAndPassesZero)
{
    FigureToolScreen<CircleView> s;
    s.pinchBegin(200);
    s.pinchTo(100);
    EXPECT_EQ(s.tool->figureRadius(), 60.0f) << "|40 + (100 - 200)|";
    s.pinchTo(160);
    EXPECT_EQ(s.tool->figureRadius(), 0.0f);
    s.screen.renderFrame();
    EXPECT_EQ(s.tool->radiusLabel()->text(), "R=0.00mm");
    EXPECT_EQ(s.tool->diameterLabel()->text(), "D=0.00mm");
    EXPECT_EQ(s.tool->circumferenceLabel()->text(), "L=0.00mm");
    s.pinchEnd(160);
    EXPECT_EQ(s.tool->committedRadius(), 0.0f);
}

// Bolt -----------------------------------------------------------------------------------------

TEST(BoltPinch, RadiusFollowsTheFingersInWholePoints)
{
    FigureToolScreen<BoltView> s;
    s.pinchBegin(100.7f);
    s.pinchTo(130.2f);
    EXPECT_EQ(s.tool->figureRadius(), 70);
    s.pinchTo(50);
    EXPECT_EQ(s.tool->figureRadius(), 10);
    s.pinchTo(30);
    EXPECT_EQ(s.tool->figureRadius(), 30);
    EXPECT_EQ(s.tool->committedRadius(), 40);
    s.pinchEnd(30);
    EXPECT_EQ(s.tool->committedRadius(), 30);
    s.screen.renderFrame();
    EXPECT_EQ(s.tool->millimetreLabel()->text(), "8.10mm");
    EXPECT_EQ(s.tool->inchLabel()->text(), "5/16\"");

    s.pinchBegin(100);
    s.pinchTo(116);
    EXPECT_EQ(s.tool->figureRadius(), 46) << "from the committed 30";
    s.pinchEnd(116);
    s.screen.renderFrame();
    EXPECT_EQ(s.tool->millimetreLabel()->text(), "12.42mm");
    EXPECT_EQ(s.tool->inchLabel()->text(), "0.49\"");
}

// Both tools -----------------------------------------------------------------------------------

template<class Tool>
class FigureTool : public ::testing::Test { };

using FigureTools = ::testing::Types<CircleView, BoltView>;
TYPED_TEST_SUITE(FigureTool, FigureTools);

TYPED_TEST(FigureTool, ThirdFingerChangesNothingAndRequestsNoRedraw)
{
    FigureToolScreen<TypeParam> s;
    s.pinchBegin(100);
    s.pinchTo(120);
    auto radius = s.tool->figureRadius();
    s.screen.renderFrame();
    s.screen.touchDown(3, { 160, 400 });
    s.screen.touchMove(3, { 160, 420 });
    s.screen.touchMove(2, { 300, 240 });
    EXPECT_EQ(s.tool->figureRadius(), radius);
    EXPECT_FALSE(s.tool->needsDisplay());
    // Back to two fingers: the pinch goes on from its anchor with the two that are left.
    s.screen.touchUp(3, { 160, 420 });
    EXPECT_TRUE(s.tool->needsDisplay());
}

TYPED_TEST(FigureTool, LockedStopsDragsButNotPinches)
{
    FigureToolScreen<TypeParam> s;
    s.tool->setLocked(true);
    s.screen.drag({ 10, 10 }, { 60, 90 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 160, 240 }));
    EXPECT_EQ(s.tool->committedCenter(), (Point { 160, 240 }));
    EXPECT_FALSE(s.tool->needsDisplay());

    s.pinchBegin(100);
    s.pinchTo(150);
    s.pinchEnd(150);
    EXPECT_EQ(s.tool->figureRadius(), 90);
    EXPECT_EQ(s.tool->committedRadius(), 90);
}

TYPED_TEST(FigureTool, DragFarFromTheFigureMovesItByTheDisplacement)
{
    FigureToolScreen<TypeParam> s;
    s.screen.touchDown(1, { 10, 10 });
    EXPECT_FALSE(s.tool->needsDisplay()) << "a touch that begins draws nothing";
    s.screen.touchMove(1, { 40, 0 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 230 }));
    EXPECT_TRUE(s.tool->needsDisplay());
    s.screen.renderFrame();
    // The end commits the last moved place and draws nothing new, even away from it.
    s.screen.touchUp(1, { 45, 5 });
    EXPECT_EQ(s.tool->committedCenter(), (Point { 190, 230 }));
    EXPECT_FALSE(s.tool->needsDisplay());
    EXPECT_FALSE(s.window->needsComposite());

    s.screen.drag({ 300, 400 }, { 290, 420 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 180, 250 }));
    EXPECT_EQ(s.tool->committedCenter(), (Point { 180, 250 }));

    // Off the screen is allowed, and a redraw request leaves the figure there.
    s.screen.drag({ 100, 100 }, { 400, 100 });
    s.tool->updateCenter();
    EXPECT_EQ(s.tool->figureCenter(), (Point { 480, 250 }));
}

TYPED_TEST(FigureTool, CancelledDragCommitsWhereItWas)
{
    FigureToolScreen<TypeParam> s;
    s.screen.touchDown(1, { 100, 100 });
    s.screen.touchMove(1, { 130, 100 });
    s.screen.touchCancel(1);
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 240 }));
    EXPECT_EQ(s.tool->committedCenter(), (Point { 190, 240 }));
    // The next drag starts where the figure is shown: no jump back.
    s.screen.touchDown(1, { 50, 50 });
    s.screen.touchMove(1, { 50, 60 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 250 }));
}

TYPED_TEST(FigureTool, PinchThatJoinsADragEndsItWhereTheFingerIs)
{
    FigureToolScreen<TypeParam> s;
    s.screen.touchDown(1, { 100, 300 });
    s.screen.touchMove(1, { 120, 300 });
    s.screen.touchDown(2, { 220, 300 });
    EXPECT_EQ(s.tool->committedCenter(), (Point { 180, 240 }));
    // The pinching fingers do not drag.
    s.screen.touchMove(1, { 110, 300 });
    s.screen.touchMove(2, { 230, 300 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 180, 240 }));
    EXPECT_EQ(s.tool->figureRadius(), 60) << "100 apart at the start, 120 now";
    s.screen.touchUp(2, { 230, 300 });
    s.screen.touchMove(1, { 10, 10 });
    s.screen.touchUp(1, { 10, 10 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 180, 240 }));
    EXPECT_EQ(s.tool->committedRadius(), 60);
}

TYPED_TEST(FigureTool, LabelsHaveNoUnknownGlyphs)
{
    for (int metric : { 0, 1 }) {
        FigureToolScreen<TypeParam> s(nullptr, { 320, 480 }, 1, metric);
        for (auto& view : s.tool->subviews()) {
            auto* label = dynamic_cast<Label*>(view.get());
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->text().empty());
            EXPECT_EQ(label->unknownGlyphsCount(), 0) << label->text();
            // Nothing is scaled down at the initial size.
            EXPECT_LE(label->textSize().width, label->bounds().size.width - 4) << label->text();
        }
    }
}

// Pixels ---------------------------------------------------------------------------------------

// The share of `n` points along a path that show the line colour, and whether any shows it.
struct Coverage {
    int lit { 0 };
    int background { 0 };
    int n { 0 };
    double litShare() const { return n ? static_cast<double>(lit) / n : 0; }
};

template<class PointAt>
Coverage sample(HeadlessScreen& screen, int n, PointAt at)
{
    Coverage c;
    c.n = n;
    for (int i = 0; i < n; ++i) {
        unsigned pixel = screen.pixelAt(at(static_cast<double>(i) / n));
        c.lit += pixel == kLinePixel;
        c.background += pixel == kBackgroundPixel;
    }
    return c;
}

Coverage sampleCircle(HeadlessScreen& screen, Point c, float r)
{
    return sample(screen, 720, [&](double t) {
        double a = t * 2 * std::numbers::pi;
        return Point { static_cast<float>(c.x + r * std::cos(a)), static_cast<float>(c.y + r * std::sin(a)) };
    });
}

Coverage sampleSegment(HeadlessScreen& screen, Point p, Point q, double from = 0, double to = 1)
{
    return sample(screen, 60, [&](double t) {
        double u = from + (to - from) * t;
        return Point { static_cast<float>(p.x + (q.x - p.x) * u), static_cast<float>(p.y + (q.y - p.y) * u) };
    });
}

// The label's white border shows at the middle of each side, 1 point in from its edge.
void expectBorder(HeadlessScreen& screen, const Label& label)
{
    Rect f = label.frame();
    EXPECT_EQ(screen.pixelAt({ f.midX(), f.minY() + 1 }), kWhitePixel) << label.text() << " top";
    EXPECT_EQ(screen.pixelAt({ f.midX(), f.maxY() - 1 }), kWhitePixel) << label.text() << " bottom";
    EXPECT_EQ(screen.pixelAt({ f.minX() + 1, f.midY() }), kWhitePixel) << label.text() << " left";
    EXPECT_EQ(screen.pixelAt({ f.maxX() - 1, f.midY() }), kWhitePixel) << label.text() << " right";
    // Rounded corners: the very corner is not part of the border.
    EXPECT_NE(screen.pixelAt({ f.minX() + 0.3f, f.minY() + 0.3f }), kWhitePixel) << label.text() << " corner";
    // Inside, between the border and the text, the tool's background shows through.
    EXPECT_EQ(screen.pixelAt({ f.minX() + 4, f.minY() + 4 }), kBackgroundPixel) << label.text() << " inside";
    // And the text itself is drawn in white.
    auto text = sampleSegment(screen, { f.minX() + 6, f.midY() }, { f.maxX() - 6, f.midY() });
    EXPECT_GT(text.n - text.background, 3) << label.text() << " text";
}

TEST(FigurePixels, DashedCircleAndItsLabels)
{
    FigureToolScreen<CircleView> s(nullptr, { 320, 480 }, 2);
    s.screen.renderFrame();
    keepPicture(s.screen, "circle");
    auto ring = sampleCircle(s.screen, { 160, 240 }, 40);
    EXPECT_GT(ring.litShare(), 0.5) << "dashes 6 on";
    EXPECT_LT(ring.litShare(), 0.8) << "3 off";
    EXPECT_GT(ring.background, 720 / 6);
    // The first dash starts at the rightmost point; the first gap runs from 6 to 9 points along.
    EXPECT_EQ(s.screen.pixelAt({ 160 + 40 * std::cos(3.0f / 40), 240 + 40 * std::sin(3.0f / 40) }), kLinePixel);
    EXPECT_EQ(s.screen.pixelAt({ 160 + 40 * std::cos(7.5f / 40), 240 + 40 * std::sin(7.5f / 40) }), kBackgroundPixel);
    // Nothing off the circle.
    EXPECT_EQ(sampleCircle(s.screen, { 160, 240 }, 30).lit, 0);
    EXPECT_EQ(sampleCircle(s.screen, { 160, 240 }, 50).lit, 0);
    EXPECT_EQ(s.screen.pixelAt({ 160, 240 }), kBackgroundPixel);
    for (auto* label : { s.tool->radiusLabel().get(), s.tool->diameterLabel().get(),
             s.tool->circumferenceLabel().get() })
        expectBorder(s.screen, *label);

    // A pinch and a drag show at once, labels and all.
    s.pinch(100, 150);
    s.screen.drag({ 20, 20 }, { 40, 60 });
    s.screen.renderFrame();
    keepPicture(s.screen, "circle-pinched");
    EXPECT_EQ(sampleCircle(s.screen, { 160, 240 }, 40).lit, 0) << "the old circle is gone";
    auto grown = sampleCircle(s.screen, { 180, 280 }, 90);
    EXPECT_GT(grown.litShare(), 0.5);
    EXPECT_LT(grown.litShare(), 0.8);
    EXPECT_EQ(s.tool->circumferenceLabel()->center(), (Point { 180, 400 }));
    expectBorder(s.screen, *s.tool->circumferenceLabel());
}

TEST(FigurePixels, DashedHexagonTicksAndLabels)
{
    FigureToolScreen<BoltView> s(nullptr, { 320, 480 }, 2);
    s.screen.renderFrame();
    keepPicture(s.screen, "bolt");
    auto& p = s.tool->corners();
    Coverage edges;
    for (int i = 1; i <= 6; ++i) {
        auto edge = sampleSegment(s.screen, p[static_cast<size_t>(i == 1 ? 6 : i - 1)], p[static_cast<size_t>(i)]);
        edges.lit += edge.lit, edges.background += edge.background, edges.n += edge.n;
    }
    EXPECT_GT(edges.litShare(), 0.5);
    EXPECT_LT(edges.litShare(), 0.8);
    EXPECT_GT(edges.background, edges.n / 6) << "dashed, not solid";
    EXPECT_EQ(s.screen.pixelAt({ 160, 240 }), kBackgroundPixel);
    EXPECT_EQ(s.screen.pixelAt({ 160, 200 }), kBackgroundPixel) << "above the top flat";

    // The ticks are solid, from 5 to 16 points out along the diagonal of each upper corner.
    auto right = sampleSegment(s.screen, { p[1].x + 5, p[1].y - 5 }, { p[1].x + 16, p[1].y - 16 }, 0.05, 0.7);
    auto left = sampleSegment(s.screen, { p[2].x - 5, p[2].y - 5 }, { p[2].x - 16, p[2].y - 16 }, 0.05, 0.7);
    EXPECT_EQ(right.lit, right.n);
    EXPECT_EQ(left.lit, left.n);
    EXPECT_EQ(s.screen.pixelAt({ p[1].x + 2, p[1].y - 2 }), kBackgroundPixel) << "the tick leaves a gap at the corner";
    expectBorder(s.screen, *s.tool->millimetreLabel());
    expectBorder(s.screen, *s.tool->inchLabel());

    s.pinch(40, 161);
    s.screen.renderFrame();
    keepPicture(s.screen, "bolt-pinched");
    EXPECT_EQ(s.tool->inchLabel()->text(), "1=11/16\"");
    EXPECT_GT(sampleSegment(s.screen, p[6], p[1]).lit, 0) << "the grown hexagon shows";
}

}

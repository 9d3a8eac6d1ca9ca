/*
 * Checks a tool that draws a dashed circle and labels it with its radius, diameter and
 * circumference. The tests make a tool, feed it pinch steps or a new unit, run a drawing pass and
 * compare the label texts, label places or recorded drawing commands. A change of unit or radius
 * reaches the labels in the next pass, so a draw has to come between a change and a check of its
 * text. The redraw test instead puts the tool on a headless screen, where rendering a frame
 * settles the pending display request.
 */
#include "CircleView.h"
#include "support/ScriptedFigureTest.h"

#include "platform/GraphicsContext.h"
#include "platform/RecordingContext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using testing_support::PinchStep;

namespace {

class CircleViewTest : public testing_support::ScriptedFigureTest<CircleView> {
protected:
    static std::shared_ptr<CircleView> makeCircle(const char* padModel = nullptr, int metric = 0)
    {
        return makeTool(padModel, metric);
    }
};

// The texts a new circle shows for one model and unit flag; a null model means the phone.
struct InitialReading {
    const char* padModel;
    int metric;
    const char* radius;
    const char* diameter;
    const char* circumference;
};

TEST_F(CircleViewTest, InitialLabelsFollowDensityAndUnit)
{
    // Flag 0 gives millimetres and the other values tried give inches. On the phone the radius is
    // 40 / 163 * 25.4 = 6.233 mm. The diameter and circumference come from the unrounded value:
    // 12.466 prints as 12.47, although twice the printed 6.23 would be 12.46.
    const InitialReading cases[] = {
        { nullptr, 0, "R=6.23mm", "D=12.47mm", "L=39.16mm" },
        { nullptr, 1, "R=0.25\"", "D=0.49\"", "L=1.54\"" },
        { nullptr, 2, "R=0.25\"", "D=0.49\"", "L=1.54\"" },
        { nullptr, -1, "R=0.25\"", "D=0.49\"", "L=1.54\"" },
        { "iPad3,4", 0, "R=7.70mm", "D=15.39mm", "L=48.36mm" },
        { "iPad3,4", 1, "R=0.30\"", "D=0.61\"", "L=1.90\"" },
        // A small tablet has a phone's density.
        { "iPad2,5", 0, "R=6.23mm", "D=12.47mm", "L=39.16mm" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.padModel ? c.padModel : "phone") + " metric " + std::to_string(c.metric));
        // A new tool for each case, because the density is fixed when it is made.
        auto circle = makeCircle(c.padModel, c.metric);
        draw(*circle);
        EXPECT_EQ(circle->radiusLabel()->text(), c.radius);
        EXPECT_EQ(circle->diameterLabel()->text(), c.diameter);
        EXPECT_EQ(circle->circumferenceLabel()->text(), c.circumference);
    }
}

TEST_F(CircleViewTest, InitialFigureAndLabelPlaces)
{
    // The cast gives both entries the same type, without which the list's element type could not
    // be deduced. The places are in points, so they are expected to be equal on both densities.
    for (const char* model : { static_cast<const char*>(nullptr), "iPad3,4" }) {
        SCOPED_TRACE(model ? model : "phone");
        auto circle = makeCircle(model);
        EXPECT_EQ(circle->figureCenter(), (Point { 160, 240 }));
        EXPECT_EQ(circle->figureRadius(), 40.0f);
        EXPECT_FALSE(circle->isLocked());
        draw(*circle);
        // 45 taken as radians: the upper labels sit about 58 degrees up, not 45.
        EXPECT_NEAR(circle->radiusLabel()->center().x, 223.64f, 0.01f);
        EXPECT_NEAR(circle->radiusLabel()->center().y, 176.71f, 0.01f);
        // The diameter label mirrors the radius label about the centre: 160 - 63.64 = 96.36, at
        // the same height.
        EXPECT_NEAR(circle->diameterLabel()->center().x, 96.36f, 0.01f);
        EXPECT_NEAR(circle->diameterLabel()->center().y, 176.71f, 0.01f);
        // Straight below the centre, 30 points past the edge of the circle: 240 + 40 + 30 = 310.
        EXPECT_EQ(circle->circumferenceLabel()->center(), (Point { 160, 310 }));
        for (auto* label : { circle->radiusLabel().get(), circle->diameterLabel().get(),
                 circle->circumferenceLabel().get() }) {
            EXPECT_EQ(label->bounds().size, (Size { 90, 30 }));
            EXPECT_EQ(label->layer().borderColor(), Color::whiteColor());
            EXPECT_EQ(label->layer().borderWidth(), 2.0f);
            EXPECT_EQ(label->layer().cornerRadius(), 6.0f);
            EXPECT_EQ(label->textColor(), Color::whiteColor());
            EXPECT_EQ(label->font().name, "Helvetica-Bold");
            EXPECT_EQ(label->font().size, 12.0f);
            // This means something only after the draw above, since a new circle's labels are
            // empty.
            EXPECT_EQ(label->unknownGlyphsCount(), 0) << label->text();
        }
    }
}

TEST_F(CircleViewTest, NewCircleHasNoTextUntilDrawn)
{
    auto circle = makeCircle();
    EXPECT_EQ(circle->radiusLabel()->text(), "");
    EXPECT_EQ(circle->diameterLabel()->text(), "");
    EXPECT_EQ(circle->circumferenceLabel()->text(), "");
}

// Forwards to a recording context and notes what the labels showed when the circle was stroked.
class StrokeWatcher final : public GraphicsContext {
public:
    // Both objects are held by reference and must outlive the watcher.
    StrokeWatcher(RecordingContext& inner, CircleView& circle)
        : m_inner(inner)
        , m_circle(circle)
    {
    }
    // Each call is passed on unchanged, so the recording holds the same commands as it would
    // without the watcher. A call that was not passed on would be missing from the expected order.
    void setShouldAntialias(bool on) override { m_inner.setShouldAntialias(on); }
    void setFillColor(const OptionalColor& c) override { m_inner.setFillColor(c); }
    void setStrokeColor(const OptionalColor& c) override { m_inner.setStrokeColor(c); }
    void setLineWidth(float w) override { m_inner.setLineWidth(w); }
    void setLineDash(float phase, const float* lengths, int count) override { m_inner.setLineDash(phase, lengths, count); }
    void fillRect(Rect r) override { m_inner.fillRect(r); }
    void beginPath() override { m_inner.beginPath(); }
    void moveTo(Point p) override { m_inner.moveTo(p); }
    void addLineTo(Point p) override { m_inner.addLineTo(p); }
    void addCurveTo(Point a, Point b, Point c) override { m_inner.addCurveTo(a, b, c); }
    void addArc(Point c, float r, float s, float e, int cw) override { m_inner.addArc(c, r, s, e, cw); }
    void closePath() override { m_inner.closePath(); }
    void strokePath() override
    {
        // Noted before the stroke is passed on. Reading the labels after the pass could not tell
        // whether they were set before or after the circle was drawn.
        atStroke = { m_circle.radiusLabel()->text(), m_circle.diameterLabel()->text(),
            m_circle.circumferenceLabel()->text() };
        circumferenceCenterAtStroke = m_circle.circumferenceLabel()->center();
        m_inner.strokePath();
    }
    void fillPath() override { m_inner.fillPath(); }
    void drawPath(PathDrawingMode mode) override { m_inner.drawPath(mode); }
    void saveGState() override { m_inner.saveGState(); }
    void restoreGState() override { m_inner.restoreGState(); }
    void translateCTM(float tx, float ty) override { m_inner.translateCTM(tx, ty); }
    void scaleCTM(float sx, float sy) override { m_inner.scaleCTM(sx, sy); }
    void concatCTM(const AffineTransform& t) override { m_inner.concatCTM(t); }
    void clipToRect(Rect r) override { m_inner.clipToRect(r); }
    void drawImage(const Image& i, Rect r, InterpolationQuality q) override { m_inner.drawImage(i, r, q); }
    void drawText(const TextLayout& t, Point p) override { m_inner.drawText(t, p); }

    std::vector<std::string> atStroke;
    Point circumferenceCenterAtStroke;

private:
    RecordingContext& m_inner;
    CircleView& m_circle;
};

TEST_F(CircleViewTest, DrawingPassOrderAndArguments)
{
    auto circle = makeCircle();
    circle->updateLineColor(Color::redColor(), Color::blueColor());
    circle->updateLineWidth(3);
    RecordingContext recording;
    // The circle is watched while it draws into the recording, so one pass yields both the command
    // list and the label texts at the stroke.
    StrokeWatcher watcher(recording, *circle);
    {
        // The fixture's draw() takes only a recording context, so the watcher is made the current
        // context by hand for the length of this block.
        GraphicsContextScope scope(watcher);
        circle->drawRect(circle->bounds());
    }
    // Fill, then the dash before the width and the colour; one arc, one stroke, nothing solid.
    std::vector<std::string> expected { "setFillColor", "fillRect", "setLineDash", "setLineWidth", "setStrokeColor",
        "addArc", "strokePath" };
    // Must hold before the commands are looked up by number below.
    ASSERT_EQ(recording.names(), expected);
    auto& cmds = recording.commands();
    EXPECT_EQ(cmds[0].color, Color::blueColor());
    EXPECT_EQ(cmds[1].args, (std::vector<float> { 0, 0, 320, 480 }));
    EXPECT_EQ(cmds[2].args, (std::vector<float> { 0, 2, 6, 3 }));
    EXPECT_EQ(cmds[3].args, (std::vector<float> { 3 }));
    EXPECT_EQ(cmds[4].color, Color::redColor());
    // Centre, radius, start and end angle in radians, and the clockwise flag: a full turn from 0
    // to 2 pi.
    EXPECT_EQ(cmds[5].args, (std::vector<float> { 160, 240, 40, 0, 6.2831855f, 0 }));
    // The labels already had this pass's texts and places when the circle was stroked.
    EXPECT_EQ(watcher.atStroke, (std::vector<std::string> { "R=6.23mm", "D=12.47mm", "L=39.16mm" }));
    EXPECT_EQ(watcher.circumferenceCenterAtStroke, (Point { 160, 310 }));
}

TEST_F(CircleViewTest, UnitChangeShowsAtTheNextPass)
{
    auto circle = makeCircle();
    draw(*circle);
    circle->updateMetric(1);
    // Changing the unit leaves the old text in place; the labels are rewritten by the drawing
    // pass.
    EXPECT_EQ(circle->radiusLabel()->text(), "R=6.23mm");
    draw(*circle);
    EXPECT_EQ(circle->radiusLabel()->text(), "R=0.25\"");
    circle->updateMetric(0);
    draw(*circle);
    EXPECT_EQ(circle->radiusLabel()->text(), "R=6.23mm");
}

TEST_F(CircleViewTest, RadiusZeroShowsZerosAndOverlappingUpperLabels)
{
    auto circle = makeCircle();
    pinchStep(*circle, 1, 200);
    // 160 - 200 + 40 = 0.
    pinchStep(*circle, 2, 160);
    ASSERT_EQ(circle->figureRadius(), 0.0f);
    RecordingContext context;
    draw(*circle, context);
    EXPECT_EQ(circle->radiusLabel()->text(), "R=0.00mm");
    EXPECT_EQ(circle->diameterLabel()->text(), "D=0.00mm");
    EXPECT_EQ(circle->circumferenceLabel()->text(), "L=0.00mm");
    // Only the fixed offsets are left at radius 0. The two upper labels are then 2 * 42.63 = 85.26
    // points apart, less than their width of 90, so they overlap by almost 5 points.
    EXPECT_NEAR(circle->radiusLabel()->center().x, 160 + 42.63f, 0.01f);
    EXPECT_NEAR(circle->radiusLabel()->center().y, 240 - 29.25f, 0.01f);
    EXPECT_NEAR(circle->diameterLabel()->center().x, 160 - 42.63f, 0.01f);
    EXPECT_EQ(circle->circumferenceLabel()->center(), (Point { 160, 270 }));
    // The fifth command after the fill colour is the arc, and its third argument is the radius: a
    // circle of no size is still drawn.
    EXPECT_EQ(context.commands()[5].args[2], 0.0f);
}

// The radii are floats here, unlike the bolt's whole numbers. The bolt tests have a type of the
// same name; the unnamed namespaces keep the two apart.
struct PinchCase {
    const char* name;
    std::vector<PinchStep> steps;
    float radius;
    float committed;
};

TEST_F(CircleViewTest, PinchArithmetic)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The radius is |distance - starting distance + committed radius|, each distance cut to whole
    // points first: 150 - 100 + 40 = 90, where 150.3 - 100.8 would have added only 49.5. For the
    // skipped began, 120 - 100 + 40 = 60 shows that the anchor is still 100; with 10 it would be
    // 150. In the infinite case the sum is made in floats, so it goes past the 32-bit range
    // without wrapping.
    const PinchCase cases[] = {
        { "spread 100 to 150", { { 1, 100.8f, 2 }, { 2, 150.3f, 2 } }, 90, 40 },
        { "end commits", { { 1, 100.8f, 2 }, { 2, 150.3f, 2 }, { 3, 150.9f, 2 } }, 90, 90 },
        { "later pinch starts from the commit",
            { { 1, 100.8f, 2 }, { 2, 150.3f, 2 }, { 3, 150.9f, 2 }, { 1, 50, 2 }, { 2, 40, 2 } }, 80, 90 },
        { "closing past the radius grows it again", { { 1, 200, 2 }, { 2, 100, 2 } }, 60, 40 },
        { "exactly zero", { { 1, 200, 2 }, { 2, 160, 2 } }, 0, 40 },
        { "one touch is skipped", { { 1, 100, 2 }, { 2, 150, 1 } }, 40, 40 },
        { "three touches are skipped", { { 1, 100, 2 }, { 2, 150, 3 } }, 40, 40 },
        { "a skipped began keeps the old anchor", { { 1, 100, 2 }, { 1, 10, 3 }, { 2, 120, 2 } }, 60, 40 },
        { "a skipped end keeps the old commit", { { 1, 100, 2 }, { 2, 120, 2 }, { 3, 120, 1 } }, 60, 40 },
        { "cancelled changes nothing", { { 1, 100, 2 }, { 2, 120, 2 }, { 4, 300, 2 } }, 60, 40 },
        // Distances with no whole value: NaN counts as 0 points, beyond the 32-bit range as its end.
        { "NaN distance", { { 1, nan, 2 }, { 2, 25, 2 } }, 65, 40 },
        { "infinite distance", { { 1, 0, 2 }, { 2, inf, 2 } }, 40.0f + 2147483648.0f, 40 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto circle = makeCircle();
        pinchSteps(*circle, c.steps);
        // Exact comparison is fine because the distances are whole numbers by the time they are
        // added.
        EXPECT_EQ(circle->figureRadius(), c.radius);
        EXPECT_EQ(circle->committedRadius(), c.committed);
    }
}

TEST_F(CircleViewTest, PinchRedrawsOnlyWithTwoTouches)
{
    // A tool on a screen is needed here, because rendering a frame is what clears a display
    // request.
    testing_support::FigureToolScreen<CircleView> s;
    // These come first, while no redraw is pending; after an accepted step the flag would be set
    // already.
    for (int touches : { 0, 1, 3 }) {
        pinchStep(*s.tool, 2, 150, touches);
        EXPECT_FALSE(s.tool->needsDisplay()) << touches << " touches";
    }
    for (int state : { 1, 2, 3, 4 }) {
        // Two touches by default. The cancelled state 4 asks for a redraw too, although it leaves
        // the radius as it was.
        pinchStep(*s.tool, state, 150);
        EXPECT_TRUE(s.tool->needsDisplay()) << "state " << state;
        // Clears the request, so that the next state has to raise it again by itself.
        s.screen.renderFrame();
    }
}

TEST_F(CircleViewTest, DistanceIsCutTowardZeroToWholePoints)
{
    struct Case {
        double value;
        int whole;
    };
    // Converting a floating value outside the range of int is undefined in C++, so such values are
    // expected to stop at the nearer end of the range, and NaN to become 0. 2147483647.9 still
    // fits once its fraction is cut, while 2147483648.0 is already one too many. The lowest int is
    // written as -2147483647 - 1 because 2147483648 by itself does not fit an int.
    const Case cases[] = {
        { 150.9, 150 },
        { 100.0, 100 },
        { 0.99, 0 },
        { -150.9, -150 },
        { std::nan(""), 0 },
        { std::numeric_limits<double>::infinity(), 2147483647 },
        { -std::numeric_limits<double>::infinity(), -2147483647 - 1 },
        { 1e30, 2147483647 },
        { 2147483647.9, 2147483647 },
        { 2147483648.0, 2147483647 },
        { -2147483648.0, -2147483647 - 1 },
        { -2147483649.5, -2147483647 - 1 },
    };
    for (auto& c : cases)
        EXPECT_EQ(FigureToolView::truncatedToInt(c.value), c.whole) << c.value;
}

}

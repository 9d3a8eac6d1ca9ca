/*
 * Drives block animations with a clock that moves only when a test advances the main loop, so
 * values at a given moment can be computed by hand. View::animate runs its changes, the views then
 * report what is on screen at that time, and completions arrive on a later turn of the loop. The
 * tests cover the timing curves, interrupted and replaced animations, the timing of completions,
 * and views that vanish or have no shared owner.
 */
#include "platform/Animation.h"
#include "platform/RunLoop.h"
#include "platform/View.h"

#include <gtest/gtest.h>

using namespace platform;

// Block animations on a hand-driven clock.
class AnimationTest : public testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<ManualClock>();
        // Replacing the main loop gives each test one that runs on its own clock and carries over
        // no animations.
        RunLoop::resetMain(clock);
        view = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    }
    void TearDown() override { RunLoop::resetMain(std::make_shared<ManualClock>()); }
    RunLoop& loop() { return RunLoop::main(); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<View> view;
};

// The timing curve by its definition: the Bézier's x solved by bisection, then its y.
static double referenceCurve(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of a cubic Bézier from 0 to 1 with inner control values p1 and p2. The start
    // point is 0, so its term drops out.
    auto bez = [](double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double lo = 0, hi = 1;
    // Bisection works because x grows with t when both control x values lie between 0 and 1. The
    // 200 halvings go well past the precision of a double.
    for (int i = 0; i < 200; ++i) {
        double mid = (lo + hi) / 2;
        (bez(mid, x1, x2) < x ? lo : hi) = mid;
    }
    return bez((lo + hi) / 2, y1, y2);
}

TEST(AnimationCurve, FourCurvesByTheirControlPoints)
{
    // The linear row has its control points on the diagonal, so x and y are the same polynomial
    // and the curve returns its input.
    struct Case {
        int curve;
        double x1, y1, x2, y2;
    } cases[] = {
        { AnimationCurveEaseInOut, 0.42, 0, 0.58, 1 },
        { AnimationCurveEaseIn, 0.42, 0, 1, 1 },
        { AnimationCurveEaseOut, 0, 0, 0.58, 1 },
        { AnimationCurveLinear, 0, 0, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        EXPECT_EQ(animationCurveValue(c.curve, 0), 0.0);
        EXPECT_EQ(animationCurveValue(c.curve, 1), 1.0);
        double last = 0;
        for (double x = 0.05; x < 1; x += 0.05) {
            double v = animationCurveValue(c.curve, x);
            EXPECT_NEAR(v, referenceCurve(c.x1, c.y1, c.x2, c.y2, x), 1e-7) << x;
            EXPECT_GE(v, last);
            last = v;
        }
    }
    // Ease-in-out is symmetric about its middle, so it passes through one half there, while
    // ease-in lags behind linear and ease-out runs ahead.
    EXPECT_NEAR(animationCurveValue(AnimationCurveEaseInOut, 0.5), 0.5, 1e-9);
    EXPECT_LT(animationCurveValue(AnimationCurveEaseIn, 0.5), 0.5);
    EXPECT_GT(animationCurveValue(AnimationCurveEaseOut, 0.5), 0.5);
    // Outside the range and without a value, the ends.
    EXPECT_EQ(animationCurveValue(AnimationCurveEaseOut, -1), 0.0);
    EXPECT_EQ(animationCurveValue(AnimationCurveEaseOut, 7), 1.0);
    EXPECT_EQ(animationCurveValue(AnimationCurveEaseOut, std::nan("")), 0.0);
    // A curve number that is not known behaves as linear.
    EXPECT_EQ(animationCurveValue(99, 0.25), 0.25);
}

TEST_F(AnimationTest, RunsFromWhatIsOnScreenToTheNewValuesAndCompletesOnce)
{
    view->setAlpha(0.2f);
    view->setCenter({ 10, 20 });
    std::vector<bool> completions;
    View::animate(
        1.0,
        [&] {
            View::setAnimationCurve(AnimationCurveLinear);
            view->setAlpha(1.0f);
            view->setCenter({ 110, 220 });
            view->setTransform(AffineTransform::makeScale(3, 3));
        },
        [&](bool finished) { completions.push_back(finished); });
    // Nothing moves until the clock does.
    EXPECT_EQ(view->alpha(), 0.2f);
    EXPECT_EQ(view->center(), (Point { 10, 20 }));
    // A quarter of the way on a linear curve: alpha is 0.2 + 0.25 * 0.8 = 0.4, the centre moves by
    // 25 and 50, and the scale is 1 + 0.25 * 2 = 1.5.
    loop().advance(0.25);
    EXPECT_FLOAT_EQ(view->alpha(), 0.4f);
    EXPECT_EQ(view->center(), (Point { 35, 70 }));
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(1.5f, 1.5f));
    loop().advance(0.75);
    EXPECT_EQ(view->alpha(), 1.0f);
    EXPECT_EQ(view->center(), (Point { 110, 220 }));
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(3, 3));
    EXPECT_EQ(completions, (std::vector<bool> { true }));
    // Running on shows that the completion is not called again and that the finished animation no
    // longer keeps the loop ticking.
    loop().advance(5);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(loop().hasTickers());
}

TEST_F(AnimationTest, CurveIsChosenInsideTheStepAndDefaultsToEaseInOut)
{
    auto other = std::make_shared<View>();
    other->setAlpha(0);
    view->setAlpha(0);
    View::animate(1.0, [&] { view->setAlpha(1); });
    View::animate(1.0, [&] {
        View::setAnimationCurve(AnimationCurveEaseIn);
        other->setAlpha(1);
    });
    View::setAnimationCurve(AnimationCurveLinear); // outside a step: no effect on either
    // Both animations started at the same moment, so one advance puts each 0.3 into its own curve.
    loop().advance(0.3);
    EXPECT_FLOAT_EQ(view->alpha(), static_cast<float>(animationCurveValue(AnimationCurveEaseInOut, 0.3)));
    EXPECT_FLOAT_EQ(other->alpha(), static_cast<float>(animationCurveValue(AnimationCurveEaseIn, 0.3)));
}

TEST_F(AnimationTest, ReplacementStartsFromTheScreenAndTheReplacedCompletesUnfinished)
{
    view->setAlpha(0);
    std::vector<std::string> log;
    View::animate(
        1.0, [&] { View::setAnimationCurve(AnimationCurveLinear), view->setAlpha(1); },
        [&](bool f) { log.push_back(f ? "first finished" : "first cut"); });
    loop().advance(0.5);
    // The new animation starts from the 0.5 on screen, not from the first one's target of 1.
    // Halfway through it therefore shows 0.25.
    View::animate(
        1.0, [&] { View::setAnimationCurve(AnimationCurveLinear), view->setAlpha(0); },
        [&](bool f) { log.push_back(f ? "second finished" : "second cut"); });
    EXPECT_FLOAT_EQ(view->alpha(), 0.5f);
    EXPECT_TRUE(log.empty()) << "completions come on a later turn of the loop";
    // Advancing by 0 runs a turn of the loop without moving time, which is enough to deliver a
    // waiting completion.
    loop().advance(0);
    EXPECT_EQ(log, (std::vector<std::string> { "first cut" }));
    loop().advance(0.5);
    EXPECT_FLOAT_EQ(view->alpha(), 0.25f);
    loop().advance(0.5);
    EXPECT_EQ(view->alpha(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string> { "first cut", "second finished" }));
}

TEST_F(AnimationTest, PartlyReplacedAnimationRunsOnAndEndsUnfinished)
{
    std::vector<bool> first;
    View::animate(
        1.0,
        [&] {
            View::setAnimationCurve(AnimationCurveLinear);
            view->setAlpha(0);
            view->setCenter({ 100, 100 });
        },
        [&](bool f) { first.push_back(f); });
    loop().advance(0.5);
    // This takes over alpha only; the centre still belongs to the first animation.
    View::animate(0.2, [&] { view->setAlpha(1); });
    loop().advance(0.25);
    // Losing one property does not end the first animation early. Its completion waits for the
    // centre to arrive and then reports false.
    EXPECT_TRUE(first.empty());
    // The view starts centred at (50, 50), so three quarters of the way to 100 is 87.5.
    EXPECT_EQ(view->center(), (Point { 87.5f, 87.5f }));
    loop().advance(0.25);
    EXPECT_EQ(view->center(), (Point { 100, 100 }));
    EXPECT_EQ(view->alpha(), 1.0f);
    EXPECT_EQ(first, (std::vector<bool> { false }));
}

TEST_F(AnimationTest, DirectChangeStopsTheRunningAnimationOfThatProperty)
{
    std::vector<bool> done;
    View::animate(1.0, [&] { view->setAlpha(0); }, [&](bool f) { done.push_back(f); });
    loop().advance(0.3);
    // A plain set outside a step wins at once and is not overwritten by later ticks. The animation
    // has no other property, and its completion reports unfinished.
    view->setAlpha(0.7f);
    loop().advance(1.0);
    EXPECT_EQ(view->alpha(), 0.7f);
    EXPECT_EQ(done, (std::vector<bool> { false }));
}

TEST_F(AnimationTest, ZeroOrBadDurationAppliesAtOnceAndCompletesOnTheNextTurn)
{
    for (double duration : { 0.0, -1.0, std::nan("") }) {
        SCOPED_TRACE(duration);
        int calls = 0;
        bool result = false;
        // Such a step counts as finished although no time passes, but its completion still waits
        // for the loop and never runs inside animate.
        View::animate(duration, [&] { view->setAlpha(0.5f); }, [&](bool f) { ++calls, result = f; });
        EXPECT_EQ(view->alpha(), 0.5f);
        EXPECT_EQ(calls, 0);
        loop().advance(0);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(result);
        // Back to 1, so that the next duration has a visible change to make.
        view->setAlpha(1);
    }
    // A step that changes nothing still completes.
    int calls = 0;
    // Adding the flag counts only finished completions, so a total of 1 proves both one call and a
    // true result. The full second is not waited for, since nothing is moving.
    View::animate(1.0, [] {}, [&](bool f) { calls += f; });
    loop().advance(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, CompletionChainsEndToEndAtExactMoments)
{
    view->setAlpha(0);
    std::vector<double> ends;
    View::animate(
        0.25, [&] { view->setAlpha(1); },
        [&](bool) {
            ends.push_back(clock->now());
            View::animate(0.15, [&] { view->setAlpha(0.5f); }, [&](bool) { ends.push_back(clock->now()); });
        });
    // One long advance must stop at each due moment on the way. The first completion sees 0.25 on
    // the clock rather than 1.0, and the animation it starts runs from there and ends within the
    // same advance.
    loop().advance(1.0);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], 0.25);
    // The sum is written out because 0.25 + 0.15 in doubles must match exactly; a rounded literal
    // might not.
    EXPECT_EQ(ends[1], 0.25 + 0.15);
    EXPECT_EQ(view->alpha(), 0.5f);
}

TEST_F(AnimationTest, ViewGoneMidwayIsLeftAloneAndStepsLetGoOfWhatTheyHold)
{
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    bool called = false;
    View::animate(
        0.5, [&] { view->setAlpha(0); }, [held, &called](bool) { called = true; });
    // From here on the completion's own copy is the only owner, so the weak pointer tells whether
    // the completion still exists.
    held.reset();
    EXPECT_FALSE(watch.expired()) << "the completion holds what it captured while it waits";
    // The running animation must not depend on the view staying alive. Its completion is still
    // called on time and is then released with everything it captured.
    view.reset();
    loop().advance(1.0);
    EXPECT_TRUE(called);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AnimationTest, ViewNotOwnedBySharedPointerChangesAtOnce)
{
    // A view on the stack has no shared pointer through which an animation could notice its end,
    // so the change is applied directly and later ticks leave it alone.
    View plain(Rect::make(0, 0, 10, 10));
    View::animate(1.0, [&] { plain.setAlpha(0.25f); });
    EXPECT_EQ(plain.alpha(), 0.25f);
    loop().advance(2.0);
    EXPECT_EQ(plain.alpha(), 0.25f);
}

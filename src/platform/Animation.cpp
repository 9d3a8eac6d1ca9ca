/*
 * Turns property changes made inside an animation block into timed motion. animate opens a group,
 * the view setters called by the step record their changes in it through willSet, and the group
 * then joins the running list. From there two paths share that list: tick paints the frames in
 * between, and a delayed call to finish sets the final values and reports completion. A property
 * of a view is driven by the newest group that changed it, because removeTrack takes it away from
 * the older ones.
 */
#include "platform/Animation.h"

#include "platform/RunLoop.h"
#include "platform/View.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A cubic Bézier timing function from (0, 0) to (1, 1) with control points (x1, y1) and
// (x2, y2): solve x(t) = progress for t, then give y(t).
struct TimingBezier {
    double x1, y1, x2, y2;

    // Evaluates one axis in power form, with a, b and c derived from the control values and
    // Horner's scheme for the cubic. For ease-in-out at t = 0.5, x has c = 1.26, b = -0.78, a =
    // 0.52 and gives 0.5.
    static double coordinate(double t, double p1, double p2)
    {
        double c = 3 * p1;
        double b = 3 * (p2 - p1) - c;
        double a = 1 - c - b;
        return ((a * t + b) * t + c) * t;
    }
    static double slope(double t, double p1, double p2)
    {
        double c = 3 * p1;
        double b = 3 * (p2 - p1) - c;
        double a = 1 - c - b;
        return (3 * a * t + 2 * b) * t + c;
    }
    // Inverts x(t) by Newton's method, starting from t = x because the curves stay near the
    // diagonal. A slope close to zero ends the attempt early, since dividing by it would throw t
    // far outside 0 to 1.
    double solveT(double x) const
    {
        double t = x;
        for (int i = 0; i < 8; ++i) {
            double error = coordinate(t, x1, x2) - x;
            if (std::fabs(error) < 1e-9)
                return t;
            double d = slope(t, x1, x2);
            if (std::fabs(d) < 1e-7)
                break;
            t -= error / d;
        }
        // Newton's method can stall where the curve is flat; bisection always gets there.
        double lo = 0, hi = 1;
        t = x;
        for (int i = 0; i < 60; ++i) {
            double value = coordinate(t, x1, x2);
            if (std::fabs(value - x) < 1e-12)
                break;
            if (value < x)
                lo = t;
            else
                hi = t;
            t = (lo + hi) / 2;
        }
        return t;
    }
    double valueAt(double x) const { return coordinate(solveT(x), y1, y2); }
};

}

double animationCurveValue(int curve, double progress)
{
    // Written as a negation so that a NaN progress also gives 0.
    if (!(progress > 0))
        return 0;
    if (progress >= 1)
        return 1;
    switch (curve) {
    case AnimationCurveEaseInOut:
        return TimingBezier { 0.42, 0, 0.58, 1 }.valueAt(progress);
    case AnimationCurveEaseIn:
        return TimingBezier { 0.42, 0, 1, 1 }.valueAt(progress);
    case AnimationCurveEaseOut:
        return TimingBezier { 0, 0, 0.58, 1 }.valueAt(progress);
    default:
        return progress;
    }
}

AnimationEngine::AnimationEngine(RunLoop& loop)
    : m_loop(loop)
{
}

AnimationEngine::~AnimationEngine() = default;

// The number of leading floats of a Value that the property uses; willSet copies and tick
// interpolates just these.
int AnimationEngine::width(AnimatedProperty property)
{
    switch (property) {
    case AnimatedProperty::Center:
        return 2;
    case AnimatedProperty::Alpha:
        return 1;
    case AnimatedProperty::Transform:
        return 6;
    }
    return 0;
}

AnimationEngine::Value AnimationEngine::presentValue(const View& view, AnimatedProperty property)
{
    Value value;
    switch (property) {
    case AnimatedProperty::Center:
        value.v[0] = view.center().x, value.v[1] = view.center().y;
        break;
    case AnimatedProperty::Alpha:
        value.v[0] = view.alpha();
        break;
    case AnimatedProperty::Transform: {
        const AffineTransform& t = view.transform();
        value = { { t.a, t.b, t.c, t.d, t.tx, t.ty } };
        break;
    }
    }
    return value;
}

void AnimationEngine::apply(View& view, AnimatedProperty property, const Value& value)
{
    switch (property) {
    case AnimatedProperty::Center:
        view.applyCenter({ value.v[0], value.v[1] });
        break;
    case AnimatedProperty::Alpha:
        view.applyAlpha(value.v[0]);
        break;
    case AnimatedProperty::Transform:
        view.applyTransform({ value.v[0], value.v[1], value.v[2], value.v[3], value.v[4], value.v[5] });
        break;
    }
}

bool AnimationEngine::willSet(View& view, AnimatedProperty property, const float* value)
{
    if (m_open.empty() && m_running.empty())
        return false;
    // A direct set outside a step wins over a running animation, so the track is dropped from
    // whichever group holds it; otherwise the next frame would overwrite the new value.
    if (m_open.empty()) {
        removeTrack(&view, property, nullptr);
        return false;
    }
    // A view that no shared pointer owns cannot be followed safely across frames.
    std::weak_ptr<View> weak = view.weak_from_this();
    if (weak.expired())
        return false;
    // With nested blocks the change belongs to the innermost one.
    Group& group = *m_open.back();
    Value target;
    std::copy(value, value + width(property), target.v);
    // A second change of the same property in one step only moves the target. Alpha shown at 1,
    // set to 0.5 and then to 0, runs once from 1 to 0.
    for (auto& track : group.tracks) {
        if (track.identity == &view && track.property == property) {
            track.to = target;
            return true;
        }
    }
    group.tracks.push_back({ std::move(weak), &view, property, presentValue(view, property), target });
    return true;
}

void AnimationEngine::setAnimationCurve(int curve)
{
    if (!m_open.empty())
        m_open.back()->curve = curve;
}

void AnimationEngine::animate(double duration, const std::function<void()>& animations, Completion completion)
{
    // The start time is taken before the step runs, so time spent in the step counts towards the
    // duration. A negative, infinite or NaN duration becomes 0.
    auto group = std::make_shared<Group>();
    group->start = m_loop.now();
    group->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    group->completion = std::move(completion);

    m_open.push_back(group);
    // A destructor closes the block, so m_open stays balanced even if the step throws.
    struct CloseBlock {
        std::vector<std::shared_ptr<Group>>& open;
        ~CloseBlock() { open.pop_back(); }
    } close { m_open };
    if (animations)
        animations();
    // Only now do the running animations of the same properties give way, so that every change
    // of this step started from what was on screen.
    for (auto& track : group->tracks)
        removeTrack(track.identity, track.property, group.get());

    // With nothing to move or no time to move it, targets are applied at once. The completion
    // still waits for a later turn, so callers never see it run inside animate.
    if (group->tracks.empty() || group->duration == 0) {
        for (auto& track : group->tracks) {
            if (auto view = track.view.lock())
                apply(*view, track.property, track.to);
        }
        m_loop.performAfter(0, [completion = std::move(group->completion)] {
            if (completion)
                completion(true);
        });
        return;
    }
    m_running.push_back(group);
    ensureTicker();
    // The running list owns the group, so a weak pointer that no longer locks means the group was
    // dropped or the engine is gone, and `this` is not touched.
    std::weak_ptr<Group> weak = group;
    m_loop.performAfter(
        group->duration,
        [this, weak] {
            if (auto g = weak.lock())
                finish(g, !g->interrupted);
        },
        std::weak_ptr<void>(std::shared_ptr<void>(group)));
}

// Takes one property of one view out of the running groups, except the given one. A group that
// keeps other tracks runs on, but is marked interrupted and will report false at its end.
void AnimationEngine::removeTrack(const View* view, AnimatedProperty property, const Group* except)
{
    for (size_t i = 0; i < m_running.size();) {
        // This copy keeps the group alive past the erase below, where its completion is still
        // needed. The index stays put after an erase because the next group has moved into its
        // place.
        auto group = m_running[i];
        if (group.get() == except) {
            ++i;
            continue;
        }
        size_t before = group->tracks.size();
        std::erase_if(group->tracks,
            [&](const Track& t) { return t.identity == view && t.property == property; });
        if (group->tracks.size() == before) {
            ++i;
            continue;
        }
        group->interrupted = true;
        if (!group->tracks.empty()) {
            ++i;
            continue;
        }
        // Nothing of it is left on screen: it ends now, unfinished, and says so on the next turn.
        m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
        m_loop.performAfter(0, [completion = std::move(group->completion)] {
            if (completion)
                completion(false);
        });
    }
}

void AnimationEngine::finish(const std::shared_ptr<Group>& group, bool finished)
{
    // A group that removeTrack has already ended is no longer listed, so its completion cannot run
    // a second time.
    auto it = std::find(m_running.begin(), m_running.end(), group);
    if (it == m_running.end())
        return;
    // The group leaves the list before its completion runs, so a completion may start new
    // animations or ask isAnimating and find the state settled.
    m_running.erase(it);
    for (auto& track : group->tracks) {
        if (auto view = track.view.lock())
            apply(*view, track.property, track.to);
    }
    auto completion = std::move(group->completion);
    group->tracks.clear();
    if (completion)
        completion(finished);
}

void AnimationEngine::ensureTicker()
{
    if (m_tickerInstalled)
        return;
    m_tickerInstalled = true;
    // The ticker holds only a weak reference to m_alive, which dies with the engine; a later tick
    // then removes itself without using `this`.
    std::weak_ptr<char> alive = m_alive;
    m_loop.addTicker([this, alive](double now) {
        if (alive.expired())
            return false;
        return tick(now);
    });
}

bool AnimationEngine::tick(double now)
{
    // Iterates over a copy, so the running list may change while values are applied.
    auto running = m_running;
    for (auto& group : running) {
        double progress = (now - group->start) / group->duration;
        bool atEnd = progress >= 1;
        float eased = static_cast<float>(animationCurveValue(group->curve, progress));
        for (auto& track : group->tracks) {
            auto view = track.view.lock();
            if (!view)
                continue;
            // At the end the target is used as it stands, free of interpolation rounding. Before
            // that, an alpha going from 1 to 0 on ease-in-out shows 0.5 at half time.
            Value value = track.to;
            if (!atEnd) {
                for (int i = 0; i < width(track.property); ++i)
                    value.v[i] = track.from.v[i] + (track.to.v[i] - track.from.v[i]) * eased;
            }
            apply(*view, track.property, value);
        }
    }
    // Groups leave the list in finish, not here. Once it is empty the ticker stops, and clearing
    // the flag lets the next animate install a new one.
    if (m_running.empty())
        m_tickerInstalled = false;
    return m_tickerInstalled;
}

}

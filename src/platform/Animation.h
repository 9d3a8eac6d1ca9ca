#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class RunLoop;
class View;

// The timing curves of block animations, by their platform numbers.
enum AnimationCurve {
    AnimationCurveEaseInOut = 0,
    AnimationCurveEaseIn = 1,
    AnimationCurveEaseOut = 2,
    AnimationCurveLinear = 3,
};

// How far along its change an animation is at `progress` (0 to 1) of its duration, on `curve`.
// Unknown curves run linearly.
double animationCurveValue(int curve, double progress);

enum class AnimatedProperty { Center, Alpha, Transform };

// The block animations of one run loop. An animation block records the changes its step makes
// to centre, alpha and transform; each change runs from what is on screen to the new value.
// Frames come from a run-loop ticker that exists only while something moves, and each
// animation ends on a delayed call at exactly its start plus its duration, so a manual clock
// gives exact values at chosen moments. A completion runs once, on a later turn of the loop,
// with whether the animation ran to its end.
class AnimationEngine {
public:
    using Completion = std::function<void(bool finished)>;

    explicit AnimationEngine(RunLoop&);
    ~AnimationEngine();
    AnimationEngine(const AnimationEngine&) = delete;
    AnimationEngine& operator=(const AnimationEngine&) = delete;

    void animate(double duration, const std::function<void()>& animations, Completion completion);
    void setAnimationCurve(int curve);

    // Called by a view's setter. Inside an animation step the change is recorded and true is
    // returned: the view keeps showing its present value. Outside one, a running animation of
    // that property stops where it is and false is returned: the view takes the value at once.
    bool willSet(View&, AnimatedProperty, const float* value);

    bool isAnimating() const { return !m_running.empty(); }

private:
    struct Value {
        float v[6] {};
    };
    struct Track {
        std::weak_ptr<View> view;
        const View* identity;
        AnimatedProperty property;
        Value from;
        Value to;
    };
    struct Group {
        double start { 0 };
        double duration { 0 };
        int curve { AnimationCurveEaseInOut };
        std::vector<Track> tracks;
        Completion completion;
        bool interrupted { false };
    };

    static Value presentValue(const View&, AnimatedProperty);
    static void apply(View&, AnimatedProperty, const Value&);
    static int width(AnimatedProperty);

    void removeTrack(const View*, AnimatedProperty, const Group* except);
    void finish(const std::shared_ptr<Group>&, bool finished);
    void ensureTicker();
    bool tick(double now);

    RunLoop& m_loop;
    std::vector<std::shared_ptr<Group>> m_open;
    std::vector<std::shared_ptr<Group>> m_running;
    bool m_tickerInstalled { false };
    std::shared_ptr<char> m_alive { std::make_shared<char>(0) };
};

}

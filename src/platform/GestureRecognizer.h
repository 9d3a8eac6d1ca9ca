#pragma once

#include "platform/Action.h"
#include "platform/Object.h"
#include "platform/Touch.h"

#include <memory>
#include <vector>

namespace platform {

class View;

enum class GestureState { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };

// Watches the touches that land in its view (or the view's subviews) and calls its actions as
// its gesture goes through its states. The window feeds it before the view gets the touch.
class GestureRecognizer : public Object {
public:
    using ActionType = Action<GestureRecognizer*>;

    explicit GestureRecognizer(ActionType action = {});

    void addTarget(ActionType action) { m_actions.push_back(std::move(action)); }
    View* view() const { return m_view; }
    GestureState state() const { return m_state; }
    // The state as the platform reports it: 1 began, 2 changed, 3 ended, 4 cancelled.
    int stateValue() const { return static_cast<int>(m_state); }

    virtual int numberOfTouches() const { return static_cast<int>(m_touches.size()); }
    Point locationOfTouch(int index, const View* view) const;
    Point locationInView(const View* view) const;

    // Whether this recogniser has taken its touches away from the view's touch operations.
    virtual bool claimsTouches() const { return false; }
    const std::vector<TouchPtr>& touches() const { return m_touches; }

    // Fed by the window.
    virtual void touchBegan(const TouchPtr&);
    virtual void touchMoved(const TouchPtr&);
    virtual void touchEnded(const TouchPtr&);
    virtual void touchCancelled(const TouchPtr&);

    void attach(View* view) { m_view = view; }

protected:
    void setState(GestureState state) { m_state = state; }
    void sendActions();
    void removeTouch(const TouchPtr&);

    std::vector<TouchPtr> m_touches;

private:
    View* m_view { nullptr };
    GestureState m_state { GestureState::Possible };
    std::vector<ActionType> m_actions;
};

// n taps of m fingers, each short and close to the last; the touches still reach the view.
class TapGestureRecognizer final : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    // What separates a tap from a drag, and a double tap from two single taps.
    static constexpr float kAllowableMovement = 12;
    static constexpr float kMaximumTapDistance = 45;
    static constexpr double kMaximumTapDuration = 0.5;
    static constexpr double kMaximumTapInterval = 0.4;

    void setNumberOfTapsRequired(int n) { m_tapsRequired = n; }
    void setNumberOfTouchesRequired(int n) { m_touchesRequired = n; }
    int numberOfTapsRequired() const { return m_tapsRequired; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }

    void touchBegan(const TouchPtr&) override;
    void touchMoved(const TouchPtr&) override;
    void touchEnded(const TouchPtr&) override;
    void touchCancelled(const TouchPtr&) override;

private:
    void reset();

    int m_tapsRequired { 1 };
    int m_touchesRequired { 1 };
    int m_taps { 0 };
    int m_fingersInTap { 0 };
    bool m_failed { false };
    double m_tapStart { 0 };
    double m_lastTapEnd { -1 };
    Point m_tapStartLocation;
    Point m_lastTapLocation;
};

// Two fingers: began (1) when the second finger lands, changed (2) as they move, ended (3) when
// one lifts (the ended call still reports both, the lifted one at its last place), cancelled (4).
// Once begun it takes its fingers away from the view's touch operations.
class PinchGestureRecognizer final : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTouches() const override;
    bool claimsTouches() const override { return m_active; }

    void touchBegan(const TouchPtr&) override;
    void touchMoved(const TouchPtr&) override;
    void touchEnded(const TouchPtr&) override;
    void touchCancelled(const TouchPtr&) override;

private:
    bool m_active { false };
};

}

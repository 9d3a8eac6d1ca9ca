#pragma once

#include "platform/WeakRef.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class AnimationEngine;

// Seconds on the app's clock. Tests drive a manual clock by hand; the app runs on a steady one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    double now() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

class ManualClock final : public Clock {
public:
    double now() const override { return m_now; }
    void set(double t) { m_now = t; }

private:
    double m_now { 0 };
};

// The main thread's loop: delayed calls in fire order (first in, first out on ties) and frame
// tickers for animations. It does no waiting itself: the backend sleeps until `nextWakeTime`.
class RunLoop {
public:
    // Called once per frame with the clock's time while it returns true.
    using Ticker = std::function<bool(double now)>;

    static RunLoop& main();
    // Starts the main loop afresh on `clock` (tests do this for each case).
    static void resetMain(std::shared_ptr<Clock> clock);

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    double now() const { return m_clock->now(); }
    const std::shared_ptr<Clock>& clock() const { return m_clock; }

    // Runs `call` once, `seconds` from now; a guard that has expired by then cancels it.
    void performAfter(double seconds, std::function<void()> call, std::weak_ptr<void> guard = {});
    void addTicker(Ticker ticker);
    bool hasTickers() const { return !m_tickers.empty(); }

    // The block animations that this loop drives.
    AnimationEngine& animations();

    // Runs every delayed call that is due, then the tickers once. Returns whether anything ran.
    bool runDue();
    std::optional<double> nextTimerTime() const;

    // With a manual clock: moves time forward by `seconds`, running each delayed call at its
    // own moment (the clock set to it) and ticking at every such moment, and at the end.
    void advance(double seconds);

private:
    struct Timer {
        double fireTime;
        std::uint64_t order;
        std::function<void()> call;
        // Watches the guard's owner only; there is nothing to point at.
        WeakRef<const void> guard;
    };

    bool runTimersDueAt(double t);
    void tick(double t);

    std::shared_ptr<Clock> m_clock;
    std::vector<Timer> m_timers;
    std::vector<Ticker> m_tickers;
    std::uint64_t m_nextOrder { 0 };
    std::unique_ptr<AnimationEngine> m_animations;
};

// Shorthand for the main loop's delayed call.
inline void performAfter(double seconds, std::function<void()> call, std::weak_ptr<void> guard = {})
{
    RunLoop::main().performAfter(seconds, std::move(call), std::move(guard));
}

}

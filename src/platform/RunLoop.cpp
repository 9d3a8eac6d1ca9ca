/*
 * Implements the loop as two lists: one-shot timers, picked by fire time and then by order of
 * scheduling, and tickers, which stay for as long as they return true. Real time is served by
 * runDue, which runs timers and then tickers; tests use advance, which steps a manual clock from
 * one fire time to the next. Timer calls and tickers may schedule more work while they run, so
 * both lists are kept ready to change under them.
 */
#include "platform/RunLoop.h"

#include "platform/Animation.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

SteadyClock::SteadyClock()
    : m_start(std::chrono::steady_clock::now())
{
}

double SteadyClock::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

static std::unique_ptr<RunLoop>& mainSlot()
{
    static std::unique_ptr<RunLoop> loop;
    return loop;
}

RunLoop& RunLoop::main()
{
    auto& slot = mainSlot();
    if (!slot)
        slot = std::make_unique<RunLoop>(std::make_shared<SteadyClock>());
    return *slot;
}

// The old loop goes with its timers and tickers, so a reference obtained earlier from main() must
// not be used after this.
void RunLoop::resetMain(std::shared_ptr<Clock> clock) { mainSlot() = std::make_unique<RunLoop>(std::move(clock)); }

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
{
}

// Defined here, where AnimationEngine is a complete type, because the unique_ptr has to be able to
// delete it.
RunLoop::~RunLoop() = default;

AnimationEngine& RunLoop::animations()
{
    if (!m_animations)
        m_animations = std::make_unique<AnimationEngine>(*this);
    return *m_animations;
}

void RunLoop::performAfter(double seconds, std::function<void()> call, std::weak_ptr<void> guard)
{
    // Written as a negation so that NaN, like a negative delay, becomes 0; a NaN fire time would
    // break the ordering of the timers.
    if (!(seconds >= 0))
        seconds = 0;
    // A default guard (one that never had an owner) guards nothing.
    WeakRef<const void> watch(nullptr, std::move(guard));
    m_timers.push_back({ now() + seconds, m_nextOrder++, std::move(call), std::move(watch) });
}

void RunLoop::addTicker(Ticker ticker) { m_tickers.push_back(std::move(ticker)); }

std::optional<double> RunLoop::nextTimerTime() const
{
    std::optional<double> next;
    for (auto& t : m_timers) {
        if (!next || t.fireTime < *next)
            next = t.fireTime;
    }
    return next;
}

// Runs the earliest due timer, if any; calls scheduled by it run in a later round.
bool RunLoop::runTimersDueAt(double t)
{
    bool ran = false;
    // The search starts over after each call, so a timer that a call adds with a fire time no
    // later than `t` still runs in this loop.
    for (;;) {
        auto due = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
            return a.fireTime < b.fireTime || (a.fireTime == b.fireTime && a.order < b.order);
        });
        if (due == m_timers.end() || due->fireTime > t)
            return ran;
        // Taken out of the list before it is called: the call may add timers, which can move the
        // vector's storage and leave `due` dangling.
        Timer timer = std::move(*due);
        m_timers.erase(due);
        if (timer.guard.expired())
            continue;
        auto keep = timer.guard.lock();
        timer.call();
        ran = true;
    }
}

void RunLoop::tick(double t)
{
    if (m_tickers.empty())
        return;
    // The loop walks a list of its own, so a ticker that calls addTicker doesn't disturb it; the
    // new one first ticks in the next round.
    auto tickers = std::move(m_tickers);
    m_tickers.clear();
    std::vector<Ticker> keep;
    for (size_t i = 0; i < tickers.size(); ++i) {
        bool more = false;
        try {
            more = tickers[i](t);
        } catch (...) {
            // The ticker that failed goes; every other one keeps its place.
            keep.insert(keep.end(), std::make_move_iterator(tickers.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                std::make_move_iterator(tickers.end()));
            // If B of A, B, C throws while A wants more, the list becomes A, C and then the newly
            // added ones. C misses this tick only.
            keep.insert(keep.end(), std::make_move_iterator(m_tickers.begin()), std::make_move_iterator(m_tickers.end()));
            m_tickers = std::move(keep);
            throw;
        }
        if (more)
            keep.push_back(std::move(tickers[i]));
    }
    // Tickers added while ticking come after the ones that were there.
    keep.insert(keep.end(), std::make_move_iterator(m_tickers.begin()), std::make_move_iterator(m_tickers.end()));
    m_tickers = std::move(keep);
}

bool RunLoop::runDue()
{
    // Read before anything runs, so a round in which the last ticker finishes still counts as
    // having run something.
    bool hadTickers = !m_tickers.empty();
    bool ran = runTimersDueAt(now());
    tick(now());
    return ran || hadTickers;
}

// With timers at 1 and 3, advance(2) from 0 sets the clock to 1, ticks, runs the first timer, then
// sets the clock to 2 and ticks again. Tickers go before timers here, unlike in runDue.
void RunLoop::advance(double seconds)
{
    auto manual = std::dynamic_pointer_cast<ManualClock>(m_clock);
    if (!manual)
        throw std::logic_error("RunLoop::advance needs a manual clock");
    double target = manual->now() + seconds;
    for (;;) {
        auto next = nextTimerTime();
        if (!next || *next > target)
            break;
        // An overdue timer runs at the current time; the clock is never set back to meet it.
        if (*next > manual->now())
            manual->set(*next);
        tick(manual->now());
        runTimersDueAt(manual->now());
    }
    manual->set(target);
    tick(target);
}

}

// Painting costs outside the tools' own drawing: a label given a new measurement text, a frame
// of the banner sliding in, and a frame after many activations (each with its banner).
#include "AppDelegate.h"
#include "BannerView.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/backend/HeadlessScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// A settings folder of the benchmark's own, with the full-screen advertisement turned off so
// that only the banner shows.
class BannerOnlyConfig {
public:
    BannerOnlyConfig()
    {
        char pattern[] = "/tmp/glassgauge-bench.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_dir = pattern;
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        std::filesystem::create_directories(m_dir + "/glassgauge");
        std::ofstream(m_dir + "/glassgauge/Info.json") << R"({ "InterstitialUnitID": "" })";
    }
    ~BannerOnlyConfig()
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

private:
    std::string m_dir;
};

// The app on a phone-sized headless screen at `scale` pixels per point, its first tool built.
struct RunningApp {
    explicit RunningApp(float scale)
        : screen({ 320, 480 }, scale)
    {
        Device::currentDevice().reset();
        Device::currentDevice().setUserInterfaceIdiom(UserInterfaceIdiomPhone);
        Device::currentDevice().setScreenSize({ 320, 480 });
        UserDefaults::resetStandardUserDefaults();
        app.finishLaunching();
        app.postOrientationChange();
        screen.advance(0.6);
        screen.renderFrame();
    }
    ~RunningApp() { app.terminate(); }

    ads::BannerView* banner() const
    {
        for (auto& view : app.keyWindow()->rootViewController()->view()->subviews()) {
            if (auto* b = dynamic_cast<ads::BannerView*>(view.get()))
                return b;
        }
        return nullptr;
    }
    size_t viewCount(const View& root) const
    {
        size_t n = 1;
        for (auto& sub : root.subviews())
            n += viewCount(*sub);
        return n;
    }

    BannerOnlyConfig config;
    HeadlessScreen screen;
    Application app { std::make_shared<AppDelegate>() };
};

// A side label given the next text of a drag, as the tools set it at every move, then measured.
void BM_LabelNewText(benchmark::State& state)
{
    Label label(Rect::make(0, 0, 120, 20));
    label.setFont(Font::fontWithName("Helvetica-Bold", 12));
    label.setTextAlignment(TextAlignment::Center);
    char text[64];
    int step = 0;
    for (auto _ : state) {
        ++step;
        std::snprintf(text, sizeof text, "l=%.1fmm \u2221=%.1f\u00b0", 20.0 + (step % 997) * 0.1,
            -90.0 + (step % 1801) * 0.1);
        label.setText(text);
        benchmark::DoNotOptimize(label.textSize());
    }
}
BENCHMARK(BM_LabelNewText);

// What each frame asks of a label whose text did not change: its size, for the fit.
void BM_LabelSameText(benchmark::State& state)
{
    Label label(Rect::make(0, 0, 120, 20));
    label.setFont(Font::fontWithName("Helvetica-Bold", 12));
    label.setText("l=43.6mm \u2221=-63.4\u00b0");
    for (auto _ : state) {
        label.setText("l=43.6mm \u2221=-63.4\u00b0");
        benchmark::DoNotOptimize(label.textSize());
    }
}
BENCHMARK(BM_LabelSameText);

// One frame of the banner's slide-in: the clock moves a sixtieth of a second and the screen is
// composited; a new slide starts whenever one has ended.
void BM_BannerSlideInFrame(benchmark::State& state)
{
    float scale = static_cast<float>(state.range(0)) / 132.0f;
    RunningApp app(scale);
    app.screen.advance(11);
    ads::BannerView* banner = app.banner();
    if (!banner)
        return state.SkipWithError("no banner");
    int64_t frames = 0;
    for (auto _ : state) {
        if (!RunLoop::main().animations().isAnimating()) {
            banner->loadRequest(ads::AdRequest::request());
            app.screen.advance(0);
        }
        app.screen.advance(1.0 / 60);
        frames += app.screen.renderFrame();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_BannerSlideInFrame)->Arg(96)->Arg(132)->Unit(benchmark::kMillisecond);

// A frame of a drag on the line tool after `activations` trips to the background and back, each
// with its banner slid in: it should cost what it costs after one.
void BM_DragFrameAfterActivations(benchmark::State& state)
{
    RunningApp app(96.0f / 132.0f);
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i > 0) {
            app.app.enterBackground();
            app.app.enterForeground();
        }
        app.screen.advance(11.1);
    }
    app.screen.renderFrame();
    Window& window = *app.app.keyWindow();
    state.counters["views"] = static_cast<double>(app.viewCount(window));
    Point from { 100, 300 };
    app.screen.touchDown(1, from);
    int step = 0;
    for (auto _ : state) {
        ++step;
        app.screen.touchMove(1, { from.x + static_cast<float>(step % 40), from.y + static_cast<float>(step % 30) });
        app.screen.renderFrame();
    }
    app.screen.touchUp(1, from);
}
BENCHMARK(BM_DragFrameAfterActivations)->Arg(1)->Arg(400)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();

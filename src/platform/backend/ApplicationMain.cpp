#include "platform/backend/ApplicationMain.h"

#include "platform/Device.h"
#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "platform/backend/HeadlessScreen.h"
#include "platform/backend/SdlBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform {

// A window that fits the display takes this much of its width and height, leaving room for the
// desktop's panels and the window's frame.
static constexpr float kShareOfDisplay = 0.9f;

static void configureDevice(const LaunchOptions& options)
{
    Device& device = Device::currentDevice();
    device.setUserInterfaceIdiom(options.idiom);
    device.setSimulatedModel(options.model);
    device.setOrientation(InterfaceOrientationPortrait);
}

static Size defaultScreen(int idiom) { return idiom == UserInterfaceIdiomPhone ? Size { 320, 480 } : Size { 768, 1024 }; }

static int runSnapshot(const LaunchOptions& options, DelegateFactory& factory)
{
    Size points = options.size.value_or(defaultScreen(options.idiom));
    float scale = options.scale.value_or(1.0f);
    double width = std::round(static_cast<double>(points.width) * scale);
    double height = std::round(static_cast<double>(points.height) * scale);
    if (width > HeadlessScreen::kMaxPixelSide || height > HeadlessScreen::kMaxPixelSide) {
        std::fprintf(stderr,
            "glassgauge: a snapshot of %.0f x %.0f pixels is larger than the renderer's limit of %d pixels a side; "
            "choose a smaller --size or --scale\n",
            width, height, HeadlessScreen::kMaxPixelSide);
        return 1;
    }
    HeadlessScreen screen(points, scale);
    Application app(factory());
    app.finishLaunching();
    app.postOrientationChange();
    screen.advance(options.snapshotAt);
    if (!screen.writePNG(options.snapshotPath)) {
        std::fprintf(stderr, "glassgauge: cannot write the snapshot to '%s'\n", options.snapshotPath.c_str());
        return 1;
    }
    app.terminate();
    return 0;
}

static float displayDpiFor(const LaunchOptions& options, const SdlBackend& backend)
{
    if (options.displayDpi)
        return *options.displayDpi;
    if (const char* env = std::getenv("GLASSGAUGE_DISPLAY_DPI")) {
        char* end = nullptr;
        double v = std::strtod(env, &end);
        if (end != env && *end == '\0' && v >= kMinimumDisplayDpi && v <= kMaximumDisplayDpi)
            return static_cast<float>(v);
        std::fprintf(stderr, "glassgauge: ignoring GLASSGAUGE_DISPLAY_DPI='%s' (want a number from %g to %g)\n", env,
            kMinimumDisplayDpi, kMaximumDisplayDpi);
    }
    return backend.displayDpi();
}

static int runApplication(int argc, char** argv, DelegateFactory& factory, std::function<float()>& pointsPerInch)
{
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "glassgauge: %s\n\n%s", error.c_str(), launchUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(launchUsage(), stdout);
        return 0;
    }
    configureDevice(options);
    if (!options.snapshotPath.empty())
        return runSnapshot(options, factory);

    // Every change to the environment comes before the font warm-up thread reads it.
    SdlBackend::prepareEnvironment();
    warmUpLabelFonts();
    SdlBackend backend;
    if (!backend.initialize(error)) {
        std::fprintf(stderr, "glassgauge: %s\n", error.c_str());
        return 1;
    }
    // One inch on the labels is one inch on the glass.
    float scale = options.scale.value_or(displayDpiFor(options, backend) / pointsPerInch());
    Size points;
    bool fitToDisplay = !options.size;
    if (options.size) {
        points = *options.size;
    } else {
        // Whole pixels: a screen that ends inside a pixel leaves a half-painted row at its edge.
        Size pixels = backend.displayPixels();
        points = { std::round(pixels.width * kShareOfDisplay) / scale, std::round(pixels.height * kShareOfDisplay) / scale };
    }
    Device::currentDevice().setScreenSize(points);
    if (!backend.openWindow({ points, scale, "Glass Gauge", fitToDisplay }, error)) {
        std::fprintf(stderr, "glassgauge: %s\n", error.c_str());
        return 1;
    }
    Application app(factory());
    app.finishLaunching();
    app.postOrientationChange();
    return backend.run(app);
}

int ApplicationMain(int argc, char** argv, DelegateFactory factory, std::function<float()> pointsPerInch)
{
    // An error before the app runs (a main layout file that cannot be loaded) stops it with a
    // message that names the file. Errors while it runs are the backend's to report.
    try {
        return runApplication(argc, argv, factory, pointsPerInch);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glassgauge: %s\n", error.what());
        return 1;
    }
}

}

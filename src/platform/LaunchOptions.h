#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>

namespace platform {

// The DPI a user may give for the monitor, by option or environment.
constexpr double kMinimumDisplayDpi = 10;
constexpr double kMaximumDisplayDpi = 2000;

// What the command line asks of the simulated device and of the backend.
struct LaunchOptions {
    int idiom { 1 };
    std::string model;                 // empty: what uname gives
    std::optional<Size> size;          // screen bounds in points, held upright
    std::optional<float> scale;        // pixels per point
    std::optional<float> displayDpi;   // the monitor's true DPI
    std::string snapshotPath;          // non-empty: render to this PNG without a window
    double snapshotAt { 1.0 };         // the app clock's moment to render
    bool help { false };
};

// Parses argv; on a bad option or value returns false with a message in `error`.
bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options, std::string& error);
const char* launchUsage();

}

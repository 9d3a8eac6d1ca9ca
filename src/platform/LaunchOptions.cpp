/*
 * Turns the command line into LaunchOptions in one pass from left to right, and holds the help
 * text. Each value is checked before it is stored, so a refused one never reaches the options. The
 * first bad argument ends the pass with a message; what earlier arguments stored stays, so the
 * options are fit for use only after a true result. When an option is given twice, the later one
 * wins.
 */
#include "platform/LaunchOptions.h"

#include "platform/Format.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {

// The text is a literal, so the pointer stays valid for the whole run and the caller frees
// nothing. The defaults it quotes, pad and 1.0, are typed out by hand and must change together
// with the initial values in LaunchOptions.
const char* launchUsage()
{
    return "Usage: glassgauge [options]\n"
           "Measure things on or against the screen: line, triangle, square, circle, bolt.\n"
           "\n"
           "Options:\n"
           "  --idiom phone|pad     the simulated device (default pad)\n"
           "  --model ID            the hardware model identifier (default: from uname)\n"
           "  --size WxH            screen bounds in points, held upright (default: fits the\n"
           "                        display)\n"
           "  --scale PX            pixels per point, overriding the display's DPI\n"
           "  --display-dpi N       the monitor's true DPI, where it reports a wrong one\n"
           "  --snapshot FILE       no window: render the screen to a PNG file and exit\n"
           "  --at SECONDS          with --snapshot: the moment of the app's clock to render\n"
           "                        (default 1.0)\n"
           "  --help, -h            show this text\n"
           "\n"
           "Mouse and keys:\n"
           "  left button           one finger: press on a handle to pick it, drag to move\n"
           "  double click          a double tap: the line, triangle and square select every\n"
           "                        handle, and the next one none\n"
           "  wheel                 pinch the circle or bolt about the pointer: away from\n"
           "                        you larger, towards you smaller\n"
           "  Ctrl + left drag      pinch about the press point: right larger, left smaller\n"
           "  Right arrow or R      turn the device a quarter turn clockwise\n"
           "  Left arrow, Shift+R   turn it back\n"
           "  Menu (bottom centre)  tool, line width, colour, unit, centre and help\n"
           "A touch screen gives real touches: one finger drags, two fingers pinch.\n"
           "\n"
           "Files:\n"
           "  $XDG_CONFIG_HOME/glassgauge/defaults.json  (default ~/.config/glassgauge/...)\n"
           "                        the chosen tool, colours, line width and unit\n"
           "  $XDG_CONFIG_HOME/glassgauge/Info.json\n"
           "                        overrides the advertisement units and the help video\n"
           "\n"
           "Environment:\n"
           "  GLASSGAUGE_DISPLAY_DPI  the monitor's true DPI, as --display-dpi, which wins\n"
           "  GLASSGAUGE_RESOURCES    the folder of the layout files and images (default:\n"
           "                          ../share/glassgauge beside the program, else the\n"
           "                          source tree's for a build tree)\n";
}

// Accepts the text only if strtod uses all of it: "12" passes, "12pt" and an empty text do not. On
// failure `out` keeps its old value.
static bool parseNumber(std::string_view text, double& out)
{
    // strtod needs a terminated string, and a view cut from the middle of an argument has no
    // terminator at its end: the width's view in "1024x768" would run on into "x768".
    std::string s(text);
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on overflow but never clears it, so an error left from earlier would make
    // a good number fail.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" in full and without an error, so isfinite has to turn them
    // down. A NaN would slip through the callers' range checks, since its comparisons with a limit
    // are all false.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options, std::string& error)
{
    // `i` is taken by reference: stepping it here makes the loop's own ++i go on past the value.
    auto value = [&](int& i, std::string_view name, std::string_view& out) {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view v;
        // Accept --name=value as well as --name value.
        std::string_view inlineValue;
        bool hasInline = false;
        // The split is at the first '=', so "--snapshot=a=b.png" gives the value "a=b.png".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto take = [&](std::string_view name) {
            // A flag, not a test for an empty value: "--model=" does have an inline value, an
            // empty one, and must not swallow the next argument instead.
            if (hasInline) {
                v = inlineValue;
                return true;
            }
            return value(i, name, v);
        };
        if (arg == "--help" || arg == "-h") {
            // The pass goes on, so a bad option after --help still makes the parse fail.
            options.help = true;
        } else if (arg == "--idiom") {
            if (!take(arg))
                return false;
            if (v == "phone")
                options.idiom = 0;
            else if (v == "pad")
                options.idiom = 1;
            else {
                error = "--idiom must be phone or pad, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--model") {
            if (!take(arg))
                return false;
            if (v.empty() || v.size() > 255) {
                error = "--model needs an identifier of 1 to 255 bytes";
                return false;
            }
            options.model = std::string(v);
        } else if (arg == "--size") {
            if (!take(arg))
                return false;
            // The first 'x' divides the text: "1024x768" gives 1024 and 768, while "1x2x3" leaves
            // "2x3", which is no number. The npos test must come first, since npos + 1 wraps to 0
            // and would hand over the whole text as the height.
            auto x = v.find('x');
            double w = 0, h = 0;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h)
                || w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--size must be WxH in points, each from 1 to 16384, not '" + std::string(v) + "'";
                return false;
            }
            options.size = Size { static_cast<float>(w), static_cast<float>(h) };
        } else if (arg == "--scale") {
            double s = 0;
            if (!take(arg))
                return false;
            if (!parseNumber(v, s) || s < 0.1 || s > 16) {
                error = "--scale must be a number of pixels per point from 0.1 to 16, not '" + std::string(v) + "'";
                return false;
            }
            options.scale = static_cast<float>(s);
        } else if (arg == "--display-dpi") {
            double d = 0;
            if (!take(arg))
                return false;
            if (!parseNumber(v, d) || d < kMinimumDisplayDpi || d > kMaximumDisplayDpi) {
                // The message takes a C string, so the view is copied into a temporary that lives
                // until the call has returned.
                error = stringWithFormat("--display-dpi must be a number from %g to %g, not '%s'", kMinimumDisplayDpi,
                    kMaximumDisplayDpi, std::string(v).c_str());
                return false;
            }
            options.displayDpi = static_cast<float>(d);
        } else if (arg == "--snapshot") {
            if (!take(arg))
                return false;
            // An empty snapshotPath means that no snapshot is wanted, so storing an empty name
            // would drop the request without a word.
            if (v.empty()) {
                error = "--snapshot needs a file name";
                return false;
            }
            options.snapshotPath = std::string(v);
        } else if (arg == "--at") {
            double t = 0;
            if (!take(arg))
                return false;
            if (!parseNumber(v, t) || t < 0 || t > 3600) {
                error = "--at must be a number of seconds from 0 to 3600, not '" + std::string(v) + "'";
                return false;
            }
            options.snapshotAt = t;
        } else {
            // Quotes argv[i] because `arg` has lost its "=value" by now. Arguments without dashes
            // end up here too.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    return true;
}

}

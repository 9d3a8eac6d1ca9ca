/*
 * Checks that painting survives views with degenerate sizes, transforms or fonts, and that views
 * issue the expected drawing commands. Some tests render a window or a CairoContext to an image
 * surface and read the pixels back; another compares the command list kept by a RecordingContext.
 * Pixel tests draw on black, so the low colour byte is enough to find and weigh white text. Turned
 * text is compared with upright text by the amount and centre of its ink, and a last test bounds
 * the memory used while a label turns. Tests that load a banner first install a fresh main run
 * loop.
 */
#include "BannerView.h"

#include "platform/Button.h"
#include "platform/CairoContext.h"
#include "platform/Label.h"
#include "platform/RecordingContext.h"
#include "platform/RunLoop.h"
#include "platform/TextLayout.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "support/ChildProcess.h"
#include "support/FrameChecks.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>

using namespace platform;
using testing_support::pixelAt;
using testing_support::pixelsOf;

namespace {

constexpr unsigned kRed = 0xFF0000;

std::shared_ptr<Label> makeLabel(Rect frame, const std::string& text, float fontSize = 14)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::fontWithName("Helvetica-Bold", fontSize));
    label->setTextColor(Color::whiteColor());
    label->setText(text);
    return label;
}

std::shared_ptr<View> squashed(std::shared_ptr<View> view, AffineTransform t)
{
    view->setTransform(t);
    return view;
}

std::shared_ptr<View> filledView(Rect frame)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(Color::greenColor());
    return view;
}

// The views with their own content, opened up to draw into a recording context.
struct OpenLabel : Label {
    using Label::Label;
    using Label::renderContent;
};
struct OpenButton : Button {
    using Button::Button;
    using Button::renderContent;
};
struct OpenBanner : ads::BannerView {
    using ads::BannerView::BannerView;
    using ads::BannerView::renderContent;
};

// Needs the main run loop to be set up already. The request is made first and the loop is then
// advanced by 0, so the load is dealt with without the clock moving.
std::shared_ptr<OpenBanner> loadedBanner(Rect frame)
{
    auto banner = std::make_shared<OpenBanner>(frame);
    banner->setAdUnitID("glassgauge-house-banner");
    banner->loadRequest(ads::AdRequest::request());
    RunLoop::main().advance(0);
    return banner;
}

std::shared_ptr<WebView> webViewShowing(Rect frame, const std::string& width, const std::string& height)
{
    auto web = std::make_shared<WebView>(frame);
    web->loadHTMLString("<iframe width='" + width + "' height='" + height + "' src='https://example.org/v'></iframe>",
        "https://example.org");
    return web;
}

struct Scene {
    std::shared_ptr<Window> window;
    cairo_surface_t* surface;
    ~Scene() { cairo_surface_destroy(surface); }
};

// A window 200 by 100 points: the view under test, then a red square and a white text after it.
Scene sceneWith(std::shared_ptr<View> bad, float scale)
{
    auto window = std::make_shared<Window>(Rect::make(0, 0, 200, 100));
    window->setBackgroundColor(Color::blackColor());
    // Null gives the clean reference scene. The view under test goes in before the square and the
    // text, so any damage it does to the drawing state would reach them.
    if (bad)
        window->addSubview(bad);
    auto red = std::make_shared<View>(Rect::make(120, 10, 60, 30));
    red->setBackgroundColor(Color::redColor());
    window->addSubview(red);
    window->addSubview(makeLabel(Rect::make(110, 60, 80, 30), "l=43.6mm"));
    // Rounding up keeps the last partly covered row and column: at 96/132 the window needs 145.45
    // by 72.7 pixels and gets 146 by 73.
    int w = static_cast<int>(std::ceil(200 * scale)), h = static_cast<int>(std::ceil(100 * scale));
    Scene scene { window, cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h) };
    window->renderInto(scene.surface, scale);
    return scene;
}

// The low byte is blue in RGB24, so the red square, 0xFF0000, adds nothing to the count while
// white text does.
int whitishPixelsIn(cairo_surface_t* s, float scale, Rect r)
{
    auto pixels = pixelsOf(s);
    int w = cairo_image_surface_get_width(s);
    int count = 0;
    // Both ends are truncated and the end is exclusive: at 96/132 a rectangle from y 60 to 90
    // covers rows 43 to 64. It must lie inside the surface.
    for (int y = int(r.minY() * scale); y < int(r.maxY() * scale); ++y)
        for (int x = int(r.minX() * scale); x < int(r.maxX() * scale); ++x)
            count += (pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFF) > 0x80;
    return count;
}

}

TEST(Painter, OneBadViewDrawsNothingAndEveryViewAfterItStillPaints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // A factory and not a view, so that each scale gets a view with no history from an earlier
        // window. Among the transforms, { 1, 2, 2, 4 } has no zero entry, yet its determinant is 1
        // * 4 - 2 * 2 = 0, so it flattens the plane onto a line.
        std::function<std::shared_ptr<View>()> make;
    } cases[] = {
        { "a view squashed to scale 0", [] { return squashed(filledView(Rect::make(10, 10, 40, 40)), AffineTransform::makeScale(0, 0)); } },
        { "a view squashed flat on one axis", [] { return squashed(filledView(Rect::make(10, 10, 40, 40)), AffineTransform::makeScale(1, 0)); } },
        { "a view with a transform that cannot be inverted",
            [] { return squashed(filledView(Rect::make(10, 10, 40, 40)), AffineTransform { 1, 2, 2, 4, 0, 0 }); } },
        { "a label squashed to scale 0",
            [] { return squashed(makeLabel(Rect::make(10, 10, 80, 20), "l=1.00\""), AffineTransform::makeScale(0, 0)); } },
        { "a label with text and zero width", [] { return makeLabel(Rect::make(10, 10, 0, 20), "l=43.6mm ∡=-63.4°"); } },
        { "a label with text and no size at all", [] { return makeLabel(Rect::make(10, 10, 0, 0), "R=6.23mm"); } },
        { "a label in a font of size 0", [] { return makeLabel(Rect::make(10, 10, 80, 20), "R=6.23mm", 0); } },
        { "a label in a font of negative size", [] { return makeLabel(Rect::make(10, 10, 80, 20), "R=6.23mm", -3); } },
        { "a label in a font of no size", [nan] { return makeLabel(Rect::make(10, 10, 80, 20), "R=6.23mm", nan); } },
        { "a zero-size image button",
            [] {
                auto button = std::make_shared<Button>(Rect::make(10, 10, 0, 0));
                button->setImage(Image::imageNamed("closeButton.png"));
                return std::static_pointer_cast<View>(button);
            } },
        { "an image button of zero width",
            [] {
                auto button = std::make_shared<Button>(Rect::make(10, 10, 0, 24));
                button->setImage(Image::imageNamed("closeButton.png"));
                return std::static_pointer_cast<View>(button);
            } },
        { "a titled button squashed to scale 0",
            [] {
                auto button = std::make_shared<Button>(Rect::make(10, 10, 80, 30));
                button->setTitle("Menu");
                button->setImage(Image::imageNamed("closeButton.png"));
                return squashed(button, AffineTransform::makeScale(0, 0));
            } },
        { "a banner of zero width", [] { return loadedBanner(Rect::make(0, 0, 0, 50)); } },
        { "a banner squashed flat", [] { return squashed(loadedBanner(Rect::make(0, 0, 100, 50)), AffineTransform::makeScale(0, 1)); } },
        { "a web view squashed to scale 0",
            [] { return squashed(webViewShowing(Rect::make(0, 0, 100, 90), "90", "50"), AffineTransform::makeScale(0, 0)); } },
        { "a web view of no size showing a frame of no size",
            [] { return webViewShowing(Rect::make(10, 10, 0, 0), "0", "0"); } },
    };
    // The factories above run only inside the loop below, so the banners are loaded on this run
    // loop with its manual clock.
    RunLoop::resetMain(std::make_shared<ManualClock>());
    for (float scale : { 1.0f, 96.0f / 132.0f, 2.0f }) {
        Scene clean = sceneWith(nullptr, scale);
        auto expected = pixelsOf(clean.surface);
        // The reference itself must show the square and the text; if it lacked them, matching it
        // would prove nothing.
        ASSERT_EQ(pixelAt(clean.surface, scale, { 150, 25 }), kRed);
        ASSERT_GT(whitishPixelsIn(clean.surface, scale, Rect::make(110, 60, 80, 30)), 20);
        for (auto& c : cases) {
            Scene scene = sceneWith(c.make(), scale);
            SCOPED_TRACE(testing::Message() << c.name << " at " << scale << " pixels per point");
            EXPECT_EQ(pixelAt(scene.surface, scale, { 150, 25 }), kRed) << "the square after it";
            EXPECT_GT(whitishPixelsIn(scene.surface, scale, Rect::make(110, 60, 80, 30)), 20) << "the text after it";
            EXPECT_TRUE(pixelsOf(scene.surface) == expected) << "it drew something";
        }
    }
}

// A cairo context keeps the first error it meets and ignores later drawing, so one bad matrix
// handed to it would lose the rest of the pass. The fills under each squash cover the whole
// surface and the last fill only columns 20 to 39, so one pixel in each half tells them apart.
TEST(Painter, ABadTransformInsideADrawingPassBlanksOnlyWhatItHolds)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 20);
    cairo_t* cr = cairo_create(surface);
    {
        CairoContext context(cr);
        context.setFillColor(Color::whiteColor());
        for (auto squash : { std::pair { 0.0f, 0.0f }, std::pair { 1.0f, 0.0f },
                 std::pair { std::numeric_limits<float>::infinity(), 1.0f } }) {
            context.saveGState();
            context.scaleCTM(squash.first, squash.second);
            context.fillRect(Rect::make(0, 0, 40, 20));
            context.translateCTM(1, 1); // nothing brings a squashed plane back but the restore
            context.fillRect(Rect::make(0, 0, 40, 20));
            context.restoreGState();
        }
        context.saveGState();
        // A clip that starts at NaN must let nothing through: the fill under it would otherwise
        // reach column 5, checked below.
        context.clipToRect(Rect::make(std::numeric_limits<float>::quiet_NaN(), 0, 10, 10));
        context.fillRect(Rect::make(0, 0, 40, 20));
        context.restoreGState();
        context.restoreGState(); // one restore too many leaves the caller's state alone
        context.fillRect(Rect::make(20, 0, 20, 20));
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    auto pixels = pixelsOf(surface);
    EXPECT_EQ(pixels[10 * 40 + 5], 0u) << "nothing under the squashed transforms";
    EXPECT_EQ(pixels[10 * 40 + 30], 0xFFFFFFu) << "the fill after the restore";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Painter, LabelsButtonsAndBannersPaintThroughTheContext)
{
    RunLoop::resetMain(std::make_shared<ManualClock>());
    RecordingContext recording;

    // A label's text is drawn in its colour, centred and scaled down to fit its box.
    OpenLabel label(Rect::make(0, 0, 40, 20));
    label.setFont(Font::fontWithName("Helvetica-Bold", 12));
    label.setTextColor(Color::whiteColor());
    label.setText("l=1234.5mm ∡=-63.4°");
    label.setTextAlignment(TextAlignment::Center);
    Size natural = label.textSize();
    ASSERT_GT(natural.width, 40.0f);
    label.renderContent(recording, 1);
    auto names = recording.names();
    EXPECT_EQ(names, (std::vector<std::string> { "saveGState", "translateCTM", "scaleCTM", "setFillColor", "drawText",
                         "restoreGState" }));
    // One factor serves both axes. Text of 120 by 15, say, would get 40 / 120 = 1/3, fill the
    // width with an x offset of 0, and stand 5 high with a y offset of (20 - 5) / 2 = 7.5.
    float fit = 40 / natural.width;
    EXPECT_EQ(recording.commands()[1].args, (std::vector<float> { 0, (20 - natural.height * fit) / 2 }));
    EXPECT_EQ(recording.commands()[2].args, (std::vector<float> { fit, fit }));
    EXPECT_EQ(recording.commands()[3].color, Color::whiteColor());
    EXPECT_EQ(recording.commands()[4].text, "l=1234.5mm ∡=-63.4°");

    // A button shows its image at its own size in the middle.
    recording.clear();
    OpenButton button(Rect::make(0, 0, 30, 30));
    button.setImage(Image::imageNamed("closeButton.png"));
    button.renderContent(recording, 1);
    ASSERT_EQ(recording.names(), (std::vector<std::string> { "drawImage" }));
    // The 24-point image leaves (30 - 24) / 2 = 3 points on each side.
    EXPECT_EQ(recording.commands()[0].args, (std::vector<float> { 3, 3, 24, 24, 24, 24, 1 }));

    // A banner fills its strip and draws its artwork fitted into it, clipped to its bounds.
    recording.clear();
    auto banner = loadedBanner(Rect::make(0, 0, 400, 50));
    banner->renderContent(recording, 1);
    EXPECT_EQ(recording.names(), (std::vector<std::string> { "saveGState", "clipToRect", "setFillColor", "fillRect",
                                     "drawImage", "restoreGState" }));
    // A 640 by 100 picture is limited by the height here: 50 / 100 = 0.5 against 400 / 640 =
    // 0.625. At 0.5 it is 320 by 50, which leaves (400 - 320) / 2 = 40 on the left.
    EXPECT_EQ(recording.commands()[4].args, (std::vector<float> { 40, 0, 320, 50, 640, 100, 1 }));
}

namespace {

// Where the text's ink lies on a surface drawn white on black: its amount and its centre.
struct Ink {
    double amount { 0 }, x { 0 }, y { 0 };
};

Ink inkOf(cairo_surface_t* s)
{
    auto pixels = pixelsOf(s);
    int w = cairo_image_surface_get_width(s);
    Ink ink;
    for (size_t i = 0; i < pixels.size(); ++i) {
        double level = (pixels[i] & 0xFF) / 255.0;
        ink.amount += level;
        // Half a pixel is added to weigh each pixel at its centre: with a width of 800, index 1605
        // is column 5 of row 2 and counts at 5.5, 2.5.
        ink.x += level * (double(i % size_t(w)) + 0.5);
        ink.y += level * (double(i / size_t(w)) + 0.5);
    }
    if (ink.amount > 0)
        ink.x /= ink.amount, ink.y /= ink.amount;
    return ink;
}

// A side label's text drawn beside the middle of an 800-pixel square, turned about the middle
// by `degrees`.
Ink turnedText(const TextLayout& text, float scale, float degrees)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 800);
    cairo_t* cr = cairo_create(surface);
    {
        CairoContext context(cr);
        context.scaleCTM(scale, scale);
        // Each step acts inside the one before. The shift is divided by the scale so that the
        // middle lands on pixel 400, and the turn comes last so that it swings the text's offset
        // around that middle. At a scale of 0.75, say, the offset of 10 points is 7.5 pixels and
        // is rounded to 8.
        context.translateCTM(400 / scale, 400 / scale);
        context.concatCTM(AffineTransform::makeRotation(degrees * float(M_PI) / 180));
        context.setFillColor(Color::whiteColor());
        // On whole pixels, so that the upright text's glyphs are not moved to them.
        context.drawText(text, { std::round(20 * scale) / scale, std::round(10 * scale) / scale });
    }
    cairo_destroy(cr);
    Ink ink = inkOf(surface);
    cairo_surface_destroy(surface);
    return ink;
}

}

// Text on a turned side is drawn upright once and its coverage turned: it must land where the
// glyphs drawn at that angle would, with as much ink, at every scale and angle. (Upright glyphs
// sit on whole pixels, so the two may differ by a fraction of one.)
TEST(Painter, TurnedTextHasTheUprightTextsInkTurnedAboutItsPlace)
{
    TextLayout text;
    text.setFont(Font::fontWithName("Helvetica-Bold", 12));
    text.setText("l=3.17\" ∡=-18.2°");
    for (float scale : testing_support::kPixelScales) {
        Ink upright = turnedText(text, scale, 0);
        // Ink is an area, so the lower bound grows with the square of the scale: 80 at a scale of
        // 2. It also rules out a blank surface, whose centre would mean nothing.
        ASSERT_GT(upright.amount, 20 * scale * scale);
        for (float degrees : { 90.0f, -18.2f, 33.0f, 180.0f, -71.5f }) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees at " << scale << " pixels per point");
            Ink turned = turnedText(text, scale, degrees);
            // The expected centre is the upright one turned about 400, 400 with y running
            // downwards. At 90 degrees an offset of 50, 18 becomes -18, 50, so ink at 450, 418 is
            // expected at 382, 450.
            double a = degrees * M_PI / 180, dx = upright.x - 400, dy = upright.y - 400;
            EXPECT_NEAR(turned.x, 400 + dx * std::cos(a) - dy * std::sin(a), 0.75);
            EXPECT_NEAR(turned.y, 400 + dx * std::sin(a) + dy * std::cos(a), 0.75);
            EXPECT_NEAR(turned.amount, upright.amount, upright.amount * 0.05);
        }
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// A drag turns a side label a little at every move: each angle must not leave a font instance
// and its glyphs behind.
TEST(Painter, ALabelTurnedToEveryAngleOfADragKeepsItsMemory)
{
    // ru_maxrss is a peak that never falls, so the growth is measured in a child process, apart
    // from what other tests use. The address sanitizer holds on to freed memory, which would count
    // as growth, hence the condition around this test.
    auto grown = testing_support::runInChild([] {
        auto window = std::make_shared<Window>(Rect::make(0, 0, 400, 300));
        window->setBackgroundColor(Color::blackColor());
        auto label = makeLabel(Rect::make(100, 140, 200, 20), "");
        window->addSubview(label);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 291, 219);
        // Each frame has its own angle, about 0.18 degrees on from the last, and its own length
        // text, so a frame cannot simply reuse the one before.
        auto frame = [&](int i) {
            label->setText("l=" + std::to_string(300 + i) + "\" ∡=" + std::to_string(i % 90) + "°");
            label->setTransform(AffineTransform::makeRotation(float(i) * 0.0031f));
            window->renderInto(surface, 96.0f / 132);
        };
        // These frames load the font and fill whatever is kept for good, so that only growth after
        // them is counted.
        for (int i = 0; i < 20; ++i)
            frame(i);
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        for (int i = 20; i < 420; ++i)
            frame(i);
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        cairo_surface_destroy(surface);
        return std::to_string(after.ru_maxrss - before.ru_maxrss);
    });
    ASSERT_TRUE(grown);
    EXPECT_LT(std::stol(grown->out), 1024) << "KiB grown over 400 angles";
}
#endif

#include "platform/RunLoop.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "support/FrameChecks.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::CommandRecorder;

TEST(WebView, ReadsTheIframesSizeAndAddress)
{
    struct Case {
        const char* html;
        Size size;
        const char* source;
    } cases[] = {
        { "<iframe width='310.000000' height='174.374998' src='https://v.example/e/1' frameborder='0'></iframe>",
            { 310, 174.374998f }, "https://v.example/e/1" },
        { "<IFRAME SRC=\"https://v.example/e/2\" WIDTH=\"640\" HEIGHT=\"360\"></IFRAME>", { 640, 360 },
            "https://v.example/e/2" },
        { "<p>x</p><iframe width=200px height=100 src=https://v.example/e/3>", { 200, 100 }, "https://v.example/e/3" },
        { "<iframe src='https://v.example/?a=1&amp;b=&#39;2&#x27;&quot;&lt;&gt;'>", { 300, 150 },
            "https://v.example/?a=1&b='2'\"<>" },
        { "<iframe width='wide' height='-5' src=''>", { 300, 150 }, "" },
        { "<iframe width='1e40' height='nan'>", { 300, 150 }, "" },
        { "<iframe width='50%' height='7em'>", { 300, 150 }, "" },
        { "<iframe src='https://v.example/&unknown; &#0; &#xD800; &amp'>", { 300, 150 },
            "https://v.example/&unknown; &#0; &#xD800; &amp" },
        { "<iframe width='12", { 12, 150 }, "" },
    };
    for (auto& c : cases) {
        auto frame = parseEmbeddedFrame(c.html);
        ASSERT_TRUE(frame) << c.html;
        EXPECT_EQ(frame->size, c.size) << c.html;
        EXPECT_EQ(frame->source, c.source) << c.html;
    }
    for (const char* none : { "", "<p>no video</p>", "<iframes width='1'>", "<ifram" })
        EXPECT_FALSE(parseEmbeddedFrame(none)) << none;
}

TEST(WebView, CharacterReferencesInTheAddressReadBackAsWritten)
{
    auto frame = parseEmbeddedFrame("<iframe src='a&amp;b&lt;c&gt;d&quot;e&#39;f&amp;amp;'>");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->source, "a&b<c>d\"e'f&amp;");
}

namespace {

// A web view in a window on a fresh manual clock, drawn and touched through the window's own
// interface.
struct WebViewScreen {
    WebViewScreen()
    {
        RunLoop::resetMain(std::make_shared<ManualClock>());
        window->addSubview(web);
        window->makeKeyAndVisible();
    }
    ~WebViewScreen() { cairo_surface_destroy(surface); }

    unsigned pixelAt(Point p)
    {
        window->renderSnapshotInto(surface, 1);
        return testing_support::pixelAt(surface, 1, p);
    }
    void writePNG(const std::string& path)
    {
        window->renderSnapshotInto(surface, 1);
        cairo_surface_write_to_png(surface, path.c_str());
    }
    void tap(Point p)
    {
        window->touchDown(1, p, now());
        window->touchUp(1, p, now());
    }
    // Down on `from`, through the middle, and up on `to`.
    void drag(Point from, Point to)
    {
        window->touchDown(1, from, now());
        window->touchMoved(1, { (from.x + to.x) / 2, (from.y + to.y) / 2 }, now());
        window->touchMoved(1, to, now());
        window->touchUp(1, to, now());
    }
    static double now() { return RunLoop::main().now(); }

    std::shared_ptr<Window> window { std::make_shared<Window>(Rect::make(0, 0, 320, 480)) };
    std::shared_ptr<WebView> web { std::make_shared<WebView>(Rect::make(0, 50, 310, 310)) };
    cairo_surface_t* surface { cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 480) };
};

}

TEST(WebView, KeepsThePageAndShowsTheVideoFrameAtItsSizeWithItsAddress)
{
    WebViewScreen s;
    std::string page = "<iframe width='200' height='100' src='/embed/xyz' frameborder='0'></iframe>";
    s.web->loadHTMLString(page, "https://v.example");
    EXPECT_EQ(s.web->html(), page);
    EXPECT_EQ(s.web->baseURL(), "https://v.example");
    ASSERT_TRUE(s.web->embeddedFrame());
    EXPECT_EQ(s.web->embeddedFrame()->source, "https://v.example/embed/xyz");
    EXPECT_EQ(s.web->embeddedFrameRect(), Rect::make(0, 0, 200, 100));

    // Dark inside the frame, the page's white outside it, a white play symbol in the middle.
    auto dark = [](unsigned rgb) { return ((rgb >> 16) & 0xFF) < 0x40 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40; };
    EXPECT_TRUE(dark(s.pixelAt({ 5, 55 })));
    EXPECT_TRUE(dark(s.pixelAt({ 195, 145 })));
    EXPECT_EQ(s.pixelAt({ 205, 55 }), 0xFFFFFFu);
    EXPECT_EQ(s.pixelAt({ 5, 155 }), 0xFFFFFFu);
    EXPECT_EQ(s.pixelAt({ 100, 100 }), 0xFFFFFFu);

    // The address is written in the frame, below the play symbol.
    auto* label = dynamic_cast<Label*>(s.web->subviews().at(0).get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "https://v.example/embed/xyz");
    EXPECT_EQ(label->unknownGlyphsCount(), 0);
    Rect text = label->frame();
    EXPECT_GE(text.minY(), 50.0f + 24.0f);
    EXPECT_LE(text.maxY(), 100.0f);

    s.writePNG(testing::TempDir() + "web-view.png");

    // A new page replaces the old one and its address.
    s.web->loadHTMLString("<p>nothing</p>", "");
    EXPECT_FALSE(s.web->embeddedFrame());
    EXPECT_TRUE(s.web->subviews().empty());
    EXPECT_EQ(s.pixelAt({ 5, 55 }), 0xFFFFFFu);
}

TEST(WebView, AClickOnTheFrameOpensTheVideoInTheBrowser)
{
    WebViewScreen s;
    CommandRecorder recorder;
    s.web->loadHTMLString("<iframe width='200' height='100' src='https://v.example/embed/1'></iframe>", "");
    s.tap({ 250, 80 });   // beside the frame
    s.tap({ 100, 170 });  // below it
    s.drag({ 10, 60 }, { 250, 300 }); // starts on the frame, ends outside
    EXPECT_TRUE(recorder.commands.empty());
    s.tap({ 100, 80 });
    EXPECT_EQ(recorder.openedURLs(), (std::vector<std::string> { "https://v.example/embed/1" }));
}

TEST(WebView, AFrameWhoseAddressIsNotAWebAddressOpensNothing)
{
    WebViewScreen s;
    CommandRecorder recorder;
    for (const char* src : { "javascript:alert(1)", "file:///etc/passwd", "relative/without/base" }) {
        s.web->loadHTMLString(std::string("<iframe src='") + src + "'></iframe>", "");
        s.tap({ 100, 80 });
    }
    EXPECT_TRUE(recorder.commands.empty());
}

/*
 * Launches the app on settings prepared beforehand and follows what it makes of them: colours, the
 * tool at the bottom of the view tree, the menu panel and the file it leaves behind. A tool is
 * built either half a second of the hand-driven clock after an orientation notification, or at
 * once by a tap on a tool button. The file is looked at in two ways: readSettings shows what the
 * app wrote by itself, while heldSettings makes the controller save first, so it has to come after
 * any check of the file as it stood. Tests that launch in a loop share one settings folder and
 * call endApp between rounds.
 */
#include "ShellFixture.h"

#include "BoltView.h"
#include "CircleView.h"
#include "LineView.h"
#include "SquarView.h"
#include "TriView.h"

#include <array>

using namespace platform;
using nlohmann::json;

// Launch, settings and the tool-building step, seen through the window.

TEST_F(ShellTest, FirstRunWritesTheFiveKeysAndBuildsNoToolYet)
{
    launch();
    // The launch alone has written these; nothing has asked for a save yet.
    EXPECT_EQ(readSettings(), (json { { "firstRun", "NO" }, { "buttonIndex", 0 }, { "colorIndex", 0 },
                                  { "lineWidth", 2 }, { "metric", 1 } }));
    EXPECT_EQ(heldSettings(), returning(0, 0, 2, 1));
    EXPECT_EQ(tool(), nullptr);
    EXPECT_TRUE(menuView()->isHidden());
    // Only the first scheme's background shows: 0, 160, 255.
    EXPECT_EQ(screen().pixelAt({ 50, 50 }), 0x00a0ffu);
    EXPECT_TRUE(vc().prefersStatusBarHidden());
}

TEST_F(ShellTest, FirstRunFlagOtherThanNoResetsEverySetting)
{
    // Near misses in case and spacing, and values that are not strings at all: only the exact
    // string "NO" marks a returning run.
    const json flags[] = { "no", "YES", "", "NO ", 1, true, nullptr, json::object() };
    for (const json& flag : flags) {
        SCOPED_TRACE(flag.dump());
        // Each of the four values differs from its first-run value (0, 0, 2, 1), so one that
        // survived the reset would show.
        json stored = returning(3, 2, 4, 0);
        stored["firstRun"] = flag;
        writeSettings(stored);
        launch();
        EXPECT_EQ(readSettings(), returning(0, 0, 2, 1));
        EXPECT_EQ(heldSettings(), returning(0, 0, 2, 1));
        endApp();
    }
}

TEST_F(ShellTest, ReturningRunKeepsTheStoredSettings)
{
    writeSettings(returning(0, 3, 4, 0));
    launch();
    // Read before heldSettings saves over the file, to show that the launch itself changed
    // nothing.
    EXPECT_EQ(readSettings(), returning(0, 3, 4, 0));
    EXPECT_EQ(heldSettings(), returning(0, 3, 4, 0));
    EXPECT_EQ(mainView().backgroundColor(), Color::blackColor());
    // The panel's outline colour is the restored scheme's line colour; its fill stays white.
    EXPECT_EQ(menuView()->strokeColor(), Color::redColor());
    EXPECT_EQ(menuView()->bgColor(), Color::colorWithWhite(1.0f, 0.95f));
}

TEST_F(ShellTest, MissingLineWidthReadsAsZeroAndReachesTheTool)
{
    json stored = returning(0, 0, 2, 1);
    // The flag still says "NO", so this is a returning run, and the missing key is not filled with
    // the first-run width of 2.
    stored.erase("lineWidth");
    writeSettings(stored);
    launch();
    EXPECT_EQ(heldSettings()["lineWidth"], 0);
    postOrientation();
    advance(0.5);
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tool()->lineWidth(), 0.0f);
}

TEST_F(ShellTest, StoredToolOutsideTheRangeBuildsNoTool)
{
    // One past the last tool, one before the first, and the largest int.
    for (int index : { 5, -1, 2147483647 }) {
        SCOPED_TRACE(index);
        writeSettings(returning(index, 0, 2, 1));
        launch();
        // The layout file already puts the button at the bottom centre, so it is moved away first
        // to show that the layout pass brings it back.
        menuButton()->setCenter({ 10, 10 });
        postOrientation();
        advance(0.6);
        EXPECT_EQ(tool(), nullptr);
        // The rest of the layout pass still happens: the button goes to the bottom centre.
        EXPECT_EQ(menuButton()->center(), (Point { 160, 456 }));
        endApp();
    }
}

TEST_F(ShellTest, OutOfRangeToolIndexKeepsTheCurrentToolAtTheBottomWithFreshSettings)
{
    launch();
    openMenu();
    tapView(*toolButton(0));
    // Holding the shared pointer keeps this tool alive, so a new one could not turn up at the same
    // address and pass for it.
    auto first = shownTool();
    ASSERT_TRUE(first);
    // A second view in the tree gives the check for the bottom place something to tell apart.
    mainView().addSubview(std::make_shared<View>(Rect::make(0, 0, 10, 10)));
    // A width and colours that the settings do not hold, so that the values found after the click
    // must have been applied anew.
    first->updateLineWidth(9);
    first->updateLineColor(std::nullopt, std::nullopt);
    for (int tag : { 5, -1 }) {
        // This button is in no window; it only carries the tag into the click handler.
        Button odd;
        odd.setTag(tag);
        vc().changeViewClick(&odd);
        EXPECT_EQ(shownTool(), first);
        EXPECT_EQ(mainView().subviews().front(), first);
        EXPECT_EQ(first->lineWidth(), 2.0f);
        EXPECT_EQ(first->lineColor(), Color::whiteColor());
        // The index is held even though it built nothing, so a later save stores it as it is.
        EXPECT_EQ(heldSettings()["buttonIndex"], tag);
    }
}

TEST_F(ShellTest, StoredSchemeOutsideTheRangeLeavesNoColoursUntilTheColourButton)
{
    // Both lead to scheme 0 at the first press: 7 is past the last scheme, and -1 + 1 is 0.
    for (int scheme : { 7, -1 }) {
        SCOPED_TRACE(scheme);
        writeSettings(returning(0, scheme, 2, 1));
        launch();
        // A scheme out of range leaves the colours unset, which is not the same as black.
        EXPECT_FALSE(mainView().backgroundColor().has_value());
        EXPECT_FALSE(menuView()->strokeColor().has_value());
        postOrientation();
        advance(0.5);
        ASSERT_NE(tool(), nullptr);
        EXPECT_FALSE(tool()->lineColor().has_value());
        EXPECT_FALSE(tool()->bgColor().has_value());

        openMenu();
        tapView(*optionButton("Color"));
        EXPECT_EQ(heldSettings()["colorIndex"], 0);
        EXPECT_EQ(tool()->lineColor(), Color::whiteColor());
        EXPECT_EQ(mainView().backgroundColor(), tool()->bgColor());
        endApp();
    }
}

TEST_F(ShellTest, SchemesGiveTheirLineColoursOnTheirBackgrounds)
{
    struct Case {
        int scheme;
        Color line;
        unsigned pixel;
    } cases[] = {
        { 0, Color::whiteColor(), 0x00a0ff },
        { 1, Color::blueColor(), 0x000000 },
        { 2, Color::greenColor(), 0x000000 },
        { 3, Color::redColor(), 0x000000 },
        { 4, Color::purpleColor(), 0x000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        writeSettings(returning(0, c.scheme, 2, 1));
        launch();
        postOrientation();
        advance(0.5);
        ASSERT_NE(tool(), nullptr);
        EXPECT_EQ(tool()->lineColor(), c.line);
        // The pixel is 0xRRGGBB, so 0x00a0ff is 0, 160, 255. The point has to lie clear of the
        // figure to show the background.
        EXPECT_EQ(screen().pixelAt({ 40, 40 }), c.pixel);
        endApp();
    }
}

TEST_F(ShellTest, FirstToolComesHalfASecondAfterTheFirstOrientationNotification)
{
    launch();
    // Time alone builds nothing; the half second counts from the notification.
    advance(2.0);
    EXPECT_EQ(tool(), nullptr);
    postOrientation();
    // 0.49 and then 0.01 close in on the delay from both sides: no tool just before it, one as it
    // is reached.
    advance(0.49);
    EXPECT_EQ(tool(), nullptr);
    advance(0.01);
    ASSERT_NE(tool(), nullptr);
    EXPECT_NE(dynamic_cast<LineView*>(tool()), nullptr);
    EXPECT_EQ(tool()->frame(), Rect::make(0, 0, 320, 480));
    EXPECT_EQ(mainView().subviews().front().get(), tool());
    // What the tool shows: its label with the stored unit, inches.
    auto* line = static_cast<LineView*>(tool());
    screen().renderFrame();
    // The double quote is the inch mark in the label's text.
    EXPECT_NE(line->measurementLabel()->text().find('"'), std::string::npos);
}

TEST_F(ShellTest, ToolChoiceBeforeAnyNotificationBuildsTheFirstToolAtOnce)
{
    launch();
    openMenu();
    // The clock is not moved between this tap and the check, so a tool that came by the delayed
    // path would be missed.
    tapView(*toolButton(0));
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tool()->lineWidth(), 2.0f);
    EXPECT_EQ(tool()->metric(), 1);
    EXPECT_EQ(tool()->lineColor(), Color::whiteColor());
}

TEST_F(ShellTest, EveryNotificationGetsItsOwnRebuildHalfASecondLater)
{
    launch();
    postOrientation();
    advance(0.125);
    postOrientation();
    advance(0.125);
    postOrientation();
    // Rebuilds due at 0.5, 0.625 and 0.75.
    std::vector<std::shared_ptr<ToolView>> seen;
    // Notes the current tool whenever it is another object than the last one noted. The list owns
    // the tools it has seen, so a rebuilt one cannot reuse an old address and go uncounted.
    auto look = [&] {
        auto current = shownTool();
        if (current && (seen.empty() || seen.back() != current))
            seen.push_back(current);
    };
    // The first look is at 0.25 and the next ones 0.125 apart, so the third, fourth and fifth fall
    // on the three rebuilds at 0.5, 0.625 and 0.75. Eighths of a second are exact in binary, so
    // the sums land right on those times.
    const size_t expected[] = { 0, 0, 1, 2, 3, 3, 3 };
    for (size_t count : expected) {
        look();
        EXPECT_EQ(seen.size(), count) << "at " << screen().now();
        advance(0.125);
    }
}

TEST_F(ShellTest, ToolAreaFollowsTheInterfaceOrientation)
{
    struct Case {
        int orientation;
        Size area;
        Point button;
    } cases[] = {
        { InterfaceOrientationPortrait, { 320, 480 }, { 160, 456 } },
        { InterfaceOrientationPortraitUpsideDown, { 320, 480 }, { 160, 456 } },
        { InterfaceOrientationLandscapeLeft, { 480, 320 }, { 240, 296 } },
        { InterfaceOrientationLandscapeRight, { 480, 320 }, { 240, 296 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        launch();
        // No separate notification is posted: the rotation brings the rebuild by itself, even to
        // portrait, which the app is already in.
        app().rotateTo(c.orientation);
        advance(0.5);
        ASSERT_NE(tool(), nullptr);
        EXPECT_EQ(tool()->frame(), Rect::make(0, 0, c.area.width, c.area.height));
        EXPECT_EQ(menuButton()->frame().size.height, 40.0f);
        // The centre is 24 points above the lower edge, half the button's height of 40 and a gap
        // of 4: 480 - 24 = 456 upright and 320 - 24 = 296 on its side.
        EXPECT_EQ(menuButton()->center(), c.button);
        // The button is where the window shows it: a tap there opens the menu.
        screen().tap(c.button);
        EXPECT_FALSE(menuView()->isHidden());
        endApp();
    }
}

TEST_F(ShellTest, ToolChoiceWithTheMenuOpenLeavesItOpenAndInPlace)
{
    launch();
    postOrientation();
    advance(0.5);
    openMenu();
    auto& menu = *menuView();
    Point before = menu.center();
    auto oldTool = shownTool();
    // The line is already the current tool, yet choosing it again builds a new object.
    tapView(*toolButton(0));
    EXPECT_NE(shownTool(), oldTool);
    // Long enough for an animation started by the choice to run its course and show in the checks
    // below.
    advance(1.0);
    EXPECT_FALSE(menu.isHidden());
    EXPECT_EQ(menu.center(), before);
    EXPECT_EQ(menu.transform(), AffineTransform::makeScale(1, 1));
    EXPECT_EQ(menu.alpha(), 1.0f);
}

TEST_F(ShellTest, RotationWithTheMenuOpenPutsItsPointerBackOnTheButton)
{
    launch();
    postOrientation();
    advance(0.5);
    openMenu();
    auto& menu = *menuView();
    // The button's centre is at 456 and its top edge 20 higher, at 436, which is where the panel's
    // centre lies.
    EXPECT_EQ(menu.center(), (Point { 160, 436 }));
    app().rotateTo(InterfaceOrientationLandscapeLeft);
    advance(0.5);
    EXPECT_EQ(menuButton()->center(), (Point { 240, 296 }));
    EXPECT_EQ(menu.center(), (Point { 240, 276 }));
    // The pointer's tip is drawn on the button's top edge.
    Rect panel = menu.frame();
    EXPECT_EQ(panel.midX(), 240.0f);
    // The bottom edge has the same y as the centre: the panel is placed by its pointer's tip, not
    // by its middle.
    EXPECT_EQ(panel.maxY(), 276.0f);
}

TEST_F(ShellTest, RotationWithTheMenuClosedLeavesItWhereItWas)
{
    launch();
    // Opening and closing first gives the panel a place from real use, not just the one from the
    // layout file.
    openMenu();
    tapView(*menuButton());
    advance(0.5);
    auto& menu = *menuView();
    ASSERT_TRUE(menu.isHidden());
    // Taken once the closing animation has had its time, so that any later change comes from the
    // rotation.
    Point before = menu.center();
    app().rotateTo(InterfaceOrientationLandscapeRight);
    advance(0.5);
    EXPECT_EQ(menu.center(), before);
    EXPECT_TRUE(menu.isHidden());
}

TEST_F(ShellTest, LayoutFileFollowsTheIdiom)
{
    struct Case {
        // An idiom that is neither phone nor pad, such as 5, gets the pad's layout.
        int idiom;
        const char* nib;
    } cases[] = { { UserInterfaceIdiomPhone, "ViewController_iPhone" }, { UserInterfaceIdiomPad, "ViewController_iPad" },
        { 5, "ViewController_iPad" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idiom);
        // The screen has the same size for every idiom, so the choice of layout cannot come from
        // the size.
        launch({ 768, 1024 }, c.idiom);
        EXPECT_EQ(vc().nibName(), c.nib);
        EXPECT_EQ(app().keyWindow(), m_delegate->window().get());
        EXPECT_EQ(m_delegate->window()->rootViewController(), m_delegate->viewController());
        EXPECT_TRUE(m_delegate->window()->isVisible());
        EXPECT_EQ(mainView().frame(), Rect::make(0, 0, 768, 1024));
        endApp();
    }
}

TEST_F(ShellTest, EnteringTheBackgroundSavesAndNothingElseDoes)
{
    writeSettings(returning(0, 0, 2, 1));
    launch();
    openMenu();
    tapView(*optionButton("Width"));
    tapView(*optionButton("Color"));
    tapView(*optionButton("Units"));
    tapView(*toolButton(0));
    // This has to be readSettings: heldSettings would save and so hide whether the presses did.
    EXPECT_EQ(readSettings(), returning(0, 0, 2, 1));
    app().enterBackground();
    // Scheme 0 became 1 and width 2 became 3. The unit stays 1, because the first press on "Units"
    // selects inches.
    EXPECT_EQ(readSettings(), returning(0, 1, 3, 1));
    app().enterForeground();
    // The button is looked up by the title that the earlier press gave it.
    tapView(*optionButton("Width 3"));
    EXPECT_EQ(readSettings(), returning(0, 1, 3, 1));
    // Closing the window leaves through the background, so the last change is kept too.
    app().terminate();
    EXPECT_EQ(readSettings(), returning(0, 1, 4, 1));
}

TEST_F(ShellTest, SavedWidthIsTheTruncatedWholeNumber)
{
    writeSettings(returning(0, 0, 3, 1));
    launch();
    app().enterBackground();
    EXPECT_EQ(readSettings()["lineWidth"], 3);
    endApp();
    // A huge stored width survives a save without an undefined conversion.
    writeSettings(returning(0, 0, 0, 1));
    json stored = returning(0, 0, 0, 1);
    // A float keeps 24 significant bits and this number needs 31, so as a width it is rounded up.
    stored["lineWidth"] = 2147483647LL;
    writeSettings(stored);
    launch();
    app().enterBackground();
    // The float nearest to it is 2^31, one past what the store reads back; the save holds it to
    // the int range so that the next start reads the same width rather than 0.
    EXPECT_EQ(readSettings()["lineWidth"], 2147483647LL);
}

TEST_F(ShellTest, SnapshotOfTheOpenMenu)
{
    writeSettings(returning(0, 0, 2, 1));
    launch();
    postOrientation();
    advance(0.5);
    openMenu();
    // The picture is written only when this variable names a file; the checks below run either
    // way.
    if (const char* out = std::getenv("GLASSGAUGE_SHELL_PNG"))
        screen().writePNG(out);
    // The panel is white where no button lies, and the buttons are dark on it.
    auto& options = *optionsView();
    // Splits 0xRRGGBB into red, green and blue. The panel's fill is white at 0.95, so over the
    // blue background even red, which is 0 there, comes to about 242, above the bound of 0xe0, or
    // 224.
    auto channels = [](unsigned p) { return std::array<unsigned, 3> { (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }; };
    for (unsigned c : channels(screen().pixelAt(options.convertPointToWindow({ 200, 215 }))))
        EXPECT_GE(c, 0xe0u);
    for (unsigned c : channels(screen().pixelAt(optionButton("Width")->convertPointToWindow({ 4, 18 }))))
        EXPECT_LE(c, 0x60u);
}

TEST_F(ShellTest, BothLayoutFilesHoldTheMenuButtonAndAPanelThatFitsThePinBox)
{
    for (int idiom : { UserInterfaceIdiomPhone, UserInterfaceIdiomPad }) {
        SCOPED_TRACE(idiom);
        // Each layout is tried at the screen size of its own device, so the button's place can be
        // checked without any stretching.
        Size size = idiom == UserInterfaceIdiomPhone ? Size { 320, 480 } : Size { 768, 1024 };
        launch(size, idiom);
        ASSERT_TRUE(menuButton());
        Button& button = *menuButton();
        // At the bottom centre before any layout pass, 4 points above the edge.
        EXPECT_EQ(button.center().x, size.width / 2);
        EXPECT_EQ(button.frame().maxY(), size.height - 4);
        View& options = *optionsView();
        // The panel's frame is measured inside the pin box, and 224 is the furthest it may reach
        // to the right and down.
        EXPECT_LE(options.frame().maxX(), 224.0f);
        EXPECT_LE(options.frame().maxY(), 224.0f);
        EXPECT_GE(options.frame().minX(), 0.0f);
        EXPECT_GE(options.frame().minY(), 0.0f);
        for (auto& sub : options.subviews()) {
            Rect f = sub->frame();
            // A button's frame is in the panel's own coordinates, so it is held against the
            // panel's bounds and not its frame.
            EXPECT_TRUE(f.minX() >= 0 && f.minY() >= 0 && f.maxX() <= options.bounds().size.width
                && f.maxY() <= options.bounds().size.height);
        }
        // toolButton finds the button by title and also expects the tag to match, so this checks
        // how the layout pairs the two.
        for (int tag = 0; tag < 5; ++tag)
            EXPECT_NE(toolButton(tag), nullptr);
        for (const char* title : { "Width", "Color", "Units", "Center" })
            EXPECT_NE(optionButton(title), nullptr) << title;
        // Each tool button builds its tool.
        openMenu();
        tapView(*toolButton(0));
        EXPECT_NE(tool(), nullptr);
        endApp();
    }
}

TEST_F(ShellTest, ToolButtonsBuildTheirToolsFillingTheScreen)
{
    launch();
    openMenu();
    // Tells the tools apart by their dynamic type; tag 4, the bolt, falls to the default branch.
    auto is = [](ToolView* v, int tag) {
        switch (tag) {
        case 0:
            return dynamic_cast<LineView*>(v) != nullptr;
        case 1:
            return dynamic_cast<TriView*>(v) != nullptr;
        case 2:
            return dynamic_cast<SquarView*>(v) != nullptr;
        case 3:
            return dynamic_cast<CircleView*>(v) != nullptr;
        default:
            return dynamic_cast<BoltView*>(v) != nullptr;
        }
    };
    // The menu stays open through the taps, so it is opened only once. The circle comes up twice,
    // the second time after the line, to show that a tool can be chosen again.
    for (int tag : { 1, 2, 3, 4, 0, 3 }) {
        SCOPED_TRACE(tag);
        tapView(*toolButton(tag));
        ASSERT_NE(tool(), nullptr);
        EXPECT_TRUE(is(tool(), tag));
        EXPECT_EQ(heldSettings()["buttonIndex"], tag);
        EXPECT_EQ(tool()->frame(), Rect::make(0, 0, 320, 480));
        EXPECT_EQ(mainView().subviews().front().get(), tool());
        // Only one tool is on screen at a time.
        int tools = 0;
        // Counts over the whole view tree level, so an old tool left behind the new one would make
        // it 2.
        for (auto& sub : mainView().subviews())
            tools += dynamic_cast<ToolView*>(sub.get()) != nullptr;
        EXPECT_EQ(tools, 1);
        EXPECT_EQ(tool()->lineWidth(), 2.0f);
        EXPECT_EQ(tool()->metric(), 1);
    }
}

TEST_F(ShellTest, EveryRebuildStartsFromTheInitialFigure)
{
    launch();
    postOrientation();
    advance(0.5);
    auto* line = dynamic_cast<LineView*>(tool());
    ASSERT_NE(line, nullptr);
    // A copy of the point, since the handle it comes from belongs to a tool that is about to be
    // replaced.
    Point start = line->rightHandle()->center();
    screen().drag({ 60, 100 }, { 100, 160 });
    // Without a real move the last check would hold even if the old figure were kept.
    ASSERT_NE(line->rightHandle()->center(), start);
    postOrientation();
    advance(0.5);
    // The tool is fetched again, because the earlier pointer belongs to the replaced one and must
    // not be used from here on.
    auto* rebuilt = dynamic_cast<LineView*>(tool());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->rightHandle()->center(), start);
}

TEST_F(ShellTest, CorruptSettingsFileIsKeptAsideAndTheAppStartsAfresh)
{
    std::filesystem::create_directories(m_home + "/glassgauge");
    // Cut off in the middle, so it does not parse. Tool 3 can still be read in the text but must
    // not be taken over.
    std::ofstream(settingsPath()) << "{\"firstRun\": \"NO\", \"buttonIndex\": 3,";
    testing::internal::CaptureStderr();
    launch();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(settingsPath()), std::string::npos) << report;
    // A fresh file with the first-run values now stands at the usual path.
    EXPECT_EQ(readSettings(), returning(0, 0, 2, 1));
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(m_home + "/glassgauge")) {
        // rfind with position 0 tests only the start of the name; whatever follows the prefix is
        // left open.
        if (entry.path().filename().string().rfind("defaults.json.corrupt-", 0) == 0) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The copy has to be the damaged text unchanged, so that nothing the user had is lost.
            EXPECT_EQ(text, "{\"firstRun\": \"NO\", \"buttonIndex\": 3,");
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(ShellTest, UnwritableSettingsFolderLeavesTheAppRunning)
{
    // A plain file where the settings folder should be.
    std::ofstream(m_home + "/glassgauge") << "in the way";
    // Captures from before the launch up to the background save, so a failed write at either end
    // is in the report.
    testing::internal::CaptureStderr();
    launch();
    postOrientation();
    advance(0.5);
    openMenu();
    tapView(*optionButton("Width"));
    app().enterBackground();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot save settings"), std::string::npos) << report;
    ASSERT_NE(tool(), nullptr);
    // The first-run width of 2 and one press make 3, though nothing could be stored. The check
    // goes by the tool and the title, since there is no file for heldSettings to read back.
    EXPECT_EQ(tool()->lineWidth(), 3.0f);
    EXPECT_NE(optionButton("Width 3"), nullptr);
}

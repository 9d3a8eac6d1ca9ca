/*
 * Presses the option buttons through the window and checks each press in up to three places: the
 * button's title, the settings the controller holds and the tool on screen. A test first calls
 * startWith, which writes a settings file, launches on it and opens the menu, and then taps. Held
 * values are read by making the controller save into the file, so the file a test started from is
 * overwritten by the first such check. Tests that try several starting values end the app and call
 * startWith again for each.
 */
#include "ShellFixture.h"

#include "LineView.h"

using namespace platform;
using nlohmann::json;

// The option buttons of the menu, pressed by tapping them in the window.
class OptionActionTest : public ShellTest {
protected:
    // The stored tool index is fixed at 0, the line, which is what lets tests cast tool() to
    // LineView. The file has to be written before launch, since the app reads it as it starts.
    void startWith(int scheme, int width, int metric, bool withTool = true)
    {
        writeSettings(returning(0, scheme, width, metric));
        launch();
        // A tool is built half a second after an orientation notification; without one, tool()
        // stays null.
        if (withTool) {
            postOrientation();
            advance(0.5);
        }
        openMenu();
        // The lookup goes by the layout's titles, so it has to come before any press, which may
        // change them.
        widthButton = optionButton("Width");
        colorButton = optionButton("Color");
        unitsButton = optionButton("Units");
        centerButton = optionButton("Center");
        ASSERT_TRUE(widthButton && colorButton && unitsButton && centerButton);
    }

    // These point into the running app's view tree and are good only until endApp; the next
    // startWith looks them up afresh.
    Button* widthButton { nullptr };
    Button* colorButton { nullptr };
    Button* unitsButton { nullptr };
    Button* centerButton { nullptr };
};

TEST_F(OptionActionTest, WidthStepsOneToFiveAndTitlesTheButton)
{
    startWith(0, 2, 1);
    struct Step {
        float width;
        const char* title;
    } steps[] = { { 3, "Width 3" }, { 4, "Width 4" }, { 5, "Width 5" }, { 1, "Width 1" }, { 2, "Width 2" } };
    // From a stored width of 2, five presses make the whole round: up to 5, back to 1 and on to 2
    // again.
    for (const Step& step : steps) {
        tapView(*widthButton);
        EXPECT_EQ(heldSettings()["lineWidth"], step.width);
        EXPECT_EQ(widthButton->title(), step.title);
        EXPECT_EQ(tool()->lineWidth(), step.width);
    }
}

TEST_F(OptionActionTest, RestoredWidthOutsideTheStepsBecomesOne)
{
    // 0 steps up to 1, while 9 is already past the last step and goes back to 1.
    for (int restored : { 0, 9 }) {
        SCOPED_TRACE(restored);
        startWith(0, restored, 1);
        EXPECT_EQ(widthButton->title(), "Width") << "the layout's title until the first press";
        tapView(*widthButton);
        EXPECT_EQ(heldSettings()["lineWidth"], 1);
        EXPECT_EQ(widthButton->title(), "Width 1");
        endApp();
    }
    // Far below the steps, the title still gets a printable whole number. The lowest int is
    // the lowest width the store reads; below it a width reads as 0.
    json stored = returning(0, 0, 0, 1);
    stored["lineWidth"] = -2147483648LL;
    writeSettings(stored);
    launch();
    openMenu();
    // Floats just above -2^31 lie 128 apart, so adding 1 rounds back to the same value, and the
    // press leaves the width as it was.
    tapView(*optionButton("Width"));
    // One more is still -2^31 in single precision.
    EXPECT_EQ(heldSettings()["lineWidth"], -2147483648LL);
    EXPECT_EQ(optionButton("Width -2147483648") != nullptr, true);
}

TEST_F(OptionActionTest, ColourStepsThroughTheFiveSchemes)
{
    startWith(0, 2, 1);
    struct Step {
        int scheme;
        Color line;
        Color bg;
    } steps[] = {
        { 1, Color::blueColor(), Color::blackColor() },
        { 2, Color::greenColor(), Color::blackColor() },
        { 3, Color::redColor(), Color::blackColor() },
        { 4, Color::purpleColor(), Color::blackColor() },
        { 0, Color::whiteColor(), Color::colorWithRed(0, 160 / 255.0f, 1, 1) },
    };
    // Starting from scheme 0, the fifth press comes back to it.
    for (const Step& step : steps) {
        tapView(*colorButton);
        EXPECT_EQ(heldSettings()["colorIndex"], step.scheme);
        EXPECT_EQ(tool()->lineColor(), step.line);
        EXPECT_EQ(tool()->bgColor(), step.bg);
        EXPECT_EQ(mainView().backgroundColor(), step.bg);
        // The panel keeps the outline of the scheme it started with.
        EXPECT_EQ(menuView()->strokeColor(), Color::whiteColor());
    }
}

TEST_F(OptionActionTest, RestoredSchemesOutsideTheRange)
{
    startWith(7, 2, 1);
    tapView(*colorButton);
    EXPECT_EQ(heldSettings()["colorIndex"], 0);
    EXPECT_EQ(tool()->lineColor(), Color::whiteColor());
    endApp();

    // A negative scheme climbs by one per press: -2 gives -1, which still has no colours, and only
    // the next press reaches scheme 0.
    startWith(-2, 2, 1);
    tapView(*colorButton);
    EXPECT_EQ(heldSettings()["colorIndex"], -1);
    EXPECT_FALSE(tool()->lineColor().has_value());
    EXPECT_FALSE(mainView().backgroundColor().has_value());
    tapView(*colorButton);
    EXPECT_EQ(heldSettings()["colorIndex"], 0);
    EXPECT_EQ(tool()->lineColor(), Color::whiteColor());
    endApp();

    // At the top of int the step wraps to the first scheme instead of overflowing.
    startWith(2147483647, 2, 1);
    tapView(*colorButton);
    EXPECT_EQ(heldSettings()["colorIndex"], 0);
}

TEST_F(OptionActionTest, UnitsToggleByTheButtonsTitle)
{
    // The title on the button picks the new unit, not the stored one: "Inche" turns to millimetres
    // (metric 0), and any other title tried here turns to inches (metric 1).
    struct Case {
        int restored;
        const char* title;
        const char* newTitle;
        int metric;
    } cases[] = {
        { 1, "Inche", "MM", 0 },
        { 0, "MM", "Inche", 1 },
        { 0, "Units", "Inche", 1 },
        { 1, "anything", "Inche", 1 },
        // Millimetres restored under a stale "Inche": only the title changes.
        { 0, "Inche", "MM", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        startWith(0, 2, c.restored);
        unitsButton->setTitle(c.title);
        tapView(*unitsButton);
        EXPECT_EQ(unitsButton->title(), c.newTitle);
        EXPECT_EQ(heldSettings()["metric"], c.metric);
        EXPECT_EQ(tool()->metric(), c.metric);
        endApp();
    }
}

TEST_F(OptionActionTest, UnitsShowOnTheToolsLabel)
{
    // The first press, on the layout's title "Units", selects inches again, so it takes two to
    // reach millimetres.
    startWith(0, 2, 1);
    auto* line = static_cast<LineView*>(tool());
    screen().renderFrame();
    EXPECT_EQ(line->measurementLabel()->text().find("mm"), std::string::npos);
    tapView(*unitsButton); // "Units" -> inches
    tapView(*unitsButton); // "Inche" -> millimetres
    screen().renderFrame();
    EXPECT_NE(line->measurementLabel()->text().find("mm"), std::string::npos);
}

TEST_F(OptionActionTest, PressesBeforeTheFirstToolReachItWhenItIsBuilt)
{
    // With no notification posted there is no tool, so the presses can only change the held
    // settings and the main view.
    startWith(0, 2, 1, /*withTool=*/false);
    tapView(*widthButton);
    tapView(*colorButton);
    tapView(*colorButton);
    tapView(*unitsButton);
    tapView(*unitsButton);
    // There is no tool to redraw yet, and the press has to pass all the same.
    tapView(*centerButton);
    EXPECT_EQ(tool(), nullptr);
    EXPECT_EQ(widthButton->title(), "Width 3");
    EXPECT_EQ(unitsButton->title(), "MM");
    EXPECT_EQ(mainView().backgroundColor(), Color::blackColor());
    postOrientation();
    advance(0.5);
    ASSERT_NE(tool(), nullptr);
    // Width went from 2 to 3, the scheme from 0 to 2, which is green, and the unit through inches
    // to millimetres.
    EXPECT_EQ(tool()->lineWidth(), 3.0f);
    EXPECT_EQ(tool()->lineColor(), Color::greenColor());
    EXPECT_EQ(tool()->metric(), 0);
}

TEST_F(OptionActionTest, CentreOnlyRedrawsTheTool)
{
    startWith(0, 2, 1);
    auto* line = static_cast<LineView*>(tool());
    // Moves the line off its initial place, so that a press which put it back would show.
    screen().drag({ 60, 100 }, { 90, 160 });
    // Rendering clears the pending redraw; otherwise needsDisplay would prove nothing after the
    // press.
    screen().renderFrame();
    Point right = line->rightHandle()->center();
    Point left = line->leftHandle()->center();
    ASSERT_FALSE(tool()->needsDisplay());
    tapView(*centerButton);
    EXPECT_TRUE(tool()->needsDisplay());
    screen().renderFrame();
    EXPECT_EQ(line->rightHandle()->center(), right);
    EXPECT_EQ(line->leftHandle()->center(), left);
}

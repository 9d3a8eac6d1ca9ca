/*
 * Checks that a JSON layout becomes a tree of views wired to the caller's outlets and actions, and
 * that mistakes in it raise a LayoutError that says where they are. The fixture supplies the
 * connections, writes each text to Screen.json in a temporary directory and loads it from there.
 * Outlet callbacks store the views they are given in the fixture, and the action notes the tag of
 * the button that sent it, so a test can compare what the loader built with what it connected.
 */
#include "platform/Label.h"
#include "platform/LayoutFile.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;

class LayoutFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // path made from an empty directory name.
        ASSERT_FALSE(temporary.path().empty());
        dir = temporary.path().string();
        // Takes a view of any class: the comma expression stores it and then reports success.
        connections.outlets["panel"] = [this](const std::shared_ptr<View>& v) { return panel = v, true; };
        // Returns false for a view that is not a Button, which the loader turns into the "does not
        // take a View" error. The failed cast also leaves button null.
        connections.outlets["button"] = [this](const std::shared_ptr<View>& v) {
            button = std::dynamic_pointer_cast<Button>(v);
            return button != nullptr;
        };
        // Keeps tags and not pointers, so one vector shows which buttons fired and in what order.
        connections.actions["press:"] = Action<Button*>([this](Button* b) { pressed.push_back(b->tag()); });
    }

    LoadedLayout load(const std::string& text)
    {
        // The temporary stream is closed at the semicolon, so the loader on the next line reads
        // the complete text.
        std::ofstream(dir + "/Screen.json") << text;
        return loadLayoutFromPath(dir + "/Screen.json", connections);
    }
    // Gives the message of the LayoutError that loading raises. Another kind of exception passes
    // through and fails the test, and a text that loads gives "no error", which matches none of
    // the expected messages.
    std::string errorOf(const std::string& text)
    {
        try {
            load(text);
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "no error";
    }

    testing_support::TemporaryDirectory temporary { "glassgauge-layout" };
    std::string dir;
    LayoutConnections connections;
    std::shared_ptr<View> panel;
    std::shared_ptr<Button> button;
    std::vector<int> pressed;
};

TEST_F(LayoutFileTest, BuildsViewsButtonsOutletsAndActions)
{
    LoadedLayout layout = load(R"({
      "view": { "frame": [0, 0, 320, 480], "backgroundColor": "#102030", "autoresizingMask": 18,
                "subviews": [ { "class": "Button", "frame": [10, 20, 80, 40], "title": "Go", "tag": 7,
                                "titleColor": "#ff000080", "outlet": "button", "action": "press:" } ] },
      "objects": [ { "frame": [0, 0, 224, 224], "outlet": "panel", "hidden": true, "alpha": 0.5,
                     "subviews": [ { "class": "Label", "frame": [0, 0, 100, 20], "text": "Hi" },
                                   { "class": "Button", "frame": [0, 30, 50, 30], "tag": 3,
                                     "action": "press:", "event": "touchDown" } ] } ]
    })");
    ASSERT_TRUE(layout.view);
    EXPECT_EQ(layout.view->frame(), Rect::make(0, 0, 320, 480));
    // Two hex digits a component: 10, 20 and 30 are 16, 32 and 48 out of 255, and with no fourth
    // pair alpha is 1.
    EXPECT_EQ(layout.view->backgroundColor(), Color::colorWithRed(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1));
    EXPECT_EQ(layout.view->autoresizingMask(), 18u);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), layout.view.get());
    EXPECT_EQ(button->title(), "Go");
    EXPECT_EQ(button->tag(), 7);
    EXPECT_EQ(button->frame(), Rect::make(10, 20, 80, 40));
    // The fourth pair is alpha: 80 is 128 out of 255.
    EXPECT_EQ(button->titleLabel().textColor(), Color::colorWithRed(1, 0, 0, 128 / 255.0f));
    ASSERT_EQ(layout.objects.size(), 1u);
    // The outlet and the list of objects must hold the same view, not two equal ones.
    EXPECT_EQ(layout.objects[0], panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->alpha(), 0.5f);
    ASSERT_EQ(panel->subviews().size(), 2u);
    // A cast to a reference throws when the class is wrong, so this line checks the class as well
    // as the text.
    EXPECT_EQ(dynamic_cast<Label&>(*panel->subviews()[0]).text(), "Hi");

    // The layout names no event for this button, so its action belongs to touch up inside, and the
    // touch down must record nothing. The inner button names touchDown, so there it is the other
    // way round. Four sends therefore leave just 7 and 3.
    button->sendActionsForControlEvents(ControlEventTouchDown);
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
    auto& inner = dynamic_cast<Button&>(*panel->subviews()[1]);
    inner.sendActionsForControlEvents(ControlEventTouchUpInside);
    inner.sendActionsForControlEvents(ControlEventTouchDown);
    EXPECT_EQ(pressed, (std::vector<int> { 7, 3 }));
}

TEST_F(LayoutFileTest, MistakesAreErrorsThatNameTheFileAndThePlace)
{
    // Here says is a part of the expected message: in some rows the path to the faulty view, such
    // as view.subviews[0], in others only the complaint.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        { R"({"view": {"frame": [0,0,1,1], "outlet": "menuBotton"}})", "view: unknown outlet \"menuBotton\"" },
        { R"({"view": {"frame": [0,0,1,1], "subviews": [{"class": "Button", "frame": [0,0,1,1],
              "action": "showMenu:"}]}})",
            "view.subviews[0]: unknown action \"showMenu:\"" },
        { R"({"view": {"frame": [0,0,1,1], "outlet": "button"}})", "outlet \"button\" does not take a View" },
        { R"({"view": {"frame": [0,0,1,1], "colour": "#fff"}})", "unknown key \"colour\"" },
        { R"({"view": {"frame": [0,0,1]}})", "\"frame\" must be [x, y, width, height]" },
        { R"({"view": {"frame": [0,0,-5,1]}})", "\"frame\" must be" },
        { R"({"view": {"frame": [0,0,1,1], "class": "Slider"}})", "unknown class \"Slider\"" },
        { R"({"view": {"frame": [0,0,1,1], "backgroundColor": "red"}})", "must be a colour" },
        { R"({"view": {"frame": [0,0,1,1], "class": "Button", "action": "press:", "event": "tap"}})",
            "unknown event \"tap\"" },
        { R"({"view": {"frame": [0,0,1,1], "class": "Button", "image": "nothing-here.png"}})",
            "image \"nothing-here.png\" not found" },
        // Numbers beyond any screen, up to ones that do not fit a float, are refused.
        { R"({"view": {"frame": [0,0,1e300,1]}})", "\"frame\" must be" },
        { R"({"view": {"frame": [-1e39,0,1,1]}})", "\"frame\" must be" },
        { R"({"view": {"frame": [0,0,1,1], "subviews": [{"frame": [0,0,1,1e7]}]}})", "view.subviews[0]: \"frame\"" },
        { R"({"view": {"frame": [0,0,1,1], "cornerRadius": 1e300}})", "\"cornerRadius\" must be a number from" },
        { R"({"view": {"frame": [0,0,1,1], "alpha": -1e300}})", "\"alpha\" must be a number from" },
        { R"({"view": {"frame": [0,0,1,1], "class": "Button", "title": "Menu", "fontSize": 1e300}})",
            "\"fontSize\" must be a number from" },
        { R"({"view": {"frame": [0,0,1,1], "class": "Label", "fontSize": 1e40}})", "\"fontSize\" must be" },
        { R"({"view": {"frame": [0,0,1,1], "tag": 1e300}})", "\"tag\" must be a whole number" },
        { R"({"view": {"frame": [0,0,1,1], "tag": 18446744073709551615}})", "\"tag\" must be a whole number" },
        { R"({"objects": []})", "the main view is missing" },
        { R"({"view": )", "not valid JSON" },
    };
    for (const Case& c : cases) {
        std::string error = errorOf(c.text);
        // Searching backwards from position 0 can match only at the start, so the message has to
        // open with the bare file name, without its directory.
        EXPECT_EQ(error.rfind("Screen.json", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The other side of the range checks: a million either way is still accepted, while the 1e7
    // above is refused.
    EXPECT_NO_THROW(load(R"({"view": {"frame": [-1000000, 0, 1000000, 1], "cornerRadius": 0.5}})"));
    // Loading by name reports failure with the same exception type, for a name with no layout and
    // for one that climbs out with "..".
    EXPECT_THROW(loadLayoutFile("NoSuchLayout", connections), LayoutError);
    EXPECT_THROW(loadLayoutFile("../etc/passwd", connections), LayoutError);
}

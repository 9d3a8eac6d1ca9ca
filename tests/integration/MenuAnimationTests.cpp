#include "ShellFixture.h"

#include "platform/Animation.h"

using namespace platform;

// The pop-up menu's two-stage animations, read at chosen moments of the hand-driven clock.
class MenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeSettings(returning(0, 0, 2, 1));
        launch();
        postOrientation();
        advance(0.5);
        menu = menuView();
        button = menuButton();
    }

    // Presses the menu button; the action runs on the touch's lift.
    void press()
    {
        Rect b = button->bounds();
        Point p = button->convertPointToWindow({ b.midX(), b.midY() });
        screen().touchDown(1, p);
        screen().touchUp(1, p);
        pressedAt = screen().now();
    }

    // Moves the clock to the end of a chain of steps that began at the last press, adding the
    // durations in the order the animations add them.
    void toEndOf(std::initializer_list<double> steps)
    {
        double t = pressedAt;
        for (double step : steps)
            t = t + step;
        advance(t - screen().now());
    }

    float scale() const { return menu->transform().a; }

    static float easeOut(double p) { return static_cast<float>(animationCurveValue(AnimationCurveEaseOut, p)); }
    static float easeInOut(double p) { return static_cast<float>(animationCurveValue(AnimationCurveEaseInOut, p)); }

    void expectAt(double t, float wantScale, float wantAlpha, bool hidden)
    {
        SCOPED_TRACE(testing::Message() << "at " << t);
        EXPECT_FLOAT_EQ(scale(), wantScale);
        EXPECT_EQ(menu->transform().d, menu->transform().a);
        EXPECT_FLOAT_EQ(menu->alpha(), wantAlpha);
        EXPECT_EQ(menu->isHidden(), hidden);
    }

    double pressedAt { 0 };
    UIPinView* menu { nullptr };
    Button* button { nullptr };
};

TEST_F(MenuTest, BuiltHiddenWithItsAnchorAtThePointerTip)
{
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(menu->bounds().size, (Size { 224, 239 }));
    EXPECT_EQ(menu->layer().anchorPoint(), (Point { 0.5f, 1.0f }));
    EXPECT_EQ(menu->autoresizingMask(), 37u);
    EXPECT_EQ(menu->cornerRadius(), 10.0f);
    EXPECT_EQ(mainView().subviews().back().get(), menu);
    EXPECT_EQ(optionsView()->superview(), menu);
    EXPECT_TRUE(menu->transform().isIdentity());
    EXPECT_EQ(menu->alpha(), 1.0f);
}

TEST_F(MenuTest, OpeningSwellsOutOfThePointerThenSettles)
{
    press();
    EXPECT_EQ(menu->center(), (Point { 160, 436 }));
    expectAt(0, 0.0f, 0.0f, false);
    advance(0.125);
    expectAt(0.125, 1.2f * easeOut(0.5), easeOut(0.5), false);
    EXPECT_GT(scale(), 0.6f) << "fast at the start";
    advance(0.125);
    expectAt(0.25, 1.2f, 1.0f, false);
    advance(0.075);
    expectAt(0.325, 1.2f + (1.0f - 1.2f) * easeInOut(0.5), 1.0f, false);
    advance(0.075);
    expectAt(0.40, 1.0f, 1.0f, false);
    advance(1.0);
    expectAt(1.40, 1.0f, 1.0f, false);
    EXPECT_FALSE(RunLoop::main().animations().isAnimating());
    EXPECT_FALSE(RunLoop::main().hasTickers()) << "nothing ticks once the menu rests";
    // The panel shows above the button with its pointer on the button's top centre.
    Rect f = menu->frame();
    EXPECT_EQ(f, Rect::make(48, 197, 224, 239));
}

TEST_F(MenuTest, ClosingSwellsThenShrinksAndHides)
{
    press();
    advance(1.0);
    press();
    expectAt(0, 1.0f, 1.0f, false);
    advance(0.075);
    expectAt(0.075, 1.0f + 0.2f * easeOut(0.5), 1.0f, false);
    advance(0.075);
    expectAt(0.15, 1.2f, 1.0f, false);
    advance(0.125);
    expectAt(0.275, 1.2f - 1.2f * easeInOut(0.5), 1.0f - easeInOut(0.5), false);
    advance(0.124);
    EXPECT_FALSE(menu->isHidden());
    toEndOf({ 0.15, 0.25 });
    expectAt(0.40, 0.0f, 0.0f, true);
    EXPECT_FALSE(RunLoop::main().animations().isAnimating());
}

TEST_F(MenuTest, EveryPressPutsThePointerOnTheButtonFirst)
{
    press();
    advance(1.0);
    menu->setCenter({ 10, 10 });
    press();
    EXPECT_EQ(menu->center(), (Point { 160, 436 }));
}

TEST_F(MenuTest, PressDuringOpeningCloses)
{
    press();
    advance(0.1);
    float s = scale(), a = menu->alpha();
    ASSERT_GT(s, 0.0f);
    ASSERT_LT(s, 1.2f);
    press();
    // The closing swell starts from what is on screen.
    expectAt(0, s, a, false);
    advance(0.075);
    // The opening's settle still runs (its swell was cut short) and takes the scale to 1.0
    // while the closing swell brings the alpha up.
    expectAt(0.075, s + (1.0f - s) * easeInOut(0.5), a + (1.0f - a) * easeOut(0.5), false);
    advance(0.075);
    expectAt(0.15, 1.0f, 1.0f, false);
    advance(0.125);
    expectAt(0.275, 1.0f - easeInOut(0.5), 1.0f - easeInOut(0.5), false);
    advance(0.124);
    EXPECT_FALSE(menu->isHidden());
    toEndOf({ 0.15, 0.25 });
    expectAt(0.40, 0.0f, 0.0f, true);
    advance(1.0);
    expectAt(1.40, 0.0f, 0.0f, true);
    EXPECT_FALSE(RunLoop::main().animations().isAnimating());
}

TEST_F(MenuTest, PressDuringClosingClosesAgain)
{
    for (double into : { 0.05, 0.3 }) {
        SCOPED_TRACE(into);
        press();
        advance(1.0);
        press();
        advance(into);
        ASSERT_FALSE(menu->isHidden());
        press();
        // The cut-short closing hides the panel; the second closing runs out on it.
        advance(0.0);
        EXPECT_TRUE(menu->isHidden());
        advance(0.40);
        expectAt(0.40, 0.0f, 0.0f, true);
        EXPECT_FALSE(RunLoop::main().animations().isAnimating());
        // And the next press opens it as usual.
        press();
        advance(0.40);
        expectAt(0.40, 1.0f, 1.0f, false);
        press();
        advance(0.40);
        ASSERT_TRUE(menu->isHidden());
    }
}

TEST_F(MenuTest, OpenPanelTakesTapsOnItsButtons)
{
    press();
    advance(0.40);
    Button* width = optionButton("Width");
    tapView(*width);
    EXPECT_EQ(width->title(), "Width 3");
    EXPECT_FALSE(menu->isHidden());
    // A tap on the tool where the closed panel would be reaches the tool, not a hidden button.
    press();
    advance(0.40);
    tapView(*width);
    EXPECT_EQ(width->title(), "Width 3");
}

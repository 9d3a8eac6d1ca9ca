// Pinching with a mouse: the synthetic fingers go through the window's touch input exactly as
// real ones do, so the tools see an ordinary pinch.
#include "CircleView.h"
#include "LineView.h"
#include "platform/Button.h"
#include "platform/backend/MousePinch.h"
#include "support/FigureToolScreen.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::FigureToolScreen;

namespace {

TEST(MousePinch, WheelSpreadsAndClosesAndEndsWhenItRests)
{
    FigureToolScreen<CircleView> s;
    MousePinch mouse;
    mouse.wheel(*s.window, { 160, 240 }, 1, s.screen.now());
    EXPECT_TRUE(mouse.isWheelPinch());
    s.screen.advance(0.05);
    mouse.wheel(*s.window, { 160, 240 }, 2, s.screen.now());
    EXPECT_EQ(mouse.spread(), MousePinch::kStartSpread + 3 * MousePinch::kWheelStep);
    EXPECT_EQ(s.tool->figureRadius(), 70.0f);
    EXPECT_EQ(s.tool->committedRadius(), 40.0f);
    EXPECT_EQ(s.tool->figureCenter(), (Point { 160, 240 })) << "the fingers do not drag";

    // Still turning: not yet at rest.
    s.screen.advance(MousePinch::kWheelRest * 0.8);
    EXPECT_TRUE(mouse.isActive());
    s.screen.advance(MousePinch::kWheelRest * 0.3);
    EXPECT_FALSE(mouse.isActive());
    EXPECT_EQ(s.tool->committedRadius(), 70.0f);
    EXPECT_FALSE(s.window->hasTouch(MousePinch::kFirstFinger));
    EXPECT_FALSE(s.window->hasTouch(MousePinch::kSecondFinger));

    // Towards the user closes: a new pinch from the committed radius.
    mouse.wheel(*s.window, { 100, 100 }, -5, s.screen.now());
    EXPECT_EQ(s.tool->figureRadius(), 20.0f);
    s.screen.advance(MousePinch::kWheelRest);
    EXPECT_EQ(s.tool->committedRadius(), 20.0f);
    EXPECT_EQ(s.tool->figureCenter(), (Point { 160, 240 }));
}

TEST(MousePinch, WheelFingersNeverCrossAndNeverLeaveTheWindowAsTheyLand)
{
    FigureToolScreen<CircleView> s;
    MousePinch mouse;
    // At the very edge both fingers still land in the window, so the tool sees the pinch.
    mouse.wheel(*s.window, { 2, 240 }, -20, s.screen.now());
    EXPECT_EQ(mouse.spread(), MousePinch::kMinimumSpread);
    // 40 + (2 - 100) closes past zero and grows again: 58.
    EXPECT_EQ(s.tool->figureRadius(), 58.0f);
    mouse.end(s.screen.now());
    EXPECT_FALSE(mouse.isActive());
    EXPECT_EQ(s.tool->committedRadius(), s.tool->figureRadius());
}

TEST(MousePinch, MirroredDragAboutThePressPoint)
{
    FigureToolScreen<CircleView> s;
    MousePinch mouse;
    mouse.beginMirrored(*s.window, { 160, 240 }, s.screen.now());
    EXPECT_EQ(mouse.spread(), MousePinch::kStartSpread);
    // Away from the press point spreads: 25 points to the right move both fingers 25 apart.
    mouse.moveMirrored({ 185, 240 }, s.screen.now());
    EXPECT_EQ(mouse.spread(), 150.0f);
    EXPECT_EQ(s.tool->figureRadius(), 90.0f);
    // Back past it closes.
    mouse.moveMirrored({ 140, 240 }, s.screen.now());
    EXPECT_EQ(mouse.spread(), 60.0f);
    EXPECT_EQ(s.tool->figureRadius(), 0.0f);
    mouse.endMirrored({ 150, 240 }, s.screen.now());
    EXPECT_FALSE(mouse.isActive());
    EXPECT_EQ(s.tool->committedRadius(), 40.0f - 20.0f);
    EXPECT_EQ(s.tool->figureCenter(), (Point { 160, 240 }));

    // The wheel does nothing to a modifier-drag under way.
    mouse.beginMirrored(*s.window, { 160, 240 }, s.screen.now());
    mouse.wheel(*s.window, { 160, 240 }, 5, s.screen.now());
    EXPECT_TRUE(mouse.isMirroredPinch());
    EXPECT_EQ(s.tool->figureRadius(), 20.0f);
    mouse.endMirrored({ 160, 240 }, s.screen.now());
}

TEST(MousePinch, FingersLandOnlyWhereAViewPinches)
{
    // A tool without a pinch: the wheel neither drags its handle nor does anything else.
    FigureToolScreen<LineView> line;
    MousePinch mouse;
    Point handle = line.tool->rightHandle()->center();
    EXPECT_FALSE(mouse.wheel(*line.window, { 200, 300 }, 3, line.screen.now()));
    EXPECT_FALSE(mouse.beginMirrored(*line.window, { 200, 300 }, line.screen.now()));
    EXPECT_FALSE(mouse.isActive());
    EXPECT_FALSE(line.window->hasTouch(MousePinch::kFirstFinger));
    line.screen.advance(1);
    EXPECT_EQ(line.tool->rightHandle()->center(), handle);

    // A button above the circle, under where one finger would land, is never pressed.
    FigureToolScreen<CircleView> s;
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setFrame(Rect::make(190, 220, 40, 40));
    int presses = 0;
    button->addTarget(Action<Button*>([&](Button*) { ++presses; }), ControlEventTouchDown | ControlEventTouchUpInside);
    s.window->addSubview(button);
    EXPECT_FALSE(mouse.wheel(*s.window, { 160, 240 }, 1, s.screen.now()));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(s.tool->figureRadius(), 40.0f);
    // Elsewhere on the circle's view the wheel pinches as usual.
    EXPECT_TRUE(mouse.wheel(*s.window, { 160, 400 }, 1, s.screen.now()));
    EXPECT_EQ(s.tool->figureRadius(), 50.0f);
}

TEST(MousePinch, WindowGoneMidPinchIsHarmless)
{
    MousePinch mouse;
    {
        FigureToolScreen<CircleView> s;
        mouse.wheel(*s.window, { 160, 240 }, 1, s.screen.now());
    }
    mouse.end(0);
    EXPECT_FALSE(mouse.isActive());
}

}

#pragma once

#include "support/FigureToolScreen.h"
#include "support/ToolChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_support {

// One call of a tool's pinch action: the state, the finger distance and the touch count the
// recogniser reports.
struct PinchStep {
    int state;
    float distance;
    int touches;
};

// A whole-figure tool made on its own, outside any window, and driven by calling its pinch
// action as the recogniser would.
template<class Tool>
class ScriptedFigureTest : public ::testing::Test {
protected:
    // A new tool as the shell makes one, white on black: on a phone unless a pad model is given.
    static std::shared_ptr<Tool> makeTool(const char* padModel = nullptr, int metric = 0)
    {
        // The density is fixed as the tool is made.
        auto device = deviceFor(padModel);
        auto tool = std::make_shared<Tool>(platform::Rect::make(0, 0, 320, 480));
        tool->updateLineColor(platform::Color::whiteColor(), platform::Color::blackColor());
        tool->updateLineWidth(2);
        tool->updateMetric(metric);
        return tool;
    }

    static void draw(Tool& tool, platform::RecordingContext& context) { recordDrawing(tool, context); }
    static void draw(Tool& tool)
    {
        platform::RecordingContext context;
        draw(tool, context);
    }

    static void pinchStep(Tool& tool, int state, platform::Point p0, platform::Point p1, int touches = 2)
    {
        pinch.set(state, p0, p1, touches);
        tool.handlePinch(&pinch);
    }
    // The fingers `distance` points apart.
    static void pinchStep(Tool& tool, int state, float distance, int touches = 2)
    {
        pinchStep(tool, state, { 0, 0 }, { distance, 0 }, touches);
    }
    static void pinchSteps(Tool& tool, const std::vector<PinchStep>& steps)
    {
        for (auto& step : steps)
            pinchStep(tool, step.state, step.distance, step.touches);
    }

    static inline ScriptedPinch pinch;
};

}

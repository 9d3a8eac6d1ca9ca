#pragma once

#include "platform/GraphicsContext.h"
#include "platform/Label.h"
#include "platform/RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

inline float rotationDegrees(const platform::View& v)
{
    return std::atan2(v.transform().b, v.transform().a) * 180.0f / 3.14159265f;
}

// A label's centre and turn, to a thousandth.
inline void expectPlaced(const platform::Label& label, platform::Point center, float rotation)
{
    EXPECT_NEAR(label.center().x, center.x, 1e-3f);
    EXPECT_NEAR(label.center().y, center.y, 1e-3f);
    EXPECT_NEAR(rotationDegrees(label), rotation, 1e-3f);
}

// One drawing pass of a tool over its whole bounds, as recorded.
template<class Tool>
void recordDrawing(Tool& tool, platform::RecordingContext& context)
{
    platform::GraphicsContextScope scope(context);
    tool.drawRect(tool.bounds());
}

// What every outlined tool's pass starts with: the background over the whole area, then the
// line width, the line colour and the dash.
inline void expectOutlinePrelude(const platform::RecordingContext& context, platform::Color background,
    platform::Size area, float lineWidth, platform::Color line)
{
    auto& cmds = context.commands();
    ASSERT_GE(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].color, background);
    EXPECT_EQ(cmds[1].args, (std::vector<float> { 0, 0, area.width, area.height }));
    EXPECT_EQ(cmds[2].args, (std::vector<float> { lineWidth }));
    EXPECT_EQ(cmds[3].color, line);
    EXPECT_EQ(cmds[4].args, (std::vector<float> { 0, 2, 6, 3 }));
}

// A corner tool's whole pass: the prelude, then one open outline through `corners` and back to
// the first by a line (not a close-path), stroked once; nothing is filled or stroked after it.
template<class Tool>
void expectOneOpenOutline(Tool& tool, platform::Color line, platform::Color background, float lineWidth,
    const std::vector<platform::Point>& corners)
{
    platform::RecordingContext context;
    recordDrawing(tool, context);
    std::vector<std::string> expected { "setFillColor", "fillRect", "setLineWidth", "setStrokeColor", "setLineDash",
        "moveTo" };
    expected.insert(expected.end(), corners.size(), "addLineTo");
    expected.push_back("strokePath");
    EXPECT_EQ(context.names(), expected);
    auto& cmds = context.commands();
    ASSERT_EQ(cmds.size(), expected.size());
    expectOutlinePrelude(context, background, tool.bounds().size, lineWidth, line);
    for (size_t i = 0; i <= corners.size(); ++i) {
        platform::Point p = corners[i % corners.size()];
        EXPECT_EQ(cmds[5 + i].args, (std::vector<float> { p.x, p.y })) << i;
    }
}

}

/*
 * Stands in for a real drawing target: each overridden drawing call becomes one Command at the end
 * of a list and nothing is painted. The calls go through one private helper, which flattens their
 * arguments into floats so that tests can compare them as plain numbers. A test runs its drawing
 * code, reads the list back in call order, and clears it before the next pass if it reuses the
 * object.
 */
#pragma once

#include "platform/GraphicsContext.h"

#include <string>
#include <vector>

namespace platform {

// Records every call with its arguments, in order, so tests can check what a drawing pass asks for.
class RecordingContext final : public GraphicsContext {
public:
    struct Command {
        std::string name;
        std::vector<float> args;
        // Filled in by the two colour setters only; it is also empty when a setter was given no
        // colour.
        OptionalColor color;
        std::string text; // drawText's text
    };

    void setShouldAntialias(bool on) override { record("setShouldAntialias", { on ? 1.0f : 0.0f }); }
    void setFillColor(const OptionalColor& c) override { record("setFillColor", {}, c); }
    void setStrokeColor(const OptionalColor& c) override { record("setStrokeColor", {}, c); }
    void setLineWidth(float w) override { record("setLineWidth", { w }); }
    void setLineDash(float phase, const float* lengths, int count) override
    {
        // The count is recorded as given, even when `lengths` is null and no lengths follow. Phase
        // 0 with lengths 4 and 2 gives { 0, 2, 4, 2 }.
        std::vector<float> args { phase, static_cast<float>(count) };
        for (int i = 0; lengths && i < count; ++i)
            args.push_back(lengths[i]);
        record("setLineDash", args);
    }
    void fillRect(Rect r) override { record("fillRect", { r.origin.x, r.origin.y, r.size.width, r.size.height }); }
    void beginPath() override { record("beginPath", {}); }
    void moveTo(Point p) override { record("moveTo", { p.x, p.y }); }
    void addLineTo(Point p) override { record("addLineTo", { p.x, p.y }); }
    void addCurveTo(Point c1, Point c2, Point e) override
    {
        record("addCurveTo", { c1.x, c1.y, c2.x, c2.y, e.x, e.y });
    }
    void addArc(Point c, float r, float start, float end, int clockwise) override
    {
        record("addArc", { c.x, c.y, r, start, end, static_cast<float>(clockwise) });
    }
    void closePath() override { record("closePath", {}); }
    void strokePath() override { record("strokePath", {}); }
    void fillPath() override { record("fillPath", {}); }
    // The mode is stored as its enum number, so reordering the enum changes what tests see.
    void drawPath(PathDrawingMode mode) override { record("drawPath", { static_cast<float>(mode) }); }
    void saveGState() override { record("saveGState", {}); }
    void restoreGState() override { record("restoreGState", {}); }
    void translateCTM(float tx, float ty) override { record("translateCTM", { tx, ty }); }
    void scaleCTM(float sx, float sy) override { record("scaleCTM", { sx, sy }); }
    void concatCTM(const AffineTransform& t) override { record("concatCTM", { t.a, t.b, t.c, t.d, t.tx, t.ty }); }
    void clipToRect(Rect r) override { record("clipToRect", { r.origin.x, r.origin.y, r.size.width, r.size.height }); }
    void drawImage(const Image& image, Rect r, InterpolationQuality quality) override
    {
        // Seven numbers: the target rectangle, the image's own size at indexes 4 and 5, then the
        // quality.
        Size size = image.size();
        record("drawImage",
            { r.origin.x, r.origin.y, r.size.width, r.size.height, size.width, size.height, static_cast<float>(quality) });
    }
    void drawText(const TextLayout& layout, Point origin) override
    {
        record("drawText", { origin.x, origin.y, layout.font().size });
        // The helper has no parameter for text, so it is added to the command just recorded;
        // nothing may be recorded between these two lines.
        m_commands.back().text = layout.text();
    }

    // This refers to the live list: later drawing calls and clear() show through it.
    const std::vector<Command>& commands() const { return m_commands; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& c : m_commands)
            out.push_back(c.name);
        return out;
    }
    void clear() { m_commands.clear(); }

private:
    void record(std::string name, std::vector<float> args, OptionalColor color = std::nullopt)
    {
        m_commands.push_back({ std::move(name), std::move(args), color, {} });
    }

    std::vector<Command> m_commands;
};

}

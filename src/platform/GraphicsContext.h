#pragma once

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/TextLayout.h"

#include <vector>

namespace platform {

enum class PathDrawingMode { Fill = 0, EvenOddFill = 1, Stroke = 2, FillStroke = 3 };

// How an image drawn at another size than its own is resampled.
enum class InterpolationQuality { Low = 0, High = 1 };

// The one painter every view draws through, in drawRect and for its own content (label text,
// images). Stroking and filling empty the path.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual void setShouldAntialias(bool) = 0;
    virtual void setFillColor(const OptionalColor&) = 0;
    virtual void setStrokeColor(const OptionalColor&) = 0;
    virtual void setLineWidth(float) = 0;
    // A count of 0 gives solid lines; only the first `count` lengths are used.
    virtual void setLineDash(float phase, const float* lengths, int count) = 0;
    virtual void fillRect(Rect) = 0;

    virtual void beginPath() = 0;
    virtual void moveTo(Point) = 0;
    virtual void addLineTo(Point) = 0;
    virtual void addCurveTo(Point control1, Point control2, Point end) = 0;
    // Angles in radians; clockwise 0 runs with increasing angle (through the bottom first on a
    // y-down screen). On an empty path the arc begins at its start point.
    virtual void addArc(Point center, float radius, float startAngle, float endAngle, int clockwise) = 0;
    virtual void closePath() = 0;
    virtual void strokePath() = 0;
    virtual void fillPath() = 0;
    virtual void drawPath(PathDrawingMode) = 0;

    // The state stack: colours, line width, dash, antialiasing, clip and transform.
    virtual void saveGState() = 0;
    virtual void restoreGState() = 0;
    // Each applies to what is drawn after it. A transform that squashes the plane flat (a scale
    // of 0) or has no value makes everything up to the matching restore draw nothing.
    virtual void translateCTM(float tx, float ty) = 0;
    virtual void scaleCTM(float sx, float sy) = 0;
    virtual void concatCTM(const AffineTransform&) = 0;
    // Narrows the clip to a rectangle until the matching restore.
    virtual void clipToRect(Rect) = 0;

    // The whole image scaled into `rect`.
    virtual void drawImage(const Image&, Rect rect, InterpolationQuality = InterpolationQuality::High) = 0;
    // The text with the top left corner of its logical box at `origin`, in the fill colour.
    virtual void drawText(const TextLayout&, Point origin) = 0;

    void setLineDash(float phase, const std::vector<float>& lengths)
    {
        setLineDash(phase, lengths.data(), static_cast<int>(lengths.size()));
    }
};

// The context of the drawing pass under way, or null outside one.
GraphicsContext* currentGraphicsContext();

// Makes a context current for a scope, as the platform does around drawRect.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(GraphicsContext&);
    ~GraphicsContextScope();
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;

private:
    GraphicsContext* m_previous { nullptr };
};

}

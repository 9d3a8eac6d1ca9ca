/*
 * Records graphics calls as small entries that point into two shared arrays, one of floats and one
 * of colours, and later plays a range of them on another context. Recording only appends, so an
 * entry's start index stays right until everything is cleared together. Replay reads the arguments
 * back in the layout they were recorded in, so the two sides must change together.
 */
#include "platform/DrawingList.h"

#include <algorithm>

namespace platform {

// A colour may be absent and does not fit among the floats, so `first` indexes m_colors for the
// two colour calls and m_args for the others. Recording a line width and then a filled rectangle
// in an empty list gives starts 0 and 1, with five floats stored.
void DrawingList::add(Op op, std::initializer_list<float> args, const OptionalColor& color)
{
    if (op == Op::FillColor || op == Op::StrokeColor) {
        m_calls.push_back({ op, static_cast<uint32_t>(m_colors.size()) });
        m_colors.push_back(color);
        return;
    }
    m_calls.push_back({ op, static_cast<uint32_t>(m_args.size()) });
    m_args.insert(m_args.end(), args);
}

void DrawingList::setLineDash(float phase, const float* lengths, int count)
{
    // Stored as phase, count, then the lengths; a missing list is a count of 0.
    int n = lengths && count > 0 ? count : 0;
    m_calls.push_back({ Op::LineDash, static_cast<uint32_t>(m_args.size()) });
    m_args.push_back(phase);
    // The count is kept as it was passed, even if negative, while only `n` lengths are stored.
    m_args.push_back(static_cast<float>(count));
    // Tells a null list from an empty one: at 0 replay passes nullptr, otherwise the address three
    // floats on, where the lengths begin.
    m_args.push_back(lengths ? 1.0f : 0.0f);
    m_args.insert(m_args.end(), lengths, lengths + n);
}

// All three go together, since the calls hold indexes into the other two.
void DrawingList::clear()
{
    m_calls.clear();
    m_args.clear();
    m_colors.clear();
}

bool DrawingList::isPathPaint(size_t index) const
{
    Op op = m_calls[index].op;
    return op == Op::StrokePath || op == Op::FillPath || op == Op::DrawPath;
}

// Valid only for a FillRect call; the index is not checked, and another call's arguments would be
// misread as a rectangle.
Rect DrawingList::filledRect(size_t index) const
{
    const float* a = m_args.data() + m_calls[index].first;
    return Rect::make(a[0], a[1], a[2], a[3]);
}

bool DrawingList::isPaint(size_t index) const { return isPathPaint(index) || m_calls[index].op == Op::FillRect; }

// State, transform, clip and path calls in the range always run, so a paint that is kept sees what
// the earlier calls in the range set up. Nothing before `from` is played, so the target must
// already be in the state those calls would leave. An empty `paints` keeps every paint, and a `to`
// past the end is cut to the list's size.
void DrawingList::replay(GraphicsContext& g, size_t from, size_t to, const std::function<bool(size_t)>& paints) const
{
    for (size_t i = from; i < std::min(to, m_calls.size()); ++i) {
        const Call& call = m_calls[i];
        if (paints && isPaint(i) && !paints(i)) {
            // A stroke or fill would have consumed the path; without this the skipped path's
            // segments would join the next one painted. A skipped fillRect takes no path, so the
            // current one is left alone.
            if (isPathPaint(i))
                g.beginPath();
            continue;
        }
        const float* a = m_args.data() + call.first;
        switch (call.op) {
        case Op::Antialias:
            g.setShouldAntialias(a[0] != 0);
            break;
        case Op::FillColor:
            g.setFillColor(m_colors[call.first]);
            break;
        case Op::StrokeColor:
            g.setStrokeColor(m_colors[call.first]);
            break;
        case Op::LineWidth:
            g.setLineWidth(a[0]);
            break;
        case Op::LineDash:
            g.setLineDash(a[0], a[2] != 0 ? a + 3 : nullptr, static_cast<int>(a[1]));
            break;
        case Op::FillRect:
            g.fillRect(Rect::make(a[0], a[1], a[2], a[3]));
            break;
        case Op::BeginPath:
            g.beginPath();
            break;
        case Op::MoveTo:
            g.moveTo({ a[0], a[1] });
            break;
        case Op::LineTo:
            g.addLineTo({ a[0], a[1] });
            break;
        case Op::CurveTo:
            g.addCurveTo({ a[0], a[1] }, { a[2], a[3] }, { a[4], a[5] });
            break;
        case Op::Arc:
            g.addArc({ a[0], a[1] }, a[2], a[3], a[4], a[5] != 0 ? 1 : 0);
            break;
        case Op::ClosePath:
            g.closePath();
            break;
        case Op::StrokePath:
            g.strokePath();
            break;
        case Op::FillPath:
            g.fillPath();
            break;
        case Op::DrawPath:
            // The mode was recorded as a float and goes back through int to the enum; small whole
            // numbers survive this exactly.
            g.drawPath(static_cast<PathDrawingMode>(static_cast<int>(a[0])));
            break;
        case Op::Save:
            g.saveGState();
            break;
        case Op::Restore:
            g.restoreGState();
            break;
        case Op::Translate:
            g.translateCTM(a[0], a[1]);
            break;
        case Op::Scale:
            g.scaleCTM(a[0], a[1]);
            break;
        case Op::Concat:
            g.concatCTM({ a[0], a[1], a[2], a[3], a[4], a[5] });
            break;
        case Op::Clip:
            g.clipToRect(Rect::make(a[0], a[1], a[2], a[3]));
            break;
        }
    }
}

}

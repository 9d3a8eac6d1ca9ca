/*
 * Moves a figure's centre by the finger's displacement and supplies the pinch distance in whole
 * points. A touch records the finger, each move works out the centre from the last committed one,
 * and the end commits it, so the calls must come in that order. The pinch recogniser attached here
 * calls the derived tool's own `handlePinch`.
 */
#include "FigureToolView.h"

#include "platform/GestureRecognizer.h"
#include "platform/SaturatingCast.h"

#include <cmath>

using namespace platform;

FigureToolView::FigureToolView(Rect frame)
    : ToolView(frame)
{
    center = { frame.size.width / 2, frame.size.height / 2 };
    lastPoint = endPoint = center;
    addGestureRecognizer(std::make_shared<PinchGestureRecognizer>(
        Action<GestureRecognizer*>(this, &FigureToolView::handlePinch)));
}

int FigureToolView::truncatedToInt(double value) { return truncateToward0<int>(value); }

int FigureToolView::wholeFingerDistance(const GestureRecognizer& recognizer, const View* view)
{
    Point p0 = recognizer.locationOfTouch(0, view);
    Point p1 = recognizer.locationOfTouch(1, view);
    return truncatedToInt(fabsf(hypotf(p0.x - p1.x, p0.y - p1.y)));
}

void FigureToolView::touchesBegan(const TouchSet& touches, const Event*)
{
    if (locked)
        return;
    lastPoint = locationOfAnyTouch(touches, this);
}

void FigureToolView::touchesMoved(const TouchSet& touches, const Event*)
{
    if (locked)
        return;
    Point p = locationOfAnyTouch(touches, this);
    // Starting from the committed centre keeps moves from adding up: committed (160, 240), finger
    // from (100, 100) to (110, 95) gives (170, 235).
    center = { endPoint.x + (p.x - lastPoint.x), endPoint.y + (p.y - lastPoint.y) };
    setNeedsDisplay();
}

void FigureToolView::touchesEnded(const TouchSet&, const Event*)
{
    if (locked)
        return;
    endPoint = center;
}

void FigureToolView::touchesCancelled(const TouchSet& touches, const Event* event) { touchesEnded(touches, event); }

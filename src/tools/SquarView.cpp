#include "SquarView.h"

#include "platform/GestureRecognizer.h"

using namespace platform;

SquarView::SquarView(Rect frame)
    : CornerToolView(frame)
{
    radius = 100.0f;
    float w = frame.size.width, h = frame.size.height;
    // A 200-point square centred in the area, corners clockwise on screen from the top left.
    center[0] = { w / 2 - radius, h / 2 - radius };
    center[1] = { w / 2 + radius, h / 2 - radius };
    center[2] = { w / 2 + radius, h / 2 + radius };
    center[3] = { w / 2 - radius, h / 2 + radius };

    buildCorners(Action<Button*>(this, &SquarView::updateActiveButton));
    addDoubleTap({ this, [this](GestureRecognizer*) { selectAllPoints(); } });
    locked = false;
}

void SquarView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    drawPrologue(context, rect);

    strokeOutline(context);

    for (size_t i = 0; i < labels.size(); ++i) {
        // The bottom side is pushed the other way, so that on the upright square every label
        // lies outside its side.
        float push = i == 2 ? 90.0f : -90.0f;
        angs[i] = measureSide(*labels[i], center[i], center[(i + 1) % 4], push);
    }
}

void SquarView::updateActiveButton(Button* sender)
{
    // Only the touched corner changes: it joins or leaves the corners that move.
    setHandleSelected(*sender, !sender->isSelected());
}

void SquarView::selectAllPoints() { toggleAllHandles(); }

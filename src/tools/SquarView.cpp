#include "SquarView.h"

#include "platform/GestureRecognizer.h"

using namespace platform;

SquarView::SquarView(Rect frame)
    : HandleToolView(frame, 0.6f, 0.2f)
{
    radius = 100.0f;
    float w = frame.size.width, h = frame.size.height;
    // A 200-point square centred in the area, corners clockwise on screen from the top left.
    center[0] = { w / 2 - radius, h / 2 - radius };
    center[1] = { w / 2 + radius, h / 2 - radius };
    center[2] = { w / 2 + radius, h / 2 + radius };
    center[3] = { w / 2 - radius, h / 2 + radius };

    Action<Button*> touchDown(this, &SquarView::updateActiveButton);
    for (int k = 0; k < 4; ++k) {
        auto handle = makeHandle(center[k], true, k, touchDown);
        buttons.push_back(handle);
        addSubview(handle);
        lastPoint[k] = endPoint[k] = center[k];

        auto side = makeLabel({ 120, 20 }, 12.0f, Color::whiteColor());
        labels.push_back(side);
        addSubview(side);

        auto angle = makeLabel({ 120, 20 }, 14.0f, Color::yellowColor());
        angles.push_back(angle);
        addSubview(angle);
    }
    addDoubleTap({ this, [this](GestureRecognizer*) { selectAllPoints(); } });
    locked = false;
}

std::vector<HandleToolView::HandleSlot> SquarView::handleSlots()
{
    std::vector<HandleSlot> slots;
    for (size_t k = 0; k < buttons.size(); ++k)
        slots.push_back({ buttons[k].get(), &center[k], &lastPoint[k], &endPoint[k] });
    return slots;
}

void SquarView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    drawPrologue(context, rect);

    // The last line meets the first without a close-path, so the dash simply ends at corner 0.
    context.moveTo(buttons[0]->center());
    for (size_t k = 1; k < buttons.size(); ++k)
        context.addLineTo(buttons[k]->center());
    context.addLineTo(buttons[0]->center());
    context.strokePath();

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

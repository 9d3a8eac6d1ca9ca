/*
 * Measures the distance and angle between two handles and draws the line that joins them. A touch
 * on one handle makes it the only one selected, a double tap selects both or neither, and the base
 * class drags whatever is selected. Each move asks for a redraw, which reads the moved points to
 * place the line, the crosshairs and the label.
 */
#include "LineView.h"

#include "platform/Format.h"
#include "platform/GestureRecognizer.h"

#include <cmath>

using namespace platform;

LineView::LineView(Rect frame)
    : HandleToolView(frame, 0.4f, 0.1f)
{
    radius = lastRadius = endRadius = 120.0f;
    float w = frame.size.width, h = frame.size.height;
    lCenter = { w / 2 - radius / 2, h / 2 };
    rCenter = { w / 2 + radius / 2, h / 2 };
    // The drag copies start equal to the handle centres; otherwise the first drag would make a
    // handle jump.
    rlastPoint = rendPoint = rCenter;
    llastPoint = lendPoint = lCenter;

    Action<Button*> touchDown(this, &LineView::updateActiveButton);
    rButton = makeHandle(rCenter, true, 0, touchDown);
    lButton = makeHandle(lCenter, false, 0, touchDown);
    mLabel = makeLabel({ 120, 20 }, 10.0f, Color::whiteColor());
    addDoubleTap({ this, [this](GestureRecognizer*) { select2Points(); } });

    addSubview(rButton);
    addSubview(lButton);
    addSubview(mLabel);
    activeButton = rButton;
    locked = false;
}

std::vector<HandleToolView::HandleSlot> LineView::handleSlots()
{
    // These point at the members themselves, so what the base class writes during a drag is what
    // `drawRect` measures.
    return { { rButton.get(), &rCenter, &rlastPoint, &rendPoint }, { lButton.get(), &lCenter, &llastPoint, &lendPoint } };
}

void LineView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    drawPrologue(context, rect);

    context.moveTo(rButton->center());
    context.addLineTo(lButton->center());
    context.strokePath();

    // The crosshairs are solid and yellow whatever the colour scheme, and leave the centre open.
    context.setStrokeColor(Color::yellowColor());
    // An empty pattern gives solid strokes. The dashed line is stroked before this because
    // stroking uses the settings in force at that moment.
    context.setLineDash(0, nullptr, 0);
    for (Point c : { rButton->center(), lButton->center() }) {
        context.moveTo({ c.x - 5, c.y });
        context.addLineTo({ c.x - 18, c.y });
        context.moveTo({ c.x + 5, c.y });
        context.addLineTo({ c.x + 18, c.y });
        context.moveTo({ c.x, c.y - 5 });
        context.addLineTo({ c.x, c.y - 18 });
        context.moveTo({ c.x, c.y + 5 });
        context.addLineTo({ c.x, c.y + 18 });
    }
    context.strokePath();

    float dx = rCenter.x - lCenter.x;
    float dy = rCenter.y - lCenter.y;
    float length = inchesFromPoints(hypotf(dx, dy), ppi);
    // Left (100, 200) and right (200, 100) give dy = -100, dx = 100 and a theta of -45 degrees,
    // shown as 45.0°.
    float theta = atanf(dy / dx);
    // y grows downwards: a line that rises to the right shows a positive angle.
    float angle = -r2d(theta);
    if (metric() == 0)
        mLabel->setText(stringWithFormat("l=%.02fmm ∡=%.1f°", static_cast<double>(millimetresFromInches(length)),
            static_cast<double>(angle)));
    else
        mLabel->setText(
            stringWithFormat("l=%.02f\" ∡=%.1f°", static_cast<double>(length), static_cast<double>(angle)));
    // The label turns in screen coordinates, so it takes theta without the sign change; -90 puts
    // it above a level line.
    placeSideLabel(*mLabel, lCenter, rCenter, theta, -90.0f);
}

void LineView::updateActiveButton(Button* sender)
{
    // A sender that is neither handle leaves the selection as it is.
    if (sender == rButton.get()) {
        setHandleSelected(*rButton, true);
        setHandleSelected(*lButton, false);
    } else if (sender == lButton.get()) {
        setHandleSelected(*lButton, true);
        setHandleSelected(*rButton, false);
    }
}

void LineView::select2Points() { toggleAllHandles(); }

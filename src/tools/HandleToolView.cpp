/*
 * Drags the selected handles and builds the handles and side labels for the tools that use them.
 * The touch methods ask `handleSlots()` for pointers to the tool's own points and write through
 * them, so no drag state is stored here. A drag records the finger, moves the handles relative to
 * their last committed positions, then commits new ones. `locked` does not stop a drag; it only
 * holds which way the last double tap went.
 */
#include "HandleToolView.h"

#include "platform/Format.h"
#include "platform/GestureRecognizer.h"

#include <cmath>
#include <numbers>

using namespace platform;

HandleToolView::HandleToolView(Rect frame, float selectedAlpha, float unselectedAlpha)
    : ToolView(frame)
    , m_selectedAlpha(selectedAlpha)
    , m_unselectedAlpha(unselectedAlpha)
{
}

float HandleToolView::r2d(float radians) const
{
    float p = radians * 180.0f;
    return static_cast<float>(static_cast<double>(p) / std::numbers::pi);
}

float HandleToolView::d2r(float degrees) const
{
    return static_cast<float>((static_cast<double>(degrees) * std::numbers::pi) / 180.0);
}

std::shared_ptr<Button> HandleToolView::makeHandle(Point center, bool selected, int tag, Action<Button*> action)
{
    auto handle = Button::buttonWithType(ButtonType::Custom);
    handle->setFrame(Rect::make(0, 0, 30, 30));
    handle->setBackgroundColor(Color::colorWithWhite(1.0f, selected ? m_selectedAlpha : m_unselectedAlpha));
    handle->layer().setCornerRadius(15);
    handle->addTarget(std::move(action), ControlEventTouchDown);
    handle->setSelected(selected);
    handle->setTag(tag);
    // `setFrame` puts the disc at the origin, so the centre has to be set after it. Adding the
    // handle to the view is left to the caller.
    handle->setCenter(center);
    return handle;
}

// Flag and alpha change together: the drag goes by the flag, the user by the alpha.
void HandleToolView::setHandleSelected(Button& handle, bool selected)
{
    handle.setSelected(selected);
    handle.setBackgroundColor(Color::colorWithWhite(1.0f, selected ? m_selectedAlpha : m_unselectedAlpha));
}

void HandleToolView::toggleAllHandles()
{
    // The flag decides, not the handles' present state: with `locked` false and one handle
    // selected, this call selects them all and the next clears them all.
    locked = !locked;
    for (auto& slot : handleSlots())
        setHandleSelected(*slot.button, locked);
}

void HandleToolView::addDoubleTap(Action<GestureRecognizer*> action)
{
    auto doubleTap = std::make_shared<TapGestureRecognizer>(std::move(action));
    doubleTap->setNumberOfTouchesRequired(1);
    doubleTap->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap);
}

void HandleToolView::placeSideLabel(Label& label, Point p, Point q, float theta, float pushDegrees)
{
    float dx = q.x - p.x;
    float dy = q.y - p.y;
    float a = d2r(pushDegrees);
    // For a level side from (0, 0) to (100, 0), a push of -90 centres the label at (50, -10),
    // above the side, and +90 at (50, 10), below it.
    float ox = cosf(a + theta) * 10.0f;
    float oy = sinf(a + theta) * 10.0f;
    label.setTransform(AffineTransform::makeRotation(theta));
    label.setCenter({ (p.x + dx / 2) + ox, (p.y + dy / 2) + oy });
}

float HandleToolView::measureSide(Label& label, Point p, Point q, float pushDegrees)
{
    float dx = q.x - p.x;
    float dy = q.y - p.y;
    float inches = inchesFromPoints(hypotf(dx, dy), ppi);
    // The arctangent of the ratio stays within -90 to 90 degrees whichever end is p, so the text
    // is not turned upside down. On a vertical side the ratio is infinite, which gives 90 or -90.
    float theta = atanf(dy / dx);
    if (metric() == 0)
        label.setText(stringWithFormat("l=%.01fmm ∡=%.01f°", static_cast<double>(millimetresFromInches(inches)),
            static_cast<double>(r2d(theta))));
    else
        label.setText(
            stringWithFormat("l=%.01f\" ∡=%.01f°", static_cast<double>(inches), static_cast<double>(r2d(theta))));
    placeSideLabel(label, p, q, theta, pushDegrees);
    return inches;
}

void HandleToolView::touchesBegan(const TouchSet& touches, const Event*)
{
    Point p = locationOfAnyTouch(touches, this);
    for (auto& slot : handleSlots()) {
        if (slot.button->isSelected())
            *slot.lastPoint = p;
    }
}

void HandleToolView::touchesMoved(const TouchSet& touches, const Event*)
{
    Point p = locationOfAnyTouch(touches, this);
    for (auto& slot : handleSlots()) {
        if (!slot.button->isSelected())
            continue;
        *slot.center = { slot.endPoint->x + (p.x - slot.lastPoint->x), slot.endPoint->y + (p.y - slot.lastPoint->y) };
        slot.button->setCenter(*slot.center);
    }
    setNeedsDisplay();
}

// Commits from where the finger ended, adding its displacement to the old `endPoint`; unselected
// handles keep theirs.
void HandleToolView::touchesEnded(const TouchSet& touches, const Event*)
{
    Point p = locationOfAnyTouch(touches, this);
    for (auto& slot : handleSlots()) {
        if (!slot.button->isSelected())
            continue;
        *slot.endPoint = { slot.endPoint->x + (p.x - slot.lastPoint->x), slot.endPoint->y + (p.y - slot.lastPoint->y) };
    }
    setNeedsDisplay();
}

void HandleToolView::touchesCancelled(const TouchSet& touches, const Event* event)
{
    // The touch is where its last move left it, so this is the end that move would have had.
    touchesEnded(touches, event);
}

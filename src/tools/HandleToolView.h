#pragma once

#include "ToolView.h"

#include <memory>
#include <vector>

// A tool whose corners are handle buttons: a touch-down on a handle selects it, a drag anywhere
// moves the selected handles by the finger's displacement, a double tap selects all or none.
class HandleToolView : public ToolView {
public:
    float r2d(float radians) const;
    float d2r(float degrees) const;

    void touchesBegan(const platform::TouchSet&, const platform::Event*) override;
    void touchesMoved(const platform::TouchSet&, const platform::Event*) override;
    void touchesEnded(const platform::TouchSet&, const platform::Event*) override;
    // A drag whose end was lost commits where its last move put the handles, so the next drag
    // starts where they are shown.
    void touchesCancelled(const platform::TouchSet&, const platform::Event*) override;

protected:
    // The drag state of one handle: where it is, where the finger was when the touch began,
    // and where the handle stood when the previous touch ended.
    struct HandleSlot {
        platform::Button* button;
        Point* center;
        Point* lastPoint;
        Point* endPoint;
    };

    HandleToolView(Rect frame, float selectedAlpha, float unselectedAlpha);

    virtual std::vector<HandleSlot> handleSlots() = 0;

    // A 30-point disc centred on `center` whose touch-down calls `action`.
    std::shared_ptr<platform::Button> makeHandle(Point center, bool selected, int tag,
        platform::Action<platform::Button*> action);
    void setHandleSelected(platform::Button&, bool selected);
    // Flips `locked` and gives every handle its new value.
    void toggleAllHandles();
    void addDoubleTap(platform::Action<platform::GestureRecognizer*> action);

    // Turns the label along the side and centres it 10 points off the side's midpoint, pushed
    // by `pushDegrees` (+90 or -90) from the side's direction.
    void placeSideLabel(platform::Label&, Point p, Point q, float theta, float pushDegrees);
    // The corner tools' side label: the length to one decimal in the chosen unit and the slope
    // angle as it is (not negated), then the placement above. Gives the length in inches.
    float measureSide(platform::Label&, Point p, Point q, float pushDegrees);

private:
    float m_selectedAlpha;
    float m_unselectedAlpha;
};

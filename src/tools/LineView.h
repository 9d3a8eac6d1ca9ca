#pragma once

#include "HandleToolView.h"

// The two-point ruler: a dashed line between two handles with a yellow crosshair on each, and
// one label with the distance between the handle centres and the line's angle.
class LineView final : public HandleToolView {
public:
    explicit LineView(Rect frame);

    void drawRect(Rect) override;
    void select2Points();
    void updateActiveButton(platform::Button* sender);

    // For tests and the shell: the handles and the label as the user sees them.
    const std::shared_ptr<platform::Button>& rightHandle() const { return rButton; }
    const std::shared_ptr<platform::Button>& leftHandle() const { return lButton; }
    const std::shared_ptr<platform::Label>& measurementLabel() const { return mLabel; }

protected:
    std::vector<HandleSlot> handleSlots() override;

private:
    Point rCenter;
    Point lCenter;
    Point rlastPoint;
    Point rendPoint;
    Point llastPoint;
    Point lendPoint;
    std::shared_ptr<platform::Label> mLabel;
    std::shared_ptr<platform::Button> rButton;
    std::shared_ptr<platform::Button> lButton;
    std::shared_ptr<platform::Button> activeButton;
    float radius { 0 };
    float lastRadius { 0 };
    float endRadius { 0 };
};

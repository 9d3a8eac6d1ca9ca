#pragma once

#include "ToolView.h"

#include <array>
#include <memory>
#include <vector>

// The triangle: a dashed outline through three corner handles, each side labelled with its
// length and slope, each corner with its interior angle. One handle moves at a time, or all
// three after a double tap.
class TriView final : public HandleToolView {
public:
    explicit TriView(Rect frame);

    void drawRect(Rect) override;
    void select2Points();
    void updateActiveButton(platform::Button* sender);

    // For tests and the shell: the handles and labels as the user sees them, by corner or side.
    const std::vector<std::shared_ptr<platform::Button>>& handles() const { return buttons; }
    const std::vector<std::shared_ptr<platform::Label>>& sideLabels() const { return labels; }
    const std::vector<std::shared_ptr<platform::Label>>& angleLabels() const { return angles; }

protected:
    std::vector<HandleSlot> handleSlots() override;

private:
    // Slot k is corner k; the last slot is spare.
    std::array<Point, 4> center;
    std::array<Point, 4> lastPoint;
    std::array<Point, 4> endPoint;
    std::vector<std::shared_ptr<platform::Button>> buttons;
    std::vector<std::shared_ptr<platform::Label>> labels;
    std::vector<std::shared_ptr<platform::Label>> angles;
    float radius { 0 };
    // Side lengths in inches from the last drawing pass, for the interior angles.
    std::array<float, 4> angs {};
};

#pragma once

#include "ToolView.h"

#include <array>
#include <memory>
#include <vector>

// The quadrilateral: a dashed outline through four corner handles, each side labelled with its
// length and slope. A touch on a handle toggles that corner; a double tap selects all or none.
class SquarView final : public HandleToolView {
public:
    explicit SquarView(Rect frame);

    void drawRect(Rect) override;
    void selectAllPoints();
    void updateActiveButton(platform::Button* sender);

    // For tests and the shell: the handles and labels as the user sees them, by corner or side.
    const std::vector<std::shared_ptr<platform::Button>>& handles() const { return buttons; }
    const std::vector<std::shared_ptr<platform::Label>>& sideLabels() const { return labels; }
    const std::vector<std::shared_ptr<platform::Label>>& angleLabels() const { return angles; }

protected:
    std::vector<HandleSlot> handleSlots() override;

private:
    // Slot k is corner k; the last slot is spare.
    std::array<Point, 5> center;
    std::array<Point, 5> lastPoint;
    std::array<Point, 5> endPoint;
    std::vector<std::shared_ptr<platform::Button>> buttons;
    std::vector<std::shared_ptr<platform::Label>> labels;
    // NOTE: The corner labels are built but never given text: the tool shows no corner angles.
    std::vector<std::shared_ptr<platform::Label>> angles;
    float radius { 0 };
    // Side lengths in inches from the last drawing pass; nothing reads them.
    std::array<float, 5> angs {};
};

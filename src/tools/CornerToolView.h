#pragma once

#include "HandleToolView.h"

#include <array>
#include <memory>
#include <vector>

// A figure of `Corners` corner handles joined by a dashed outline, each side labelled with its
// length and slope, and a yellow label on each corner. The triangle and the quadrilateral are
// the two; they differ in their corners, their selection rule and their labels' texts.
template<size_t Corners>
class CornerToolView : public HandleToolView {
public:
    // For tests and the shell: the handles and labels as the user sees them, by corner or side.
    const std::vector<std::shared_ptr<platform::Button>>& handles() const { return buttons; }
    const std::vector<std::shared_ptr<platform::Label>>& sideLabels() const { return labels; }
    const std::vector<std::shared_ptr<platform::Label>>& angleLabels() const { return angles; }

protected:
    explicit CornerToolView(Rect frame)
        : HandleToolView(frame, 0.6f, 0.2f)
    {
    }

    // Puts a selected handle tagged k on each corner already in `center`, then its side label
    // and its corner label, in that stacking order.
    void buildCorners(platform::Action<platform::Button*> touchDown)
    {
        for (size_t k = 0; k < Corners; ++k) {
            auto handle = makeHandle(center[k], true, static_cast<int>(k), touchDown);
            buttons.push_back(handle);
            addSubview(handle);
            lastPoint[k] = endPoint[k] = center[k];

            auto side = makeLabel({ 120, 20 }, 12.0f, platform::Color::whiteColor());
            labels.push_back(side);
            addSubview(side);

            auto angle = makeLabel({ 120, 20 }, 14.0f, platform::Color::yellowColor());
            angles.push_back(angle);
            addSubview(angle);
        }
    }

    std::vector<HandleSlot> handleSlots() override
    {
        std::vector<HandleSlot> slots;
        for (size_t k = 0; k < buttons.size(); ++k)
            slots.push_back({ buttons[k].get(), &center[k], &lastPoint[k], &endPoint[k] });
        return slots;
    }

    // The last line meets the first without a close-path, so the dash simply ends at corner 0.
    void strokeOutline(platform::GraphicsContext& context)
    {
        context.moveTo(buttons[0]->center());
        for (size_t k = 1; k < buttons.size(); ++k)
            context.addLineTo(buttons[k]->center());
        context.addLineTo(buttons[0]->center());
        context.strokePath();
    }

    // Slot k is corner k; the last slot is spare.
    std::array<Point, Corners + 1> center;
    std::array<Point, Corners + 1> lastPoint;
    std::array<Point, Corners + 1> endPoint;
    std::vector<std::shared_ptr<platform::Button>> buttons;
    std::vector<std::shared_ptr<platform::Label>> labels;
    std::vector<std::shared_ptr<platform::Label>> angles;
    float radius { 0 };
    // Side lengths in inches from the last drawing pass.
    std::array<float, Corners + 1> angs {};
};

#pragma once

#include "FigureToolView.h"

// A dashed circle dragged with one finger and pinched to the size of a round object, with
// bordered labels for its radius (upper right), diameter (upper left) and circumference (below).
class CircleView final : public FigureToolView {
public:
    explicit CircleView(Rect frame);

    void drawRect(Rect) override;
    // The radius follows the change of the finger distance point for point, from the radius
    // the previous pinch committed.
    void handlePinch(platform::GestureRecognizer* recognizer) override;

    // For tests and the shell: the figure and the labels as the user sees them.
    float figureRadius() const { return radius; }
    float committedRadius() const { return endRadius; }
    const std::shared_ptr<platform::Label>& radiusLabel() const { return rLable; }
    const std::shared_ptr<platform::Label>& diameterLabel() const { return lLabel; }
    const std::shared_ptr<platform::Label>& circumferenceLabel() const { return mLabel; }

private:
    // Whole points, kept as floats: they start at 40 and change only by whole finger distances.
    float radius { 0 };
    float lastRadius { 0 };
    float endRadius { 0 };
    std::shared_ptr<platform::Label> rLable;
    std::shared_ptr<platform::Label> lLabel;
    std::shared_ptr<platform::Label> mLabel;
};

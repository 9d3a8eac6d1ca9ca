#pragma once

#include "CornerToolView.h"

// The triangle: a dashed outline through three corner handles, each side labelled with its
// length and slope, each corner with its interior angle. One handle moves at a time, or all
// three after a double tap.
class TriView final : public CornerToolView<3> {
public:
    explicit TriView(Rect frame);

    void drawRect(Rect) override;
    void select2Points();
    void updateActiveButton(platform::Button* sender);
};

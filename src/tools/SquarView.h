#pragma once

#include "CornerToolView.h"

// The quadrilateral: a dashed outline through four corner handles, each side labelled with its
// length and slope. A touch on a handle toggles that corner; a double tap selects all or none.
// NOTE: Its corner labels are built but never given text: the tool shows no corner angles.
class SquarView final : public CornerToolView<4> {
public:
    explicit SquarView(Rect frame);

    void drawRect(Rect) override;
    void selectAllPoints();
    void updateActiveButton(platform::Button* sender);
};

#pragma once

#include "FigureToolView.h"

#include <array>
#include <map>
#include <string>

// A dashed hexagon, flats at top and bottom, dragged and pinched to cover a bolt head or a nut.
// Its across-flats size shows in millimetres (upper right) and as the nominal inch size from a
// table of whole millimetres, or in decimal inches where the table has no entry (upper left).
// Both units always show, whatever the unit flag.
class BoltView final : public FigureToolView {
public:
    explicit BoltView(Rect frame);

    void drawRect(Rect) override;
    // The radius follows the change of the finger distance point for point, in whole points,
    // from the radius the previous pinch committed. `locked` does not stop it.
    void handlePinch(platform::GestureRecognizer* recognizer) override;

    // For tests and the shell: the figure and the labels as the user sees them.
    int figureRadius() const { return radius; }
    int committedRadius() const { return endRadius; }
    // Corners 1 to 6 of the last drawing pass; slot 0 is never written.
    const std::array<Point, 7>& corners() const { return points; }
    const std::map<std::string, std::string>& inchSizes() const { return inchs; }
    const std::shared_ptr<platform::Label>& millimetreLabel() const { return rLable; }
    const std::shared_ptr<platform::Label>& inchLabel() const { return lLabel; }

private:
    int radius { 0 };
    int lastRadius { 0 };
    int endRadius { 0 };
    std::shared_ptr<platform::Label> rLable;
    std::shared_ptr<platform::Label> lLabel;
    std::array<Point, 7> points {};
    // Nominal inch sizes keyed by whole millimetres written in decimal.
    std::map<std::string, std::string> inchs;
};

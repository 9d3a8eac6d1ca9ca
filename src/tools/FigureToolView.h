#pragma once

#include "ToolView.h"

namespace platform {
class GestureRecognizer;
}

// A tool whose whole figure is the one thing that moves: one finger drags it by the finger's
// displacement, two fingers pinch its size. The drag is shared; the pinch arithmetic is each
// tool's own.
class FigureToolView : public ToolView {
public:
    // The relative drag of the figure's centre. While `locked` is set they do nothing at all.
    void touchesBegan(const platform::TouchSet&, const platform::Event*) override;
    void touchesMoved(const platform::TouchSet&, const platform::Event*) override;
    // Commits the last moved position; the last move has already asked for the redraw.
    void touchesEnded(const platform::TouchSet&, const platform::Event*) override;
    // A drag whose end was lost commits where its last move put the figure, so the next drag
    // starts where it is shown.
    void touchesCancelled(const platform::TouchSet&, const platform::Event*) override;

    // The action of the view's pinch recogniser.
    virtual void handlePinch(platform::GestureRecognizer* recognizer) = 0;

    // The figure as the user sees it, for tests: where it is now and where the last drag left it.
    Point figureCenter() const { return center; }
    Point committedCenter() const { return endPoint; }

    // A float cut toward zero to a 32-bit integer. What has no whole value of that range is
    // given one instead of undefined behaviour: NaN gives 0, anything beyond the range the
    // nearest end of it.
    static int truncatedToInt(double value);
    // The distance between touch 0 and touch 1 of a pinch, cut toward zero to whole points.
    static int wholeFingerDistance(const platform::GestureRecognizer&, const platform::View* view);

protected:
    // Centres the figure in the frame (its origin is not added) and attaches the pinch recogniser.
    explicit FigureToolView(Rect frame);

    Point center;
    Point lastPoint;
    Point endPoint;
};

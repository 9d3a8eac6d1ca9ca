/*
 * Draws a dashed circle and works out its radius, diameter and circumference from the radius in
 * points. A pinch alters the radius and asks for a redraw, and that drawing pass refreshes the
 * outline and the three labels together. Dragging comes from the base class, which moves the
 * `center` read here; `locked` stops the drag but not the pinch.
 */
#include "CircleView.h"

#include "platform/Format.h"
#include "platform/GestureRecognizer.h"

#include <cmath>

using namespace platform;

CircleView::CircleView(Rect frame)
    : FigureToolView(frame)
{
    _metric = 0;
    radius = lastRadius = endRadius = 40.0f;
    rLable = makeBorderedLabel({ 90, 30 }, 12.0f);
    lLabel = makeBorderedLabel({ 90, 30 }, 12.0f);
    mLabel = makeBorderedLabel({ 90, 30 }, 12.0f);
    addSubview(rLable);
    addSubview(lLabel);
    addSubview(mLabel);
    locked = false;
}

void CircleView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    context.setFillColor(bgColor());
    context.fillRect(rect);
    // This tool sets its dash before the width and the colour; the stroke is the same.
    setMeasurementDash(context);
    context.setLineWidth(lineWidth());
    context.setStrokeColor(lineColor());
    context.addArc(center, radius, 0.0f, 6.2831855f, 0);

    // NOTE: 45.0 is taken as radians on purpose: the upper labels sit about 58 degrees above the
    // horizontal, and reading it as degrees would move them.
    float r = radius;
    // With r = 40, a is about 23.6 and b about 38.3, so the upper labels centre about 63.6 points
    // to either side and 63.3 above the circle's centre.
    float a = cosf(45.0f) * (r + 5.0f);
    float b = sinf(45.0f) * (r + 5.0f);

    float k = 1.0f / ppi;
    // At 163 points per inch, r = 40 is about 0.245 inches and shows as R=6.23mm, D=12.47mm and
    // L=39.16mm.
    float inches = r * k;
    float diameter = 2.0f * inches;
    float circumference = static_cast<float>(6.283185307179586 * static_cast<double>(inches));
    if (_metric == 0) {
        rLable->setText(stringWithFormat("R=%.02fmm", static_cast<double>(inches / kInchesPerMillimetre)));
        lLabel->setText(stringWithFormat("D=%.02fmm", static_cast<double>(diameter / kInchesPerMillimetre)));
        mLabel->setText(stringWithFormat("L=%.02fmm", static_cast<double>(circumference / kInchesPerMillimetre)));
    } else {
        rLable->setText(stringWithFormat("R=%.02f\"", static_cast<double>(inches)));
        lLabel->setText(stringWithFormat("D=%.02f\"", static_cast<double>(diameter)));
        mLabel->setText(stringWithFormat("L=%.02f\"", static_cast<double>(circumference)));
    }

    float cx = center.x, cy = center.y;
    rLable->setCenter({ cx + (a + 40.0f), cy - (b + 25.0f) });
    lLabel->setCenter({ cx - (a + 40.0f), cy - (b + 25.0f) });
    mLabel->setCenter({ cx, (cy + r) + 30.0f });

    context.strokePath();
}

void CircleView::handlePinch(GestureRecognizer* g)
{
    // The distance needs touches 0 and 1, so a report with any other count changes nothing.
    if (g->numberOfTouches() != 2)
        return;
    float d = static_cast<float>(wholeFingerDistance(*g, this));
    if (g->stateValue() == 1)
        lastRadius = d;
    // From a committed 40, fingers going from 100 to 130 points apart give 70; from 100 to 50 the
    // sum is -10, which fabsf turns into 10.
    if (g->stateValue() == 2)
        radius = fabsf(endRadius + (d - lastRadius));
    if (g->stateValue() == 3) {
        endRadius = radius;
        lastRadius = d;
    }
    setNeedsDisplay();
}

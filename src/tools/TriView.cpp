#include "TriView.h"

#include "platform/Format.h"
#include "platform/GestureRecognizer.h"

#include <cmath>

using namespace platform;

TriView::TriView(Rect frame)
    : CornerToolView(frame)
{
    radius = 250.0f;
    float w = frame.size.width, h = frame.size.height;
    // A 250-point base at the bottom and the apex 250 points above it, centred in the area.
    center[0] = { w / 2.0f - radius / 2.0f, h / 2.0f + radius / 2.0f };
    center[1] = { w / 2.0f + radius / 2.0f, h / 2.0f + radius / 2.0f };
    center[2] = { w / 2.0f, h / 2.0f - radius / 2.0f };

    buildCorners(Action<Button*>(this, &TriView::updateActiveButton));
    addDoubleTap({ this, [this](GestureRecognizer*) { select2Points(); } });
    locked = false;
}

void TriView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    drawPrologue(context, rect);

    strokeOutline(context);

    for (size_t i = 0; i < labels.size(); ++i) {
        // The base is labelled below its line and the other two sides above theirs, so all
        // three labels lie outside the upright triangle.
        float push = i == 0 ? 90.0f : -90.0f;
        angs[i] = measureSide(*labels[i], center[i], center[(i + 1) % 3], push);
        angles[i]->setCenter(center[i]);
    }

    // Interior angles by the law of cosines. Nothing is clamped: a flat or collapsed triangle
    // shows what the arithmetic gives.
    float s1 = powf(angs[1], 2.0f);
    float s2 = powf(angs[2], 2.0f);
    float s0 = powf(angs[0], 2.0f);
    float a0 = acosf(((s2 + s0) - s1) / ((2 * angs[2]) * angs[0]));
    float a1 = acosf(((s1 + s0) - s2) / ((2 * angs[1]) * angs[0]));
    float a2 = acosf(((s1 + s2) - s0) / ((2 * angs[1]) * angs[2]));
    angles[0]->setText(stringWithFormat("∡=%.01f°", static_cast<double>(r2d(a0))));
    angles[1]->setText(stringWithFormat("∡=%.01f°", static_cast<double>(r2d(a1))));
    angles[2]->setText(stringWithFormat("∡=%.01f°", static_cast<double>(r2d(a2))));
}

void TriView::updateActiveButton(Button* sender)
{
    // The touched corner becomes the only one that moves.
    for (size_t k = 0; k < buttons.size(); ++k)
        setHandleSelected(*buttons[k], sender->tag() == static_cast<int>(k));
}

void TriView::select2Points() { toggleAllHandles(); }

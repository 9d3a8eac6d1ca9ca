#include "BoltView.h"

#include "platform/Format.h"
#include "platform/GestureRecognizer.h"

#include <cmath>
#include <cstdint>
#include <numbers>

using namespace platform;

// Spanner sizes in whole millimetres and the nominal inch size each stands for.
static constexpr const char* kInchSizes[][2] = {
    { "8", "5/16\"" },
    { "10", "3/8\"" },
    { "11", "7/16\"" },
    { "13", "1/2\"" },
    { "14", "9/16\"" },
    { "16", "5/8\"" },
    { "19", "3/4\"" },
    { "21", "13/16\"" },
    { "22", "7/8\"" },
    { "24", "15/16\"" },
    { "25", "1\"" },
    { "29", "1-1/8\"" },
    { "32", "1-1/4\"" },
    { "34", "1-5/16\"" },
    { "35", "1-3/8\"" },
    { "38", "1-1/2\"" },
    { "41", "1-5/8\"" },
    // NOTE: this row reads "1=11/16\"" with "=": the table is the label text users see and the
// tests compare, character for character, so it is kept as it stands.
    { "43", "1=11/16\"" },
    { "45", "1-3/4\"" },
    { "48", "1-7/8\"" },
    { "51", "2\"" },
    { "57", "2-1/4\"" },
    { "64", "2-1/2\"" },
    { "67", "2-5/8\"" },
    { "70", "2-3/4\"" },
    { "75", "2-15/16\"" },
    { "76", "3\"" },
    { "80", "3-1/8\"" },
    { "83", "3-1/4\"" },
    { "89", "3-1/2\"" },
    { "95", "3-3/4\"" },
    { "99", "3-7/8\"" },
    { "102", "4\"" },
    { "108", "4-1/4\"" },
    { "114", "4-1/2\"" },
    { "118", "4-5/8\"" },
};

BoltView::BoltView(Rect frame)
    : FigureToolView(frame)
{
    radius = lastRadius = endRadius = 40;
    rLable = makeBorderedLabel({ 70, 30 }, 12.0f);
    lLabel = makeBorderedLabel({ 70, 30 }, 12.0f);
    addSubview(rLable);
    addSubview(lLabel);
    for (auto& [millimetres, inches] : kInchSizes)
        inchs[millimetres] = inches;
    locked = false;
}

void BoltView::drawRect(Rect rect)
{
    GraphicsContext& context = *currentGraphicsContext();
    drawPrologue(context, rect);

    float r = static_cast<float>(radius);
    context.moveTo({ center.x + r, center.y });
    for (int i = 1; i <= 6; ++i) {
        float a = static_cast<float>(std::numbers::pi / 2 + ((i * 2.0) * std::numbers::pi) / 6.0);
        // The sine gives x and the cosine y, which puts the flats at top and bottom.
        float x = r * sinf(a) + center.x;
        float y = r * cosf(a) + center.y;
        context.addLineTo({ x, y });
        points[static_cast<size_t>(i)] = { x, y };
    }

    // Across flats: from the upper-right corner to the lower-right one.
    float s = hypotf(points[1].x - points[5].x, points[1].y - points[5].y);
    float inches = s / ppi;
    float m = inches / kInchesPerMillimetre;
    rLable->setText(stringWithFormat("%.02fmm", static_cast<double>(m)));
    rLable->setCenter({ points[1].x + 50, points[1].y - 28 });

    // The key is the whole number of millimetres at or below m. A value without one (NaN, or
    // beyond the 32-bit range) gets 0 or the range's end, neither of which is in the table, so
    // it shows in decimal inches.
    std::string key = stringWithFormat("%d", truncatedToInt(std::floor(static_cast<double>(m))));
    auto entry = inchs.find(key);
    if (entry != inchs.end())
        lLabel->setText(entry->second);
    else
        lLabel->setText(stringWithFormat("%.02f\"", static_cast<double>(m * kInchesPerMillimetre)));
    lLabel->setCenter({ points[2].x - 50, points[2].y - 28 });

    context.closePath();
    context.drawPath(PathDrawingMode::Stroke);

    // Solid leader ticks from the two upper corners towards the labels.
    context.setLineWidth(2.0f);
    context.setLineDash(0, nullptr, 0);
    context.moveTo({ points[1].x + 5, points[1].y - 5 });
    context.addLineTo({ points[1].x + 16, points[1].y - 16 });
    context.moveTo({ points[2].x - 5, points[2].y - 5 });
    context.addLineTo({ points[2].x - 16, points[2].y - 16 });
    context.closePath();
    context.drawPath(PathDrawingMode::Stroke);
}

void BoltView::handlePinch(GestureRecognizer* g)
{
    if (g->numberOfTouches() != 2)
        return;
    int d = wholeFingerDistance(*g, this);
    if (g->stateValue() == 1)
        lastRadius = d;
    if (g->stateValue() == 2) {
        // The sum is taken wide so that it cannot overflow; within 32 bits it is the same sum.
        std::int64_t sum = (static_cast<std::int64_t>(d) - lastRadius) + endRadius;
        radius = truncatedToInt(fabsf(static_cast<float>(sum)));
    }
    if (g->stateValue() == 3) {
        endRadius = radius;
        lastRadius = d;
    }
    setNeedsDisplay();
}

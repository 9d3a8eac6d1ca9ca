#include "UIPinView.h"

#include "platform/GraphicsContext.h"

using platform::Point;

UIPinView::UIPinView(platform::Rect frame)
    : View(frame)
{
    setBackgroundColor(platform::Color::clearColor());
    _lineWidth = 3.0f;
}

void UIPinView::drawRect(platform::Rect rect)
{
    platform::GraphicsContext* context = platform::currentGraphicsContext();
    if (!context)
        return;
    float W = rect.size.width;
    float H = rect.size.height;
    float R = _cornerRadius.load();

    context->setShouldAntialias(true);
    context->setStrokeColor(_strokeColor);
    context->setFillColor(_bgColor);
    context->setLineWidth(_lineWidth.load());

    // Each corner is one curve whose control points sit half the radius from the corner's
    // vertex, along the two edges that meet there.
    context->beginPath();
    context->moveTo({ R, 0.0f });
    context->addLineTo({ W - R, 0.0f });
    context->addCurveTo({ W - R / 2.0f, 0.0f }, { W, R / 2.0f }, { W, R });
    context->addLineTo({ W, H - R - 15.0f });
    context->addCurveTo({ W, H - R / 2.0f - 15.0f }, { W - R / 2.0f, H - 15.0f }, { W - R, H - 15.0f });
    context->addLineTo({ W / 2.0f + 10.0f, H - 15.0f });
    context->addLineTo({ W / 2.0f, H });
    context->addLineTo({ W / 2.0f - 10.0f, H - 15.0f });
    context->addLineTo({ R, H - 15.0f });
    context->addCurveTo({ R / 2.0f, H - 15.0f }, { 0.0f, H - R / 2.0f - 15.0f }, { 0.0f, H - R - 15.0f });
    context->addLineTo({ 0.0f, R });
    context->addCurveTo({ 0.0f, R / 2.0f }, { R / 2.0f, 0.0f }, { R, 0.0f });
    // The outline is filled, never stroked: the stroke colour and line width stay unseen.
    context->fillPath();
}

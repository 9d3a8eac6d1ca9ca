/*
 * A push button that turns touches into control events and sends them to its registered targets. A
 * touch sets the tracking flag and sends touch-down; lifting it near enough to the button sends
 * touch-up-inside, while a cancelled touch clears the flag and sends nothing. The title lives in a
 * label subview made on first use, and the image is drawn by the button itself.
 */
#include "platform/Button.h"

#include <algorithm>

namespace platform {

// How far outside its bounds a lifted finger still counts as inside, as on touch platforms.
static constexpr float kTouchUpSlop = 20;

Button::Button(Rect frame, ButtonType type)
    : View(frame)
    , m_type(type)
{
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(Rect {}, type); }

void Button::setSelected(bool selected)
{
    m_selected = selected;
    invalidate();
}

// Creates the label on demand, so merely asking for it adds a subview; title() checks the pointer
// instead and leaves an untitled button without one.
Label& Button::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<Label>(bounds());
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setTextColor(Color::whiteColor());
        m_titleLabel->setFont(Font::boldSystemFontOfSize(15));
        m_titleLabel->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(m_titleLabel);
    }
    return *m_titleLabel;
}

void Button::setTitle(const std::string& title, unsigned)
{
    Label& label = titleLabel();
    // The label may have been made while the button still had the empty frame from buttonWithType,
    // so it is fitted to the present bounds here. The state argument is ignored: one title serves
    // all states.
    if (!(label.frame() == bounds()))
        label.setFrame(bounds());
    label.setText(title);
}

std::string Button::title() const { return m_titleLabel ? m_titleLabel->text() : std::string(); }

void Button::setTitleColor(const OptionalColor& color, unsigned) { titleLabel().setTextColor(color); }

void Button::setImage(std::shared_ptr<Image> image, unsigned)
{
    m_image = std::move(image);
    invalidate();
}

void Button::addTarget(Action<Button*> action, unsigned controlEvents)
{
    m_targets.push_back({ std::move(action), controlEvents });
}

void Button::sendActionsForControlEvents(unsigned controlEvents)
{
    // NOTE: The button keeps itself alive while its actions run; an action may remove it.
    auto protector = shared_from_this();
    // Works on a copy, so an action may add targets without disturbing the loop; those added take
    // part from the next event on.
    auto targets = m_targets;
    for (auto& target : targets) {
        // Events are bit flags, so one target can be registered for several of them.
        if (target.events & controlEvents)
            target.action(this);
    }
}

void Button::touchesBegan(const TouchSet& touches, const Event* event)
{
    // shared_from_this needs the button to be owned by a shared pointer and throws otherwise. The
    // hold lasts until the base class call below, after actions that may have removed the button.
    auto protector = shared_from_this();
    m_tracking = true;
    sendActionsForControlEvents(ControlEventTouchDown);
    View::touchesBegan(touches, event);
}

void Button::touchesMoved(const TouchSet& touches, const Event* event) { View::touchesMoved(touches, event); }

void Button::touchesEnded(const TouchSet& touches, const Event* event)
{
    auto protector = shared_from_this();
    // The flag is cleared before any action runs, so an end without a matching begin, or one after
    // a cancel, sends nothing.
    bool wasTracking = std::exchange(m_tracking, false);
    if (wasTracking) {
        Point p = locationOfAnyTouch(touches, this);
        Rect b = bounds();
        // A 100 by 40 button with its bounds at the origin accepts points from -20 to 120 across
        // and -20 to 60 down.
        Rect slop = Rect::make(b.minX() - kTouchUpSlop, b.minY() - kTouchUpSlop, b.size.width + 2 * kTouchUpSlop,
            b.size.height + 2 * kTouchUpSlop);
        if (slop.contains(p))
            sendActionsForControlEvents(ControlEventTouchUpInside);
    }
    View::touchesEnded(touches, event);
}

void Button::touchesCancelled(const TouchSet& touches, const Event* event)
{
    m_tracking = false;
    View::touchesCancelled(touches, event);
}

void Button::renderContent(GraphicsContext& context, float)
{
    if (!m_image)
        return;
    Size size = m_image->size();
    Rect b = bounds();
    // Guards the divisions below against an image without width or height.
    if (!(size.width > 0 && size.height > 0))
        return;
    // Shown at its own size, or smaller to fit; a button of no size shows nothing.
    float fit = std::min(1.0f, std::min(b.size.width / size.width, b.size.height / size.height));
    // A 200 by 50 image in a 100 by 100 button gets fit 0.5 and is drawn 100 by 25, centred with
    // 37.5 above and below.
    float w = size.width * fit, h = size.height * fit;
    context.drawImage(*m_image, Rect::make(b.origin.x + (b.size.width - w) / 2, b.origin.y + (b.size.height - h) / 2, w, h));
}

}

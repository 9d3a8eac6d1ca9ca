#pragma once

#include "platform/Action.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/View.h"

#include <vector>

namespace platform {

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1,
    ControlEventTouchUpInside = 64,
};

enum class ButtonType { Custom = 0 };

// A button of the custom type: it shows its background, and its title or image for the normal
// state. After its own actions it passes the touch on to its superview, so a touch that goes
// down on a tool's handle also drags it.
class Button : public View {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type = ButtonType::Custom);

    bool isSelected() const { return m_selected; }
    void setSelected(bool);
    ButtonType buttonType() const { return m_type; }

    // Titles and images for the normal state (state 0).
    void setTitle(const std::string&, unsigned state = 0);
    std::string title() const;
    void setTitleColor(const OptionalColor&, unsigned state = 0);
    void setImage(std::shared_ptr<Image>, unsigned state = 0);
    const std::shared_ptr<Image>& image() const { return m_image; }
    Label& titleLabel();

    void addTarget(Action<Button*> action, unsigned controlEvents);
    void sendActionsForControlEvents(unsigned controlEvents);

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void touchesCancelled(const TouchSet&, const Event*) override;

protected:
    void renderContent(GraphicsContext&, float pixelScale) override;

private:
    struct Target {
        Action<Button*> action;
        unsigned events;
    };

    ButtonType m_type;
    bool m_selected { false };
    bool m_tracking { false };
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<Target> m_targets;
};

}

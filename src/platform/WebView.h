#pragma once

#include "platform/Label.h"
#include "platform/View.h"

#include <optional>
#include <string>

namespace platform {

// A page's embedded frame as its iframe element gives it.
struct EmbeddedFrame {
    Size size;
    std::string source; // the src attribute, entities decoded, resolved against the base address
};

// The iframe element of an HTML text: its width, height and src. Null when there is none.
// A missing or unusable width or height takes a browser's default size (300 by 150).
std::optional<EmbeddedFrame> parseEmbeddedFrame(const std::string& html);

// A web view for pages that embed one video. It keeps the page and base address it is given
// and shows the page's video frame at its size, with the video's address; a click on the frame
// opens that address in the desktop's browser.
class WebView : public View {
public:
    explicit WebView(Rect frame = {});

    void loadHTMLString(const std::string& html, const std::string& baseURL);
    const std::string& html() const { return m_html; }
    const std::string& baseURL() const { return m_baseURL; }
    const std::optional<EmbeddedFrame>& embeddedFrame() const { return m_frame; }
    // The frame's place in the view: the page's top left corner.
    Rect embeddedFrameRect() const;

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override { }
    void touchesEnded(const TouchSet&, const Event*) override;
    void touchesCancelled(const TouchSet&, const Event*) override { m_pressed = false; }

protected:
    void renderContent(GraphicsContext&, float pixelScale) override;

private:
    bool frameContains(const TouchSet&) const;

    std::string m_html;
    std::string m_baseURL;
    std::optional<EmbeddedFrame> m_frame;
    std::shared_ptr<Label> m_addressLabel;
    bool m_pressed { false };
};

}

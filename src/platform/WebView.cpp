/*
 * Stands in for a web page by showing just the first iframe of an HTML string: a dark box with a
 * play symbol and the frame's address, which a tap hands to openURL. loadHTMLString parses the tag
 * into m_frame and rebuilds the address label. Drawing, label placement and hit testing then all
 * take their geometry from embeddedFrameRect, so they agree. Without an iframe m_frame is empty,
 * nothing is drawn over the background and taps do nothing.
 */
#include "platform/WebView.h"

#include "platform/Browser.h"
#include "platform/URL.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform {

static constexpr Size kDefaultFrameSize { 300, 150 };
static constexpr float kPlayWidth = 68;
static constexpr float kPlayHeight = 48;
static constexpr float kAddressHeight = 20;

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// unsigned char parameters matter: std::tolower is undefined for negative values, which bytes
// above 127 can be.
static bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Expects a valid code point; decodeEntities filters out surrogates and values past 0x10FFFF
// before calling. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
static void appendUTF8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character references an attribute value may hold; anything else stays as written.
static std::string decodeEntities(std::string_view text)
{
    static const std::pair<std::string_view, char> named[] = {
        { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' },
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // At most nine characters may stand between the ampersand and the semicolon, so a bare
        // ampersand in a long address is not paired with a distant semicolon.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        std::string_view name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits(name.substr(hex ? 2 : 1));
            char* end = nullptr;
            unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The whole of the digits must parse, so "&#12x;" stays as written, as do zero,
            // surrogates and values beyond Unicode. "&#x26;" gives 0x26, an ampersand.
            if (!digits.empty() && *end == '\0' && cp > 0 && cp < 0x110000 && !(cp >= 0xD800 && cp < 0xE000)) {
                appendUTF8(out, cp);
                done = true;
            }
        } else {
            for (auto& [entity, c] : named) {
                if (name == entity) {
                    out += c;
                    done = true;
                }
            }
        }
        // Jumping to the semicolon leaves the decoded text unscanned, so "&amp;lt;" becomes "&lt;"
        // and no further. A failed reference emits just its ampersand, and the rest follows as
        // plain text.
        if (done)
            i = semi;
        else
            out += text[i];
    }
    return out;
}

// A length attribute in CSS pixels ("310.000000", "310", "310px"); null when unusable.
static std::optional<float> parseLength(const std::string& value)
{
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    // No digits at all leaves end at the start. strtof also accepts "inf" and "nan" and overflows
    // to infinity, which isfinite turns away.
    if (end == value.c_str() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    std::string_view unit(end);
    if (!unit.empty() && !equalsIgnoringCase(unit, "px"))
        return std::nullopt;
    return v;
}

// Scans the text directly rather than building a document. With <iframe width="310px" src=a/b> the
// result is 310 by 150 with source "a/b". A tag cut off by the end of the text still yields a
// frame with what was read so far.
std::optional<EmbeddedFrame> parseEmbeddedFrame(const std::string& html)
{
    std::string_view page(html);
    size_t at = std::string_view::npos;
    for (size_t i = 0; i + 7 <= page.size(); ++i) {
        // The character after the name must not be a letter or digit, so "<iframes" does not
        // match.
        if (page[i] == '<' && equalsIgnoringCase(page.substr(i + 1, 6), "iframe")
            && (i + 7 == page.size() || !std::isalnum(static_cast<unsigned char>(page[i + 7])))) {
            at = i + 7;
            break;
        }
    }
    if (at == std::string_view::npos)
        return std::nullopt;

    EmbeddedFrame frame { kDefaultFrameSize, {} };
    size_t i = at;
    auto skipSpace = [&] {
        while (i < page.size() && std::isspace(static_cast<unsigned char>(page[i])))
            ++i;
    };
    for (;;) {
        skipSpace();
        if (i >= page.size() || page[i] == '>' || page[i] == '/')
            break;
        size_t nameStart = i;
        while (i < page.size() && !std::isspace(static_cast<unsigned char>(page[i])) && page[i] != '='
            && page[i] != '>' && page[i] != '/')
            ++i;
        std::string_view name = page.substr(nameStart, i - nameStart);
        // Space is allowed on both sides of the equals sign. An attribute without one keeps an
        // empty value.
        skipSpace();
        std::string value;
        if (i < page.size() && page[i] == '=') {
            ++i;
            skipSpace();
            if (i < page.size() && (page[i] == '\'' || page[i] == '"')) {
                char quote = page[i++];
                size_t close = page.find(quote, i);
                if (close == std::string_view::npos)
                    close = page.size();
                value = decodeEntities(page.substr(i, close - i));
                // An unclosed quote runs to the end of the text, where close + 1 would lie past
                // it.
                i = std::min(close + 1, page.size());
            } else {
                size_t start = i;
                // A slash does not end an unquoted value, unlike a name, so addresses survive
                // whole.
                while (i < page.size() && !std::isspace(static_cast<unsigned char>(page[i])) && page[i] != '>')
                    ++i;
                value = decodeEntities(page.substr(start, i - start));
            }
        }
        // Each side falls back on its own: width="50%" gives 300 without disturbing a usable
        // height. A repeated attribute overwrites the earlier one.
        if (equalsIgnoringCase(name, "width")) {
            frame.size.width = parseLength(value).value_or(kDefaultFrameSize.width);
        } else if (equalsIgnoringCase(name, "height")) {
            frame.size.height = parseLength(value).value_or(kDefaultFrameSize.height);
        } else if (equalsIgnoringCase(name, "src")) {
            frame.source = value;
        } else if (name.empty()) {
            ++i; // a stray character; move on
        }
    }
    return frame;
}

WebView::WebView(Rect frame)
    : View(frame)
{
    // renderContent paints only inside the embedded frame, so this white is what shows around it.
    setBackgroundColor(Color::whiteColor());
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_html = html;
    m_baseURL = baseURL;
    m_frame = parseEmbeddedFrame(html);
    if (m_frame)
        m_frame->source = resolveAgainstBase(m_frame->source, baseURL);
    // Forgets a press begun on the previous content, so that lifting the finger cannot open the
    // new address.
    m_pressed = false;

    if (m_addressLabel) {
        m_addressLabel->removeFromSuperview();
        m_addressLabel = nullptr;
    }
    if (m_frame) {
        // In a frame 150 high the symbol ends at 99 and the label starts at 107. At 110 high it
        // moves up to 86 to keep its bottom margin; at 60 it stays at 56, clear of the symbol, and
        // runs past the frame's bottom.
        Rect r = embeddedFrameRect();
        // Below the play symbol, and inside the frame where there is room.
        float textY = std::max(r.midY() + kPlayHeight / 2 + 2,
            std::min(r.midY() + kPlayHeight / 2 + 8, r.maxY() - kAddressHeight - 4));
        m_addressLabel = std::make_shared<Label>(Rect::make(r.minX() + 8, textY, std::max(0.0f, r.size.width - 16),
            kAddressHeight));
        m_addressLabel->setText(m_frame->source);
        m_addressLabel->setTextColor(Color::colorWithWhite(0.85f, 1));
        m_addressLabel->setFont(Font::systemFontOfSize(12));
        m_addressLabel->setTextAlignment(TextAlignment::Center);
        addSubview(m_addressLabel);
    }
    invalidate();
}

// The frame sits at the view's top left corner, wherever its tag stood in the HTML.
Rect WebView::embeddedFrameRect() const
{
    if (!m_frame)
        return {};
    return Rect::make(0, 0, m_frame->size.width, m_frame->size.height);
}

bool WebView::frameContains(const TouchSet& touches) const
{
    return m_frame && embeddedFrameRect().contains(locationOfAnyTouch(touches, this));
}

void WebView::touchesBegan(const TouchSet& touches, const Event*) { m_pressed = frameContains(touches); }

void WebView::touchesEnded(const TouchSet& touches, const Event*)
{
    // The exchange comes first so that the press is cleared even when the touch ends outside the
    // frame. A click needs both its start and its end inside.
    bool click = std::exchange(m_pressed, false) && frameContains(touches);
    if (click)
        openURL(m_frame->source);
}

void WebView::renderContent(GraphicsContext& context, float)
{
    if (!m_frame)
        return;
    Rect r = embeddedFrameRect();
    context.saveGState();
    // Keeps the symbol, whose size is fixed, from spilling out of a smaller frame.
    context.clipToRect(r);
    context.setFillColor(Color::colorWithRed(23 / 255.0f, 23 / 255.0f, 26 / 255.0f, 1));
    context.fillRect(r);

    // A play symbol in the middle of the frame, as video players show before playing.
    float cx = r.midX(), cy = r.midY();
    float left = cx - kPlayWidth / 2, top = cy - kPlayHeight / 2, right = cx + kPlayWidth / 2,
          bottom = cy + kPlayHeight / 2, radius = 12;
    const float pi = static_cast<float>(M_PI);
    // Four quarter circles, clockwise from the top right; joining each to the next makes the
    // straight sides, and closePath the last one. In a 300 by 150 frame the shape spans 116 to 184
    // across and 51 to 99 down.
    context.beginPath();
    context.addArc({ right - radius, top + radius }, radius, -pi / 2, 0, 0);
    context.addArc({ right - radius, bottom - radius }, radius, 0, pi / 2, 0);
    context.addArc({ left + radius, bottom - radius }, radius, pi / 2, pi, 0);
    context.addArc({ left + radius, top + radius }, radius, pi, 3 * pi / 2, 0);
    context.closePath();
    context.setFillColor(Color::colorWithWhite(1, 0.22f));
    context.fillPath();
    // The triangle reaches 9 left of the centre but 14 right, because its weight lies towards the
    // flat side and equal reaches would look off centre.
    context.moveTo({ cx - 9, cy - 12 });
    context.addLineTo({ cx + 14, cy });
    context.addLineTo({ cx - 9, cy + 12 });
    context.closePath();
    context.setFillColor(Color::whiteColor());
    context.fillPath();
    context.restoreGState();
}

}

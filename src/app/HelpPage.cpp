#include "HelpPage.h"

#include "platform/Format.h"
#include "platform/URL.h"

// The address goes into the page as configured, parameters and their '&' included. Only what
// could end the single-quoted attribute or open a tag is written as a character reference: the
// attribute's quote, the other quote, '<' and '>'.
static std::string quoteInAttribute(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\'': out += "&#39;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string helpPageHTML(float winW, const std::string& videoURL)
{
    double width = static_cast<double>(winW);
    return platform::stringWithFormat("<iframe width='%f' height='%f' src='", width, width / 1.7777778)
        + quoteInAttribute(videoURL) + "' frameborder='0'></iframe>";
}

std::string helpPageBaseURL(const std::string& videoURL)
{
    auto url = platform::URL::parse(videoURL);
    if (!url || url->host.empty())
        return {};
    return url->siteRoot();
}

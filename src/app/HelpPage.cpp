#include "HelpPage.h"

#include "platform/Format.h"
#include "platform/URL.h"
#include "platform/WebView.h"

std::string helpPageHTML(float winW, const std::string& videoURL)
{
    double width = static_cast<double>(winW);
    return platform::stringWithFormat("<iframe width='%f' height='%f' src='", width, width / 1.7777778)
        + platform::escapeHTMLAttribute(videoURL) + "' frameborder='0'></iframe>";
}

std::string helpPageBaseURL(const std::string& videoURL)
{
    auto url = platform::URL::parse(videoURL);
    if (!url || url->host.empty())
        return {};
    return url->siteRoot();
}

/*
 * Splits addresses by searching for their delimiters, and builds the web-address check and the
 * resolving of references on that one parser. Text that doesn't fit the pattern gives null from
 * the parser; the check then answers false, and the resolver hands the reference back unchanged.
 */
#include "platform/URL.h"

#include <algorithm>
#include <cctype>

namespace platform {

static bool isSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

static std::string lowercase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<URL> URL::parse(const std::string& text)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar))
        return std::nullopt;
    // This turns away "mailto:x". For text that ends at the colon, compare sees an empty piece,
    // which doesn't match either.
    if (text.compare(colon + 1, 2, "//") != 0)
        return std::nullopt;

    URL url;
    url.scheme = text.substr(0, colon);
    size_t start = colon + 3;
    size_t end = text.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = text.size();
    url.authority = text.substr(start, end - start);
    url.rest = text.substr(end);

    std::string hostPort = url.authority;
    // The last '@' ends the user information, so "a@b@host" gives "host".
    if (size_t at = hostPort.rfind('@'); at != std::string::npos)
        hostPort = hostPort.substr(at + 1);
    // A bracketed IPv6 literal holds colons of its own.
    size_t portColon = std::string::npos;
    if (!hostPort.empty() && hostPort[0] == '[') {
        size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':')
                return std::nullopt;
            portColon = close + 1;
        }
    } else {
        portColon = hostPort.find(':');
    }
    // "host:" passes with an empty port, while "host:80:90" fails because its port would be
    // "80:90".
    if (portColon != std::string::npos) {
        url.port = hostPort.substr(portColon + 1);
        hostPort.resize(portColon);
        if (!std::all_of(url.port.begin(), url.port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
    }
    url.host = hostPort;
    return url;
}

std::string URL::siteRoot() const
{
    std::string root = scheme + "://" + host;
    if (!port.empty())
        root += ":" + port;
    return root;
}

bool isWebAddress(const std::string& address)
{
    // The bytes are taken as unsigned, since a signed char would make those of non-ASCII letters
    // negative and so count them as control characters.
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    auto url = URL::parse(address);
    if (!url || url->host.empty())
        return false;
    std::string scheme = lowercase(url->scheme);
    return scheme == "http" || scheme == "https";
}

std::string resolveAgainstBase(const std::string& reference, const std::string& base)
{
    if (URL::parse(reference) || reference.empty())
        return reference;
    auto baseURL = URL::parse(base);
    if (!baseURL)
        return reference;
    // Tested before the single slash, which such a reference also starts with.
    if (reference.starts_with("//"))
        return baseURL->scheme + ":" + reference;
    if (reference.starts_with("/"))
        return baseURL->scheme + "://" + baseURL->authority + reference;
    std::string directory = base;
    if (baseURL->rest.empty())
        directory += "/";
    else
        directory.resize(directory.rfind('/') + 1);
    return directory + reference;
}

}

#pragma once

#include <optional>
#include <string>

namespace platform {

// An absolute address split into the parts the app needs. Nothing is decoded or normalised:
// each part is the text as given.
struct URL {
    std::string scheme;    // "https"
    std::string authority; // "user@host:port", may be empty ("file:///x")
    std::string host;      // the authority without user information and port
    std::string port;      // digits only, or empty
    std::string rest;      // path, query and fragment

    // Null for text that is not an absolute address with a "scheme://" prefix.
    static std::optional<URL> parse(const std::string&);

    // Scheme, "://", host and port: the root of the address's site.
    std::string siteRoot() const;
};

// Whether `address` is an http or https address with a host and nothing unprintable in it:
// the only kind the app hands to the desktop's browser.
bool isWebAddress(const std::string& address);

// `reference` as a page with base address `base` would resolve it: absolute addresses as they
// are, "//host/..." with the base's scheme, "/path" on the base's site, anything else after it.
std::string resolveAgainstBase(const std::string& reference, const std::string& base);

}

#pragma once

#include <string>

// The help screen's page: a single iframe that embeds the help video `winW` points wide in a
// 16:9 frame. The address stands as configured; only quotes, < and > become character
// references, so whatever it holds stays inside its src attribute.
std::string helpPageHTML(float winW, const std::string& videoURL);

// The help page's base address: the scheme and host (and port) of the video's address, with no
// path and no trailing slash; empty when the address has no scheme and host.
std::string helpPageBaseURL(const std::string& videoURL);

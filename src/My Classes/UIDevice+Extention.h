#pragma once

#include <string>

// The device's hardware model identifier, its display name, and the points per inch of the
// screens that are not phones.
struct UIDeviceExtention {
    static std::string deviceCode();
    static std::string platformName();
    static float ppiForDevice();
};

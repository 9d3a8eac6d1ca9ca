#pragma once

#include <string>

// The device's hardware model identifier, its display name, and the points per inch of the
// screens that are not phones.
struct UIDeviceExtention {
    static std::string deviceCode();
    static std::string platformName();
    static float ppiForDevice();
    // The points per inch of this device's screen, phone or not: what the tools measure in and
    // what the window scales points by.
    static float pointsPerInch();
};

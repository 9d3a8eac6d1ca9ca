/*
 * Reads the hardware model identifier and derives a display name and a screen density from it.
 * Both look-ups compare the whole identifier with a fixed table and have a fallback: the
 * identifier itself for the name, 132 for the density. The points per inch depend on the interface
 * idiom first, and the model is consulted when the device is not a phone.
 */
#include "UIDevice+Extention.h"

#include "platform/Device.h"

#include <array>
#include <cstring>
#include <utility>

static std::string machineIdentifier()
{
    platform::utsname systemInfo;
    platform::uname(&systemInfo);
    // The field is a fixed array; never read past it even if the system left it unterminated.
    return std::string(systemInfo.machine, strnlen(systemInfo.machine, sizeof(systemInfo.machine)));
}

std::string UIDeviceExtention::deviceCode() { return machineIdentifier(); }

std::string UIDeviceExtention::platformName()
{
    // Keep the array size equal to the number of rows. Spare slots would hold null pointers, which
    // the string comparison below cannot take.
    static const std::array<std::pair<const char*, const char*>, 32> names { {
        { "iPhone1,1", "iPhone 1G" },
        { "iPhone1,2", "iPhone 3G" },
        { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" },
        { "iPhone3,2", "Verizon iPhone 4" },
        { "iPhone4,1", "iPhone 4S" },
        { "iPhone5,1", "iPhone 5" },
        { "iPhone5,2", "iPhone 5" },
        { "iPod1,1", "iPod Touch 1G" },
        { "iPod2,1", "iPod Touch 2G" },
        { "iPod3,1", "iPod Touch 3G" },
        { "iPod4,1", "iPod Touch 4G" },
        { "iPad1,1", "iPad" },
        { "iPad2,1", "iPad 2 (WiFi)" },
        { "iPad2,2", "iPad 2 (GSM)" },
        { "iPad2,3", "iPad 2 (CDMA)" },
        { "iPad2,4", "iPad 2 (WiFi) Rev A" },
        { "iPad2,5", "iPad Mini (WiFi)" },
        { "iPad2,6", "iPad Mini (GSM)" },
        { "iPad2,7", "iPad Mini (CDMA)" },
        { "iPad3,1", "iPad 3 (WiFi)" },
        { "iPad3,2", "iPad 3 (GSM)" },
        { "iPad3,3", "iPad 3 (CDMA)" },
        { "iPad3,4", "iPad 4 (WiFi)" },
        { "iPad3,5", "iPad 4 (GSM)" },
        { "iPad3,6", "iPad 4 (CDMA)" },
        { "iPad3,7", "iPad 4 (?)" },
        { "iPad4,1", "iPad Air (WiFi)" },
        { "iPad4,2", "iPad Air (Cellular)" },
        { "iPad4,4", "iPad mini 2G (WiFi)" },
        { "iPad4,5", "iPad mini 2G (Cellular)" },
        { "i386", "Simulator" },
    } };
    std::string platform = deviceCode();
    for (auto& [identifier, name] : names) {
        if (platform == identifier)
            return name;
    }
    // An identifier outside the table is returned unchanged, so "iPad9,9" shows as "iPad9,9".
    return platform;
}

// "iPad2,5" gives 163 and "iPad2,1" gives 132. A phone's identifier is not in the table and also
// gets 132, so code that may run on a phone should call pointsPerInch.
float UIDeviceExtention::ppiForDevice()
{
    // The small tablets have a phone's pixel density.
    static const std::array<const char*, 7> smallTablets { "iPad2,5", "iPad2,6", "iPad2,7", "iPad2,8", "iPad2,9",
        "iPad4,4", "iPad4,5" };
    std::string platform = machineIdentifier();
    for (auto* identifier : smallTablets) {
        if (platform == identifier)
            return 163.0f;
    }
    return 132.0f;
}

float UIDeviceExtention::pointsPerInch()
{
    // On a phone the density is known; tablets differ by model.
    if (platform::Device::currentDevice().userInterfaceIdiom() == platform::UserInterfaceIdiomPhone)
        return 163.0f;
    return ppiForDevice();
}

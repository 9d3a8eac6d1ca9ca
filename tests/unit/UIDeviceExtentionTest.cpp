#include "UIDevice+Extention.h"
#include "support/ToolHarness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/utsname.h>

using testing_support::DeviceScope;

namespace {

struct ModelCase {
    const char* identifier;
    const char* name;
    float ppi;
};

const ModelCase kModels[] = {
    { "iPhone5,1", "iPhone 5", 132.0f },
    { "iPhone5,2", "iPhone 5", 132.0f },
    { "iPhone4,1", "iPhone 4S", 132.0f }, // a phone's 163 comes only from the idiom rule
    { "iPad3,7", "iPad 4 (?)", 132.0f },
    { "iPad2,8", "iPad2,8", 163.0f },     // in the density list, not in the name table
    { "iPad2,9", "iPad2,9", 163.0f },
    { "iPad2,5", "iPad Mini (WiFi)", 163.0f },
    { "iPad4,4", "iPad mini 2G (WiFi)", 163.0f },
    { "iPad4,5", "iPad mini 2G (Cellular)", 163.0f },
    { "iPad4,1", "iPad Air (WiFi)", 132.0f },
    { "iPad4,3", "iPad4,3", 132.0f },
    { "x86_64", "x86_64", 132.0f },
    { "i386", "Simulator", 132.0f },
    { "ipad2,5", "ipad2,5", 132.0f },     // comparison is exact, case included
    { "iPad2,5 ", "iPad2,5 ", 132.0f },
};

}

TEST(UIDeviceExtention, NamesAndDensitiesByModel)
{
    for (const auto& c : kModels) {
        SCOPED_TRACE(c.identifier);
        DeviceScope device(platform::UserInterfaceIdiomPad, c.identifier);
        EXPECT_EQ(UIDeviceExtention::deviceCode(), c.identifier);
        EXPECT_EQ(UIDeviceExtention::platformName(), c.name);
        EXPECT_EQ(UIDeviceExtention::ppiForDevice(), c.ppi);
    }
}

TEST(UIDeviceExtention, WithoutASimulatedModelReadsTheOperatingSystem)
{
    DeviceScope device(platform::UserInterfaceIdiomPad);
    struct utsname record;
    ASSERT_EQ(::uname(&record), 0);
    EXPECT_EQ(UIDeviceExtention::deviceCode(), record.machine);
    EXPECT_EQ(UIDeviceExtention::platformName(), record.machine); // a desktop's machine is in no table
    EXPECT_EQ(UIDeviceExtention::ppiForDevice(), 132.0f);
}

TEST(UIDeviceExtention, AModelOfUpTo255BytesComesBackWhole)
{
    // The command line takes identifiers of up to 255 bytes, more than Linux's own record holds.
    std::string ascii;
    for (int i = 0; ascii.size() < 255; ++i)
        ascii += "iPad" + std::to_string(i) + ",";
    ascii.resize(255);
    std::string utf8;
    while (utf8.size() + 3 <= 255)
        utf8 += "\u2221"; // three bytes each: 85 of them fill 255 bytes
    for (const std::string& model : { ascii, utf8, std::string(64, 'x'), std::string(65, 'y') }) {
        SCOPED_TRACE(model.size());
        DeviceScope device(platform::UserInterfaceIdiomPad, model);
        EXPECT_EQ(UIDeviceExtention::deviceCode(), model);
        EXPECT_EQ(UIDeviceExtention::platformName(), model);
        EXPECT_EQ(UIDeviceExtention::ppiForDevice(), 132.0f);
    }
    // The record the stand-in fills has the room of the field the identifier comes from.
    platform::utsname record;
    EXPECT_EQ(sizeof record.machine, 256u);
    DeviceScope device(platform::UserInterfaceIdiomPad, ascii);
    std::memset(&record, 'z', sizeof record);
    EXPECT_EQ(platform::uname(&record), 0);
    EXPECT_EQ(std::string(record.machine), ascii);
}

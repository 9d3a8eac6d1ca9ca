#pragma once

#include "platform/Geometry.h"

#include <string>

namespace platform {

enum UserInterfaceIdiom { UserInterfaceIdiomPhone = 0, UserInterfaceIdiomPad = 1 };

enum InterfaceOrientation {
    InterfaceOrientationPortrait = 1,
    InterfaceOrientationPortraitUpsideDown = 2,
    InterfaceOrientationLandscapeLeft = 3,
    InterfaceOrientationLandscapeRight = 4,
};

// Whether the screen stands upright in `orientation`, either way up.
constexpr bool isPortrait(int orientation)
{
    return orientation == InterfaceOrientationPortrait || orientation == InterfaceOrientationPortraitUpsideDown;
}

// The simulated device: its idiom, hardware model, orientation and screen. The command line
// chooses them; on a desktop the default is the pad idiom with the model that uname gives.
class Device {
public:
    static Device& currentDevice();

    int userInterfaceIdiom() const { return m_idiom; }
    void setUserInterfaceIdiom(int idiom) { m_idiom = idiom; }

    // An empty model means the operating system's own.
    const std::string& simulatedModel() const { return m_model; }
    void setSimulatedModel(std::string model) { m_model = std::move(model); }

    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

    // The screen's bounds in points, held upright.
    Size screenSize() const { return m_screenSize; }
    void setScreenSize(Size size) { m_screenSize = size; }

    // Back to the defaults, for tests.
    void reset();

private:
    int m_idiom { UserInterfaceIdiomPad };
    std::string m_model;
    int m_orientation { InterfaceOrientationPortrait };
    Size m_screenSize { 768, 1024 };
};

// The record that uname fills. Each field holds a NUL-terminated text of up to 255 bytes, more
// than Linux's own record has room for, so that any model identifier the command line takes
// comes back whole.
struct utsname {
    char sysname[256];
    char nodename[256];
    char release[256];
    char version[256];
    char machine[256];
};

// The operating system's uname, with the simulated model in its machine field when one is set.
// When the system's call fails the fields are empty texts.
int uname(utsname*);

struct Screen {
    static Screen mainScreen() { return {}; }
    Rect bounds() const
    {
        Size s = Device::currentDevice().screenSize();
        return Rect::make(0, 0, s.width, s.height);
    }
};

}

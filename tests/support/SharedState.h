#pragma once

#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

#include <memory>

namespace testing_support {

// Clears what an app leaves in the layer's shared objects (the settings store, the observers,
// the device's orientation and screen), so that the next launch in the same test starts afresh.
inline void resetSharedState()
{
    platform::UserDefaults::resetStandardUserDefaults();
    platform::NotificationCenter::defaultCenter().reset();
    platform::Device::currentDevice().reset();
}

// The same after an app has run, also letting go of what its delayed calls and animations hold.
inline void resetSharedStateAfterApp()
{
    platform::RunLoop::resetMain(std::make_shared<platform::ManualClock>());
    resetSharedState();
}

}

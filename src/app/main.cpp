#include "AppDelegate.h"
#include "UIDevice+Extention.h"
#include "platform/Device.h"
#include "platform/backend/ApplicationMain.h"

using namespace platform;

static float toolPointsPerInch()
{
    return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiomPhone ? 163.0f
                                                                                   : UIDeviceExtention::ppiForDevice();
}

int main(int argc, char** argv)
{
    return ApplicationMain(argc, argv, [] { return std::make_shared<AppDelegate>(); }, toolPointsPerInch);
}

/*
 * Starts the application, giving the platform a factory for the delegate and a pointsPerInch
 * function.
 */
#include "AppDelegate.h"
#include "UIDevice+Extention.h"
#include "platform/backend/ApplicationMain.h"

using namespace platform;

int main(int argc, char** argv)
{
    return ApplicationMain(
        argc, argv, [] { return std::make_shared<AppDelegate>(); }, UIDeviceExtention::pointsPerInch);
}

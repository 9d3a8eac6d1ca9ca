#pragma once

#include "platform/Application.h"

#include <functional>
#include <memory>

namespace platform {

using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// Runs the app: parses the command line, sets up the simulated device, and either opens the
// window or renders a snapshot. `pointsPerInch` gives the density the tools measure with, so a
// window inch is an inch on the glass.
int ApplicationMain(int argc, char** argv, DelegateFactory, std::function<float()> pointsPerInch);

}

#include "platform/Browser.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // No test ever starts a browser: a click that would open one is refused unless the test
    // records it (support/Recorders.h).
    platform::setCommandRunner([](const std::vector<std::string>& command) {
        std::fprintf(stderr, "test: refused to run %s\n", command.empty() ? "" : command[0].c_str());
        return false;
    });
    return RUN_ALL_TESTS();
}

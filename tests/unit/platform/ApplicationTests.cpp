/*
 * Checks which delegate calls Application makes, and in what order, as it is launched, sent to the
 * background, brought back and terminated. A recording delegate turns its callbacks into words in
 * a log, and the lifecycle tests compare that log whole, so an extra, missing or swapped call
 * fails. The rotation test works through the shared Device and NotificationCenter instead, and
 * therefore resets them before it ends.
 */
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class RecordingDelegate final : public ApplicationDelegate {
public:
    // push_back returns nothing, so the comma expression logs first and then yields true as the
    // answer.
    bool didFinishLaunching(Application&) override { return log.push_back("launch"), true; }
    void applicationDidBecomeActive(Application&) override { log.push_back("active"); }
    void applicationWillResignActive(Application&) override { log.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { log.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { log.push_back("foreground"); }
    void applicationWillTerminate(Application&) override { log.push_back("terminate"); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}

TEST(Application, LifecycleRunsInThePlatformsOrder)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    Application app(delegate);
    app.finishLaunching();
    EXPECT_EQ(delegate->log, (Log { "launch", "active" }));
    app.enterBackground();
    // The second call finds the application already in the background and must add nothing to the
    // log.
    app.enterBackground();
    EXPECT_EQ(delegate->log, (Log { "launch", "active", "resign", "background" }));
    app.enterForeground();
    EXPECT_EQ(delegate->log, (Log { "launch", "active", "resign", "background", "foreground", "active" }));
    delegate->log.clear();
    // Closing leaves through the background, and only once.
    app.terminate();
    app.terminate();
    EXPECT_EQ(delegate->log, (Log { "resign", "background", "terminate" }));
    EXPECT_EQ(app.state(), Application::State::Terminated);
}

TEST(Application, ClosingWhileInTheBackgroundOnlyTerminates)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    Application app(delegate);
    app.finishLaunching();
    app.enterBackground();
    // Drops the entries made so far, so a repeated resign or background from terminate would show.
    delegate->log.clear();
    app.terminate();
    EXPECT_EQ(delegate->log, (Log { "terminate" }));
}

TEST(Application, RotationReshapesTheWindowAndPostsTheNotification)
{
    Device::currentDevice().reset();
    Device::currentDevice().setScreenSize({ 320, 480 });
    auto delegate = std::make_shared<RecordingDelegate>();
    Application app(delegate);
    auto window = std::make_shared<Window>(Rect::make(0, 0, 320, 480));
    app.setKeyWindow(window);
    int posted = 0;
    Object observer;
    NotificationCenter::defaultCenter().addObserver(&observer, UIDeviceOrientationDidChangeNotification,
        [&](const Notification&) { ++posted; });
    // From upright, the order 3, 2, 4, 1 makes each turn swap the window's sides: 320 x 480 to 480
    // x 320 and back.
    struct Case {
        int orientation;
        Size size;
    } cases[] = { { 3, { 480, 320 } }, { 2, { 320, 480 } }, { 4, { 480, 320 } }, { 1, { 320, 480 } } };
    for (const Case& c : cases) {
        app.rotateTo(c.orientation);
        EXPECT_EQ(Device::currentDevice().orientation(), c.orientation);
        EXPECT_EQ(window->bounds().size, c.size);
        EXPECT_EQ(Device::currentDevice().screenSize(), (Size { 320, 480 })) << "the screen is held upright";
    }
    EXPECT_EQ(posted, 4);
    // The block refers to the local posted, while the shared centre outlives this test, so the
    // registration must go first.
    NotificationCenter::defaultCenter().reset();
    Device::currentDevice().reset();
}

#pragma once

#include "platform/LaunchOptions.h"
#include "platform/Object.h"
#include "platform/Window.h"

#include <memory>

namespace platform {

class Application;

// The app's side of the lifecycle.
class ApplicationDelegate : public Object {
public:
    virtual bool didFinishLaunching(Application&) = 0;
    virtual void applicationDidBecomeActive(Application&) { }
    virtual void applicationWillResignActive(Application&) { }
    virtual void applicationDidEnterBackground(Application&) { }
    virtual void applicationWillEnterForeground(Application&) { }
    virtual void applicationWillTerminate(Application&) { }
};

// The lifecycle as a touch platform runs it. On a desktop: launch, then active; minimised:
// resign active, then background; restored: foreground, then active; closing the window enters
// the background first and then terminates, so closing never loses a setting. Keyboard focus
// moving to another window is not a lifecycle event.
class Application {
public:
    enum class State { NotRunning, Active, Background, Terminated };

    explicit Application(std::shared_ptr<ApplicationDelegate>);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* sharedApplication();

    ApplicationDelegate& delegate() { return *m_delegate; }
    State state() const { return m_state; }

    Window* keyWindow() const { return m_keyWindow.get(); }
    void setKeyWindow(std::shared_ptr<Window>);

    void finishLaunching();
    void enterBackground();
    void enterForeground();
    void terminate();

    // The device's orientation notification, posted once after launch and at every rotation or
    // window resize.
    void postOrientationChange();

    // Turns the device to an interface orientation (1 to 4): the key window takes the screen's
    // shape as that orientation presents it (landscape swaps the sides) and the orientation
    // notification is posted.
    void rotateTo(int orientation);
    // The key window's size in points for an orientation of the device's screen.
    static Size windowSizeFor(int orientation);

private:
    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::shared_ptr<Window> m_keyWindow;
    State m_state { State::NotRunning };
};

}

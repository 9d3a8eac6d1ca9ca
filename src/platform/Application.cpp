/*
 * Drives the delegate through the lifecycle as a small state machine and handles rotation of the
 * key window. Each transition checks the current state first, so a repeated or misplaced call does
 * nothing.
 */
#include "platform/Application.h"

#include "platform/Device.h"
#include "platform/NotificationCenter.h"

namespace platform {

static Application* s_shared = nullptr;

Application::Application(std::shared_ptr<ApplicationDelegate> delegate)
    : m_delegate(std::move(delegate))
{
    s_shared = this;
}

Application::~Application()
{
    // Clears the shared pointer only if it still refers to this object, as a later instance may
    // have replaced it.
    if (s_shared == this)
        s_shared = nullptr;
}

Application* Application::sharedApplication() { return s_shared; }

void Application::setKeyWindow(std::shared_ptr<Window> window) { m_keyWindow = std::move(window); }

void Application::finishLaunching()
{
    if (m_state != State::NotRunning)
        return;
    m_delegate->didFinishLaunching(*this);
    m_state = State::Active;
    m_delegate->applicationDidBecomeActive(*this);
}

void Application::enterBackground()
{
    if (m_state != State::Active)
        return;
    // The delegate still sees Active while resigning and sees Background in the call after it.
    m_delegate->applicationWillResignActive(*this);
    m_state = State::Background;
    m_delegate->applicationDidEnterBackground(*this);
}

void Application::enterForeground()
{
    if (m_state != State::Background)
        return;
    m_delegate->applicationWillEnterForeground(*this);
    m_state = State::Active;
    m_delegate->applicationDidBecomeActive(*this);
}

void Application::terminate()
{
    if (m_state == State::Terminated || m_state == State::NotRunning)
        return;
    // From Active this sends the resign and background calls first; from Background it returns at
    // once and only the termination call follows.
    enterBackground();
    m_state = State::Terminated;
    m_delegate->applicationWillTerminate(*this);
}

void Application::postOrientationChange()
{
    NotificationCenter::defaultCenter().postNotificationName(UIDeviceOrientationDidChangeNotification);
}

}

namespace platform {

Size Application::windowSizeFor(int orientation)
{
    // A 320 by 480 screen gives 480 by 320 in landscape.
    Size upright = Device::currentDevice().screenSize();
    return isPortrait(orientation) ? upright : Size { upright.height, upright.width };
}

void Application::rotateTo(int orientation)
{
    // Orientation and window frame change before the notification goes out, so observers that lay
    // out in response read the new values.
    Device::currentDevice().setOrientation(orientation);
    if (m_keyWindow) {
        Size size = windowSizeFor(orientation);
        m_keyWindow->setFrame(Rect::make(0, 0, size.width, size.height));
    }
    postOrientationChange();
}

}

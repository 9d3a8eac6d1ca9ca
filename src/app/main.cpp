#include "LineView.h"
#include "UIDevice+Extention.h"
#include "platform/Application.h"
#include "platform/Device.h"

using namespace platform;

// Until the main screen exists, the window shows one line tool filling the screen.
class LineToolDelegate final : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application& app) override
    {
        Rect bounds = Screen::mainScreen().bounds();
        m_window = std::make_shared<Window>(bounds);
        app.setKeyWindow(m_window);
        auto line = std::make_shared<LineView>(bounds);
        line->updateLineColor(Color::whiteColor(), Color::colorWithRed(0, 160 / 255.0f, 1, 1));
        line->updateLineWidth(2);
        line->updateMetric(1);
        m_window->insertSubview(line, 0);
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<Window> m_window;
};

static float toolPointsPerInch()
{
    return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiomPhone ? 163.0f
                                                                                   : UIDeviceExtention::ppiForDevice();
}

int main(int argc, char** argv)
{
    return ApplicationMain(argc, argv, [] { return std::make_shared<LineToolDelegate>(); }, toolPointsPerInch);
}

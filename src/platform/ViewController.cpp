#include "platform/ViewController.h"

#include "platform/Device.h"

namespace platform {

ViewController::ViewController(std::string nibName)
    : m_nibName(std::move(nibName))
{
}

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        if (!m_view)
            m_view = std::make_shared<View>(Screen::mainScreen().bounds());
        viewDidLoad();
    }
    return m_view;
}

std::shared_ptr<View> ViewController::loadView()
{
    LoadedLayout layout = loadLayoutFile(m_nibName, m_connections);
    m_layoutObjects = std::move(layout.objects);
    return layout.view;
}

int ViewController::interfaceOrientation() const { return Device::currentDevice().orientation(); }

}

/*
 * Creates a controller's view on first use and lays one controller's view over another's in the
 * same window. The presenter owns the presented controller through m_presented, while m_presenting
 * points back weakly, so the pair forms no ownership cycle. Dismissal undoes both links, after the
 * fade when there is one. Both operations call shared_from_this, so a shared_ptr must already own
 * the presenter.
 */
#include "platform/ViewController.h"

#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

ViewController::ViewController(std::string nibName)
    : m_nibName(std::move(nibName))
{
}

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        // m_view is set before viewDidLoad runs, so a subclass that calls view() from there gets
        // this view instead of loading again. If loadView throws, m_view stays null and the next
        // call retries.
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

// How long a cross-dissolve takes, either way.
static constexpr double kDissolveDuration = 0.4;

ViewController* ViewController::presentingViewController() const { return m_presenting.lock().get(); }

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller || controller.get() == this || m_presented || !controller->m_presenting.expired())
        return;
    // Its view first: a layout file that cannot be loaded throws before anything is marked
    // presented, so the screen stays as it was and a later presentation still works.
    std::shared_ptr<View> presented = controller->view();
    m_presented = controller;
    m_dismissing = false;
    controller->m_presenting = std::static_pointer_cast<ViewController>(shared_from_this());

    // Without a window the view takes this view's frame and is added nowhere, though the
    // presentation still counts.
    Window* window = view()->window();
    presented->setFrame(window ? window->bounds() : view()->frame());
    presented->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    controller->viewWillAppear(animated);
    bool dissolve = animated && controller->modalTransitionStyle() == ModalTransitionStyleCrossDissolve;
    if (dissolve)
        presented->setAlpha(0.0f);
    if (window)
        window->addSubview(presented);
    if (dissolve) {
        auto fading = presented;
        View::animate(kDissolveDuration, [fading] { fading->setAlpha(1.0f); });
    }
}

void ViewController::dismissModalViewControllerAnimated(bool animated)
{
    // A controller with nothing presented passes the call to its presenter, which does the work.
    if (!m_presented) {
        if (auto presenting = m_presenting.lock())
            presenting->dismissModalViewControllerAnimated(animated);
        return;
    }
    if (m_dismissing)
        return;
    auto controller = m_presented;
    // Holds both controllers strongly, so they last until a fade has ended.
    auto finish = [self = std::static_pointer_cast<ViewController>(shared_from_this()), controller] {
        if (controller->isViewLoaded())
            controller->view()->removeFromSuperview();
        controller->m_presenting.reset();
        if (self->m_presented == controller) {
            self->m_presented = nullptr;
            self->m_dismissing = false;
        }
    };
    if (animated && controller->modalTransitionStyle() == ModalTransitionStyleCrossDissolve) {
        // m_presented stays set through the fade, so a new presentation is refused until finish
        // runs, and this flag makes a second dismissal return early.
        m_dismissing = true;
        auto fading = controller->view();
        View::animate(kDissolveDuration, [fading] { fading->setAlpha(0.0f); }, [finish](bool) { finish(); });
        return;
    }
    finish();
}

}

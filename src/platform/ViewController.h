#pragma once

#include "platform/Action.h"
#include "platform/Button.h"
#include "platform/LayoutFile.h"
#include "platform/Object.h"
#include "platform/View.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum ModalTransitionStyle {
    ModalTransitionStyleCoverVertical = 0,
    ModalTransitionStyleFlipHorizontal = 1,
    ModalTransitionStyleCrossDissolve = 2,
};

// Manages one screen: its view comes from a layout file of the app's resources, loaded the
// first time the view is asked for, after which viewDidLoad runs. Subclasses name the outlets
// and actions the file may connect to before that happens (in their constructor).
class ViewController : public Object, public std::enable_shared_from_this<ViewController> {
public:
    // `nibName` is the layout file's name without its extension.
    explicit ViewController(std::string nibName);
    ~ViewController() override;

    const std::string& nibName() const { return m_nibName; }

    // The main view, loading it (and running viewDidLoad) on first use. Throws LayoutError when
    // the layout file cannot be loaded.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return static_cast<bool>(m_view); }

    virtual void viewDidLoad() { }
    // Runs each time the view is about to be shown by a modal presentation.
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void didReceiveMemoryWarning() { }
    virtual bool prefersStatusBarHidden() const { return false; }

    // The interface orientation, which follows the device's (1 and 2 upright, 3 and 4 landscape).
    int interfaceOrientation() const;

    // Modal presentation: the presented controller's view covers the window above this one's,
    // and this controller owns it until it is dismissed. A cross-dissolve fades it in and out;
    // other styles show and hide it at once. One presentation at a time: presenting while one
    // is on screen does nothing.
    int modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(int style) { m_modalTransitionStyle = style; }
    void presentModalViewController(std::shared_ptr<ViewController>, bool animated);
    // Sent to either side: the presenting controller takes its presented one away.
    void dismissModalViewControllerAnimated(bool animated);
    const std::shared_ptr<ViewController>& modalViewController() const { return m_presented; }
    ViewController* presentingViewController() const;

protected:
    // Loads the view from the layout file. A subclass may build it another way.
    virtual std::shared_ptr<View> loadView();

    // An outlet the layout file may fill: a field that holds a view of kind T.
    template<class T>
    void connectOutlet(const std::string& name, std::shared_ptr<T>& field)
    {
        m_connections.outlets[name] = [&field](const std::shared_ptr<View>& view) {
            auto typed = std::dynamic_pointer_cast<T>(view);
            if (!typed)
                return false;
            field = std::move(typed);
            return true;
        };
    }
    // An action the layout file may wire a button to, by its name ("showMenuClick:").
    template<class T>
    void connectAction(const std::string& name, void (T::*method)(Button*))
    {
        m_connections.actions[name] = Action<Button*>(static_cast<T*>(this), method);
    }

private:
    std::string m_nibName;
    int m_modalTransitionStyle { ModalTransitionStyleCoverVertical };
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    bool m_dismissing { false };
    std::shared_ptr<View> m_view;
    // Objects of the layout file outside the main view, kept for as long as the controller.
    std::vector<std::shared_ptr<View>> m_layoutObjects;
    LayoutConnections m_connections;
};

}

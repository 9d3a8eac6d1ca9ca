#pragma once

#include "platform/Action.h"
#include "platform/Button.h"
#include "platform/View.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A layout file that cannot be loaded as it stands. The message names the file.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a layout file may connect to: outlets (fields that take a view) and actions by name.
struct LayoutConnections {
    // Stores the view; returns false when the view is not of the kind the outlet holds.
    using Outlet = std::function<bool(const std::shared_ptr<View>&)>;
    std::map<std::string, Outlet> outlets;
    std::map<std::string, Action<Button*>> actions;
};

// The objects of a loaded layout file: its main view, and the views outside it that outlets
// took (an options panel that lives elsewhere until it is shown, for instance).
struct LoadedLayout {
    std::shared_ptr<View> view;
    std::vector<std::shared_ptr<View>> objects;
};

// Loads the JSON resource `name`.json: a main view ("view") and further objects ("objects"),
// each with a class (View, Button, Label or WebView), a frame [x, y, width, height], optional look
// (backgroundColor "#rrggbb" or "#rrggbbaa", cornerRadius, alpha, hidden, autoresizingMask,
// tag), subviews, an outlet to connect it to, and for buttons a title, titleColor, fontSize,
// image and an action with its event ("touchUpInside", the default, or "touchDown").
// Anything unknown is an error naming the file and the place in it.
LoadedLayout loadLayoutFile(const std::string& name, const LayoutConnections&);
LoadedLayout loadLayoutFromPath(const std::string& path, const LayoutConnections&);

}

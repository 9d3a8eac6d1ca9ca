/*
 * Reads a JSON layout and builds the tree of views it describes, giving up with a LayoutError at
 * the first thing it cannot accept. A resource name becomes a path, the text at that path is
 * parsed, and a Loader walks the result, calling itself for subviews. The place in the file, such
 * as "view.subviews[2]", is passed down the walk for the error messages. Outlets are called during
 * the walk, so those reached before an error have already been handed their views.
 */
#include "platform/LayoutFile.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/WebView.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace platform {

using nlohmann::json;

namespace {

// The largest magnitude of a number in a layout file, in points: far beyond any screen.
constexpr double kLargestNumber = 1000000;

// Serves one file. Its readers test the type of a value before converting it, because the JSON
// library would otherwise throw an exception of its own in place of a LayoutError.
class Loader {
public:
    Loader(std::string fileName, const LayoutConnections& connections)
        : m_file(std::move(fileName))
        , m_connections(connections)
    {
    }

    // The main view is built before the objects, so its outlets are called first. The objects keep
    // the order of the file.
    LoadedLayout load(const json& root)
    {
        if (!root.is_object())
            fail("", "the file must hold one JSON object");
        allowOnly(root, "", { "view", "objects" });
        LoadedLayout layout;
        // Looking up a missing key in a const json is undefined, so a contains test goes before
        // each lookup here and below.
        if (!root.contains("view"))
            fail("", "no \"view\": the main view is missing");
        layout.view = build(root["view"], "view");
        if (root.contains("objects")) {
            const json& objects = root["objects"];
            if (!objects.is_array())
                fail("objects", "must be a list of objects");
            for (size_t i = 0; i < objects.size(); ++i)
                layout.objects.push_back(build(objects[i], "objects[" + std::to_string(i) + "]"));
        }
        return layout;
    }

    // Being noreturn, it lets callers carry on below a check as if it had passed. With "Main.json"
    // and "view.subviews[2]" the message reads: Main.json: view.subviews[2]: no "frame".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const
    {
        throw LayoutError(m_file + (where.empty() ? "" : ": " + where) + ": " + what);
    }

private:
    // Without this a misspelt optional key would be ignored and its default used in silence.
    void allowOnly(const json& object, const std::string& where, std::set<std::string> keys) const
    {
        for (auto& [key, value] : object.items()) {
            if (!keys.count(key))
                fail(where, "unknown key \"" + key + "\"");
        }
    }

    // A number no layout needs the like of (1e300 does not even fit a float) is refused.
    static bool usable(const json& v)
    {
        // is_number has to stand first, since get<double> throws on a string or a list.
        return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kLargestNumber;
    }

    // Only an absent key gives the fallback; a key that is present but null is refused.
    float number(const json& object, const std::string& key, const std::string& where, float fallback) const
    {
        if (!object.contains(key))
            return fallback;
        const json& v = object[key];
        if (!usable(v))
            fail(where, "\"" + key + "\" must be a number from -1000000 to 1000000");
        return static_cast<float>(v.get<double>());
    }

    // Stricter than number(): 2.0 is refused, as the parser keeps it as a floating-point value.
    // Without the range test, 4294967297 would come out as 1 in a 32-bit int.
    int integer(const json& object, const std::string& key, const std::string& where, int fallback) const
    {
        if (!object.contains(key))
            return fallback;
        const json& v = object[key];
        // A whole number past the signed range is kept unsigned, and must not wrap round to a
        // small one.
        bool inRange = v.is_number_unsigned() ? v.get<unsigned long long>() <= 1000000
            : v.is_number_integer()           ? v.get<long long>() >= -1000000 && v.get<long long>() <= 1000000
                                              : false;
        if (!inRange)
            fail(where, "\"" + key + "\" must be a whole number");
        return v.get<int>();
    }

    // An absent key gives an empty string, so callers to whom the difference matters test for the
    // key first.
    std::string string(const json& object, const std::string& key, const std::string& where) const
    {
        if (!object.contains(key))
            return {};
        if (!object[key].is_string())
            fail(where, "\"" + key + "\" must be a string");
        return object[key].get<std::string>();
    }

    Color color(const json& object, const std::string& key, const std::string& where) const
    {
        auto color = colorFromHex(string(object, key, where));
        if (!color)
            fail(where, "\"" + key + "\" must be a colour like \"#rrggbb\" or \"#rrggbbaa\"");
        return *color;
    }

    Rect frame(const json& object, const std::string& where) const
    {
        if (!object.contains("frame"))
            fail(where, "no \"frame\"");
        const json& f = object["frame"];
        bool ok = f.is_array() && f.size() == 4;
        // Testing `ok` in the loop condition keeps f[i] from being reached when f is not a list of
        // four, and stops at the first bad number.
        for (size_t i = 0; ok && i < 4; ++i)
            ok = usable(f[i]);
        // The sizes are converted only once `ok` has shown them to be numbers. A negative x or y
        // is accepted, a negative width or height is not.
        if (!ok || f[2].get<double>() < 0 || f[3].get<double>() < 0)
            fail(where, "\"frame\" must be [x, y, width, height] of numbers from -1000000 to 1000000, with a size of 0 or more");
        auto at = [&](size_t i) { return static_cast<float>(f[i].get<double>()); };
        return Rect::make(at(0), at(1), at(2), at(3));
    }

    // Works from the inside out: the view gets its own properties, then its finished subviews, and
    // its outlet is called last. A subview's outlet is therefore called before its parent's, and
    // an outlet receives a view whose subtree is complete.
    std::shared_ptr<View> build(const json& object, const std::string& where)
    {
        if (!object.is_object())
            fail(where, "must be an object");
        std::string kind = object.contains("class") ? string(object, "class", where) : "View";
        // The keys that each class accepts. The branches below add those of their own class, so
        // "title" on a Label is an unknown key.
        std::set<std::string> keys { "class", "frame", "backgroundColor", "cornerRadius", "alpha", "hidden",
            "autoresizingMask", "tag", "outlet", "subviews" };
        std::shared_ptr<View> view;
        Rect r = frame(object, where);
        if (kind == "View") {
            view = std::make_shared<View>(r);
        } else if (kind == "Button") {
            keys.insert({ "title", "titleColor", "fontSize", "image", "action", "event" });
            view = buildButton(object, r, where);
        } else if (kind == "WebView") {
            view = std::make_shared<WebView>(r);
        } else if (kind == "Label") {
            keys.insert({ "text", "textColor", "fontSize", "alignment" });
            view = buildLabel(object, r, where);
        } else {
            // As fail never returns, `view` is not null after this chain.
            fail(where, "unknown class \"" + kind + "\" (View, Button, Label or WebView)");
        }
        allowOnly(object, where, keys);

        if (object.contains("backgroundColor"))
            view->setBackgroundColor(color(object, "backgroundColor", where));
        // Corner radius and alpha are set even when absent, to 0 and 1, whereas the background
        // colour above is left as the class made it.
        view->layer().setCornerRadius(number(object, "cornerRadius", where, 0));
        view->setAlpha(number(object, "alpha", where, 1));
        if (object.contains("hidden")) {
            if (!object["hidden"].is_boolean())
                fail(where, "\"hidden\" must be true or false");
            view->setHidden(object["hidden"].get<bool>());
        }
        int mask = integer(object, "autoresizingMask", where, 0);
        // Checked while still signed: -1 cast to unsigned would be a huge mask with all its bits
        // set.
        if (mask < 0 || mask > 63)
            fail(where, "\"autoresizingMask\" must be from 0 to 63");
        view->setAutoresizingMask(static_cast<unsigned>(mask));
        view->setTag(integer(object, "tag", where, 0));

        if (object.contains("subviews")) {
            const json& subviews = object["subviews"];
            if (!subviews.is_array())
                fail(where, "\"subviews\" must be a list");
            // The path grows with each level, as in "view.subviews[0].subviews[2]".
            for (size_t i = 0; i < subviews.size(); ++i)
                view->addSubview(build(subviews[i], where + ".subviews[" + std::to_string(i) + "]"));
        }
        if (object.contains("outlet")) {
            std::string name = string(object, "outlet", where);
            auto it = m_connections.outlets.find(name);
            if (it == m_connections.outlets.end())
                fail(where, "unknown outlet \"" + name + "\"");
            // The outlet itself decides whether the view is of its kind; false becomes an error
            // that names the class.
            if (!it->second(view))
                fail(where, "outlet \"" + name + "\" does not take a " + kind);
        }
        return view;
    }

    std::shared_ptr<View> buildButton(const json& object, Rect r, const std::string& where)
    {
        auto button = std::make_shared<Button>(r);
        // Read before the title is looked at, so a bad size is reported even for a button without
        // one, where it is not used.
        float fontSize = number(object, "fontSize", where, 15);
        if (object.contains("title")) {
            button->setTitle(string(object, "title", where));
            button->titleLabel().setFont(Font::boldSystemFontOfSize(fontSize));
        }
        if (object.contains("titleColor"))
            button->setTitleColor(color(object, "titleColor", where));
        if (object.contains("image")) {
            std::string name = string(object, "image", where);
            auto image = Image::imageNamed(name);
            if (!image)
                fail(where, "image \"" + name + "\" not found among the resources");
            button->setImage(image);
        }
        // An action is given by name and must be among the connections; without an "event" it
        // fires on touchUpInside.
        if (object.contains("action")) {
            std::string name = string(object, "action", where);
            auto it = m_connections.actions.find(name);
            if (it == m_connections.actions.end())
                fail(where, "unknown action \"" + name + "\"");
            std::string event = object.contains("event") ? string(object, "event", where) : "touchUpInside";
            unsigned events = 0;
            if (event == "touchUpInside")
                events = ControlEventTouchUpInside;
            else if (event == "touchDown")
                events = ControlEventTouchDown;
            else
                fail(where, "unknown event \"" + event + "\" (touchUpInside or touchDown)");
            button->addTarget(it->second, events);
        } else if (object.contains("event")) {
            // An event alone would have nothing to call, so it is refused rather than ignored.
            fail(where, "\"event\" without an \"action\"");
        }
        return button;
    }

    // A label without a text is allowed and shows none. Without a "textColor" it keeps the colour
    // the Label starts with.
    std::shared_ptr<View> buildLabel(const json& object, Rect r, const std::string& where)
    {
        auto label = std::make_shared<Label>(r);
        label->setText(string(object, "text", where));
        if (object.contains("textColor"))
            label->setTextColor(color(object, "textColor", where));
        label->setFont(Font::boldSystemFontOfSize(number(object, "fontSize", where, 15)));
        std::string alignment = object.contains("alignment") ? string(object, "alignment", where) : "left";
        if (alignment == "left")
            label->setTextAlignment(TextAlignment::Left);
        else if (alignment == "center")
            label->setTextAlignment(TextAlignment::Center);
        else if (alignment == "right")
            label->setTextAlignment(TextAlignment::Right);
        else
            fail(where, "\"alignment\" must be left, center or right");
        return label;
    }

    std::string m_file;
    // Held by reference, so the connections must outlive the Loader; it is a temporary that ends
    // with the load.
    const LayoutConnections& m_connections;
};

}

LoadedLayout loadLayoutFromPath(const std::string& path, const LayoutConnections& connections)
{
    std::ifstream in(path, std::ios::binary);
    // Messages name the file without its folders. With no slash, rfind gives npos, and npos + 1
    // wraps to 0, which keeps the whole path.
    std::string shown = path.substr(path.rfind('/') + 1);
    if (!in)
        throw LayoutError(shown + ": cannot open the layout file '" + path + "'");
    std::stringstream text;
    text << in.rdbuf();
    // The false turns off the parser's exceptions: bad JSON gives a discarded value, which is
    // reported as a LayoutError like the other failures.
    json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded())
        throw LayoutError(shown + ": not valid JSON ('" + path + "')");
    return Loader(shown, connections).load(root);
}

LoadedLayout loadLayoutFile(const std::string& name, const LayoutConnections& connections)
{
    // The name is a bare one, without folder or extension: "Main" loads the resource "Main.json".
    if (name.empty() || name.find('/') != std::string::npos)
        throw LayoutError("'" + name + "' is not the name of a layout file");
    return loadLayoutFromPath(resourcePath(name + ".json"), connections);
}

}

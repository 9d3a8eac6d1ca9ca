#pragma once

#include "platform/Geometry.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace platform {

// A PNG picture from the app's resources.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The image of that name in the resources folder, or null when it is missing or unreadable.
    static std::shared_ptr<Image> imageNamed(const std::string& name);
    static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);

    Size size() const;
    cairo_surface_t* surface() const { return m_surface; }

private:
    explicit Image(cairo_surface_t* surface)
        : m_surface(surface)
    {
    }
    cairo_surface_t* m_surface;
};

// The folder of the app's resources: $GLASSGAUGE_RESOURCES, else the installed one beside the
// executable (../share/glassgauge), else the source tree's for a build tree.
std::string resourceDirectory();
std::string resourcePath(const std::string& name);

}

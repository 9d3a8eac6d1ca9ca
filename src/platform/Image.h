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
    // It is read once and shared while it is in use.
    static std::shared_ptr<Image> imageNamed(const std::string& name);
    static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);

    Size size() const;
    cairo_surface_t* surface() const { return m_surface; }
    // The picture resampled to `width` by `height` pixels with a good filter. The last size asked
    // for is kept, so a picture drawn at one size frame after frame is resampled once. Null when
    // that size cannot be made.
    cairo_surface_t* scaledSurface(int width, int height) const;

private:
    explicit Image(cairo_surface_t* surface)
        : m_surface(surface)
    {
    }
    cairo_surface_t* m_surface;
    mutable cairo_surface_t* m_scaled { nullptr };
};

// The folder of the app's resources: $GLASSGAUGE_RESOURCES, else the installed one beside the
// executable (../share/glassgauge), else the source tree's for a build tree.
std::string resourceDirectory();
std::string resourcePath(const std::string& name);

}

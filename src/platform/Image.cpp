#include "platform/Image.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

// The installed resources sit at a fixed path relative to the executable, so an installed tree
// can be moved to another prefix and still find them.
static std::string installedResourceDirectory()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty())
        return {};
    std::filesystem::path dir = exe.parent_path() / GG_INSTALLED_RESOURCES;
    if (!std::filesystem::is_directory(dir, error))
        return {};
    return dir.lexically_normal().string();
}

std::string resourceDirectory()
{
    if (const char* dir = std::getenv("GLASSGAUGE_RESOURCES"); dir && *dir)
        return dir;
    static const std::string installed = installedResourceDirectory();
    if (!installed.empty())
        return installed;
    return GG_RESOURCE_DIR;
}

std::string resourcePath(const std::string& name) { return resourceDirectory() + "/" + name; }

Image::~Image() { cairo_surface_destroy(m_surface); }

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::shared_ptr<Image>(new Image(surface));
}

std::shared_ptr<Image> Image::imageNamed(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return nullptr;
    return imageWithContentsOfFile(resourcePath(name));
}

Size Image::size() const
{
    return { static_cast<float>(cairo_image_surface_get_width(m_surface)),
        static_cast<float>(cairo_image_surface_get_height(m_surface)) };
}

}

#include "platform/Image.h"

#include <cstdlib>
#include <filesystem>
#include <map>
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

Image::~Image()
{
    cairo_surface_destroy(m_surface);
    if (m_scaled)
        cairo_surface_destroy(m_scaled);
}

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
    // NOTE: A named image is read once and kept: every banner's close button shows the same one,
    // and decoding a PNG costs more than drawing it. A missing one is looked for again.
    static std::map<std::string, std::shared_ptr<Image>> shared;
    std::string path = resourcePath(name);
    auto& slot = shared[path];
    if (slot)
        return slot;
    auto image = imageWithContentsOfFile(path);
    slot = image;
    return image;
}

Size Image::size() const
{
    return { static_cast<float>(cairo_image_surface_get_width(m_surface)),
        static_cast<float>(cairo_image_surface_get_height(m_surface)) };
}

cairo_surface_t* Image::scaledSurface(int width, int height) const
{
    // Past this a copy costs more memory than resampling on the fly costs time.
    constexpr int kLargest = 4096;
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest)
        return nullptr;
    if (m_scaled && cairo_image_surface_get_width(m_scaled) == width && cairo_image_surface_get_height(m_scaled) == height)
        return m_scaled;
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(scaled);
    Size own = size();
    cairo_scale(cr, width / static_cast<double>(own.width), height / static_cast<double>(own.height));
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok || cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scaled);
        return nullptr;
    }
    if (m_scaled)
        cairo_surface_destroy(m_scaled);
    m_scaled = scaled;
    return m_scaled;
}

}

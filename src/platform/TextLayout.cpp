#include "platform/TextLayout.h"

#include <cmath>
#include <future>
#include <pango/pangocairo.h>

namespace platform {

// Pango keeps sizes as whole 1/1024ths of a point in an int; a size beyond this would overflow
// it, and no screen shows a glyph that large anyway.
static constexpr float kLargestFontSize = 100000;

FontFace fontFaceForName(const std::string& name)
{
    // Liberation Sans has Helvetica's metrics; only DejaVu Sans holds ∡ (U+2221), so Pango falls
    // back to it for that glyph.
    static const char* sans = "Liberation Sans, DejaVu Sans";
    if (name == "Helvetica-Bold" || name == "Arial-BoldMT" || name == "HelveticaNeue-Bold")
        return { sans, true };
    if (name == "Helvetica" || name == "Arial" || name == "HelveticaNeue" || name.empty())
        return { sans, false };
    return { name + ", DejaVu Sans", false };
}

static PangoContext* makeLabelContext()
{
    // Layouts are computed in points with unhinted metrics, so the same text has the same size
    // at every pixel scale.
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(map);
    g_object_unref(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(ctx, 72);
    return ctx;
}

static std::future<PangoContext*>& warmUpSlot()
{
    static std::future<PangoContext*> pending;
    return pending;
}

void warmUpLabelFonts()
{
    auto& pending = warmUpSlot();
    if (pending.valid())
        return;
    // NOTE: Reading the font configuration and opening the faces takes a good part of the first
    // frame; it overlaps the window system's start-up here. The context is handed over whole
    // to the main thread, which alone uses it afterwards.
    pending = std::async(std::launch::async, [] {
        PangoContext* ctx = makeLabelContext();
        PangoLayout* layout = pango_layout_new(ctx);
        for (bool bold : { true, false }) {
            FontFace face = fontFaceForName(bold ? "Helvetica-Bold" : "Helvetica");
            PangoFontDescription* desc = pango_font_description_from_string(face.families.c_str());
            pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_absolute_size(desc, 12.0 * PANGO_SCALE);
            pango_layout_set_font_description(layout, desc);
            pango_font_description_free(desc);
            // The measurements are bold and need the angle sign's face as well; the plain
            // texts (the Menu button, the options) need only the first face, and opening the
            // other would map a font file for nothing.
            pango_layout_set_text(layout, bold ? "l=0.74\" \u2221=-0.0\u00b0" : "Menu", -1);
            pango_layout_get_unknown_glyphs_count(layout);
        }
        g_object_unref(layout);
        return ctx;
    });
}

// One context for every text, on the main thread.
static PangoContext* sharedPangoContext()
{
    static PangoContext* context = [] {
        auto& pending = warmUpSlot();
        return pending.valid() ? pending.get() : makeLabelContext();
    }();
    return context;
}

static bool usableFontSize(float size) { return std::isfinite(size) && size > 0; }

TextLayout::~TextLayout()
{
    releaseMask();
    if (m_layout)
        g_object_unref(m_layout);
}

void TextLayout::releaseMask() const
{
    if (m_mask.surface)
        cairo_surface_destroy(m_mask.surface);
    m_mask = {};
}

void TextLayout::setText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_sizeKnown = false;
    releaseMask();
    // Keep the layout and its font; only the text is shaped again.
    if (m_layout)
        pango_layout_set_text(m_layout, m_text.c_str(), static_cast<int>(m_text.size()));
}

void TextLayout::setFont(const Font& font)
{
    if (font.name == m_font.name && font.size == m_font.size)
        return;
    m_font = font;
    m_sizeKnown = false;
    releaseMask();
    if (m_layout)
        g_object_unref(m_layout);
    m_layout = nullptr;
}

bool TextLayout::isEmpty() const { return m_text.empty() || !usableFontSize(m_font.size); }

PangoLayout* TextLayout::pangoLayout() const
{
    if (isEmpty())
        return nullptr;
    if (m_layout)
        return m_layout;
    m_layout = pango_layout_new(sharedPangoContext());
    FontFace face = fontFaceForName(m_font.name);
    PangoFontDescription* desc = pango_font_description_from_string(face.families.c_str());
    pango_font_description_set_family(desc, face.families.c_str());
    pango_font_description_set_weight(desc, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    double size = std::min(m_font.size, kLargestFontSize);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(m_layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    pango_layout_set_text(m_layout, m_text.c_str(), static_cast<int>(m_text.size()));
    return m_layout;
}

Size TextLayout::size() const
{
    if (m_sizeKnown)
        return m_size;
    m_size = {};
    if (PangoLayout* layout = pangoLayout()) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        m_size = { static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE };
    }
    m_sizeKnown = true;
    return m_size;
}

// A mask larger than this on a side is not made: the painter then draws the glyphs turned.
static constexpr double kLargestMaskSide = 4096;

const TextLayout::Mask* TextLayout::upright(double scaleX, double scaleY) const
{
    if (m_mask.surface && m_mask.scaleX == scaleX && m_mask.scaleY == scaleY)
        return &m_mask;
    releaseMask();
    PangoLayout* layout = pangoLayout();
    if (!layout || !(scaleX > 0) || !(scaleY > 0))
        return nullptr;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    if (ink.width <= 0 || ink.height <= 0)
        return nullptr;
    // A pixel more each side, so that the turned edges fade out inside the mask.
    double x0 = double(ink.x) / PANGO_SCALE * scaleX - 1, y0 = double(ink.y) / PANGO_SCALE * scaleY - 1;
    double x1 = double(ink.x + ink.width) / PANGO_SCALE * scaleX + 1;
    double y1 = double(ink.y + ink.height) / PANGO_SCALE * scaleY + 1;
    double left = std::floor(x0), top = std::floor(y0);
    double width = std::ceil(x1) - left, height = std::ceil(y1) - top;
    if (!(width <= kLargestMaskSide) || !(height <= kLargestMaskSide))
        return nullptr;
    cairo_surface_t* surface
        = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -left, -top);
    cairo_scale(cr, scaleX, scaleY);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_mask = { surface, scaleX, scaleY, { static_cast<float>(left / scaleX), static_cast<float>(top / scaleY) } };
    return &m_mask;
}

int TextLayout::unknownGlyphsCount() const
{
    PangoLayout* layout = pangoLayout();
    return layout ? pango_layout_get_unknown_glyphs_count(layout) : 0;
}

}

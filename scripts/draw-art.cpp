// Draws the app's own artwork: the banner's close button, the house advertisements and the
// desktop icon.
// Build and run with scripts/draw-art.sh; the PNGs it writes are committed in resources/.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <pango/pangocairo.h>
#include <string>
#include <utility>

// Lays out Pango markup in a box `width` wide whose top left corner is (x, y). Alignment works
// within that box and longer text wraps. As it is markup, a literal ampersand or less-than sign
// must be escaped.
static void text(cairo_t* cr, const char* markup, const char* font, double x, double y, double width,
    PangoAlignment align, double r, double g, double b)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(desc);
    // Pango counts in units of 1/1024: a width of 230 is passed as 235520.
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, align);
    pango_layout_set_markup(layout, markup, -1);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Adds the outline to the path without painting it; cairo joins the four corner arcs with straight
// edges. The radius should be at most half the shorter side: 160 by 36 with radius 18 gives fully
// round ends.
static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Keeps the first arc from being joined by a line to an earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A round close control: a dark disc with a white ring and a white cross.
static void drawClose(cairo_t* cr, double size)
{
    // The shape is designed on a 24-unit grid. At 60 pixels s is 2.5, so the disc has radius 27.5
    // around (30, 30).
    double c = size / 2, s = size / 24;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 11 * s, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.14, 0.9);
    // Keeps the circle in the path so that the ring can be stroked along it. Half the ring's width
    // falls outside, reaching 11.75 of the 12 units available.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5 * s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.2 * s);
    double d = 4.5 * s;
    cairo_move_to(cr, c - d, c - d);
    cairo_line_to(cr, c + d, c + d);
    cairo_move_to(cr, c + d, c - d);
    cairo_line_to(cr, c - d, c + d);
    cairo_stroke(cr);
}

// A yellow ruler with millimetre ticks, `length` long, lying along x from (x, y).
static void drawRuler(cairo_t* cr, double x, double y, double length, double height, double mm)
{
    cairo_rectangle(cr, x, y, length, height);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.18);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.05);
    cairo_set_line_width(cr, mm * 0.18);
    // Ticks stand in the middle of each millimetre, and the bound keeps the last one inside the
    // ruler. With length 64 and mm 3, i runs from 0 to 20 and the last tick is 61.5 from the left
    // end.
    for (int i = 0; x + i * mm <= x + length - mm * 0.5; ++i) {
        // Fractions of the ruler's height: longest at every tenth tick, medium at the fifths
        // between, short elsewhere.
        double tick = i % 10 == 0 ? 0.55 : i % 5 == 0 ? 0.4 : 0.25;
        double tx = x + mm * 0.5 + i * mm;
        cairo_move_to(cr, tx, y);
        cairo_line_to(cr, tx, y + height * tick);
    }
    // The ticks form one path, so a single stroke paints them all.
    cairo_stroke(cr);
}

// A yellow ring with a crosshair reaching past it, centred on (x, y). It leaves its colour and
// line width set in the context, so callers set their own before drawing on.
static void drawHandle(cairo_t* cr, double x, double y, double s)
{
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_set_line_width(cr, 1.5 * s);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 9 * s, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, x - 14 * s, y);
    cairo_line_to(cr, x + 14 * s, y);
    cairo_move_to(cr, x, y - 14 * s);
    cairo_line_to(cr, x, y + 14 * s);
    cairo_stroke(cr);
}

// Takes over the surface and releases it whether or not the write succeeded, so callers must not
// use it afterwards. They destroy their drawing context first.
static bool save(cairo_surface_t* surface, const std::string& path)
{
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    cairo_surface_destroy(surface);
    return ok;
}

static bool closeButton(const std::string& path, int pixels)
{
    // A new ARGB surface is fully transparent, so the corners outside the disc stay clear.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    drawClose(cr, pixels);
    cairo_destroy(cr);
    return save(surface, path);
}

// 320 by 50 points, drawn at two pixels per point.
static bool banner(const std::string& path)
{
    const double k = 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320 * k, 50 * k);
    cairo_t* cr = cairo_create(surface);
    // From here on coordinates are in points; the surface itself is 640 by 100 pixels.
    cairo_scale(cr, k, k);
    // The inventory's banner background (#0a3d5c) continues this colour on wider banners.
    cairo_set_source_rgb(cr, 10 / 255.0, 61 / 255.0, 92 / 255.0);
    cairo_paint(cr);

    drawRuler(cr, 8, 12, 64, 26, 3);
    text(cr, "<b>Glass Gauge</b>", "Liberation Sans 17px", 82, 7, 230, PANGO_ALIGN_LEFT, 1, 1, 1);
    text(cr, "Measure anything against your screen", "Liberation Sans 11px", 82, 28, 230, PANGO_ALIGN_LEFT, 0.8,
        0.9, 1);
    cairo_destroy(cr);
    return save(surface, path);
}

// 280 by 400 points, drawn at two pixels per point.
static bool interstitial(const std::string& path)
{
    const double k = 2, W = 280, H = 400;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W * k, H * k);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, k, k);

    // The background is filled through this outline instead of painted everywhere, which leaves
    // the four corners transparent.
    roundedRect(cr, 0, 0, W, H, 14);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.0, 0.63, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.30, 0.55);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this drops the one from its creation.
    cairo_pattern_destroy(sky);

    text(cr, "<b>Glass Gauge</b>", "Liberation Sans 28px", 0, 34, W, PANGO_ALIGN_CENTER, 1, 1, 1);
    text(cr, "Your screen is the ruler", "Liberation Sans 15px", 0, 72, W, PANGO_ALIGN_CENTER, 0.9, 0.96, 1);

    // The line tool measuring a segment.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 60, 190);
    cairo_line_to(cr, 220, 130);
    cairo_stroke(cr);
    // Drawn after the segment so that the handles lie over its ends.
    drawHandle(cr, 60, 190, 1);
    drawHandle(cr, 220, 130, 1);
    text(cr, "<b>l=43.6mm</b>", "Liberation Sans 13px", 0, 196, W, PANGO_ALIGN_CENTER, 1, 1, 1);

    // A circle and a hexagon, as the other tools show them.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 90, 262, 30, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // Starts at 30 degrees and steps by 60, so the hexagon stands on a point. With y growing
        // downwards, i = 1 gives the bottom vertex (190, 294).
        double a = M_PI / 6 + i * M_PI / 3;
        double x = 190 + 32 * std::cos(a), y = 262 + 32 * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_stroke(cr);

    drawRuler(cr, 20, 306, 240, 22, 4);

    roundedRect(cr, 60, 344, 160, 36, 18);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    text(cr, "<b>Learn more</b>", "Liberation Sans 15px", 60, 353, 160, PANGO_ALIGN_CENTER, 0.02, 0.35, 0.62);
    cairo_destroy(cr);
    return save(surface, path);
}

// The desktop icon: a blue tile with the line tool measuring along a ruler, drawn on a
// 256-unit grid at `pixels` square. Small sizes get fewer ticks so that they stay apart.
static bool icon(const std::string& path, int pixels)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    // Maps the 256-unit grid to the icon: at 32 pixels one unit is 0.125 pixel.
    const double k = pixels / 256.0;
    cairo_scale(cr, k, k);

    roundedRect(cr, 12, 12, 232, 232, 44);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, 244);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.0, 0.63, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.30, 0.55);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // The ruler along the bottom.
    const double rx = 32, ry = 168, rw = 192, rh = 48;
    roundedRect(cr, rx, ry, rw, rh, 6);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.18);
    cairo_fill(cr);
    // At 32 pixels a step of 12 units would be 1.5 pixels, too tight for separate ticks; 24 units
    // make it 3.
    const double step = pixels < 64 ? 24 : 12;
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.05);
    // The second value is 1.2 pixels expressed in grid units. At 32 pixels it is 9.6 units and
    // wins; at 256 the 3 units win.
    cairo_set_line_width(cr, std::max(3.0, 1.2 / k));
    int i = 0;
    for (double tx = rx + step; tx < rx + rw - step / 2; tx += step, ++i) {
        // Both cases put the long ticks 48 units apart, the first at x = 80, so the ruler keeps
        // its pattern when the short ticks thin out.
        double tick = (pixels < 64 ? i % 2 == 1 : i % 4 == 3) ? 0.55 : 0.3;
        cairo_move_to(cr, tx, ry);
        cairo_line_to(cr, tx, ry + rh * tick);
    }
    cairo_stroke(cr);

    // The line tool's segment between its two handles.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 64, 132);
    cairo_line_to(cr, 192, 64);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The handles' crosshairs, kept at least a pixel wide on the small icons.
    const double s = 2.6;
    for (auto [hx, hy] : { std::pair { 64.0, 132.0 }, std::pair { 192.0, 64.0 } }) {
        cairo_set_source_rgb(cr, 1, 1, 0);
        // At 32 pixels 1.1 / k is 8.8 units, which replaces the designed 3.9.
        cairo_set_line_width(cr, std::max(1.5 * s, 1.1 / k));
        cairo_new_path(cr);
        cairo_arc(cr, hx, hy, 9 * s, 0, 2 * M_PI);
        // Starts a new sub-path, so the ring and the cross share one stroke without a line joining
        // them.
        cairo_move_to(cr, hx - 14 * s, hy);
        cairo_line_to(cr, hx + 14 * s, hy);
        cairo_move_to(cr, hx, hy - 14 * s);
        cairo_line_to(cr, hx, hy + 14 * s);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    return save(surface, path);
}

int main(int argc, char** argv)
{
    // The default is relative to the working directory. The target folders must already exist, as
    // cairo does not create them.
    std::string dir = argc > 1 ? argv[1] : "resources";
    bool ok = closeButton(dir + "/closeButton.png", 24);
    // `&=` evaluates its right side even after a failure, so the remaining images are still drawn
    // and one failure is enough for exit code 1.
    ok &= closeButton(dir + "/ads/close.png", 60);
    ok &= banner(dir + "/ads/house-banner.png");
    ok &= interstitial(dir + "/ads/house-interstitial.png");
    for (int pixels : { 32, 48, 64, 128, 256 }) {
        std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
        ok &= icon(dir + "/linux/icons/hicolor/" + size + "/apps/glassgauge.png", pixels);
    }
    return ok ? 0 : 1;
}

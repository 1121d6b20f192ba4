/*
 * Converts between premultiplied colour words and GdkPixbuf's bytes in the order R, G, B, A, one
 * row at a time. Both directions step by the pixbuf's own row stride. The icon lookup ends in
 * vxBitmapFromPixbuf and releases the GLib objects it took on the way.
 */
#include "vector/scene/bitmap_gtk.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

void vxBitmapFromPixbuf(TvxBitmap* ABitmap, GdkPixbuf* APixbuf, bool UseAlpha) {
    if (!ABitmap || !APixbuf) return;
    const int width = gdk_pixbuf_get_width(APixbuf), height = gdk_pixbuf_get_height(APixbuf);
    const int channels = gdk_pixbuf_get_n_channels(APixbuf);
    // The channel count is checked too, because the loop reads a fourth byte for alpha.
    const bool alpha = UseAlpha && gdk_pixbuf_get_has_alpha(APixbuf) && channels == 4;
    ABitmap->SetSize(width, height);
    // For a layout the loop cannot read, the bitmap still takes the new size and Changed still
    // runs, but no pixels are copied.
    if (gdk_pixbuf_get_bits_per_sample(APixbuf) == 8 && channels >= 3 && !ABitmap->IsEmpty()) {
        const guchar* pixels = gdk_pixbuf_read_pixels(APixbuf);
        const int stride = gdk_pixbuf_get_rowstride(APixbuf);
        for (int y = 0; y < height; ++y) {
            // Rows may be padded, so the stride is used instead of width * channels; the 64-bit
            // product keeps large pictures from overflowing int.
            const guchar* in = pixels + int64_t(y) * stride;
            TvxColor* out = ABitmap->Scanline(y);
            for (int x = 0; x < width; ++x, in += channels) {
                const TvxColor a = alpha ? in[3] : 255;
                // Bytes 255, 0, 0, 128 make 0x80FF0000 before premultiplying.
                out[x] = vxPremultyAlpha(a << 24 | TvxColor(in[0]) << 16 | TvxColor(in[1]) << 8 | in[2]);
            }
        }
    }
    ABitmap->Changed();
}

GdkPixbuf* vxPixbufFromBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap || ABitmap->IsEmpty()) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, ABitmap->Width(), ABitmap->Height());
    if (!pixbuf) return nullptr;
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < ABitmap->Height(); ++y) {
        guchar* out = pixels + int64_t(y) * stride;
        const TvxColor* in = ABitmap->Scanline(y);
        for (int x = 0; x < ABitmap->Width(); ++x, out += 4) {
            const TvxColor c = vxStraightColor(in[x]);
            out[0] = guchar(c >> 16);
            out[1] = guchar(c >> 8);
            out[2] = guchar(c);
            out[3] = guchar(c >> 24);
        }
    }
    return pixbuf;
}

bool vxLoadIconForFile(const std::string& AFileName, int ASize, TvxBitmap* ABitmap) {
    if (!ABitmap) return false;
    const int size = ASize > 0 ? ASize : 32;
    gboolean uncertain = FALSE;
    // No file data is passed, so the guess rests on the name alone.
    gchar* type = g_content_type_guess(AFileName.c_str(), nullptr, 0, &uncertain);
    GIcon* icon = type ? g_content_type_get_icon(type) : nullptr;
    g_free(type);
    if (!icon) return false;
    // Without a display there is no default theme: a theme of its own finds the installed icons too.
    GtkIconTheme* theme = gdk_screen_get_default() ? GTK_ICON_THEME(g_object_ref(gtk_icon_theme_get_default()))
                                                   : gtk_icon_theme_new();
    const auto flags = GtkIconLookupFlags(GTK_ICON_LOOKUP_FORCE_SIZE | GTK_ICON_LOOKUP_USE_BUILTIN);
    GtkIconInfo* info = gtk_icon_theme_lookup_by_gicon(theme, icon, size, flags);
    GdkPixbuf* pixbuf = info ? gtk_icon_info_load_icon(info, nullptr) : nullptr;
    if (pixbuf) vxBitmapFromPixbuf(ABitmap, pixbuf, true);
    if (pixbuf) g_object_unref(pixbuf);
    if (info) g_object_unref(info);
    // One unref fits both cases: the default theme is borrowed and got an extra reference above,
    // while a new theme is owned.
    g_object_unref(theme);
    g_object_unref(icon);
    // The pointer serves only as a flag here, since its object was released once the pixels were
    // copied. On failure ABitmap is left untouched.
    return pixbuf != nullptr;
}

} // namespace zf

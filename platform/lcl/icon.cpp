#include "platform/lcl/icon.h"

#include <gtk/gtk.h>

#include "platform/lcl/forms.h"

#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TIcon)

void TIcon::SetPixels(int AWidth, int AHeight, std::vector<uint32_t> APixels) {
    if (AWidth < 0 || AHeight < 0 || APixels.size() != size_t(AWidth) * size_t(AHeight))
        throw EInvalidOperation("Invalid icon size");
    FWidth = APixels.empty() ? 0 : AWidth;
    FHeight = APixels.empty() ? 0 : AHeight;
    FPixels = std::move(APixels);
    Changed();
}

uint32_t TIcon::Pixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
    return FPixels[size_t(Y) * size_t(FWidth) + size_t(X)];
}

void TIcon::Assign(TPersistent* Source) {
    if (!Source) {
        SetPixels(0, 0, {});
        return;
    }
    if (auto* icon = dynamic_cast<TIcon*>(Source)) {
        SetPixels(icon->FWidth, icon->FHeight, icon->FPixels);
        return;
    }
    inherited::Assign(Source);
}

GdkPixbuf* TIcon::CreatePixbuf() const {
    if (FPixels.empty()) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, FWidth, FHeight);
    if (!pixbuf) return nullptr;
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < FHeight; ++y) {
        guchar* p = rows + size_t(y) * size_t(stride);
        for (int x = 0; x < FWidth; ++x, p += 4) {
            uint32_t c = Pixel(x, y);
            p[0] = static_cast<guchar>(c >> 16);
            p[1] = static_cast<guchar>(c >> 8);
            p[2] = static_cast<guchar>(c);
            p[3] = static_cast<guchar>(c >> 24);
        }
    }
    return pixbuf;
}

void TIcon::AssignPixbuf(GdkPixbuf* APixbuf) {
    if (!APixbuf || gdk_pixbuf_get_bits_per_sample(APixbuf) != 8 || gdk_pixbuf_get_n_channels(APixbuf) < 3) {
        SetPixels(0, 0, {});
        return;
    }
    const int width = gdk_pixbuf_get_width(APixbuf), height = gdk_pixbuf_get_height(APixbuf);
    const int channels = gdk_pixbuf_get_n_channels(APixbuf), stride = gdk_pixbuf_get_rowstride(APixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(APixbuf);
    const guchar* rows = gdk_pixbuf_read_pixels(APixbuf);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const guchar* p = rows + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x, p += channels)
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                (uint32_t(alpha ? p[3] : 255) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    SetPixels(width, height, std::move(pixels));
}

void TIcon::Changed() {
    if (OnChange) OnChange(this);
}

void SetFormIcon(TCustomForm* Form, TIcon* Icon) {
    if (!Form) return;
    Form->HandleNeeded();
    GdkPixbuf* picture = Icon ? Icon->CreatePixbuf() : nullptr;
    gtk_window_set_icon(GTK_WINDOW(Form->Handle()), picture);
    if (picture) g_object_unref(picture);
}

TIcon* FormIcon(TCustomForm* Form) {
    auto* icon = Create<TIcon>();
    if (Form && Form->Handle()) icon->AssignPixbuf(gtk_window_get_icon(GTK_WINDOW(Form->Handle())));
    return icon;
}

} // namespace zf

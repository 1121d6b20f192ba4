/*
 * Holds at most one layout bitmap, made only when first needed, and passes sizing, streaming and
 * assignment on to it. Loading a file asks the format registry for a class and lets a bitmap of
 * that class read the file. Drawing converts the pixels into a temporary Cairo surface, resampled
 * first when the target size differs. The clipboard methods go through BMP or PNG streams. The
 * wrapper owns the bitmap it holds, so replacing or clearing it frees the old one.
 */
#include "layout/bitmap/layout_graphic.h"

#include <cairo.h>

#include "layout/bitmap/kit_copy.h"
#include "helpers/ui/clipboard_routines.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "layout/bitmap/layout_formats.h"
#include "platform/lcl/clipboard.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvBitmap32Gr)

TcvBitmap32Gr::TcvBitmap32Gr() : FBitmapClass(TcvBitmap32::StaticClass()) {}

TcvBitmap32Gr::~TcvBitmap32Gr() {
    FreeBitmap();
}

TcvBitmap32Gr* TcvBitmap32Gr::CreateWithClass(TClass BitmapClass) {
    auto* graphic = Create<TcvBitmap32Gr>();
    graphic->FBitmapClass = BitmapClass;
    return graphic;
}

TcvBitmap32* TcvBitmap32Gr::Bitmap() {
    if (!FBitmap) FBitmap = NewImage();
    return FBitmap;
}

void TcvBitmap32Gr::SetBitmap(TcvBitmap32* Value) {
    // Without this test, setting the bitmap already held would free it and then store the dead
    // pointer.
    if (Value == FBitmap) return;
    FreeBitmap();
    FBitmap = Value;
}

TcvBitmap32* TcvBitmap32Gr::NewImage() {
    // FBitmapClass is read only when a bitmap is made, so changing the class leaves one already
    // held as it is.
    return As<TcvBitmap32>(CreateInstance(FBitmapClass));
}

void TcvBitmap32Gr::SetWidth(int Value) {
    (void)Value;
    throw Exception("Dimensions must be changed with the SetSize method");
}

void TcvBitmap32Gr::SetHeight(int Value) {
    (void)Value;
    throw Exception("Dimensions must be changed with the SetSize method");
}

void TcvBitmap32Gr::SetSize(int W, int H) {
    Bitmap()->SetSize(W, H);
}

void TcvBitmap32Gr::FreeBitmap() {
    TcvBitmap32* b = FBitmap;
    // The field is cleared before the object is freed, so the wrapper never points at a bitmap
    // being destroyed.
    FBitmap = nullptr;
    if (b) b->Free();
}

void TcvBitmap32Gr::Assign(TPersistent* Source) {
    // Assigning the wrapper or its own bitmap to itself must not reach Clear or Assign.
    if (Source == this || (Source && Source == FBitmap)) return;
    if (!Source) {
        Clear();
        return;
    }
    // Another wrapper is unwrapped to its bitmap, and an empty one empties this wrapper too. Both
    // wrappers keep their own bitmap object.
    if (auto* gr = dynamic_cast<TcvBitmap32Gr*>(Source)) {
        if (gr->GetEmpty())
            Clear();
        else
            Bitmap()->Assign(gr->FBitmap);
        return;
    }
    Bitmap()->Assign(Source);
}

void TcvBitmap32Gr::AssignTo(TPersistent* Dest) {
    if (auto* gr = dynamic_cast<TcvBitmap32Gr*>(Dest)) {
        gr->Bitmap()->Assign(Bitmap());
        return;
    }
    Dest->Assign(Bitmap());
}

void TcvBitmap32Gr::Draw(cairo_t* Canvas, const TRect& Rect) {
    if (!Canvas || GetEmpty()) return;
    const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
    if (w <= 0 || h <= 0) return;
    // Filled only when the sizes differ; source may point at it, so it has to live until the rows
    // are copied.
    TcvBitmap32 sized;
    const TBitmap32* source = FBitmap;
    if (w != FBitmap->Width() || h != FBitmap->Height()) {
        ResampleTo(*FBitmap, FBitmap->BoundsRect(), sized, w, h, FBitmap->Resampler());
        source = &sized;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo wants a flush before its pixel memory is touched directly and mark_dirty after the
    // writing.
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride in bytes, which Cairo may make larger than four times the
        // width.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const TColor32* s = source->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Cairo's ARGB32 holds colours already multiplied by alpha: red 255 at alpha 128
            // becomes 255 * 128 / 255 = 128.
            const int a = AlphaComponent(s[x]);
            row[x] = Color32(Div255(RedComponent(s[x]) * a), Div255(GreenComponent(s[x]) * a),
                             Div255(BlueComponent(s[x]) * a), a);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_save(Canvas);
    cairo_set_source_surface(Canvas, surface, Rect.Left, Rect.Top);
    cairo_rectangle(Canvas, Rect.Left, Rect.Top, w, h);
    cairo_fill(Canvas);
    cairo_restore(Canvas);
    cairo_surface_destroy(surface);
}

void TcvBitmap32Gr::LoadFromStream(TStream* Stream) {
    Bitmap()->LoadFromStream(Stream);
}

void TcvBitmap32Gr::SaveToStream(TStream* Stream) {
    Bitmap()->SaveToStream(Stream);
}

void TcvBitmap32Gr::LoadFromFileW(const std::string& FileName) {
    // Looked up first, so an unknown extension raises while the held bitmap is still untouched.
    TcvBitmapFormat* format = CvFormatForFileName(FileName);
    if (FBitmap && FBitmap->ClassType() == format->BitmapClass())
        FBitmap->SetSize(0, 0);
    else
        FreeBitmap();
    if (!FBitmap) FBitmap = As<TcvBitmap32>(CreateInstance(format->BitmapClass()));
    FBitmap->LoadFromFile(FileName);
}

void TcvBitmap32Gr::SaveToFileW(const std::string& FileName) {
    Bitmap()->SaveToFile(FileName);
}

void TcvBitmap32Gr::CopyToClipboard() {
    if (GetEmpty()) return;
    // A wrapper of the ".bmp" class takes the picture over, so the stream is BMP whatever class
    // FBitmap has.
    Owned<TcvBitmap32Gr> bmp(NewCvBitmapGraphic("*.bmp"));
    bmp->Bitmap()->Assign(FBitmap);
    auto stream = MakeOwned<TMemoryStream>();
    bmp->SaveToStream(stream.get());
    stream->SetPosition(0);
    CopyStreamToClipboard(stream.get(), RegisterClipboardFormat(CF_BMP));
}

void TcvBitmap32Gr::PasteFromClipboard() {
    const char* format = Clipboard()->HasFormat(CF_PNG) ? CF_PNG : Clipboard()->HasFormat(CF_BMP) ? CF_BMP : nullptr;
    if (!format) return;
    if (!FBitmap) FBitmap = NewCvBitmap("*.png");
    std::string data;
    if (!Clipboard()->GetFormat(format, data)) return;
    // The picture engine's reader decodes the data and the pixels are then copied over, so a
    // bitmap already held keeps its class after a paste.
    Owned<TvxBitmap32> picture(NewVxBitmap(format == CF_PNG ? "*.png" : "*.bmp"));
    auto stream = MakeOwned<TStringStream>(data);
    picture->LoadFromStream(stream.get());
    CopyFromVxBitmap(picture.get(), FBitmap);
}

} // namespace zf

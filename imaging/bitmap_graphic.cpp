/*
 * Wraps one owned bitmap, which may be absent, and passes size, file, stream, clipboard and
 * drawing work on to it. Two kinds of access matter: Bitmap() makes a missing bitmap through
 * CreateBitmap, while the size, resolution and emptiness getters look at FBitmap directly and
 * never make one. Loading by file name and the clipboard routines choose bitmap classes through
 * the format registry, so they depend on formats being registered first. Streams carry no such
 * hint and are read by whatever class the held bitmap has.
 */
#include "imaging/bitmap_graphic.h"

#include "imaging/bitmap_formats.h"
#include <cairo.h>

#include <utility>
#include <vector>

#include "platform/lcl/clipboard.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmap32Gr)

TvxBitmap32Gr::TvxBitmap32Gr() : FBitmapClass(TvxBitmap32::StaticClass()) {}

TvxBitmap32Gr::~TvxBitmap32Gr() {
    FreeAndNil(FBitmap);
}

// Frees the bitmap ahead of the destructor. FreeAndNil leaves a null pointer, so the destructor's
// own call then finds nothing to free.
void TvxBitmap32Gr::BeforeDestruction() {
    TPersistent::BeforeDestruction();
    FreeAndNil(FBitmap);
}

TvxBitmap32Gr* TvxBitmap32Gr::CreateForClass(TvxBitmap32Class AClass) {
    auto* graphic = Create<TvxBitmap32Gr>();
    graphic->SetBitmapClass(AClass);
    return graphic;
}

TvxBitmap32* TvxBitmap32Gr::CreateBitmap() {
    return CreateBitmap32(FBitmapClass);
}

TvxBitmap32* TvxBitmap32Gr::Bitmap() {
    if (!FBitmap) FBitmap = CreateBitmap();
    return FBitmap;
}

// The equality test is essential: without it, passing the held bitmap would free it and then keep
// the dead pointer. BitmapClass does not follow the new object's class.
void TvxBitmap32Gr::SetBitmap(TvxBitmap32* value) {
    if (value == FBitmap) return;
    FreeAndNil(FBitmap);
    FBitmap = value;
}

TvxBitmap32* TvxBitmap32Gr::ReleaseBitmap() {
    // The pointer is cleared in the same step, so the destructor cannot free what the caller now
    // owns.
    return std::exchange(FBitmap, nullptr);
}

float TvxBitmap32Gr::XDotsPerInch() const {
    return FBitmap ? FBitmap->XDotsPerInch() : 96;
}

void TvxBitmap32Gr::SetXDotsPerInch(float value) {
    if (FBitmap) FBitmap->SetXDotsPerInch(value);
}

float TvxBitmap32Gr::YDotsPerInch() const {
    return FBitmap ? FBitmap->YDotsPerInch() : 72;
}

void TvxBitmap32Gr::SetYDotsPerInch(float value) {
    if (FBitmap) FBitmap->SetYDotsPerInch(value);
}

int TvxBitmap32Gr::Width() const {
    return FBitmap ? FBitmap->Width() : 0;
}

int TvxBitmap32Gr::Height() const {
    return FBitmap ? FBitmap->Height() : 0;
}

void TvxBitmap32Gr::SetWidth(int value) {
    (void)value;
    throw EInvalidGraphicOperation("Dimensions must be changed with the SetSize method");
}

void TvxBitmap32Gr::SetHeight(int value) {
    (void)value;
    throw EInvalidGraphicOperation("Dimensions must be changed with the SetSize method");
}

bool TvxBitmap32Gr::GetEmpty() const {
    return !FBitmap || FBitmap->IsEmpty();
}

void TvxBitmap32Gr::SetSize(int AWidth, int AHeight) {
    Bitmap()->SetSize(AWidth, AHeight);
}

void TvxBitmap32Gr::NewImage(int AWidth, int AHeight) {
    // Sizing comes first because it makes a missing bitmap and settles the area that Clear then
    // fills.
    SetSize(AWidth, AHeight);
    Bitmap()->Clear(0xFF000000);
}

// BitmapClass survives, so the next call of Bitmap() starts again with an empty bitmap of that
// class.
void TvxBitmap32Gr::Delete() {
    FreeAndNil(FBitmap);
}

void TvxBitmap32Gr::Assign(TPersistent* Source) {
    // Assigning the wrapper or its own bitmap to itself changes nothing. The null check keeps a
    // null Source from matching a null FBitmap; that case must go on and clear the wrapper.
    if (Source == this || (Source && Source == FBitmap)) return;
    auto* other = dynamic_cast<TvxBitmap32Gr*>(Source);
    // An empty source wrapper is dealt with before other->Bitmap() is reached, so copying from it
    // does not make a bitmap inside it.
    if (!Source || (other && other->GetEmpty())) {
        Delete();
        return;
    }
    Bitmap()->Assign(other ? other->Bitmap() : Source);
}

// Another wrapper receives the pixels in its own bitmap, made on demand. Other destinations are
// offered the bitmap instead of this wrapper.
void TvxBitmap32Gr::AssignTo(TPersistent* Dest) {
    if (auto* other = dynamic_cast<TvxBitmap32Gr*>(Dest))
        other->Bitmap()->Assign(Bitmap());
    else
        Dest->Assign(Bitmap());
}

void TvxBitmap32Gr::LoadFromFile(const std::string& FileName) {
    TvxBitmapFormat* format = vxBitmapFormats ? vxBitmapFormats->FormatForFileName(FileName) : nullptr;
    if (!format) RaiseNoImageHandler(FileName);
    // The class must match exactly, since a descendant may read another format. In both branches
    // the old picture is gone before the file is read, and FBitmap is set afterwards.
    if (FBitmap && FBitmap->ClassType() == format->BitmapClass())
        FBitmap->Delete();
    else
        SetBitmap(CreateBitmap32(format->BitmapClass()));
    FBitmap->LoadFromFile(FileName);
}

void TvxBitmap32Gr::SaveToFile(const std::string& FileName) {
    Bitmap()->SaveToFile(FileName);
}

void TvxBitmap32Gr::LoadFromStream(TStream* Stream) {
    Bitmap()->LoadFromStream(Stream);
}

void TvxBitmap32Gr::SaveToStream(TStream* Stream) {
    Bitmap()->SaveToStream(Stream);
}

namespace {

// The picture in the format registered for pattern ("*.bmp"), or nothing when none is.
bool EncodeAs(TvxBitmap32* source, const char* pattern, std::string& bytes) {
    // Asked beforehand because NewVxBitmapGraphic raises for an unregistered extension, while here
    // a missing format only means no offer.
    if (!vxBitmapFormats || !vxBitmapFormats->FormatForFileName(pattern)) return false;
    Owned<TvxBitmap32Gr> graphic(NewVxBitmapGraphic(pattern));
    // The target bitmap already has the registered class, so copying the pixels into it is what
    // makes SaveToStream write that format.
    graphic->Bitmap()->Assign(source);
    auto stream = MakeOwned<TStringStream>();
    graphic->SaveToStream(stream.get());
    bytes = stream->DataString();
    return true;
}

} // namespace

// Encodes everything before the one SetFormats call, so an exception on the way leaves the
// clipboard as it was. BMP must be registered, or NewVxBitmapGraphic raises; PNG is optional.
void TvxBitmap32Gr::CopyToClipboard() {
    if (GetEmpty()) return;
    std::vector<std::pair<std::string, std::string>> offer(1);
    offer[0].first = CF_BMP;
    // BMP as the picture's own clipboard format; PNG as well because most other programs here ask for it.
    Owned<TvxBitmap32Gr> bmp(NewVxBitmapGraphic("*.bmp"));
    bmp->Bitmap()->Assign(Bitmap());
    auto stream = MakeOwned<TStringStream>();
    bmp->SaveToStream(stream.get());
    offer[0].second = stream->DataString();
    std::string png;
    if (EncodeAs(Bitmap(), "*.png", png)) offer.emplace_back(CF_PNG, std::move(png));
    Clipboard()->SetFormats(offer);
}

void TvxBitmap32Gr::PasteFromClipboard() {
    TClipboard* clipboard = Clipboard();
    std::string bytes;
    const char* pattern = nullptr;
    for (const auto& [format, kind] : {std::pair{CF_PNG, "*.png"}, std::pair{CF_BMP, "*.bmp"}}) {
        // Kinds without a registered reader are passed over, so BMP still gets its turn when PNG
        // is offered but cannot be decoded here. It also means NewVxBitmap finds a class for the
        // chosen pattern.
        if (!vxBitmapFormats || !vxBitmapFormats->FormatForFileName(kind)) continue;
        if (clipboard->HasFormat(format) && clipboard->GetFormat(format, bytes)) {
            pattern = kind;
            break;
        }
    }
    if (!pattern) return;
    // Decoded apart first, so a picture that does not decode leaves the held one as it was.
    Owned<TvxBitmap32> picture(NewVxBitmap(pattern));
    auto stream = MakeOwned<TStringStream>(bytes);
    picture->LoadFromStream(stream.get());
    if (!FBitmap) FBitmap = NewVxBitmap("*.png");
    FBitmap->Assign(picture.get());
}

void TvxBitmap32Gr::Draw(cairo_t* ACanvas, const lcl::TRect& ARect) {
    if (!ACanvas || GetEmpty() || ARect.IsEmpty()) return;
    TvxBitmap32* bitmap = Bitmap();
    // Cairo's ARGB32 is the bitmap's own layout: premultiplied 0xAARRGGBB words, rows without padding.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap->Width());
    // Rows must be exactly four bytes per pixel, 400 for a width of 100. Cairo returns -1 for a
    // width it cannot handle, which ends here as well.
    if (stride != bitmap->Width() * 4) return;
    // The surface borrows the bitmap's memory without copying, so the bitmap must not be resized
    // or freed before the surface is destroyed below.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->Bits()), CAIRO_FORMAT_ARGB32,
                                            bitmap->Width(), bitmap->Height(), stride);
    cairo_save(ACanvas);
    // The clip is set in canvas units, before the matrix changes, and it bounds the picture:
    // cairo_paint fills the whole clip, and the padded source has no edge of its own.
    cairo_rectangle(ACanvas, ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
    cairo_clip(ACanvas);
    cairo_translate(ACanvas, ARect.Left, ARect.Top);
    // A 200x100 bitmap in a 400x50 rectangle at (10, 20) is scaled by 2.0 and 0.5, so its far
    // corner lands at (410, 70). Without the double cast, 50 / 100 would give 0.
    cairo_scale(ACanvas, double(ARect.Width()) / bitmap->Width(), double(ARect.Height()) / bitmap->Height());
    cairo_set_source_surface(ACanvas, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(ACanvas), CAIRO_FILTER_GOOD);
    // Repeats the edge pixels outwards, so that smoothing at the border does not blend in
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(ACanvas), CAIRO_EXTEND_PAD);
    cairo_paint(ACanvas);
    cairo_restore(ACanvas);
    cairo_surface_destroy(surface);
}

} // namespace zf

#include "imaging/bitmap_graphic.h"

#include "imaging/bitmap_formats.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmap32Gr)

namespace {

TvxBitmapClipboardHooks& ClipboardHooks() {
    static TvxBitmapClipboardHooks hooks;
    return hooks;
}

} // namespace

void SetBitmapClipboardHooks(TvxBitmapClipboardHooks hooks) {
    ClipboardHooks() = std::move(hooks);
}

const TvxBitmapClipboardHooks& BitmapClipboardHooks() {
    return ClipboardHooks();
}

TvxBitmap32Gr::TvxBitmap32Gr() : FBitmapClass(TvxBitmap32::StaticClass()) {}

TvxBitmap32Gr::~TvxBitmap32Gr() {
    FreeAndNil(FBitmap);
}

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

void TvxBitmap32Gr::SetBitmap(TvxBitmap32* value) {
    if (value == FBitmap) return;
    FreeAndNil(FBitmap);
    FBitmap = value;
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
    SetSize(AWidth, AHeight);
    Bitmap()->Clear(0xFF000000);
}

void TvxBitmap32Gr::Delete() {
    FreeAndNil(FBitmap);
}

void TvxBitmap32Gr::Assign(TPersistent* Source) {
    if (Source == this || (Source && Source == FBitmap)) return;
    auto* other = dynamic_cast<TvxBitmap32Gr*>(Source);
    if (!Source || (other && other->GetEmpty())) {
        Delete();
        return;
    }
    Bitmap()->Assign(other ? other->Bitmap() : Source);
}

void TvxBitmap32Gr::AssignTo(TPersistent* Dest) {
    if (auto* other = dynamic_cast<TvxBitmap32Gr*>(Dest))
        other->Bitmap()->Assign(Bitmap());
    else
        Dest->Assign(Bitmap());
}

void TvxBitmap32Gr::LoadFromFile(const std::string& FileName) {
    TvxBitmapFormat* format = vxBitmapFormats ? vxBitmapFormats->FormatForFileName(FileName) : nullptr;
    if (!format) RaiseNoImageHandler(FileName);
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

void TvxBitmap32Gr::CopyToClipboard() {
    const TvxBitmapClipboardHooks& hooks = BitmapClipboardHooks();
    if (GetEmpty() || !hooks.PutStream) return;
    auto memory = MakeOwned<TMemoryStream>();
    {
        Owned<TvxBitmap32Gr> bmp(NewVxBitmapGraphic("*.bmp"));
        bmp->Bitmap()->Assign(Bitmap());
        bmp->SaveToStream(memory.get());
    }
    memory->SetPosition(0);
    hooks.PutStream(memory.get(), BitmapClipboardFormat);
}

void TvxBitmap32Gr::PasteFromClipboard() {
    const TvxBitmapClipboardHooks& hooks = BitmapClipboardHooks();
    if (!hooks.HasPicture || !hooks.GetPicture || !hooks.HasPicture()) return;
    if (!FBitmap) FBitmap = NewVxBitmap("*.png");
    auto picture = MakeOwned<TvxBitmap>();
    if (hooks.GetPicture(picture.get())) FBitmap->Assign(picture.get());
}

} // namespace zf

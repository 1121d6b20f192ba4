#include "vector/controls/image_control.h"

#include <cmath>
#include <filesystem>

#include "platform/lcl/dialogs.h"
#include "vector/controls/designers/picture_file.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/picture_filter.h"
#include "vector/scene/image_object.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxImageControl) {
    using C = TvxImageControl;
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapPadding", &C::BitmapPadding, &C::SetBitmapPadding);
    c.Property("DisableInterpolation", &C::DisableInterpolation, &C::SetDisableInterpolation).Default(true);
    c.Property("EnableOpenDialog", &C::EnableOpenDialog, &C::SetEnableOpenDialog).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
}

TvxImageControl::TvxImageControl(TComponent* AOwner) : TvxControl(AOwner) {
    SetCanFocused(true);
    FBitmap = Create<TvxBitmap>(0, 0);
    FBitmap->SetOnChange([this](TObject*) { BitmapChanged(); });
    FBitmapPadding = Create<TvxBounds>(TvxRect{3, 3, 3, 3});
    FBitmapPadding->SetRect({3, 3, 3, 3});
    FBitmapPadding->SetOnChange([this](TObject*) { BitmapPaddingChanged(); });
}

TvxImageControl::~TvxImageControl() {
    FreeAndNil(FBitmap);
    FreeAndNil(FBitmapPadding);
}

void TvxImageControl::ApplyStyle() {
    TvxControl::ApplyStyle();
    FImage = dynamic_cast<TvxImage*>(FindResource("image"));
    if (!FImage) return;
    FImage->SetDisableInterpolation(FDisableInterpolation);
    FImage->Padding()->Assign(FBitmapPadding);
    FImage->SetBitmap(FBitmap);
}

void TvxImageControl::FreeStyle() {
    TvxControl::FreeStyle();
    FImage = nullptr;
}

void TvxImageControl::SetDisableInterpolation(bool Value) {
    if (FDisableInterpolation == Value) return;
    FDisableInterpolation = Value;
    ApplyStyle();
}

void TvxImageControl::BitmapPaddingChanged() {
    if (FImage) FImage->Padding()->Assign(FBitmapPadding);
}

void TvxImageControl::BitmapChanged() {
    if (!FImage) return;
    TvxBitmap* shown = FImage->Bitmap();
    if (FBitmap->Width() * FBitmap->Height() == 0) {
        shown->SetSize(0, 0);
        return;
    }
    TvxRect r{0, 0, static_cast<float>(FBitmap->Width()), static_cast<float>(FBitmap->Height())};
    vxFitRect(r, {0, 0, FImage->Width(), FImage->Height()});
    FImage->BeginUpdate();
    try {
        FImage->SetDisableInterpolation(FDisableInterpolation);
        shown->SetSize(static_cast<int>(std::ceil(r.Right - r.Left)), static_cast<int>(std::ceil(r.Bottom - r.Top)));
        if (TvxCanvas* c = shown->Canvas(); c && c->BeginScene()) {
            c->Clear(0);
            c->DrawBitmap(FBitmap, {0, 0, float(FBitmap->Width()), float(FBitmap->Height())},
                          {0, 0, float(shown->Width()), float(shown->Height())}, 1, false, 0);
            c->EndScene();
            shown->BitmapChanged();
        }
    } catch (...) {
        FImage->EndUpdate();
        throw;
    }
    FImage->EndUpdate();
    if (FOnChange) FOnChange(this);
}

void TvxImageControl::Click() {
    TvxControl::Click();
    if (!FEnableOpenDialog) return;
    Owned<TOpenDialog> dialog(Create<TOpenDialog>(nullptr));
    dialog->SetFilter(PictureFileTypes());
    if (dialog->Execute()) LoadFromFile(dialog->FileName());
}

bool TvxImageControl::LoadFromFile(const std::string& FileName) {
    std::error_code ec;
    if (!DefaultFilterClass || !std::filesystem::exists(FileName, ec)) return false;
    Owned<TvxFilter> filter(dynamic_cast<TvxFilter*>(CreateInstance(DefaultFilterClass, nullptr)));
    TvxBitmap read;
    if (!filter || !filter->LoadFromFile(FileName, 0, read)) return false;
    FBitmap->Assign(&read);
    return true;
}

void TvxImageControl::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    TvxControl::DragOver(Data, Point, Accept);
    if (FDragMode != vxDragAutomatic) return;
    Accept = false;
    std::error_code ec;
    if (!Data.Files.empty() && std::filesystem::exists(Data.Files[0], ec)) {
        const std::string ext = std::filesystem::path(Data.Files[0]).extension().string();
        if (!ext.empty() && PictureFileTypes().find(ext) != std::string::npos) Accept = true;
    }
    if (dynamic_cast<TvxImage*>(Data.Source) || dynamic_cast<TvxBitmap*>(Data.Source)) Accept = true;
}

void TvxImageControl::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxControl::DragDrop(Data, Point);
    if (FDragMode != vxDragAutomatic) return;
    if (auto* b = dynamic_cast<TvxBitmap*>(Data.Source)) FBitmap->Assign(b);
    else if (auto* image = dynamic_cast<TvxImage*>(Data.Source)) FBitmap->Assign(image->Bitmap());
    else if (!Data.Files.empty()) LoadFromFile(Data.Files[0]);
}

Variant TvxImageControl::GetData() { return ObjectToVariant(FBitmap); }

void TvxImageControl::SetData(const Variant& Value) {
    if (VarIsNull(Value)) FBitmap->SetSize(0, 0);
    else if (VarIsObject(Value)) {
        if (auto* p = dynamic_cast<TPersistent*>(VariantToObject(Value))) FBitmap->Assign(p);
    } else if (VarIsStr(Value)) LoadFromFile(Value.AsString());
}

} // namespace zf

/*
 * Holds the look of 3D surfaces and 3D text as published properties and tells the owner when one
 * changes. Plain setters store through UpdateValue and fire Changed when it returns true, so
 * callers can set values freely. Assign writes the fields directly and fires one event at the end,
 * which spares the owner a refresh per field. Font styles cross to the 2D and component library
 * fonts by numeric casts, so the first four values of both style enums must stay aligned.
 */
#include "scene3d/core/material.h"

#include <cmath>
#include <cstdlib>

#include "rtl/numbers.h"
#include "scene3d/core/bitmap.h"
#include "scene3d/core/bitmap_list.h"
#include "vector/core/font.h"
#include "vector/core/notify_persistent.h"

namespace zf {

// --- TdxMaterial --------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxMaterial) {
    using M = TdxMaterial;
    c.Property("Diffuse", &M::Diffuse, &M::SetDiffuse);
    c.Property("Ambient", &M::Ambient, &M::SetAmbient);
    // Must agree with the initialiser of FLighting: a value equal to the default can be left out
    // of a stream, and the constructor's value then stands. The same holds for ShadeMode below.
    c.Property("Lighting", &M::Lighting, &M::SetLighting).Default(true);
    c.Property("Bitmap", &M::Bitmap, &M::SetBitmap);
    c.Property("BitmapMode", &M::BitmapMode, &M::SetBitmapMode);
    c.Property("BitmapTileX", &M::BitmapTileX, &M::SetBitmapTileX);
    c.Property("BitmapTileY", &M::BitmapTileY, &M::SetBitmapTileY);
    c.Property("BitmapRect", &M::BitmapRect, &M::SetBitmapRect);
    c.Property("FillMode", &M::FillMode, &M::SetFillMode);
    c.Property("ShadeMode", &M::ShadeMode, &M::SetShadeMode).Default(dxGouraud);
}

// The rectangle lives as long as the material. SetBitmapRect copies into it, so a pointer taken
// from BitmapRect() stays valid until the destructor runs.
TdxMaterial::TdxMaterial() : FBitmapRect(new TdxBitmapRect) {}

TdxMaterial::~TdxMaterial() {
    FreeAndNil(FBitmapRect);
}

void TdxMaterial::Changed() {
    if (FOnChange) FOnChange(this);
}

void TdxMaterial::SetDiffuseColor(uint32_t Value) {
    if (UpdateValue(FDiffuse, Value)) Changed();
}

void TdxMaterial::SetAmbientColor(uint32_t Value) {
    if (UpdateValue(FAmbient, Value)) Changed();
}

void TdxMaterial::SetLighting(bool Value) {
    if (UpdateValue(FLighting, Value)) Changed();
}

void TdxMaterial::SetBitmap(const std::string& Value) {
    if (UpdateValue(FBitmap, Value)) Changed();
}

void TdxMaterial::SetBitmapMode(TdxTexMode Value) {
    if (UpdateValue(FBitmapMode, Value)) Changed();
}

void TdxMaterial::SetFillMode(TdxFillMode Value) {
    if (UpdateValue(FFillMode, Value)) Changed();
}

void TdxMaterial::SetShadeMode(TdxShadeMode Value) {
    if (UpdateValue(FShadeMode, Value)) Changed();
}

// Compares and stores the pointer alone: new pixels in the same bitmap fire nothing here.
void TdxMaterial::SetTexture(TdxBitmap* Value) {
    if (UpdateValue(FTexture, Value)) Changed();
}

// NaN equals nothing, so it gets past the early return and is stored as 1. Otherwise 0 is stored
// as 0.01 and 25 as 10.
void TdxMaterial::SetTile(float& Field, float Value) {
    if (Field == Value) return;
    Field = std::isnan(Value) ? 1.0f : std::fmin(std::fmax(Value, 0.01f), 10.0f);
    Changed();
}

// The name is looked up on each call and the result is not kept in FTexture.
TdxBitmap* TdxMaterial::GetTexture() const {
    if (FTexture) return FTexture;
    return dxFindNamedBitmap(FBitmap);
}

void TdxMaterial::ResetQuietly() {
    FDiffuse = 0;
    FAmbient = 0;
    FBitmap.clear();
}

void TdxMaterial::Assign(TPersistent* Source) {
    if (auto* m = dynamic_cast<TdxMaterial*>(Source)) {
        if (m == this) return;
        FDiffuse = m->FDiffuse;
        FAmbient = m->FAmbient;
        FBitmap = m->FBitmap;
        FBitmapTileX = m->FBitmapTileX;
        FBitmapTileY = m->FBitmapTileY;
        // Copies the contents: sharing the pointer would make both destructors free one rectangle.
        FBitmapRect->Assign(m->FBitmapRect);
        FLighting = m->FLighting;
        FBitmapMode = m->FBitmapMode;
        FShadeMode = m->FShadeMode;
        FFillMode = m->FFillMode;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// --- TdxFont ------------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxFont) {
    // The values 12 here and "Tahoma" below repeat the field initialisers in the header. Change
    // them together, or a font saved without them loads with different values.
    c.Property("Size", &TdxFont::Size, &TdxFont::SetSize).Stored(std::function<bool(const TObject*)>(
        [](const TObject* o) { return static_cast<const TdxFont*>(o)->Size() != 12; }));
    c.Property("Family", &TdxFont::Family, &TdxFont::SetFamily)
        .Stored(std::function<bool(const TObject*)>(
            [](const TObject* o) { return static_cast<const TdxFont*>(o)->Family() != "Tahoma"; }));
    c.Property("Style", &TdxFont::Style, &TdxFont::SetStyle);
}

void TdxFont::Changed() {
    if (FOnChange) FOnChange(this);
}

void TdxFont::SetFamily(const std::string& Value) {
    if (UpdateValue(FFamily, Value)) Changed();
}

void TdxFont::SetSize(float Value) {
    if (UpdateValue(FSize, Value)) Changed();
}

void TdxFont::SetStyle(TdxFontStyle Value) {
    if (UpdateValue(FStyle, Value)) Changed();
}

void TdxFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TdxFont*>(Source)) {
        FFamily = f->FFamily;
        FSize = f->FSize;
        FStyle = f->FStyle;
        Changed();
        return;
    }
    if (auto* f = dynamic_cast<TvxFont*>(Source)) {
        FFamily = f->Family();
        FSize = f->Size();
        // The first four 2D styles match the 3D ones value for value; the others have no 3D form.
        const int style = static_cast<int>(f->Style());
        FStyle = style <= dxFontBoldItalic ? static_cast<TdxFontStyle>(style) : dxFontRegular;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TdxFont::AssignLclFont(const std::string& AName, int AHeight, uint8_t AStyleBits) {
    FFamily = AName;
    // The sign is dropped: -16 and 16 both give size 16.
    FSize = static_cast<float>(std::abs(AHeight));
    TvxFontStyle style;
    // The order of the tests matters: style holds a value to read once the conversion has
    // succeeded.
    if (vxFontStyleFromLcl(AStyleBits, style) && static_cast<int>(style) <= dxFontBoldItalic)
        FStyle = static_cast<TdxFontStyle>(style);
    Changed();
}

// Size 12 gives -12, the pixel form of a height, which AssignLclFont reads back as 12.
int TdxFont::LclFontHeight() const {
    return -static_cast<int>(Round(FSize));
}

uint8_t TdxFont::LclFontStyle() const {
    return vxFontStyleToLcl(static_cast<TvxFontStyle>(FStyle));
}

void TdxFont::AssignTo(TPersistent* Dest) {
    if (auto* f = dynamic_cast<TvxFont*>(Dest)) {
        f->SetFamily(FFamily);
        f->SetSize(FSize);
        f->SetStyle(static_cast<TvxFontStyle>(FStyle));
        return;
    }
    TPersistent::AssignTo(Dest);
}

} // namespace zf

#pragma once
// A collage slot: a rectangle on a page that shows one picture with a fit rule, zoom, panning, rotation,
// frames, shadow, mask, a fixed picture, editing steps, a sub-text and captions. Geometry is in inches, or
// in fractions of the page with RelativeSizes.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "helpers/colors.h"
#include "rtl/point_rect.h"
#include "vector/core/types.h"

namespace zf {

class TCollagePage;
class TCollageSlots;
class TFont;
class TImageCaptions;
class TMemoryStream;
class TStringList;
class TXOMClass;
class TcvBitmap32;
class TcvBitmap32Gr;

enum TCollageFitMode { cfmStretch, cfmBestFit, cfmCrop, cfmTiled };
ZF_ENUM_NAMES(TCollageFitMode, "cfmStretch", "cfmBestFit", "cfmCrop", "cfmTiled")

// Expands the macros of a header, footer, sub-text or caption text.
using TCollageParseTextEvent = std::function<void(TObject* Sender, std::string& AText)>;

// The sub-text a new page or slot shows under its pictures.
inline constexpr const char* DefaultCollageSubText = "%ImageIndex. %FileName.%FileExtension";

class TCollageSlot : public TXOMObject {
    ZF_CLASS(TCollageSlot, TXOMObject)
public:
    explicit TCollageSlot(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool RelativeSizes() const { return FRelativeSizes; }
    void SetRelativeSizes(bool value) { FRelativeSizes = value; }
    float Left() const { return FLeft; }
    void SetLeft(float value) { FLeft = value; }
    float Top() const { return FTop; }
    void SetTop(float value) { FTop = value; }
    float Width() const { return FWidth; }
    void SetWidth(float value) { FWidth = value; }
    float Height() const { return FHeight; }
    void SetHeight(float value) { FHeight = value; }
    // Panning of the picture inside the slot.
    float LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(float value) { FLeftOffset = value; }
    float TopOffset() const { return FTopOffset; }
    void SetTopOffset(float value) { FTopOffset = value; }
    TCollageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TCollageFitMode value) { FFitMode = value; }
    float ZoomFactor() const { return FZoomFactor; }
    void SetZoomFactor(float value) { FZoomFactor = value; }
    float RotateAngle() const { return FRotateAngle; }
    void SetRotateAngle(float value) { FRotateAngle = value; }
    // Turn the picture by 90 degrees when its orientation differs from the slot's.
    bool AutoRotateOrientation() const { return FAutoRotateOrientation; }
    void SetAutoRotateOrientation(bool value) { FAutoRotateOrientation = value; }
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor value) { FBackColor = value; }
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t value) { FOpacity = value; }
    bool Framed() const { return FFramed; }
    void SetFramed(bool value) { FFramed = value; }
    bool OuterFramed() const { return FOuterFramed; }
    void SetOuterFramed(bool value) { FOuterFramed = value; }
    TColor OuterFrameColor() const { return FOuterFrameColor; }
    void SetOuterFrameColor(TColor value) { FOuterFrameColor = value; }
    bool EqualWidthFrame() const { return FEqualWidthFrame; }
    void SetEqualWidthFrame(bool value) { FEqualWidthFrame = value; }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor value) { FFrameColor = value; }
    // Percent; above 30 is stored as 30.
    float FrameLeftPerc() const { return FFrameLeftPerc; }
    void SetFrameLeftPerc(float value) { FFrameLeftPerc = LimitFrame(value); }
    float FrameRightPerc() const { return FFrameRightPerc; }
    void SetFrameRightPerc(float value) { FFrameRightPerc = LimitFrame(value); }
    float FrameTopPerc() const { return FFrameTopPerc; }
    void SetFrameTopPerc(float value) { FFrameTopPerc = LimitFrame(value); }
    float FrameBottomPerc() const { return FFrameBottomPerc; }
    void SetFrameBottomPerc(float value) { FFrameBottomPerc = LimitFrame(value); }
    bool DropShadow() const { return FDropShadow; }
    void SetDropShadow(bool value) { FDropShadow = value; }
    // Percent of the shorter side.
    float DropShadowSize() const { return FDropShadowSize; }
    void SetDropShadowSize(float value) { FDropShadowSize = value; }
    TColor DropShadowColor() const { return FDropShadowColor; }
    void SetDropShadowColor(TColor value) { FDropShadowColor = value; }
    bool ShowSubText() const { return FShowSubText; }
    void SetShowSubText(bool value) { FShowSubText = value; }
    TStringList* SubText() const { return FSubText; }
    void SetSubText(TStringList* value);
    TFont* SubTextFont() const { return FSubTextFont; }
    void SetSubTextFont(TFont* value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value) { FShowCaptions = value; }
    TImageCaptions* Captions() const { return FCaptions; }
    void SetCaptions(TImageCaptions* value);
    bool ShowWatermarks() const { return FShowWatermarks; }
    void SetShowWatermarks(bool value) { FShowWatermarks = value; }
    // A list of the installed slot effects (TSlotEffects); nullptr without them.
    TXOMClass* Watermarks() const { return FWatermarks; }
    void SetWatermarks(TXOMClass* value);

    TCollageParseTextEvent OnParseText;
    // Asked to set Bitmap / to release it; Sender is the slot.
    TNotifyEvent OnLoadBitmap;
    TNotifyEvent OnUnloadBitmap;

    // The picture to draw; not owned.
    TcvBitmap32* Bitmap() const { return FBitmap; }
    void SetBitmap(TcvBitmap32* value) { FBitmap = value; }
    // A luminance mask over the drawn picture.
    TcvBitmap32Gr* Mask() const { return FMask; }
    // A picture the slot always shows in place of one of the set.
    TcvBitmap32Gr* FixedBitmap() const { return FFixedBitmap; }
    // The recipe's stored form, kept whole; the installed slot effects read and run it.
    TMemoryStream* RecipeData() const { return FRecipeData; }
    // Runs the recipe on Target (the slot's drawing) through the installed slot effects, after dropping its
    // "Resize" and "Crop" steps for good. Nothing for a disabled or empty recipe or without the effects. A
    // step that changes the drawing's size has its result stretched into Rect, the part the picture covers.
    void ApplyRecipe(TcvBitmap32* Target, const TRect& Rect);

    // The slot in pixels on a page of pageWidth x pageHeight inches at scale pixels per inch.
    void GetSlotRect(TvxRect& rect, float scale, float pageWidth, float pageHeight) const;
    // The fixed picture when there is one, else OnLoadBitmap.
    void LoadBitmap();
    // OnUnloadBitmap for a picture of the set; Bitmap is nil afterwards.
    void UnloadBitmap();
    // The expanded text, expanded once per text ("=" and "_" count as one).
    void ParseText(const std::string& text, std::string& expanded);
    TCollagePage* GetPage() const;

    void Assign(TOMObject* source) override;
    using TXOMObject::Assign;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    static float LimitFrame(float value) { return value > 30 ? 30.0f : value; }

    bool FRelativeSizes = false;
    float FLeft = 0, FTop = 0, FWidth = 10, FHeight = 10;
    float FLeftOffset = 0, FTopOffset = 0;
    TCollageFitMode FFitMode = cfmBestFit;
    float FZoomFactor = 1;
    float FRotateAngle = 0;
    bool FAutoRotateOrientation = true;
    TColor FBackColor = 0x1FFFFFFF;
    uint8_t FOpacity = 255;
    bool FFramed = false;
    bool FOuterFramed = false;
    TColor FOuterFrameColor = 0xC0C0C0;
    bool FEqualWidthFrame = true;
    TColor FFrameColor = 0xD7EBFF;
    float FFrameLeftPerc = 2, FFrameRightPerc = 2, FFrameTopPerc = 2, FFrameBottomPerc = 2;
    bool FDropShadow = false;
    float FDropShadowSize = 2;
    TColor FDropShadowColor = 0;
    bool FShowSubText = false;
    TStringList* FSubText = nullptr;
    TFont* FSubTextFont = nullptr;
    bool FShowCaptions = true;
    TImageCaptions* FCaptions = nullptr;
    bool FShowWatermarks = true;
    TXOMClass* FWatermarks = nullptr;
    TcvBitmap32* FBitmap = nullptr;
    TcvBitmap32Gr* FMask = nullptr;
    TcvBitmap32Gr* FFixedBitmap = nullptr;
    TMemoryStream* FRecipeData = nullptr;
    std::mutex FTextCacheLock;
    std::unordered_map<std::string, std::string> FTextCache;
};

class TCollageSlots : public TXOMClass {
    ZF_CLASS(TCollageSlots, TXOMClass)
public:
    // page: the page the slots lie on; none for a designer's free slots.
    explicit TCollageSlots(TCollagePage* page = nullptr);
    TCollagePage* Page() const { return FPage; }
    TCollageSlot* Items(int index) const override {
        return static_cast<TCollageSlot*>(TXOMClass::Items(index));
    }
    TCollageSlot* Add() override { return static_cast<TCollageSlot*>(TXOMClass::Add()); }
    // By Width, ascending.
    void SortByWidth();
    // The slots that take a picture of the set (those without a fixed picture).
    int PictureSlotCount() const;

private:
    TCollagePage* FPage;
};

// Stored pictures of pages and slots: the pixel stream without row compression; an empty picture is a
// 0 x 0 stream.
void WriteCollageBitmap(TcvBitmap32Gr* graphic, TStream* stream);
void ReadCollageBitmap(TcvBitmap32Gr* graphic, TStream* stream);

} // namespace zf

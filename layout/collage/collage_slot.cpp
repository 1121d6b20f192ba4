/*
 * Keeps one slot's settings and helper objects, finds its rectangle in pixels, supplies its
 * picture and runs its stored recipe on a finished drawing. AfterConstruction has to run first:
 * the setters, Assign and the stream callbacks use the objects it creates, mostly without a null
 * test. LoadBitmap and UnloadBitmap form a pair around the use of the borrowed picture. Simple
 * settings travel as published properties, while mask, fixed picture and recipe travel as binary
 * data. Of the slot's state only the text cache is guarded by a lock.
 */
#include "layout/collage/collage_slot.h"

#include "framework/filer.h"
#include "imaging/bitmap32.h"
#include "layout/bitmap/resample.h"
#include "layout/collage/collage_page.h"
#include "layout/collage/image_caption.h"
#include "layout/bitmap/kit_copy.h"
#include "layout/bitmap/layout_graphic.h"
#include "helpers/string_routines.h"
#include "helpers/ui/font.h"
#include "layout/collage/slot_effects.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

// Templates store every property, defaults included: no property declares a default.
ZF_PUBLISHED(TCollageSlot) {
    using T = TCollageSlot;
    // Each name is tied to a getter and a setter, so a value that comes in by name passes the same
    // limits and copying as one set from code.
    c.Property("RelativeSizes", &T::RelativeSizes, &T::SetRelativeSizes);
    c.Property("Left", &T::Left, &T::SetLeft);
    c.Property("Top", &T::Top, &T::SetTop);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("LeftOffset", &T::LeftOffset, &T::SetLeftOffset);
    c.Property("TopOffset", &T::TopOffset, &T::SetTopOffset);
    c.Property("FitMode", &T::FitMode, &T::SetFitMode);
    c.Property("ZoomFactor", &T::ZoomFactor, &T::SetZoomFactor);
    c.Property("RotateAngle", &T::RotateAngle, &T::SetRotateAngle);
    c.Property("AutoRotateOrientation", &T::AutoRotateOrientation, &T::SetAutoRotateOrientation);
    c.Property("BackColor", &T::BackColor, &T::SetBackColor);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity);
    c.Property("Framed", &T::Framed, &T::SetFramed);
    c.Property("OuterFramed", &T::OuterFramed, &T::SetOuterFramed);
    c.Property("OuterFrameColor", &T::OuterFrameColor, &T::SetOuterFrameColor);
    c.Property("EqualWidthFrame", &T::EqualWidthFrame, &T::SetEqualWidthFrame);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor);
    // The four frame setters cap what they are given: 45 is kept as 30, while 12.5 stays as it is.
    // There is no lower limit.
    c.Property("FrameLeftPerc", &T::FrameLeftPerc, &T::SetFrameLeftPerc);
    c.Property("FrameRightPerc", &T::FrameRightPerc, &T::SetFrameRightPerc);
    c.Property("FrameTopPerc", &T::FrameTopPerc, &T::SetFrameTopPerc);
    c.Property("FrameBottomPerc", &T::FrameBottomPerc, &T::SetFrameBottomPerc);
    c.Property("DropShadow", &T::DropShadow, &T::SetDropShadow);
    c.Property("DropShadowSize", &T::DropShadowSize, &T::SetDropShadowSize);
    c.Property("DropShadowColor", &T::DropShadowColor, &T::SetDropShadowColor);
    c.Property("ShowSubText", &T::ShowSubText, &T::SetShowSubText);
    // The object properties from here on hand out the slot's own object and copy a new value into
    // it, so the slot never takes over the object passed in.
    c.Property("SubText", &T::SubText, &T::SetSubText);
    c.Property("SubTextFont", &T::SubTextFont, &T::SetSubTextFont);
    c.Property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions);
    c.Property("Captions", &T::Captions, &T::SetCaptions);
    c.Property("ShowWatermarks", &T::ShowWatermarks, &T::SetShowWatermarks);
    c.Property("Watermarks", &T::Watermarks, &T::SetWatermarks);
}

// The flag must be the same here and in ReadCollageBitmap, because the reader has to expect the
// row form that was written.
void WriteCollageBitmap(TcvBitmap32Gr* graphic, TStream* stream) {
    graphic->Bitmap()->SavePixelsToStream(stream, false);
}

void ReadCollageBitmap(TcvBitmap32Gr* graphic, TStream* stream) {
    graphic->Bitmap()->LoadPixelsFromStream(stream, false);
}

// Creates the owned objects after the base class is set up. Mask, fixed picture and recipe start
// empty, which the other methods take as "none", so they test for content and not for null.
void TCollageSlot::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FSubText = Create<TStringList>();
    FSubText->Add(DefaultCollageSubText);
    FSubTextFont = NewFont("Arial", 8);
    FCaptions = Create<TImageCaptions>();
    // Without installed effects FWatermarks stays null. It is the one owned object that may be
    // missing, hence the additional test in SetWatermarks.
    if (TSlotEffects* effects = SlotEffects()) FWatermarks = effects->NewWatermarks();
    FMask = Create<TcvBitmap32Gr>();
    FFixedBitmap = Create<TcvBitmap32Gr>();
    FRecipeData = Create<TMemoryStream>();
}

// Frees the owned objects while the base class is still intact. FBitmap is left out because the
// slot only borrows it.
void TCollageSlot::BeforeDestruction() {
    FreeAndNil(FSubText);
    FreeAndNil(FSubTextFont);
    FreeAndNil(FCaptions);
    FreeAndNil(FWatermarks);
    FreeAndNil(FMask);
    FreeAndNil(FFixedBitmap);
    FreeAndNil(FRecipeData);
    TXOMObject::BeforeDestruction();
}

// Copies the lines into the slot's own list, so pointers handed out by SubText() stay valid and
// the caller keeps its object. Null and the slot's own list are ignored.
void TCollageSlot::SetSubText(TStringList* value) {
    if (value && value != FSubText) FSubText->Assign(value);
}

void TCollageSlot::SetSubTextFont(TFont* value) {
    if (value && value != FSubTextFont) FSubTextFont->Assign(value);
}

void TCollageSlot::SetCaptions(TImageCaptions* value) {
    if (value && value != FCaptions) FCaptions->Assign(value);
}

void TCollageSlot::SetWatermarks(TXOMClass* value) {
    if (value && FWatermarks && value != FWatermarks) FWatermarks->Assign(value);
}

// Runs the recipe on a copy of Target and writes back only the final result. Without effects,
// pixels or recipe data, Target is left as it was.
void TCollageSlot::ApplyRecipe(TcvBitmap32* Target, const TRect& Rect) {
    TSlotEffects* effects = SlotEffects();
    if (!effects || !Target || Target->Empty() || FRecipeData->Size() == 0) return;
    // The slot's own stream is passed, not a copy, so whatever preparation changes in it remains
    // in the slot. A false answer ends the call before any pixels are copied.
    if (!effects->PrepareRecipe(FRecipeData)) return;
    TvxBitmap32 kit;
    CopyToVxBitmap(Target, &kit);
    effects->ApplyRecipe(FRecipeData, &kit);
    // With an unchanged size the pixels go straight back, and Rect plays no part.
    if (kit.Width() == Target->Width() && kit.Height() == Target->Height()) {
        CopyFromVxBitmap(&kit, Target);
        return;
    }
    // A step gave a picture of another size: it takes the picture's place.
    if (kit.Empty() || Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
    // Example: Target is 400 x 300 and a step leaves 200 x 200. With Rect from (50, 0) to (350,
    // 300) the result is stretched to 300 x 300 there. An empty result or an empty Rect has
    // already ended the call.
    TcvBitmap32 result;
    CopyFromVxBitmap(&kit, &result);
    // Opaque drawing replaces the old pixels. Blending would let the drawing from before the
    // recipe show through wherever the result is transparent.
    result.SetDrawMode(dmOpaque);
    StretchDraw(result, Target, Rect, Target->Resampler());
}

// Right and Bottom build on the Left and Top just computed, so the order of the lines matters. The
// result is neither rounded nor cut at the page.
void TCollageSlot::GetSlotRect(TvxRect& rect, float scale, float pageWidth, float pageHeight) const {
    if (FRelativeSizes) {
        // Example: Left 0.25 and Width 0.5 on a page 8 inches wide at 100 pixels per inch give 200
        // for the left edge and 400 + 200 = 600 for the right.
        rect.Left = scale * (FLeft * pageWidth);
        rect.Right = scale * (pageWidth * FWidth) + rect.Left;
        rect.Top = scale * (FTop * pageHeight);
        rect.Bottom = scale * (pageHeight * FHeight) + rect.Top;
    } else {
        // Sizes in inches ignore the page: Left 1 and Width 3 at scale 100 run from 100 to 400 on
        // a page of any size.
        rect.Left = scale * FLeft;
        rect.Right = scale * FWidth + rect.Left;
        rect.Top = scale * FTop;
        rect.Bottom = scale * FHeight + rect.Top;
    }
}

// A fixed picture wins and the handler is then not asked. With neither a fixed picture nor a
// handler, FBitmap keeps its earlier value.
void TCollageSlot::LoadBitmap() {
    if (!FFixedBitmap->IsEmpty()) {
        FBitmap = FFixedBitmap->Bitmap();
        // This sets the resampler on the fixed picture itself, as FBitmap points to it and is no
        // copy.
        FBitmap->SetResamplerKind(2);
    } else if (OnLoadBitmap) {
        OnLoadBitmap(this);
    }
}

// The handler is called only for a picture that is not the fixed one, matching the choice made in
// LoadBitmap. It runs before the pointer is cleared, so it can still reach the picture through
// Bitmap().
void TCollageSlot::UnloadBitmap() {
    if (FFixedBitmap->IsEmpty() && FBitmap && OnUnloadBitmap) OnUnloadBitmap(this);
    FBitmap = nullptr;
}

// Looks the text up in the cache and asks OnParseText only when it is not found. The handler
// should be set before the first call: without one the text is cached unexpanded, and a later call
// for it no longer reaches the handler.
void TCollageSlot::ParseText(const std::string& text, std::string& expanded) {
    const std::string key = WideReplaceAll(text, "=", "_");
    {
        std::lock_guard<std::mutex> lock(FTextCacheLock);
        auto found = FTextCache.find(key);
        if (found != FTextCache.end()) {
            expanded = found->second;
            return;
        }
    }
    // The lock is not held while the handler runs, so a slow handler does not block other threads,
    // and one that calls ParseText again does not deadlock.
    expanded = text;
    if (OnParseText) OnParseText(this, expanded);
    std::lock_guard<std::mutex> lock(FTextCacheLock);
    // Two threads may expand the same text at once. emplace keeps the entry that came first, and
    // each caller still gets the text it expanded itself.
    FTextCache.emplace(key, expanded);
}

// Answers null for a slot outside a TCollageSlots list and also for one in a list made without a
// page, so callers have to test the result.
TCollagePage* TCollageSlot::GetPage() const {
    auto* slots = dynamic_cast<TCollageSlots*>(Collection());
    return slots ? slots->Page() : nullptr;
}

// Adds mask, fixed picture and recipe to what the base class copies. A source that is no slot ends
// here, and so does the slot itself, whose data the Clear calls would otherwise wipe.
void TCollageSlot::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    auto* slot = dynamic_cast<TCollageSlot*>(source);
    if (!slot || slot == this) return;
    // Cleared first, so that a source without a mask leaves this slot without one instead of with
    // its old mask.
    FMask->Clear();
    if (!slot->FMask->IsEmpty()) FMask->Assign(slot->FMask);
    FFixedBitmap->Clear();
    if (!slot->FFixedBitmap->IsEmpty()) FFixedBitmap->Assign(slot->FFixedBitmap);
    FRecipeData->Clear();
    FRecipeData->CopyFrom(slot->FRecipeData, 0);
}

// The binary entries are declared with a closing true, so they are written even when they hold
// nothing. The names belong to the stored format and must stay as they are.
void TCollageSlot::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "MaskData", [this](TStream* stream) { ReadCollageBitmap(FMask, stream); },
        [this](TStream* stream) { WriteCollageBitmap(FMask, stream); }, true);
    filer->DefineBinaryProperty(
        "FixedBitmapData", [this](TStream* stream) { ReadCollageBitmap(FFixedBitmap, stream); },
        [this](TStream* stream) { WriteCollageBitmap(FFixedBitmap, stream); }, true);
    filer->DefineBinaryProperty(
        "RecipeData",
        [this](TStream* stream) {
            // The old recipe goes first, or a shorter new one would leave the old one's tail
            // behind.
            FRecipeData->Clear();
            FRecipeData->CopyFrom(stream, 0);
        },
        [this](TStream* stream) {
            if (FRecipeData->Size() > 0) stream->CopyFrom(FRecipeData, 0);
        },
        true);
}

ZF_IMPLEMENT_CLASS(TCollageSlots)

TCollageSlots::TCollageSlots(TCollagePage* page) : TXOMClass(TCollageSlot::StaticClass()), FPage(page) {}

// Compares the raw Width values, so a fraction of the page and a width in inches are not brought
// to one unit. The sign is returned instead of the difference, since 2.5 - 3 cut to an int would
// be 0 and count as equal.
void TCollageSlots::SortByWidth() {
    SortWith([](TXOMObject* a, TXOMObject* b) {
        const float d = static_cast<TCollageSlot*>(a)->Width() - static_cast<TCollageSlot*>(b)->Width();
        return d > 0 ? 1 : d < 0 ? -1 : 0;
    });
}

int TCollageSlots::PictureSlotCount() const {
    int count = 0;
    // The test adds 1 for an empty fixed picture and 0 otherwise: four slots, one of them with a
    // fixed picture, give 3.
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->FixedBitmap()->IsEmpty();
    return count;
}

} // namespace zf

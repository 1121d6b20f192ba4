/*
 * Holds a picture as one packed block of 32-bit pixels, with a canvas and a handle that belong to
 * that block. Code that replaces or reuses the block for a new size first drops the handle and
 * canvas, then sets FNeedUpdate. A bitmap can also stand for a named resource: ResourceBitmap
 * resolves the name through the installed hooks, and Assign passes on the link rather than the
 * pixels. Listeners hear of changes through OnChange.
 */
#include "vector/core/bitmap.h"

#include <algorithm>

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/pixel_block.h"
#include "vector/core/color.h"
#include "vector/core/vx_numbers.h"

namespace zf {

ZF_PUBLISHED(TvxBitmap) {
    // The link itself is not stored; after loading, ResourceBitmap() can find the component again
    // from ResourceName.
    c.Property("Resource", &TvxBitmap::Resource, &TvxBitmap::SetResource).Stored(false);
    c.Property("ResourceName", &TvxBitmap::ResourceName, &TvxBitmap::SetResourceName);
}

namespace {

TvxBitmapLinkHooks& LinkHooks() {
    // Created at first use, so hooks can be installed even from another file's static initialiser.
    // Callers test a hook before calling it, since it may not be installed.
    static TvxBitmapLinkHooks hooks;
    return hooks;
}

} // namespace

void SetBitmapLinkHooks(TvxBitmapLinkHooks hooks) {
    LinkHooks() = std::move(hooks);
}


TvxBitmap::TvxBitmap(int AWidth, int AHeight) : FHeight(AHeight), FWidth(AWidth) {
    CheckBitmapSize(AWidth, AHeight);
    AllocBits();
}

TvxBitmap::~TvxBitmap() {
    ReleaseHandle();
    vxRemoveFreeNotify(FResource, this);
    FResource = nullptr;
    FreeCanvas();
    // PixelCount() must still describe this block, so the size fields stay untouched until it is
    // handed back.
    vxFreePixelBlock(std::move(FBits), size_t(PixelCount()));
}

void TvxBitmap::BeforeDestruction() {
    if (FOnDestroy) FOnDestroy(this);
}

TvxBitmap* TvxBitmap::CreateFromStream(TStream* AStream) {
    // The holder frees the bitmap if loading throws; on success release() makes the caller its
    // owner.
    Owned<TvxBitmap> bitmap = MakeOwned<TvxBitmap>(0, 0);
    bitmap->LoadBmpFromStream(AStream);
    return bitmap.release();
}

TvxBitmap* TvxBitmap::CreateFromBitmapAndMask(TvxBitmap* ABitmap, TvxBitmap* AMask) {
    Owned<TvxBitmap> bitmap = MakeOwned<TvxBitmap>(ABitmap->Width(), ABitmap->Height());
    // Bits 16 to 23 of the mask become the alpha, and the colour keeps its lower 24 bits: colour
    // FF102030 with mask FF804020 gives 80102030. Without a mask of the same size, the result
    // stays cleared.
    if (AMask && AMask->Width() == ABitmap->Width() && AMask->Height() == ABitmap->Height() && !bitmap->IsEmpty()) {
        const TvxColor* color = ABitmap->Bits();
        const TvxColor* mask = AMask->Bits();
        TvxColor* target = bitmap->Bits();
        for (int64_t k = 0; k < bitmap->PixelCount(); ++k)
            target[k] = (color[k] & 0x00FFFFFFu) | ((mask[k] << 8) & 0xFF000000u);
    }
    return bitmap.release();
}

// --- size and state ---

void TvxBitmap::ReleaseHandle() {
    if (FOnReleaseHandle) FOnReleaseHandle(this);
    FHandle = 0;
}

void TvxBitmap::AllocBits(bool AClear) {
    ReleaseHandle();
    FreeCanvas();
    // The setters have already stored the new size, so PixelCount() no longer fits the old block
    // and it is simply reset. An empty size leaves FBits null, which the pixel methods test for.
    FBits.reset();
    FWidth = std::max(FWidth, 0);
    FHeight = std::max(FHeight, 0);
    if (!IsEmpty()) {
        FBits = vxNewPixelBlock(size_t(PixelCount()));
        if (AClear) Clear(0);
    }
    FNeedUpdate = true;
}

void TvxBitmap::SetWidth(int value) {
    if (value == FWidth) return;
    CheckBitmapSize(value, FHeight);
    FWidth = value;
    AllocBits();
}

void TvxBitmap::SetHeight(int value) {
    if (value == FHeight) return;
    CheckBitmapSize(FWidth, value);
    FHeight = value;
    AllocBits();
}

void TvxBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth == FWidth && AHeight == FHeight) return;
    // Checked before anything changes: a size from a stored setting that is refused leaves the picture.
    CheckBitmapSize(AWidth, AHeight);
    FWidth = AWidth;
    FHeight = AHeight;
    AllocBits();
    BitmapChanged();
}

// Old pixels are not cleared, so the caller must write each one. Going from 200 by 100 to 100 by
// 200 keeps the block, as both need 20000 pixels.
void TvxBitmap::SetSizeForOverwrite(int AWidth, int AHeight) {
    CheckBitmapSize(AWidth, AHeight);
    // As many pixels as now: the block stays (a fresh one costs a page fault per 4 KiB on first write).
    const bool keep = FBits && AWidth > 0 && AHeight > 0 && int64_t(AWidth) * AHeight == PixelCount();
    FWidth = AWidth;
    FHeight = AHeight;
    if (keep) {
        ReleaseHandle();
        FreeCanvas();
        FNeedUpdate = true;
    } else {
        AllocBits(false);
    }
    BitmapChanged();
}

void TvxBitmap::AdoptBits(int AWidth, int AHeight, std::unique_ptr<TvxColor[]> ABits) {
    ReleaseHandle();
    FreeCanvas();
    // Freed before the size fields change, as its pixel count is computed from them. ABits must
    // hold AWidth times AHeight pixels; OnChange is left to the caller.
    vxFreePixelBlock(std::move(FBits), size_t(PixelCount()));
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    FBits = IsEmpty() ? nullptr : std::move(ABits);
    FNeedUpdate = true;
}

void TvxBitmap::SetSizeLike(const TvxBitmap* ABitmap) {
    if (ABitmap) SetSize(ABitmap->Width(), ABitmap->Height());
}

void TvxBitmap::SetSizeFromRect(const TvxRect& ARect) {
    SetSize(int(Trunc(ARect.Right - ARect.Left)), int(Trunc(ARect.Bottom - ARect.Top)));
}

TvxRect TvxBitmap::BoundsRect() const {
    if (IsEmpty()) return {};
    return {0, 0, float(FWidth), float(FHeight)};
}

TvxRect TvxBitmap::InnerBoundsRect() const {
    if (IsEmpty()) return {};
    return {0, 0, float(FWidth - 1), float(FHeight - 1)};
}

void TvxBitmap::BitmapChanged() {
    if (FOnChange) FOnChange(this);
}

// For use after writing through Scanline() or SetPixels(), which neither set FNeedUpdate nor fire
// OnChange.
void TvxBitmap::Changed() {
    FNeedUpdate = true;
    BitmapChanged();
}

// --- pixels ---

TvxColor TvxBitmap::Pixels(int X, int Y) const {
    if (!FBits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
    return FBits[int64_t(Y) * FWidth + X];
}

void TvxBitmap::SetPixels(int X, int Y, TvxColor value) {
    if (!FBits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    FBits[int64_t(Y) * FWidth + X] = value;
}

TvxColor* TvxBitmap::Scanline(int Row) {
    if (!FBits || Row < 0 || Row >= FHeight) return nullptr;
    return FBits.get() + int64_t(Row) * FWidth;
}

void TvxBitmap::Clear(TvxColor AColor) {
    if (!FBits) return;
    std::fill_n(FBits.get(), PixelCount(), vxPremultyAlpha(AColor));
    BitmapChanged();
    FNeedUpdate = true;
}

void TvxBitmap::ClearRect(const TvxRect& ARect, TvxColor AColor) {
    if (!FBits) return;
    // The left and top edges are truncated and the right and bottom rounded, so 1.6 to 4.6 becomes
    // 1 to 5. An inverted rectangle collapses to an empty one.
    int left = std::max(int(Trunc(ARect.Left)), 0);
    int top = std::max(int(Trunc(ARect.Top)), 0);
    int right = std::min(int(Round(ARect.Right)), FWidth);
    int bottom = std::min(int(Round(ARect.Bottom)), FHeight);
    bottom = std::max(bottom, top);
    right = std::max(right, left);
    if (left > FWidth || top > FHeight) return;
    vxFillLongwordRect(FBits.get(), FWidth, FHeight, left, top, right, bottom, vxPremultyAlpha(AColor));
    FNeedUpdate = true;
}

// --- assigning ---

void TvxBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        Delete();
        return;
    }
    if (auto* canvas = dynamic_cast<TvxCanvas*>(Source)) {
        FromCanvas(canvas, TvxRect{0, 0, float(canvas->Width()), float(canvas->Height())});
        return;
    }
    auto* source = dynamic_cast<TvxBitmap*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;
    FBlendMode = source->FBlendMode;
    FBlendOpacity = source->FBlendOpacity;
    // ResourceBitmap() may first turn the source's name into a link, so FResource is read only
    // after it.
    if (source->ResourceBitmap()) {
        // A bitmap that shows a resource passes on the link, not its own pixels.
        SetResource(source->FResource);
        FResourceName = source->FResourceName;
        BitmapChanged();
        return;
    }
    SetResource(nullptr);
    // SetResource(nullptr) returns early when no link is set, so a name still waiting for its
    // lookup is cleared here.
    FResourceName.clear();
    SetSize(source->Width(), source->Height());
    if (FBits) std::copy_n(source->FBits.get(), PixelCount(), FBits.get());
    Changed();
}

void TvxBitmap::AssignTaking(TvxBitmap* Source) {
    if (!Source || Source == this || Source->ResourceBitmap()) {
        Assign(Source);
        return;
    }
    FBlendMode = Source->FBlendMode;
    FBlendOpacity = Source->FBlendOpacity;
    SetResource(nullptr);
    FResourceName.clear();
    // Compared before AdoptBits overwrites the size. The block is then moved, not copied, and the
    // source is left empty at 0 by 0.
    const bool resized = Source->FWidth != FWidth || Source->FHeight != FHeight;
    AdoptBits(Source->FWidth, Source->FHeight, std::move(Source->FBits));
    Source->AdoptBits(0, 0, nullptr);
    if (resized) BitmapChanged();
    Changed();
}

void TvxBitmap::AssignSettings(TvxBitmap* Source) {
    if (!Source) return;
    if (Source->FCanvas) {
        if (TvxCanvas* canvas = Canvas()) {
            canvas->Fill()->Assign(Source->FCanvas->Fill());
            canvas->Stroke()->Assign(Source->FCanvas->Stroke());
            canvas->SetStrokeThickness(Source->FCanvas->StrokeThickness());
        }
    }
    FBlendMode = Source->FBlendMode;
    FBlendOpacity = Source->FBlendOpacity;
}

// --- canvas ---

void TvxBitmap::FreeCanvas() {
    FreeAndNil(FCanvas);
}

TvxCanvas* TvxBitmap::Canvas() {
    // Made on first request, and null when no canvas class is registered. The bitmap owns it and
    // drops it with the pixel block, so callers must not keep the pointer across a size change.
    if (!FCanvas && DefaultCanvasClass) {
        FCanvas = DefaultCanvasClass->CreateFromBitmap(this);
        FCanvas->SetMatrix(IdentityMatrix);
    }
    return FCanvas;
}

void TvxBitmap::DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                           bool HighSpeed) {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->BeginScene();
    canvas->DrawBitmap(ABitmap, SrcRect, DstRect, AOpacity, HighSpeed, 1);
    canvas->EndScene();
}

void TvxBitmap::FromCanvas(TvxCanvas* ACanvas, const TvxRect& ARect) {
    if (!ACanvas || (ARect.Right - ARect.Left) * (ARect.Bottom - ARect.Top) == 0 || !ACanvas->Buffered() ||
        !ACanvas->BufferBits())
        return;
    SetSizeFromRect(ARect);
    const int64_t n = int64_t(ACanvas->Width()) * ACanvas->Height();
    // Index of the first pixel to copy; step leads from the end of one copied row to the start of
    // the next. For a canvas 100 wide and the rectangle 10,20 to 40,50, i starts at 2010, reaches
    // 2040 after 30 pixels, and a step of 70 gives 2110. Copying stops at the buffer's end and
    // leaves the remaining pixels as they were.
    int64_t i = int64_t(Trunc(float(ACanvas->Width()) * ARect.Top + ARect.Left));
    if (i >= n || !FBits) return;
    const auto* buffer = static_cast<const TvxColor*>(ACanvas->BufferBits());
    const int64_t step = int64_t(Trunc(float(ACanvas->Width()) - ARect.Right + ARect.Left));
    // A rectangle reaching past the canvas's left or top edge has nothing there to copy.
    if (i < 0) return;
    for (int y = 0; y < FHeight; ++y) {
        TvxColor* row = Scanline(y);
        for (int x = 0; x < FWidth; ++x) {
            row[x] = buffer[i++];
            if (i >= n) return;
        }
        i += step;
        if (i < 0 || i >= n) return;
    }
}

void TvxBitmap::DrawPath(const std::string& AData) {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    Owned<TvxPathData> path = MakeOwned<TvxPathData>();
    path->SetData(AData);
    TvxRect fitted;
    vxFitRectInRect(path->GetBounds(), BoundsRect(), fitted);
    canvas->FillPath(path.get(), fitted, 1.0f);
}

TvxBitmap* TvxBitmap::CreateThumbnail(int AWidth, int AHeight) {
    Owned<TvxBitmap> thumbnail = MakeOwned<TvxBitmap>(AWidth, AHeight);
    if (TvxCanvas* canvas = thumbnail->Canvas()) {
        canvas->BeginScene();
        canvas->DrawThumbnail(this, float(AWidth), float(AHeight));
        canvas->EndScene();
    }
    return thumbnail.release();
}

void TvxBitmap::LoadIconForFile(const std::string& AFileName, int ASize) {
    if (LinkHooks().IconForFile && LinkHooks().IconForFile(AFileName, ASize, this) && ASize > 0)
        ResizeLongest(ASize, false);
}

// --- the resource link ---

void TvxBitmap::SetResource(TComponent* value) {
    if (value == FResource) return;
    // The old component's notice is withdrawn before the link changes, and one is requested from
    // the new component so that FreeNotify can clear FResource when it goes. The bitmap does not
    // own the component.
    vxRemoveFreeNotify(FResource, this);
    FResource = value;
    if (value) {
        FResourceName = LinkHooks().ResourceName ? LinkHooks().ResourceName(value) : std::string();
        vxAddFreeNotify(value, this);
    } else {
        FResourceName.clear();
    }
    BitmapChanged();
}

TvxBitmap* TvxBitmap::ResourceBitmap() {
    if (!FResource) {
        if (FResourceName.empty() || !LinkHooks().FindBitmapResource) return nullptr;
        // The name is looked up on demand and a hit goes through SetResource, so this getter can
        // fire OnChange.
        if (TComponent* found = LinkHooks().FindBitmapResource(FResourceName)) SetResource(found);
        if (!FResource) return nullptr;
    }
    return LinkHooks().Bitmap ? LinkHooks().Bitmap(FResource) : nullptr;
}

void TvxBitmap::FreeNotify(TComponent* object) {
    // The name is kept, so a later ResourceBitmap() can look the resource up again.
    if (object == FResource) FResource = nullptr;
}

void TvxBitmap::SetResourceName(const std::string& value) {
    if (value == FResourceName) return;
    FResourceName = value;
    BitmapChanged();
}

} // namespace zf

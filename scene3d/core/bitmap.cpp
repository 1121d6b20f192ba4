#include "scene3d/core/bitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/filer.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "vector/core/bitmap.h"

namespace zf {

TClass dxDefaultFilterClass = nullptr;

ZF_IMPLEMENT_CLASS(TdxBitmap)
ZF_IMPLEMENT_CLASS(TdxFilter)

namespace {

Owned<TdxFilter> MakeFilter() {
    if (!dxDefaultFilterClass) return nullptr;
    return Owned<TdxFilter>(As<TdxFilter>(CreateInstance(dxDefaultFilterClass, nullptr)));
}

} // namespace

TdxBitmap::TdxBitmap(int AWidth, int AHeight) {
    Reallocate(AWidth, AHeight);
}

TdxBitmap::~TdxBitmap() {
    NotifyDestroyHandle();
}

TdxBitmap* TdxBitmap::CreateFromStream(TStream* AStream) {
    auto bitmap = MakeOwned<TdxBitmap>();
    bitmap->LoadBmpFromStream(AStream);
    return bitmap.release();
}

void TdxBitmap::NotifyDestroyHandle() {
    // Last first; a canvas leaves the list as it drops its texture.
    for (size_t i = FNotifyList.size(); i-- > 0;) {
        if (i >= FNotifyList.size()) continue;
        FNotifyList[i]->DestroyBitmapHandle(this);
    }
}

void TdxBitmap::AddNotify(IdxBitmapHandleOwner* AOwner) {
    if (std::find(FNotifyList.begin(), FNotifyList.end(), AOwner) == FNotifyList.end()) FNotifyList.push_back(AOwner);
}

void TdxBitmap::RemoveNotify(IdxBitmapHandleOwner* AOwner) {
    FNotifyList.erase(std::remove(FNotifyList.begin(), FNotifyList.end(), AOwner), FNotifyList.end());
}

void TdxBitmap::Reallocate(int AWidth, int AHeight) {
    NotifyDestroyHandle();
    FBits.reset();
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    // Sizes come from streams and pictures: the one picture limit holds here too.
    if (!PictureSizeAllowed(FWidth, FHeight)) FWidth = FHeight = 0;
    const int64_t count = int64_t(FWidth) * FHeight;
    if (count > 0) FBits = std::make_unique<uint32_t[]>(static_cast<size_t>(count)); // zeroed
    FNeedUpdate = true;
}

void TdxBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth == FWidth && AHeight == FHeight) return;
    Reallocate(AWidth, AHeight);
}

void TdxBitmap::Changed() {
    if (FOnChange) FOnChange(this);
}

bool TdxBitmap::LockBitmapBits(uint32_t*& ABits, bool AWrite) {
    ABits = FBits.get();
    if (!ABits) return false;
    if (AWrite) FMapWrite = true;
    return true;
}

void TdxBitmap::UnlockBitmapBits() {
    if (FMapWrite) {
        FNeedUpdate = true;
        Changed();
    }
    FMapWrite = false;
}

void TdxBitmap::AssignImage(int AWidth, int AHeight, const std::function<void(uint32_t*)>& ACopy) {
    SetSize(AWidth, AHeight);
    if (FBits) ACopy(FBits.get());
    FNeedUpdate = true;
    Changed();
}

void TdxBitmap::Assign(TPersistent* Source) {
    if (auto* bitmap = dynamic_cast<TdxBitmap*>(Source)) {
        if (bitmap == this) return;
        const uint32_t* src = bitmap->Bits();
        AssignImage(bitmap->Width(), bitmap->Height(), [&](uint32_t* dst) {
            if (src) std::memcpy(dst, src, size_t(FWidth) * FHeight * 4);
        });
        return;
    }
    if (auto* bitmap = dynamic_cast<TvxBitmap*>(Source)) {
        const TvxColor* src = bitmap->Bits();
        AssignImage(bitmap->Width(), bitmap->Height(), [&](uint32_t* dst) {
            if (src) std::memcpy(dst, src, size_t(FWidth) * FHeight * 4);
        });
        return;
    }
    TPersistent::Assign(Source);
}

void TdxBitmap::AssignTo(TPersistent* Dest) {
    if (auto* bitmap = dynamic_cast<TvxBitmap*>(Dest)) {
        bitmap->SetSize(FWidth, FHeight);
        for (int y = 0; y < FHeight; ++y)
            if (TvxColor* row = bitmap->Scanline(y)) std::memcpy(row, FBits.get() + size_t(y) * FWidth, size_t(FWidth) * 4);
        bitmap->BitmapChanged();
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TdxBitmap::LoadBmpFromStream(TStream* AStream) {
    if (auto filter = MakeFilter())
        if (filter->LoadFromStream(AStream, *this)) Changed();
}

void TdxBitmap::SaveBmpToStream(TStream* AStream) {
    auto filter = MakeFilter();
    if (!filter) return;
    const int64_t count = int64_t(FWidth) * FHeight;
    const bool translucent = std::any_of(FBits.get(), FBits.get() + count, [](uint32_t p) { return (p >> 24) != 0xFF; });
    if (translucent)
        filter->SaveToStream(AStream, *this, "png", "");
    else
        filter->SaveToStream(AStream, *this, "jpg", "quality=100");
}

void TdxBitmap::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "PNG", [this](TStream* stream) { LoadBmpFromStream(stream); },
        [this](TStream* stream) { SaveBmpToStream(stream); }, int64_t(FWidth) * FHeight > 0);
}

// --- TdxFilter ----------------------------------------------------------------------------------------

std::string TdxFilter::GetFileTypes() {
    return {};
}

TdxPoint TdxFilter::GetImageSize(const std::string& AFileName) {
    (void)AFileName;
    return {};
}

} // namespace zf

// A picture item's orientation: a turn recorded in the orientation tag and XMP without touching the pixels,
// and the stored orientation turned into a real rotation of the decoded picture.
#include <cmath>

#include "framework/wide_file.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

namespace {

struct TOrientationReader {
    TTif* Tif = nullptr;
    ~TOrientationReader() { TImageItem::DeInitExif(Tif); }
};

bool Mirrored(int code) { return code == 2 || code == 4 || code == 5 || code == 7; }

// Relative turns from each code by +90, 180 and +270 (counter-clockwise).
constexpr uint8_t RelativeTurns[8][3] = {{8, 3, 6}, {7, 4, 5}, {6, 1, 8}, {5, 2, 7},
                                         {2, 7, 4}, {1, 8, 3}, {4, 5, 2}, {3, 6, 1}};

// After the upright pixels were written over the file: its tag and its XMP say upright, whatever the
// caching of XMP, so that no reader turns the picture a second time.
void MarkFileUpright(TImageItem* item) {
    TOrientationReader reader;
    item->InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    if (!tif || !item->CanUpdateExif()) return;
    bool changed = false;
    if (TTifTag* tag = tif->FindTag(274); tag && tag->Value().AsInteger() != 1) {
        tag->SetValue(Variant(1));
        changed = true;
    }
    if (tif->XMPData()->Count() > 0) {
        auto packet = MakeOwned<TXMP>();
        packet->LoadFromStrings(tif->XMPData());
        const Variant v = packet->QuickGetProperty(xmpns::Tiff, "tiff:Orientation");
        if (!VarIsNull(v) && !VarIsEmpty(v) && v.AsString() != "1") {
            packet->QuickSetProperty(xmpns::Tiff, "tiff:Orientation", Variant(1));
            tif->XMPData()->Clear();
            packet->SaveToStrings(tif->XMPData());
            changed = true;
        }
    }
    if (changed) {
        tif->UpdateTags();
        CleanExifCacheFor(tif->FileName());
    }
    // A sidecar is read before the file's own XMP.
    const std::string sidecar = item->XMPFileName();
    if (sidecar.size() > 4 && SameText(sidecar.substr(sidecar.size() - 4), ".xmp") && WideFileExists(sidecar)) {
        auto packet = MakeOwned<TXMP>();
        packet->LoadFromFile(sidecar);
        const Variant v = packet->QuickGetProperty(xmpns::Tiff, "tiff:Orientation");
        if (!VarIsNull(v) && !VarIsEmpty(v) && v.AsString() != "1") {
            packet->QuickSetProperty(xmpns::Tiff, "tiff:Orientation", Variant(1));
            packet->SaveToFile(sidecar, item->ExifFileName());
        }
    }
}

// A code's turn from upright, in the relative turns' degrees (1 and 2: 0; 8 and 7: 90; 3 and 4: 180; 6 and
// 5: 270).
int CodeAngle(int code) {
    switch (code) {
    case 7: case 8: return 90;
    case 3: case 4: return 180;
    case 5: case 6: return 270;
    default: return 0;
    }
}

// Turns a bitmap by a right angle, clockwise positive.
void TurnBy(TvxBitmap32* bitmap, int angle) {
    angle = ((angle % 360) + 360) % 360;
    if (angle == 90) bitmap->Rotate90();
    else if (angle == 180) bitmap->Rotate180();
    else if (angle == 270) bitmap->Rotate270();
}

// The EXIF thumbnail follows a change of the orientation code from before to after: turned and mirrored as
// the code changed, written back, and turned upright again as the item's own thumbnail.
void TurnThumbnails(TImageItem* item, int before, int after) {
    if (!item->MediumLoaded() || WideFileIsReadOnly(item->ExifFileName()) || before == after) return;
    int turn = CodeAngle(after) - CodeAngle(before);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    const bool flip = Mirrored(before) != Mirrored(after);
    if (turn == 0 && !flip) return;
    auto thumb = MakeOwned<TvxBitmap32Gr>();
    if (!item->EnumExifThumb(thumb.get()) || thumb->IsEmpty()) return;
    TvxBitmap32* bitmap = thumb->Bitmap();
    TurnBy(bitmap, turn);
    // The kit's vertical flip mirrors left to right.
    if (flip) bitmap->FlipVertical();
    item->UpdateExifThumbFromGraphic(thumb.get());
    int upright = 0;
    switch (after) {
    case 3: upright = 180; break;
    case 6: upright = 90; break;
    case 8: upright = -90; break;
    case 2: case 4: case 5: case 7: upright = turn; break;
    }
    TurnBy(bitmap, upright);
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->Assign(bitmap);
    item->ThumbStream()->SetSize(0);
    jpeg->SaveToStream(item->ThumbStream());
    item->UpdateFileInfo(false);
}

} // namespace

uint8_t ExifOrientationAfterTurn(int current, float angle, bool relative) {
    if (current < 1 || current > 8) current = 1;
    while (angle >= 360) angle -= 360;
    if (angle != std::trunc(angle)) return uint8_t(current);
    const long whole = std::lround(angle);
    int quarter = -1; // 0: +90, 1: 180, 2: +270
    if (whole == 90 || whole == -270) quarter = 0;
    else if (whole == 180 || whole == -180) quarter = 1;
    else if (whole == 270 || whole == -90) quarter = 2;
    if (relative) return quarter < 0 ? uint8_t(current) : RelativeTurns[current - 1][quarter];
    const bool mirrored = Mirrored(current);
    switch (quarter) {
    case 0: return mirrored ? 7 : 8;
    case 1: return mirrored ? 4 : 3;
    case 2: return mirrored ? 5 : 6;
    default: return mirrored ? 2 : 1;
    }
}

uint8_t TImageItem::UpdateExifRotationOrientation(bool relative, bool updateThumbs, float angle, TXMP* xmp) {
    TOrientationReader reader;
    InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    Owned<TXMP> own;
    if (!xmp) own = MakeOwned<TXMP>();
    TXMP* packet = xmp ? xmp : own.get();
    const bool cachedXMP = PublicOptions && PublicOptions->CachedXMP();
    auto packetCode = [&]() {
        const Variant v = packet->QuickGetProperty(xmpns::Tiff, "tiff:Orientation");
        return VarIsNull(v) || VarIsEmpty(v) ? -1 : StrToIntDef(v.AsString(), -1);
    };
    int current = -1;
    if (!packet->HasXMP()) {
        if (tif && tif->XMPData()->Count() > 0) {
            packet->LoadFromStrings(tif->XMPData());
            current = packetCode();
        } else if (tif && MediumAvailable()) {
            packet->InitializeFromTif(tif, true, true, false, true, false);
        }
    } else {
        current = packetCode();
    }
    TTifTag* tag = tif ? tif->FindTag(274) : nullptr;
    if (current <= 0) {
        if (!tag && tif && tif->IFDs()->Count() > 0) {
            tag = tif->IFDs()->Items(0)->AddTag(274, tdfUnsignedShort);
            tag->SetValue(Variant(1));
        }
        current = tag ? tag->Value().AsInteger() : 1;
    }
    if (current < 1 || current > 8) current = 1;
    const uint8_t next = ExifOrientationAfterTurn(current, angle, relative);
    if (next != current && tif) {
        if (tag) tag->SetValue(Variant(int(next)));
        if (packet->HasXMP()) {
            packet->QuickSetProperty(xmpns::Tiff, "tiff:Orientation", Variant(int(next)));
            if (!cachedXMP) {
                tif->XMPData()->Clear();
                packet->SaveToStrings(tif->XMPData());
            }
        }
        if ((!cachedXMP || updateThumbs) && CanUpdateExif()) {
            try {
                tif->UpdateTags();
                CleanExifCacheFor(tif->FileName());
            } catch (const Exception&) {
                // The code is answered either way; a file that refuses the write keeps its old tags.
            }
        }
    }
    if (updateThumbs) TurnThumbnails(this, current, next);
    return next;
}

bool TImageItem::AutoRotateOnTifExif(TTif* tif, bool writeBack, int quality, bool keepLoaded, bool angleConvention,
                                     bool exifOnly) {
    // The item turns its own pixels, so the turn ends upright whichever way the caller counts angles.
    (void)angleConvention;
    if (writeBack && (!IsSaveable() || !CanUpdateExif() || WideFileIsReadOnly(FileName()))) return false;
    std::string code;
    if (!exifOnly) {
        auto packet = MakeOwned<TXMP>();
        const std::string sidecar = XMPFileName();
        if (sidecar.size() > 4 && SameText(sidecar.substr(sidecar.size() - 4), ".xmp") && WideFileExists(sidecar) &&
            WideHasReadAccess(sidecar))
            packet->LoadFromFile(sidecar);
        else if (tif && tif->XMPData()->Count() > 0)
            packet->LoadFromStrings(tif->XMPData());
        const Variant v = packet->QuickGetProperty(xmpns::Tiff, "tiff:Orientation");
        if (!VarIsNull(v) && !VarIsEmpty(v)) code = v.AsString();
        if (code.size() != 1 || code[0] < '1' || code[0] > '8') code.clear();
    }
    if (code.empty()) {
        TTifTag* tag = tif && tif->IFDs()->Count() > 0 ? tif->IFDs()->Items(0)->FindTag(274) : nullptr;
        if (!tag) return false;
        code = tag->Value().AsString();
        if (code.empty()) code = "1";
    }
    if (code == "1") return false;
    const int c = StrToIntDef(code, 0);
    if (c < 2 || c > 8) return false;
    const bool loadedHere = !Graphic() || Graphic()->IsEmpty();
    if (loadedHere) {
        std::string error;
        _Load(false, false, false, 0, false, error);
    }
    if (!PictureLoaded()) {
        // A crossed stand-in is not turned, nor written back.
        if (loadedHere) Unload();
        return false;
    }
    // Pixels already turned (on loading, or by an earlier call) are upright: turning them again would not be.
    if (FPixelsUpright && !writeBack) return false;
    TvxBitmap32* bitmap = Graphic()->Bitmap();
    // Each code's way back to upright, in the kit's clockwise turns; the mirrored codes first mirror the
    // picture so that one turn remains.
    if (!FPixelsUpright) switch (c) {
    case 2: bitmap->FlipVertical(); break;      // left to right
    case 3: bitmap->Rotate180(); break;
    case 4: bitmap->FlipHorizontal(); break;    // top to bottom
    case 5: bitmap->FlipHorizontal(); bitmap->Rotate90(); break;
    case 6: bitmap->Rotate90(); break;
    case 7: bitmap->FlipHorizontal(); bitmap->Rotate270(); break;
    case 8: bitmap->Rotate270(); break;
    }
    FPixelsUpright = true;
    if (writeBack) {
        // The upright pixels over the file itself; the metadata written with them says upright again.
        if (quality == -1) quality = PublicOptions ? PublicOptions->JPGSaveQuality() : 90;
        const bool saved = SaveBase(FileName(), "", quality, 0, true, true, true, 7, true, true);
        if (saved) MarkFileUpright(this);
        if (loadedHere && !keepLoaded) Unload();
        return saved;
    }
    return true;
}

bool TImageItem::AutoRotateOnExif(bool writeBack, int quality, bool keepLoaded, bool angleConvention,
                                  bool exifOnly) {
    TOrientationReader reader;
    InitExif(reader.Tif, 8, 1, false, {274, 700});
    return AutoRotateOnTifExif(reader.Tif, writeBack, quality, keepLoaded, angleConvention, exifOnly);
}

} // namespace zf

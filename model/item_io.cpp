// The picture item's reading of its pixels and its writing of pictures with the metadata of a source
// carried over.
#include <cmath>

#include "framework/notifier_public.h"
#include "framework/safe_file.h"
#include "framework/stream_classes.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/non_image_bitmap.h"
#include "imaging/formats/picture_metadata.h"
#include "imaging/formats/raw_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "macros/fileops/file_operation.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/saved_files.h"
#include "model/unit_routines.h"
#include "platform/desktop/portable_device.h"
#include "platform/lcl/application.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

namespace {

constexpr const char* CameraRawNamespace = "http://ns.adobe.com/camera-raw-settings/1.0/";

bool SavingStopped() {
    return Application && Application->Terminated();
}

// A graphic that holds a picture of non-zero size.
bool HoldsPicture(TvxBitmap32Gr* graphic) {
    return graphic->Width() > 0 && graphic->Height() > 0;
}

// The picture drawn small into the thumbnail the EXIF data carries: within 160 x 160, then on a 160 x 120
// (wide) or 120 x 160 canvas.
void RebuildExifThumbnail(TTif* tif, TvxBitmap32Gr* graphic) {
    TDataMemoryStream* thumb = tif->ThumbStream();
    if (!thumb || !HoldsPicture(graphic)) return;
    auto small = MakeOwned<TvxJPGBitmap>();
    DrawExifThumbnail(graphic->Bitmap(), small.get());
    thumb->Clear();
    small->SaveToStream(thumb);
}

// Orientation 1 in the first directory that holds the tag, or a new one in the first directory.
void SetUprightOrientation(TTif* tif) {
    TTifTag* tag = tif->FindTag(274);
    if (!tag && tif->IFDs()->Count() > 0) tag = tif->IFDs()->Items(0)->AddTag(274, tdfUnsignedShort);
    if (tag) tag->SetValue(Variant(1));
}

// The JPEG bitmap of graphic when it can be written as the picture of target's format (a graphic of that
// format just made) without a copy: of the same class and showing its own pixels; nullptr otherwise.
TvxJPGBitmap* WritableAsItIs(TvxBitmap32Gr* graphic, TvxBitmap32Gr* target) {
    if (!graphic->HasBitmap() || !target->HasBitmap()) return nullptr;
    TvxBitmap32* bitmap = graphic->Bitmap();
    const bool sameKind = bitmap->ClassType() == TvxJPGBitmap::StaticClass() &&
                          target->Bitmap()->ClassType() == TvxJPGBitmap::StaticClass() &&
                          (graphic->ClassType() == target->ClassType() ||
                           graphic->ClassType() == TvxBitmap32Gr::StaticClass());
    if (!sameKind || bitmap->ResourceBitmap()) return nullptr;
    return static_cast<TvxJPGBitmap*>(bitmap);
}

// The quality of a picture written as it is, given back when the save ends however it ends.
class TJpegQualityForSave {
public:
    TJpegQualityForSave() = default;
    TJpegQualityForSave(const TJpegQualityForSave&) = delete;
    TJpegQualityForSave& operator=(const TJpegQualityForSave&) = delete;
    ~TJpegQualityForSave() {
        if (FBitmap) FBitmap->SetQuality(FOld);
    }
    void Set(TvxJPGBitmap* bitmap, int quality) {
        FBitmap = bitmap;
        FOld = bitmap->Quality();
        bitmap->SetQuality(quality);
    }
    bool Active() const { return FBitmap != nullptr; }

private:
    TvxJPGBitmap* FBitmap = nullptr;
    int FOld = 0;
};

// Writes graphic without metadata; a JPEG with a size limit goes through the size search.
void WritePlainPicture(TvxBitmap32Gr* graphic, const std::string& fileName, int maxFileSize) {
    if (maxFileSize > 1 && graphic->HasBitmap() && dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap()) &&
        JPGSaveMaxSize(graphic, fileName, static_cast<uint32_t>(maxFileSize), nullptr))
        return;
    graphic->SaveToFile(fileName);
}

} // namespace

// --- loading
// ---------------------------------------------------------------------------------------------------

bool TImageItem::LoadGraphic(TvxBitmap32Gr* graphic, const std::string& fileName, int retries,
                             std::string& errorText) {
    errorText.clear();
    if (!WideFileExists(fileName) || !WideHasReadAccess(fileName)) {
        graphic->Clear();
        errorText = TranslateText("File Missing or no File Read Access");
        return false;
    }
    auto crossed = [graphic](const std::string& text) {
        auto cross = MakeOwned<TvxBitmap32>();
        CrossImage(cross.get(), 100, 100, text);
        graphic->SetBitmap(cross.release());
    };
    try {
        CleanExifCache();
        int failures = 0;
        bool embeddedPreview = false;
        for (;;) {
            try {
                TvxBitmap32* held = graphic->HasBitmap() ? graphic->Bitmap() : nullptr;
                if (held && dynamic_cast<TvxNONBitmap*>(held)) {
                    held->LoadFromFile(fileName);
                } else if (auto* raw = dynamic_cast<TvxRAWBitmap*>(held)) {
                    // The size wishes set on the bitmap hold; one told to skip its quick previews skips its
                    // thumbnail routes too.
                    if (!raw->QuickLoad()) raw->SetThumbnail(false);
                    raw->LoadFromFile(fileName);
                    embeddedPreview = raw->IsPreview();
                } else if (vxBitmapFormats && vxBitmapFormats->FormatForFileName(fileName)) {
                    graphic->LoadFromFile(fileName);
                } else {
                    // A file without a decoder shows the desktop's picture of it.
                    auto shell = MakeOwned<TvxNONBitmap>();
                    shell->SetUseShellThumbnail(true);
                    shell->LoadFromFile(fileName);
                    graphic->SetBitmap(shell.release());
                }
                break;
            } catch (const Exception& e) {
                errorText = Format("%s (%d)", {e.Message(), e.HelpContext()});
                ++failures;
            }
            if (SavingStopped() || failures >= retries) break;
        }
        if (!HoldsPicture(graphic)) {
            if (errorText.empty()) errorText = TranslateText("invalid size");
            crossed(errorText);
            return false;
        }
        // Another raw converter's edits of this picture's own file go onto its pixels (a DNG's embedded
        // preview already shows them).
        if (graphic == FGraphic && fileName == FFileName && !(embeddedPreview && IsDng())) ApplyRAWEdits();
        return true;
    } catch (const Exception& e) {
        errorText = e.Message();
        crossed(errorText);
        return false;
    }
}

void TImageItem::NewGraphic(const std::string& fileName) {
    FGraphic->Clear();
    if (fileName.empty() || !vxBitmapFormats || !vxBitmapFormats->FormatForFileName(fileName)) {
        if (!fileName.empty() && IsNonImage()) {
            FGraphic->SetBitmap(new TvxNONBitmap());
        } else {
            FGraphic->SetBitmapClass(TvxBitmap32::StaticClass());
            FGraphic->SetBitmap(nullptr);
        }
        return;
    }
    std::string classFor = fileName;
    if (AnsiSameText(WideExtractFileExt(fileName), ".tif")) {
        std::string model;
        ExifValue("Model", model);
        if (model == "Canon EOS-1DS") classFor = "*.cr2";
    }
    TvxBitmap32* bitmap = NewVxBitmap(classFor);
    FGraphic->SetBitmapClass(bitmap->ClassType());
    FGraphic->SetBitmap(bitmap);
}

// --- saving
// ----------------------------------------------------------------------------------------------------

void SaveGraphicToFile(TvxBitmap32Gr* graphic, const std::string& fileName) {
    if (!graphic) return;
    const std::string target = SaveTargetOf(fileName);
    const std::string temporary = SaveTemporaryName(target);
    try {
        graphic->SaveToFile(temporary);
        CommitTemporary(temporary, target);
    } catch (...) {
        if (WideFileExists(temporary)) WideDeleteFile(temporary);
        throw;
    }
}

bool TImageItem::SaveGraphic(TvxBitmap32Gr* graphic, const std::string& sourceFileName,
                             const std::string& fileName, bool copyExif, bool copyIPTCXMP, int quality,
                             int maxFileSize, int retries, bool notifyShell, uint8_t tiffCompression,
                             bool embedXMP, TStrings* removeProperties, bool keepRecipe,
                             bool resetOrientation) {
    if (fileName.empty()) return false;
    // The crossed picture a failed decode left tells why the picture is missing: it is no picture to write.
    if (graphic == FGraphic && !FPlaceholderText.empty()) throw Exception(FPlaceholderText);
    // A read-only file is replaced only once the user agreed and its flag was taken off (SaveBase).
    if (WideFileExists(fileName) && WideFileIsReadOnly(SaveTargetOf(fileName)))
        throw Exception(fileName + "\n" + TranslateText("The specified output file name is read only."));
    if (!IsSaveableImageFile(fileName))
        throw Exception(
            fileName + "\n" +
            Format(TranslateText("%s can not save this file type. Try saving it to a different file type."),
                   {xomProductName}));
    auto tif = MakeOwned<TTif>();
    auto xmp = MakeOwned<TXMP>();
    const bool removing = removeProperties && removeProperties->Count() > 0;
    // Whether the pixels stand upright, so that the orientation written is 1.
    bool upright = resetOrientation;

    // The picture in the class of the target's format, with the encoder settings asked for. A JPEG picture
    // saved as JPEG is written as it is, its quality set for the save alone: a copy of a large picture
    // costs about as much as its encoding.
    Owned<TvxBitmap32Gr> picture;
    TJpegQualityForSave directQuality;
    if (vxBitmapFormats && vxBitmapFormats->FormatForFileName(fileName)) {
        picture.reset(NewVxBitmapGraphic(fileName));
        if (!picture)
            throw Exception(TranslateText("File type not supported:") + " " + WideExtractFileExt(fileName));
        if (TvxJPGBitmap* direct = WritableAsItIs(graphic, picture.get())) {
            directQuality.Set(direct, quality == -1 ? 90 : quality);
            picture.reset();
        }
    }
    if (picture) {
        picture->Bitmap()->Assign(graphic->Bitmap());
        picture->SetXDotsPerInch(graphic->XDotsPerInch());
        picture->SetYDotsPerInch(graphic->YDotsPerInch());
        TvxBitmap32* written = picture->Bitmap();
        if (auto* jpeg = dynamic_cast<TvxJPGBitmap*>(written)) {
            if (auto* source =
                    graphic->HasBitmap() ? dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap()) : nullptr) {
                jpeg->SetProgressive(source->Progressive());
                jpeg->SetOptimizeCoding(source->OptimizeCoding());
            }
            jpeg->SetQuality(quality == -1 ? 90 : quality);
        }
        if (auto* tiff = dynamic_cast<TvxTIFBitmap*>(written)) tiff->SetCompression(tiffCompression);
    }
    if (picture || directQuality.Active()) {
        // The metadata of the source, read before anything is written: the source is often the target.
        if ((copyExif || copyIPTCXMP) && !sourceFileName.empty()) {
            auto source = MakeOwned<TImageItem>();
            source->_FileName(sourceFileName);
            if (AnsiSameText(sourceFileName, FFileName)) {
                source->SetMediumType(FMediumType);
                source->SetMediumName(FMediumName);
                source->SetMediumSerial(FMediumSerial);
            } else {
                source->UpdateFileInfoBase();
            }
            const std::string metadataFile = source->ExifFileName();
            if (!metadataFile.empty() && WideFileExists(metadataFile)) {
                tif->SetFileName(metadataFile);
                tif->Load(true, false);
            }
            // The raw decoder hands its pictures over turned as the camera was held.
            if (source->IsRaw()) upright = true;
            if (upright)
                if (TTifTag* orientation = tif->FindTag(274)) orientation->SetValue(Variant(1));
            if (copyIPTCXMP) {
                if (tif->HasXMP())
                    xmp->LoadFromStrings(tif->XMPData());
                else if (!metadataFile.empty())
                    xmp->Load(source->XMPFileName(), metadataFile, false);
            }
            if (removing) {
                xmp->RemoveParamCommands(removeProperties);
                xmp->RemoveParam("ccs:*");
            }
            if (xmp->FindDesignProperty(CameraRawNamespace, "crs:AlreadyApplied"))
                xmp->QuickSetProperty(CameraRawNamespace, "crs:AlreadyApplied", Variant(std::string("True")));
            if (upright && xmp->FindDesignProperty(xmpns::Tiff, "tiff:Orientation"))
                xmp->QuickSetProperty(xmpns::Tiff, "tiff:Orientation", Variant(1));
        }
    }
    TvxBitmap32Gr* toWrite = picture ? picture.get() : graphic;

    // Writing with metadata into temporary; false when the target's type takes none. sidecar receives the
    // name of the XMP sidecar to write once the picture is in place.
    auto writeWithMetadata = [&](const std::string& temporary, std::string& sidecar) {
        if (tif->HasExif() && !copyExif) {
            tif->RemoveExif();
            tif->RemoveGps();
        }
        if (!copyIPTCXMP) {
            tif->RemoveIptc();
            tif->RemoveXMP();
        }
        auto target = MakeOwned<TImageItem>();
        target->_FileName(fileName);
        target->UpdateFileInfoBase();
        if (!keepRecipe) xmp->RemoveRecipe();
        if (!target->_CanUpdateExif()) return false;
        RebuildExifThumbnail(tif.get(), toWrite);
        // Pixels that were not turned keep the orientation that shows them upright.
        if (upright) SetUprightOrientation(tif.get());
        const double resolution = toWrite->XDotsPerInch();
        if (removing && xmp->HasXMP() && copyIPTCXMP) tif->RemoveIptc();
        bool sidecarToo = copyIPTCXMP;
        if (copyIPTCXMP && (embedXMP || maxFileSize > 1)) {
            tif->XMPData()->Clear();
            xmp->SaveToStrings(tif->XMPData());
            sidecarToo = maxFileSize <= 1;
        }
        if (!WriteGraphicFile(tif.get(), toWrite, temporary, static_cast<uint32_t>(std::max(maxFileSize, 0)),
                              static_cast<int>(std::lround(resolution)), true))
            throw Exception("The picture could not be written to " + temporary);
        if (!target->IsJpeg()) {
            // A file that keeps its own main directory takes the source's Artist as well.
            auto written = MakeOwned<TTif>();
            written->SetFileName(temporary);
            written->Load(false, false);
            if (CarryArtist(tif.get(), written.get())) written->UpdateTags();
        }
        CheckMetadataArrived(tif.get(), temporary);
        if (sidecarToo) {
            const std::string name = target->XMPFileNameSave();
            if (AnsiSameText(name, fileName)) {
                // The packet lives inside the picture: it goes in before the picture takes its place.
                if (!embedXMP) {
                    const TXMPWriteOutcome outcome = xmp->SaveToImage(temporary, false);
                    if (outcome != TXMPWriteOutcome::Written && outcome != TXMPWriteOutcome::WritingOff)
                        throw Exception(XMPWriteOutcomeText(outcome));
                }
            } else {
                sidecar = name;
            }
        }
        return true;
    };

    std::string errorText;
    int failures = 0;
    bool saved = false;
    const std::string target = SaveTargetOf(fileName);
    for (;;) {
        std::string temporary;
        const bool existed = WideFileExists(fileName);
        try {
            temporary = SaveTemporaryName(target);
            std::string sidecar;
            const bool withMetadata =
                (copyExif && tif->HasExif()) || (copyIPTCXMP && (tif->HasIPTC() || xmp->HasXMP()));
            if (!withMetadata || !writeWithMetadata(temporary, sidecar))
                WritePlainPicture(toWrite, temporary, maxFileSize);
            CommitTemporary(temporary, target);
            if (!sidecar.empty()) {
                const TXMPWriteOutcome outcome = xmp->Save(sidecar, fileName, false);
                if (outcome != TXMPWriteOutcome::Written && outcome != TXMPWriteOutcome::WritingOff)
                    throw Exception(XMPWriteOutcomeText(outcome));
            }
            saved = true;
            if (notifyShell && WideFileExists(fileName)) {
                if (existed)
                    cvNotifyUpdateFile(fileName);
                else
                    cvNotifyCreateFile(fileName);
            }
        } catch (const Exception& e) {
            errorText = e.Message();
            ++failures;
        }
        if (!temporary.empty() && WideFileExists(temporary)) WideDeleteFile(temporary);
        if (saved || SavingStopped() || failures > retries) break;
    }
    if (!saved) throw Exception(TranslateText("Error saving image to file ") + fileName + "\n" + errorText);
    PublicBroadcastObject(this, "ImageFileSaved", this, nullptr, nullptr);
    return true;
}

bool TImageItem::ConvertTo(const std::string& fileName, bool forceLoad, const std::string& colorProfile,
                           int quality, int maxFileSize, bool copyExif, bool copyIPTCXMP,
                           uint8_t tiffCompression) {
    if (fileName.empty() || !IsSupportedImageFile(fileName)) return false;
    // A read-only file is only ever replaced after the user was asked, which a conversion does not do.
    if (WideFileExists(fileName) && WideFileIsReadOnly(fileName)) return false;
    bool loadedHere = false;
    bool result = false;
    try {
        if (forceLoad || FGraphic->IsEmpty()) {
            Load(false, false, true);
            loadedHere = true;
        }
        // The target's own item saves, so the saved-file notice names the new file.
        auto converted = MakeOwned<TImageItem>();
        converted->SetFileName(fileName);
        if (PictureLoaded() && WideForceDirectories(converted->FileNamePath())) {
            if (quality < 1) quality = PublicOptions ? PublicOptions->JPGSaveQuality() : 90;
            result = converted->SaveGraphic(FGraphic, FFileName, fileName, copyExif, copyIPTCXMP, quality,
                                            maxFileSize, 0, true, tiffCompression, true, nullptr, true,
                                            FPixelsUpright);
            // As the item's own save finishes: the new file's details, and its colour space said as the
            // profile the caller names.
            if (result) {
                converted->UpdateFileInfo(true);
                converted->AdjustColorSpaceFlag(colorProfile, false);
            }
        }
    } catch (const Exception&) {
        result = false;
    }
    if (loadedHere) Unload();
    return result;
}

bool TImageItem::SaveMTPFile(const std::string& localFileName, bool force) {
    TFileStream target(localFileName, fmCreate);
    TWPDDevice* device = FMediumName.empty() ? nullptr : FindPortableDevice(FMediumName);
    TWPDMediumItem* object = FindDeviceItem(device, FMediumRef);
    if (!object) return false;
    // Objects that are no picture file come as the device's thumbnail of them.
    const TWPDMediumType kind = object->MediumType();
    const bool content = force || kind == wmtImage || kind == wmtGenericFile || kind == wmtUnspecified;
    return device->ReadObject(object, &target, content);
}

void TImageItem::UpdateExifThumbFromGraphic(TvxBitmap32Gr* graphic) {
    if (!graphic || !HoldsPicture(graphic) || !CanUpdateExif()) return;
    // The crossed stand-in of a picture that did not decode is no thumbnail of it.
    if (graphic == FGraphic && !FPlaceholderText.empty()) return;
    TTif* tif = nullptr;
    struct TReaderEnd {
        TTif*& Tif;
        ~TReaderEnd() { TImageItem::DeInitExif(Tif); }
    } readerEnd{tif};
    InitExif(tif, -1, 3, false);
    auto asJpeg = MakeOwned<TvxJPGBitmap>();
    asJpeg->Assign(graphic->Bitmap());
    auto writeBack = [&]() {
        try {
            tif->UpdateTags();
            CleanExifCacheFor(tif->FileName());
        } catch (const Exception&) {
        }
    };
    const std::string companion = WideChangeFileExt(FFileName, ".THM");
    if (WideFileExists(companion)) {
        auto wrapped = MakeOwned<TvxBitmap32Gr>();
        wrapped->SetBitmap(asJpeg.release());
        SaveGraphicToFile(wrapped.get(), companion);
        writeBack();
        return;
    }
    if (TTifIFD* iptc = tif->IPTC())
        if (TTifTag* old = iptc->FindTag(198)) old->Free();
    TDataMemoryStream* target = tif->ThumbStream();
    if (!target) {
        TTifIFDs* ifds = tif->IFDs();
        if (tif->ExifIFD() && tif->ExifIFD()->Tags()->Count() > 0)
            target = tif->ExifIFD()->ThumbDataStream();
        else if (ifds->Count() >= 2)
            target = ifds->Items(1)->ThumbDataStream();
        else if (ifds->Count() == 1)
            target = ifds->Items(0)->ThumbDataStream();
    }
    if (!target) return;
    target->Clear();
    asJpeg->SaveToStream(target);
    writeBack();
}

bool TImageItem::CanUpdateExif() {
    if (!MediumLoaded() || MediumReadOnly()) return false;
    const std::string metadataFile = ExifFileName();
    if (!metadataFile.empty() && WideFileExists(metadataFile) && WideFileIsReadOnly(metadataFile))
        return false;
    return _CanUpdateExif();
}

bool TImageItem::IsTif() const {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FFileName);
    return tif->IsTif();
}

std::string TImageItem::StatusBarHintText() const {
    if (PublicOptions) return GetHintText();
    return "<p align=\"center\">" +
           StringReplace(StringReplace(GetHintText(), "<br>", "; ", {rfReplaceAll}), "<ind x=\"90\">", ": ",
                         {rfReplaceAll}) +
           "</p>";
}

} // namespace zf

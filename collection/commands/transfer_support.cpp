/*
 * Turns one picture and a transfer profile into the file that is sent, and remembers per picture
 * what a service already has. PrepareFile expands the rename mask, chooses a target in the
 * profile's temporary folder and then uses the original, renders, converts or copies it. The
 * handler classes each own a TTransferSupport between AfterConstruction and BeforeDestruction, and
 * record remote IDs through it after a transfer. The Flickr handler also prepares items late,
 * under the service's transfer lock, and compares file and metadata signatures to decide what has
 * to be sent again.
 */
#include "collection/commands/transfer_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "effects/batch/recipe_apply.h"
#include "framework/script_objects/custom_scripting.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/overlays/watermark.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/recipe.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/bit_routines.h"
#include "helpers/files/file_names.h"
#include "helpers/files/hashes_files.h"
#include "helpers/hashes.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/adjust/colour.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "layout/collage/image_caption.h"
#include "macros/item_xmp_params.h"
#include "macros/item_parse_mask.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/web/flickr/flickr_service.h"
#include "transfer/web/flickr/flickr_xml.h"

namespace zf {

namespace {

// The file-name part of an expanded mask, which may use "\" or "/" between folder and name.
std::string MaskFileNamePart(const std::string& expanded) {
    // Searches for the last of either separator: "2024\trip/IMG_1.jpg" gives "IMG_1.jpg", and a
    // text without one is returned whole.
    const size_t slash = expanded.find_last_of("\\/");
    return slash == std::string::npos ? expanded : expanded.substr(slash + 1);
}

// Copies and conversions keep the picture's metadata, changed as the profile's colour settings ask.
void AdjustCopiedMetadata(TTransferProfile* profile, const std::string& target, bool removeICM) {
    // Opened under the target's name, so the tags of the copy are edited and not those of the
    // original.
    auto copy = MakeOwned<TImageItem>();
    copy->_FileName(target);
    TTif* tif = nullptr;
    copy->InitExif(tif, -1, 0, false);
    // Frees the tag data on every way out, including an exception from one of the edits below.
    struct TRelease {
        TTif*& Tif;
        ~TRelease() { TImageItem::DeInitExif(Tif); }
    } release{tif};
    if (!tif) return;
    // removeICM is set for rendered copies, whose pixels were already converted, so just the
    // profile goes. Other copies take the second branch, which also marks the colour space.
    if (removeICM) {
        tif->RemoveICM();
    } else if (profile->UseICM()) {
        // The copy is sent in sRGB: no embedded profile, the colour space says so.
        tif->RemoveTag(34675, 3);
        // The colour space tag can be added only to an existing EXIF directory, so that is created
        // first. A tag already present is reused and just gets the new value.
        if (!tif->HasExif()) tif->CreateExif();
        TTifTag* space = tif->FindTag(40961);
        if (!space && tif->ExifIFD()) space = tif->ExifIFD()->AddTag(40961, tdfUnsignedShort);
        if (space) space->SetValue(Variant(1));
        // The first five letters are compared without case, so a make of "NIKON CORPORATION"
        // matches too.
        if (SameText(tif->CameraMake().substr(0, 5), "NIKON")) tif->RemoveMakerNotes();
    }
    tif->UpdateTags();
}

} // namespace

// The default stands in for a null element, a missing property and an empty or null value. A
// property holding an empty string counts as set and comes back as it is.
std::string TransferSettingText(TcvElement* settings, const std::string& name, const std::string& def) {
    if (!settings || !settings->FindProp(name)) return def;
    const Variant value = settings->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? def : value.AsString();
}

bool TransferSettingBool(TcvElement* settings, const std::string& name, bool def) {
    if (!settings || !settings->FindProp(name)) return def;
    const Variant value = settings->GetProp(name);
    if (VarIsEmpty(value) || VarIsNull(value)) return def;
    // A text that does not convert to a boolean throws, and the caller gets the default instead.
    try {
        return value.AsBoolean();
    } catch (const Exception&) {
        return def;
    }
}

double TransferSettingNumber(TcvElement* settings, const std::string& name, double def) {
    if (!settings || !settings->FindProp(name)) return def;
    // As with booleans, a value that cannot be converted gives the default rather than an
    // exception.
    try {
        return settings->GetProp(name).AsDouble();
    } catch (const Exception&) {
        return def;
    }
}

// Builds a single file-name part from any text by walking it character by character. Separators
// and control characters become "_", so "a/b" gives "a_b". The result may be empty, which callers
// must handle.
std::string SafeNameComponent(const std::string& text, size_t maxBytes) {
    std::string result;
    for (size_t pos = 0; pos < text.size();) {
        const TUtf8Char c = Utf8Decode(text, pos);
        // A decoded size of zero still moves on by one byte, otherwise the loop would not end.
        const size_t size = c.Size ? c.Size : 1;
        std::string chunk = text.substr(pos, size);
        if (c.CodePoint < 0x20 || c.CodePoint == 0x7f || c.CodePoint == '/' || c.CodePoint == '\\' ||
            (c.CodePoint >= 0x80 && c.CodePoint < 0xa0))
            chunk.assign(1, '_');
        // Stops before a character that does not fit, so no UTF-8 sequence is cut: with maxBytes
        // 4, "abcé" would need 5 bytes and gives "abc".
        if (result.size() + chunk.size() > maxBytes) break;
        result += chunk;
        pos += size;
    }
    // Trimmed before the test, so that " .. " is also recognised as the parent folder's name and
    // replaced.
    result = Trim(result);
    if (result == "." || result == "..") result = "_";
    return result;
}

std::string ProgramUniqueFileName(const std::string& fileName) {
    const TUniqueFileNameSettings& s = UniqueFileNameSettings;
    return UniqueFileName(fileName, s.NumberLength, s.PreSeparator, s.PostSeparator,
                          s.MultiDotted ? mdetAllParts : mdetLastPart);
}

// One root folder serves the whole process and each profile gets a folder inside it. The lock
// covers the static root, since transfers may be prepared on several threads.
std::string TransferTempFolder(TTransferProfile* profile) {
    static std::mutex lock;
    static std::string root;
    std::lock_guard<std::mutex> guard(lock);
    struct stat info {};
    // The root is made anew when it was removed during the run. lstat does not follow links, so a
    // link in its place does not pass as the folder.
    if (root.empty() || lstat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) root = MakePrivateTempFolder("zf-transfer-");
    // The GUID comes from a profile file: only a plain name of it is used as a folder name.
    std::string name = profile ? profile->GUID() : std::string();
    // A GUID that SafeNameComponent would change, such as "ab/c", or one that is empty or has a
    // space or "%", is replaced by a hash of itself. The same GUID therefore still leads to the
    // same folder.
    if (name.empty() || SafeNameComponent(name) != name || name.find_first_of(" %") != std::string::npos)
        name = "profile-" + StrToHex(HashString(name, 8));
    const std::string folder = root + name + "/";
    // An existing folder is fine, because an earlier transfer with this profile may have made it.
    // Mode 0700 keeps it to the current user.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw EFCreateError(Format("Can not create temporary folder %s", {folder}));
    // EEXIST says just that the name is taken, so the entry must also prove to be a real directory
    // owned by this user.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        throw EFCreateError(Format("Can not create temporary folder %s", {folder}));
    return folder;
}

ZF_IMPLEMENT_CLASS(TTransferSupport)

bool TTransferSupport::PrepareFile(TTransferProfile* profile, TImageItem* picture, TTransferItem* item) {
    // PrepareFile has three outcomes: true with the item pointing at the file to send, false with
    // no file set on the item, or an exception whose text tells why. Callers must be ready for
    // both kinds of failure.
    if (!profile || !picture || !item) return false;
    TResizeSettings* resize = profile->ResizeOptions();
    const bool resizing = resize && resize->Enabled();
    const std::string own = picture->FileName();

    // The picture as it is, under its own name.
    if (!resizing && SameText(Trim(profile->RenameMask()), "%Filename.%FileExtension")) {
        // This way needs no temporary folder: the item names the original file itself.
        item->SetFile(own, picture, false);
        return true;
    }

    const std::string folder = TransferTempFolder(profile);
    // Videos are not rendered. With resizing on they go through the naming below and are copied or
    // sent as they are.
    const bool render = resizing && !picture->IsVideo();

    auto scriptObjects = MakeOwned<TCustomScriptObjects>();
    ExecuteCustomScriptObjects(scriptObjects.get(), nullptr);
    std::string expanded;
    ParseMask(picture, profile->RenameMask(), PublicOptions, expanded, nullptr, nullptr, scriptObjects.get(), nullptr,
              profile->RenameSettings());
    // The name is kept short enough for a changed extension or a unique number within the file system's 255
    // bytes; a long one loses the end of its stem, never its extension.
    const std::string part = MaskFileNamePart(expanded);
    std::string rawExt = WideExtractFileExt(part);
    // A lone dot or a very long "extension" is taken as part of the name: in "Trip.a long remark
    // here" the text from the dot has 19 bytes, so it stays in the stem.
    if (rawExt.size() < 2 || rawExt.size() > 16) rawExt.clear();
    const std::string ext = SafeNameComponent(rawExt, 16);
    // Stem and extension share 200 bytes, so ".jpeg" leaves 195 for the stem. The raw extension's
    // length is used for the cut because the cleaned one may be shorter. When nothing is left of
    // the stem, the picture's own name is taken.
    const std::string stem = SafeNameComponent(part.substr(0, part.size() - rawExt.size()), 200 - ext.size());
    const std::string name = stem.empty() ? WideExtractFileName(own) : stem + ext;
    std::string target = folder + name;
    const std::string ownExt = WideExtractFileExt(own);
    // The mask cannot change a video's type or ask for one that cannot be written: "%Filename.png"
    // for clip.mp4 ends as clip.mp4.
    if (picture->IsVideo() || !IsSaveableImageFile(target)) target = WideChangeFileExt(target, ownExt);
    // A rendered copy is written as a picture even when the original's type cannot be written (a raw file).
    if (render && !IsSaveableImageFile(target)) target = WideChangeFileExt(target, ".jpg");
    // When nothing is rendered and the name comes out as it was, ignoring case, a copy would gain
    // nothing and the original is sent.
    const bool asItIs = !render && SameText(WideExtractFileExt(target), ownExt) &&
                        SameText(WideExtractFileName(target), WideExtractFileName(own));
    // A name already there may be another picture's copy of this transfer, or one still queued on a
    // service: it is never replaced.
    if (!asItIs && (WideFileExists(target) || WideDirectoryExists(target))) target = ProgramUniqueFileName(target);

    bool removeICM = false;
    if (asItIs) {
        target = own;
    } else if (render) {
        RenderTransferCopy(profile, picture, target);
        // Only a rendered copy that keeps its metadata can still carry an embedded profile that no
        // longer fits its pixels.
        removeICM = profile->KeepExif() && profile->UseICM();
    } else if (!SameText(WideExtractFileExt(target), ownExt) && IsSaveableImageFile(target)) {
        // Another picture type: the picture is loaded whole and written anew.
        auto copy = MakeOwned<TImageItem>();
        // Loaded into a second object, so the pixels do not stay in the picture the caller passed.
        copy->Assign(picture);
        std::string error;
        copy->_Load(false, false, true, 999999999, false, error);
        if (!copy->PictureLoaded())
            throw Exception(error.empty() ? TranslateText("The picture could not be read") : error);
        auto converted = MakeOwned<TImageItem>();
        converted->_FileName(target);
        const int quality = PublicOptions ? PublicOptions->JPGPublishQuality() : 90;
        // A change of file type without resizing keeps the metadata whatever KeepExif says.
        const bool keep = profile->KeepExif() || !resizing;
        if (!converted->SaveGraphic(copy->Graphic(), own, target, keep, keep, quality, 0, 0, false, 0, true,
                                    profile->ExcludedXMP(), false, copy->PixelsUpright()))
            return false;
    } else if (!picture->CopyFile(target, true, false, true, false)) {
        return false;
    }
    // A copy can inherit the read-only mark of its original, which would block the metadata change
    // below. The original's own mark is left alone.
    if (target != own) WideFileSetReadOnly(target, false);

    // The disk decides: without a file at the target the picture counts as not prepared, even if
    // the step before reported success.
    if (!WideFileExists(target)) return false;
    if (target != own && profile->KeepExif()) AdjustCopiedMetadata(profile, target, removeICM);
    item->SetFile(target, picture, resizing);
    return true;
}

// Works on a loaded copy in a fixed order: recipe, resize, sharpening, captions, watermark, colour
// conversion, save. The profile's resize settings must not be null, which PrepareFile ensures by
// calling this just when resizing is enabled. An unreadable picture or a failed save throws.
void TTransferSupport::RenderTransferCopy(TTransferProfile* profile, TImageItem* picture, const std::string& target) {
    TResizeSettings* resize = profile->ResizeOptions();
    Owned<TOptions> ownOptions;
    TOptions* options = PublicOptions;
    if (!options) {
        ownOptions = MakeOwned<TOptions>();
        options = ownOptions.get();
    }

    // Sharpening: the listed sharpening step at the profile's strength.
    auto steps = MakeOwned<TEffectObjects>();
    if (profile->SharpeningLevel() >= 1) {
        TEffectObject* sharpen = steps->AddEffect(efSharpen);
        if (TEffectObject* listed = AllEffects ? AllEffects->FindEffect(efSharpen) : nullptr) sharpen->Assign(listed);
        // Set after Assign, so that the profile's strength wins over the one in the listed step.
        sharpen->SetEffectValue(profile->SharpeningLevel());
    }
    // Captions: each caption file of the profile found in the captions folder gives one caption; one that
    // cannot be read adds nothing.
    auto captions = MakeOwned<TImageCaptions>();
    if (profile->UseCaption() && !CaptionsFolder.empty())
        for (const std::string& file : {profile->CaptionFileName(), profile->Caption2FileName()}) {
            if (file.empty()) continue;
            // Just the file name of the stored path is used, so a profile that names another
            // folder still finds its caption in the current one.
            const std::string path = WideIncludeTrailingPathDelimiter(CaptionsFolder) + WideExtractFileName(file);
            if (!WideFileExists(path)) continue;
            TImageCaption* caption = captions->Add();
            try {
                caption->LoadFromFile(path);
            } catch (const Exception&) {
                caption->Free();
            }
        }
    // Recipe: the profile's recipe file, found in the recipes folder by its name alone; one that cannot be
    // read is left out.
    auto recipe = MakeOwned<TRecipe>();
    if (profile->UseRecipe() && !profile->RecipeFileName().empty()) {
        const std::string path = RecipesFolder() + WideExtractFileName(profile->RecipeFileName());
        try {
            if (WideFileExists(path)) recipe->LoadFromFile(path);
        } catch (const Exception&) {
            // A recipe that failed halfway is emptied, and the IsEmpty test further down then
            // skips it.
            recipe->Clear();
        }
    }
    // Watermark: likewise from the watermarks folder.
    auto watermarks = MakeOwned<TImageWatermarks>();
    if (profile->UseWatermark() && !profile->WatermarkFileName().empty() && !WatermarksFolder.empty()) {
        const std::string path =
            WideIncludeTrailingPathDelimiter(WatermarksFolder) + WideExtractFileName(profile->WatermarkFileName());
        try {
            if (WideFileExists(path)) watermarks->Add()->LoadFromFile(path);
        } catch (const Exception&) {
            // The watermark was added before loading, so a failed one must be removed or it would
            // still be counted and drawn.
            watermarks->Clear();
        }
    }
    // Colour: the monitor's settings turned to sRGB, from the profile the picture's file names.
    Owned<TICSSettings> colours;
    if (profile->UseICM()) {
        colours = MakeOwned<TICSSettings>();
        // Assigned to a separate object, so changing source and target here leaves the program's
        // monitor settings as they are.
        colours->Assign(options->ICSMonitorSettings());
        colours->SetTargetICSFile(sRGBProfile);
        if (colours->AutoInputProfile()) {
            std::string source = colours->SourceICSFile();
            // source goes in as the current input profile and may come back replaced by the one
            // that belongs to this picture.
            colours->InputProfileFor(picture->FileName(), false, source);
            colours->SetSourceICSFile(source);
        }
    }

    // Only as many pixels as the size asks for are read where the size is in pixels.
    int limit = 999999999;
    if (resize->Proportional() && resize->PixelUnit() == puPixel) {
        int width = 0, height = 0;
        resize->SizesFor(picture, width, height);
        // The longer side is the limit: a target of 1600 x 1200 pixels reads at most 1600. Other
        // units and resizing that is not proportional read the whole picture.
        limit = std::max(width, height);
    }
    auto copy = MakeOwned<TImageItem>();
    copy->Assign(picture);
    std::string error;
    copy->_Load(limit < 999999999, false, true, limit, false, error);
    if (!copy->PictureLoaded())
        throw Exception(error.empty() ? TranslateText("The picture could not be read") : error);

    // The recipe works on the picture as read, as when the picture is loaded with its recipe.
    if (!recipe->IsEmpty() && recipe->Enabled() && copy->Graphic()->HasBitmap())
        ApplyToBitmap(recipe.get(), copy->Graphic()->Bitmap());
    auto processor = MakeOwned<TEffectProcessor>();
    // The copy is thrown away at the end, so undo data would just cost memory.
    processor->SetUseUndo(false);
    // Resized before the steps below, so that sharpening, captions and watermark work at the final
    // size.
    processor->EffectResize(copy.get(), resize);
    for (int i = 0; i < steps->Count(); ++i) ApplyEffect(steps->Items(i), copy.get(), processor.get());
    // Macros in a caption are expanded against the copy, which took over the picture's data in
    // Assign.
    if (captions->Count() > 0 && copy->Graphic()->HasBitmap())
        captions->DrawAll(copy->Graphic()->Bitmap(), nullptr, [&copy](TObject*, std::string& text) {
            std::string expanded;
            ParseMacros(copy.get(), text, nullptr, expanded);
            text = expanded;
        });
    if (watermarks->Count() > 0 && copy->Graphic()->HasBitmap()) processor->EffectWatermarks(copy.get(), watermarks.get());
    // Converted last, so that captions and watermark go through the same colour change as the
    // picture.
    if (colours && copy->Graphic()->HasBitmap()) {
        auto transform = MakeOwned<TvxICSTransform>();
        transform->Settings()->Assign(colours.get());
        transform->Apply(copy->Graphic()->Bitmap());
    }

    auto written = MakeOwned<TImageItem>();
    written->_FileName(target);
    const bool keep = profile->KeepExif();
    // Throws rather than returning false, so the caller can name the picture and the reason in its
    // list of errors.
    if (!written->SaveGraphic(copy->Graphic(), picture->FileName(), target, keep, keep, options->JPGPublishQuality(), 0,
                              3, false, 7, false, profile->ExcludedXMP(), true, copy->PixelsUpright()))
        throw Exception(Format(TranslateText("%s could not be written"), {target}));
}

void TTransferSupport::PrepareItem(TTransferItem*) {}

void TTransferSupport::SetValue(const std::string&, const std::string&, const Variant&) {}

// Answers with an empty text rather than a null value, so callers can use AsString without testing
// first.
Variant TTransferSupport::GetValue(const std::string&, const std::string&) { return Variant(std::string()); }

void TTransferSupport::DeleteValue(const std::string&, const std::string&) {}

void TTransferSupport::SetItemValue(TTransferItem* item, const std::string& key, const Variant& value) {
    // Values belong to the picture and not to the item: the key is the ImageGUID from the item's
    // settings, which is empty for a null item or one without it.
    SetValue(TransferSettingText(item ? item->Settings() : nullptr, "ImageGUID"), key, value);
}

Variant TTransferSupport::GetItemValue(TTransferItem* item, const std::string& key) {
    return GetValue(TransferSettingText(item ? item->Settings() : nullptr, "ImageGUID"), key);
}

void TTransferSupport::DeleteItemValue(TTransferItem* item, const std::string& key) {
    DeleteValue(TransferSettingText(item ? item->Settings() : nullptr, "ImageGUID"), key);
}

std::string TTransferSupport::FileSignature(TTransferItem* item) {
    // Depends on the file alone, so a changed title does not alter it. A null item gives an empty
    // signature.
    return item ? HashStringForFile(item->FileName(), 204800) : std::string();
}

std::string TTransferSupport::MetaSignature(TTransferItem* item) {
    if (!item) return {};
    TcvElement* settings = item->Settings();
    // Joins what the service shows about a picture. Without a position the defaults add "90", "90"
    // and "0", so such a picture gives the same text each time. Changing the fields, their order
    // or these defaults makes stored signatures stop matching.
    const std::string text = WideExtractFileName(item->FileName()) + item->Title() + item->Description() +
                             item->Copyright() + (item->Tags() ? item->Tags()->CommaText() : std::string()) +
                             FloatToStr(TransferSettingNumber(settings, "GPSLat", 90)) +
                             FloatToStr(TransferSettingNumber(settings, "GPSLon", 90)) +
                             FloatToStr(TransferSettingNumber(settings, "GPSAlt", 0));
    return StrToHex(HashString(text, 64));
}

// Writes out a handler whose one extra duty is to store the remote ID under Key. The support
// object is created after the base is constructed and freed before the base goes, so it is there
// in between. Prepare calls PrepareItem even when the base fails, but returns the base's answer.
#define ZF_IMPLEMENT_HANDLER_PLUS(Name, Base, Key)                                                             \
    ZF_IMPLEMENT_CLASS(Name)                                                                                   \
    void Name::AfterConstruction() {                                                                           \
        Base::AfterConstruction();                                                                             \
        FSupport = Create<TTransferSupport>();                                                                 \
    }                                                                                                          \
    void Name::BeforeDestruction() {                                                                           \
        FreeAndNil(FSupport);                                                                                  \
        Base::BeforeDestruction();                                                                             \
    }                                                                                                          \
    bool Name::Prepare(TTransferItem* item) {                                                                  \
        const bool result = Base::Prepare(item);                                                               \
        FSupport->PrepareItem(item);                                                                           \
        return result;                                                                                         \
    }                                                                                                          \
    void Name::AfterTransfer(TTransferItem* item) {                                                            \
        Base::AfterTransfer(item);                                                                             \
        FSupport->SetItemValue(item, Key, Variant(item->RemoteID()));                                          \
    }

// The third argument is the name the ID is stored under. Its spelling differs from the class names
// in places, as in "SmugmugID" and "ZenFolioID", and must stay as it is for stored values to be
// found.
ZF_IMPLEMENT_HANDLER_PLUS(TFacebookFileHandlerPlus, TFacebookFileHandler, "FacebookID")
ZF_IMPLEMENT_HANDLER_PLUS(TPicasawebFileHandlerPlus, TPicasawebFileHandler, "PicasawebID")
ZF_IMPLEMENT_HANDLER_PLUS(TSmugMugFileHandlerPlus, TSmugMugFileHandler, "SmugmugID")
ZF_IMPLEMENT_HANDLER_PLUS(TZenfolioFileHandlerPlus, TZenfolioFileHandler, "ZenFolioID")
ZF_IMPLEMENT_HANDLER_PLUS(TSkyvessaFileHandlerPlus, TSkyvessaFileHandler, "SkyvessaID")

#undef ZF_IMPLEMENT_HANDLER_PLUS

ZF_IMPLEMENT_CLASS(TFlickrFileHandlerPlus)

void TFlickrFileHandlerPlus::AfterConstruction() {
    TFlickrFileHandler::AfterConstruction();
    // Same lifetime as in the macro. This handler is written out because it adds more steps than
    // storing one ID.
    FSupport = Create<TTransferSupport>();
}

void TFlickrFileHandlerPlus::BeforeDestruction() {
    FreeAndNil(FSupport);
    TFlickrFileHandler::BeforeDestruction();
}

bool TFlickrFileHandlerPlus::CanTransfer(TTransferItem* item) {
    if (!TFlickrFileHandler::CanTransfer(item)) return false;
    // A photo deleted on the service loses its remote ID here and is treated as new. This must
    // come before the next test, which turns uploading off for items that still have an ID.
    if (!item->RemoteID().empty() && FlickrService() && !FlickrService()->PhotoExists(item->RemoteID()))
        item->SetRemoteID("");
    if (!item->RemoteID().empty()) item->Settings()->SetProp("WithUpload", Variant(false));
    // A missing mark counts as not prepared, which is how an item that was queued without
    // preparation gets its file.
    const Variant prepared = item->Settings()->GetProp("Prepared");
    if (VarIsEmpty(prepared) || VarIsNull(prepared) || !prepared.AsBoolean()) PrepareInContext(item);
    return true;
}

// Rebuilds the picture and finds the profile from what the item's settings recorded, then runs
// PrepareFile as the direct transfer does. A missing service or context leaves the item unmarked,
// so a later CanTransfer tries again.
void TFlickrFileHandlerPlus::PrepareInContext(TTransferItem* item) {
    TTransferThreadService* service = Service();
    if (!service) return;
    service->AcquireTransferLock();
    // Declared before the picture and the scratch item, so the lock is released last, after both
    // are destroyed, and also when PrepareFile throws.
    struct TRelease {
        TTransferThreadService* Service;
        ~TRelease() { Service->ReleaseTransferLock(); }
    } release{service};
    TcvElement* settings = item->Settings();
    TcvElement* context = service->FindContext(TransferSettingText(settings, "ContextID"));
    auto* profile =
        context ? dynamic_cast<TTransferProfile*>(static_cast<TObject*>(context->Data())) : nullptr;
    if (!profile) return;
    Owned<TImageItem> picture = MakeOwned<TImageItem>();
    const std::string guid = TransferSettingText(settings, "ImageGUID");
    // Without a recorded GUID the picture keeps the one it has.
    if (!guid.empty()) picture->SetGUID(guid);
    picture->SetFileName(TransferSettingText(settings, "OriginalFileName"));
    picture->SetMediumName(TransferSettingText(settings, "OriginalMediumName"));
    picture->SetMediumType(
        static_cast<TMediumType>(int(TransferSettingNumber(settings, "OriginalMediumType", 0))));
    picture->SetMediumSerial(int32_t(TransferSettingNumber(settings, "OriginalMediumSerial", 0)));
    // The result goes to a scratch item first. The real item changes just when another file came
    // out, and that file is then marked for deletion after the transfer.
    Owned<TTransferItem> scratch = MakeOwned<TTransferItem>();
    if (FSupport->PrepareFile(profile, picture.get(), scratch.get()) &&
        !SameText(scratch->FileName(), item->FileName())) {
        item->SetFileName(scratch->FileName());
        item->SetDeleteFileAfterTransfer(true);
    }
    // Set whether or not another file came out, so CanTransfer does not prepare this item a second
    // time.
    settings->SetProp("Prepared", Variant(true));
}

bool TFlickrFileHandlerPlus::Prepare(TTransferItem* item) {
    if (!TFlickrFileHandler::Prepare(item)) return false;
    FSupport->PrepareItem(item);
    TcvElement* settings = item->Settings();
    // Only an item that says whether it has a position changes the service's choice, which the sign-in
    // made from the profile.
    if (FlickrService() && FlickrService()->Settings && settings->FindProp("HasGPS"))
        FlickrService()->Settings->SetValues("GEOLocation", settings->GetProp("HasGPS").AsBoolean() ? "1" : "0");
    // Taken now and kept in the settings, because AfterTransfer stores this value instead of
    // reading the file again.
    const std::string fileSig = TTransferSupport::FileSignature(item);
    settings->SetProp("FileSig", Variant(fileSig));
    const Variant withUpload = settings->GetProp("WithUpload");
    // CanTransfer turned uploading off for a photo the service has. It is turned on again when the
    // file differs: a stored "A1" against a new "B2" uploads, while equal signatures leave the
    // photo's file alone.
    if (!VarIsEmpty(withUpload) && !withUpload.AsBoolean())
        settings->SetProp("WithUpload", Variant(FSupport->GetItemValue(item, "FlickrFileSig").AsString() != fileSig));
    const Variant upload = settings->GetProp("WithUpload");
    // A missing value means upload, which is the case for a photo without a remote ID.
    const bool uploading = VarIsEmpty(upload) || upload.AsBoolean();
    // Metadata goes along with each upload, and alone when its signature differs from the stored
    // one.
    settings->SetProp("WithMeta",
                      Variant(FSupport->GetItemValue(item, "FlickrMetaSig").AsString() != TTransferSupport::MetaSignature(item) ||
                              uploading));
    return true;
}

void TFlickrFileHandlerPlus::AfterTransfer(TTransferItem* item) {
    // The base runs first. The values stored after it are what the next Prepare compares with, so
    // both signatures must be made the same way here and there.
    TFlickrFileHandler::AfterTransfer(item);
    FSupport->SetItemValue(item, "FlickrProfileID", Variant(ProfileID()));
    FSupport->SetItemValue(item, "FlickrUserID", Variant(SignedInUser()));
    FSupport->SetItemValue(item, "FlickrID", Variant(item->RemoteID()));
    FSupport->SetItemValue(item, "FlickrMetaSig", Variant(TTransferSupport::MetaSignature(item)));
    FSupport->SetItemValue(item, "FlickrFileSig", Variant(TransferSettingText(item->Settings(), "FileSig")));
    const std::string original = TransferSettingText(item->Settings(), "OriginalFileName");
    // The copy is deleted only if the item asks for it and its name differs from the original's,
    // compared without case.
    if (item->DeleteFileAfterTransfer() && !SameText(item->FileName(), original) && WideFileExists(item->FileName()))
        WideDeleteFile(item->FileName());
}

std::string TFlickrFileHandlerPlus::SignedInUser() const {
    // Gives an empty text when there is no service or nobody is signed in.
    return FlickrService() && FlickrService()->User() ? FlickrService()->User()->NSID : "";
}

void TFlickrFileHandlerPlus::SetStructureValue(const std::string& colGUID, const std::string& key,
                                               const std::string& id) {
    // The profile and user are stored beside each ID, since an ID has meaning only within the
    // account it was made in.
    FSupport->SetValue(colGUID, "FlickrProfileID", Variant(ProfileID()));
    FSupport->SetValue(colGUID, "FlickrUserID", Variant(SignedInUser()));
    FSupport->SetValue(colGUID, key, Variant(id));
}

void TFlickrFileHandlerPlus::CollectionCreated(const std::string& colGUID, const std::string& collectionID) {
    TFlickrFileHandler::CollectionCreated(colGUID, collectionID);
    // Collections and photo sets use different keys, so one GUID can hold an ID of each kind.
    SetStructureValue(colGUID, "FlickrColID", collectionID);
}

void TFlickrFileHandlerPlus::PhotoSetCreated(const std::string& colGUID, const std::string& setID) {
    TFlickrFileHandler::PhotoSetCreated(colGUID, setID);
    SetStructureValue(colGUID, "FlickrSetID", setID);
}

void TFlickrFileHandlerPlus::PhotoSetEmptied(const std::string& colGUID, const std::string& setID) {
    TFlickrFileHandler::PhotoSetEmptied(colGUID, setID);
    // Just the set's ID is dropped. The profile and user stored with it remain.
    FSupport->DeleteValue(colGUID, "FlickrSetID");
}

} // namespace zf

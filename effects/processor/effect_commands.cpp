// The processor's commands on the picture's file: saving (also under a mask), converting, loading another
// file's pixels, renaming by a rule, and the EXIF clean-ups.
#include <algorithm>

#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/mask_values.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "helpers/ui/message_dialogs.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "macros/fileops/file_operation.h"
#include "macros/item_parse_mask.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_values.h"

namespace zf {

// ParseMask gets this as its filter from both CommandSave and CommandRename, so a value read from
// a picture cannot add folders to the name: "a/../b" loses its separators, becomes "a..b" and ends
// as "ab". Separators typed into the mask itself do not pass through here.
void KeepValueInFolder(TObject*, const std::string& name, std::string& text) {
    // The picture's own location (%FilePath and its kin) is where the user asked to be.
    if (AnsiLowerCase(name).starts_with("%file")) return;
    std::string clean;
    for (char ch : text)
        if (ch != '/' && ch != '\\') clean += ch;
    // The search starts again after each removal, because cutting out one pair can bring two other
    // dots together. "...." goes in two rounds, while "..." leaves a single dot.
    size_t at;
    while ((at = clean.find("..")) != std::string::npos) clean.erase(at, 2);
    text = clean;
}

namespace {

bool StartsAtRoot(const std::string& name) { return !name.empty() && (name[0] == '/' || name[0] == '\\'); }

} // namespace

// A result counts as absolute only when the mask itself begins with a separator, or begins with a
// %file value that expanded to a rooted path. Any other leading separator was left behind by an
// empty value.
bool MaskIsAbsolute(const std::string& mask, const std::string& expanded) {
    return StartsAtRoot(mask) || (StartsText("%file", mask) && StartsAtRoot(expanded));
}

// Guards against a mask such as "%a/%b" whose first value is empty: it would come out as "/name"
// and be written at the root of the disk instead of below the picture's folder. CommandSave calls
// it before the name is used.
void CheckMaskedName(const std::string& mask, const std::string& expanded) {
    if (StartsAtRoot(expanded) && !MaskIsAbsolute(mask, expanded))
        throw Exception("The mask " + mask + " comes out as " + expanded + ": a value at its start is empty");
}

namespace {

std::string Unique(const std::string& name) {
    const TUniqueFileNameSettings& u = UniqueFileNameSettings;
    return UniqueFileName(name, u.NumberLength, u.PreSeparator, u.PostSeparator,
                          u.MultiDotted ? mdetAllParts : mdetLastPart);
}

std::string FolderOf(const std::string& fileName) {
    std::string folder = WideExtractFilePath(fileName);
    // The slash lets callers append a file name directly. An empty folder stays empty, since
    // adding a slash there would turn a relative name into one at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

bool TEffectProcessor::MayOverwrite(const std::string& fileName) const {
    switch (FOverwritePolicy) {
    case opAlways: return true;
    case opNever: return false;
    default:
        // The question can be asked only on the main thread. A worker thread gets "no", so an
        // existing file is kept when nobody can be asked.
        if (!IsMainThread()) return false;
        return AskMessageDlg(Variant(StringReplace(TranslateText("The specified file name %s already exists. Overwrite?"),
                                                   "%s", fileName, {})),
                             {mbYes, mbNo}) == mrYes;
    }
}

bool TEffectProcessor::EffectSave(TImageItem* image, TSaveSettings* settings, bool updateCatalog) {
    if (!image || !settings) return false;
    // The caller's settings are changed here and keep the filled-in name after the call. From this
    // point the source name is the one the picture is saved from.
    if (settings->SourceFileName().empty()) settings->SetSourceFileName(settings->FileName());
    // Conversion runs before SaveBase, either because the extensions differ without regard to
    // case, or because a colour profile has to be applied to the pixels even when the format stays
    // the same.
    if (!AnsiSameText(WideExtractFileExt(settings->SourceFileName()), WideExtractFileExt(settings->FileName())) ||
        settings->UseICM())
        CommandConvert(image, settings);
    const std::string profile = settings->UseICM() ? settings->ICMSettings()->TargetICSFile() : std::string();
    if (!image->SaveBase(settings->SourceFileName(), profile, settings->JPGSaveQuality(),
                         settings->JPGFileSized() ? settings->JPGMaxFileSize() : 0, settings->JPGKeepExif(),
                         settings->JPGKeepIPTC(), true, int(settings->TifCompression()), true, true))
        return false;
    // Reached only after a successful write. A failed SaveBase has already returned false, so the
    // undo steps survive it and FOnAfterSave is not called.
    if (updateCatalog) RefreshCatalogThumbs(image);
    ClearUndoFrom(0);
    if (FOnAfterSave) FOnAfterSave(image);
    return true;
}

void TEffectProcessor::CommandConvert(TImageItem* image, TSaveSettings* settings) {
    if (!image || !settings) return;
    const std::string ext = WideExtractFileExt(image->FileName());
    std::string format = settings->OutputFormat();
    // The new extension follows the letter case of the old one: ".JPG" gives ".PNG", ".jpg" gives
    // ".png", and ".Jpg" takes the format as the settings spell it. An extension without letters
    // leaves both flags true, and upper case wins.
    bool upper = true, lower = true;
    for (char ch : ext) {
        if (ch >= 'a' && ch <= 'z') upper = false;
        if (ch >= 'A' && ch <= 'Z') lower = false;
    }
    if (upper)
        format = UpperCase(format);
    else if (lower)
        format = LowerCase(format);
    // Worked out before the name is switched to the source name below, so it still builds on the
    // name the picture had on entry.
    const std::string newName = WideChangeFileExt(image->FileName(), format);
    if (settings->UseICM() && settings->ICMSettings() && !image->Graphic()->IsEmpty()) {
        // The source profile is looked up under the name the pixels came from; the picture takes its new
        // name also when the conversion fails.
        image->SetFileName(settings->SourceFileName());
        // The colour conversion runs with undo switched off. The previous setting is put back on
        // both ways out, otherwise a failed conversion would leave undo disabled for later steps.
        const bool undo = UseUndo();
        SetUseUndo(false);
        try {
            std::string from, to, proof;
            EffectICSColors(image, settings->ICMSettings(), from, to, proof, false);
        } catch (...) {
            SetUseUndo(undo);
            image->SetFileName(newName);
            throw;
        }
        SetUseUndo(undo);
    }
    image->SetFileName(newName);
}

void TEffectProcessor::CommandSave(TImageItem* image, TSaveSettings* settings) {
    if (!image || !settings) return;
    // Mask values are read from the origin item when there is one, while the pixels and the
    // fallback extension come from the image itself.
    TImageItem* origin = image->OriginItem() ? image->OriginItem() : image;
    std::string name = settings->FileName();
    if (MustParseString(name)) {
        auto rule = MakeOwned<TRenameSettings>(nullptr);
        std::string expanded;
        ParseMask(origin, name, Options(), expanded, KeepValueInFolder, nullptr, nullptr, nullptr, rule.get());
        CheckMaskedName(name, expanded);
        name = expanded;
    }
    // OutputFormat is compared with the extension including its dot and without regard to case, so
    // "a.PNG" is kept for ".png", while "a.jpg" becomes "a.png".
    if (!settings->OutputFormat().empty() && !AnsiSameText(WideExtractFileExt(name), settings->OutputFormat()))
        name = WideChangeFileExt(name, settings->OutputFormat());
    // A mask whose values are all blank leaves no base name; nothing is written and no error is
    // raised.
    if (Trim(WideExtractFileNameOnly(name)).empty()) return;
    const std::string ext = WideExtractFileExt(name);
    // A missing extension, or a lone trailing dot, is completed from the picture: both "photo" and
    // "photo." become "photo.jpg" for a JPEG named that way.
    if (ext.empty() || ext == ".") name = (ext == "." ? name.substr(0, name.size() - 1) : name) + WideExtractFileExt(image->FileName());
    std::replace(name.begin(), name.end(), '\\', '/');
    // A name the user gave as absolute stays; any other lies below the picture's folder.
    if (name.empty() || name[0] != '/') name = FolderOf(image->FileName()) + name;
    if (!WideForceDirectories(WideExtractFileDir(name))) return;
    const std::string original = image->FileName();
    // Checked before Unique, so a save onto the picture's own file without permission does nothing
    // instead of writing a numbered copy beside it.
    if (!settings->AllowOverwrite() && WideFileExists(original) && AnsiSameText(name, original)) return;
    name = Unique(name);
    if (WideFileExists(name)) {
        if (!MayOverwrite(name)) return;
        cvDeleteFile(name, false, true);
        // The delete may have failed. The step stops here rather than writing over a file that is
        // still present.
        if (WideFileExists(name)) return;
    }
    try {
        // The image carries the target name only while it is being saved. Both the normal and the
        // failing way out set it back, so later steps still refer to the source file.
        image->SetFileName(name);
        // A save that did not happen is a failure of the step: the name is not recorded as written.
        if (!EffectSave(image, settings, true)) throw Exception(TranslateText("Error saving image to file ") + name);
    } catch (...) {
        image->SetFileName(settings->SourceFileName().empty() ? original : settings->SourceFileName());
        throw;
    }
    // The remark records the path that was written, which is otherwise lost once the name is set
    // back.
    image->SetRemark(name);
    image->SetFileName(settings->SourceFileName().empty() ? original : settings->SourceFileName());
}

void TEffectProcessor::CommandLoad(TImageItem* image, const std::string& fileName, bool fast, bool autoRotate) {
    if (!image || fileName.empty() || !WideFileExists(fileName)) return;
    const std::string own = image->FileName();
    try {
        // The picture borrows the other file's name so that the usual loading code reads it. Its
        // own name must return on every way out, or a later save or rename would hit the other
        // file.
        image->SetFileName(fileName);
        image->UpdateFileInfoBase();
        image->Unload();
        std::string error;
        image->_Load(false, fast, autoRotate, -1, true, error);
    } catch (...) {
        image->SetFileName(own);
        image->UpdateFileInfo(true);
        throw;
    }
    image->SetFileName(own);
    image->UpdateFileInfo(true);
    // The loaded file did not decode: the steps after this one would work on its crossed stand-in.
    if (!image->PlaceholderText().empty()) {
        // The text is copied before Unload, so the message does not depend on what unloading
        // leaves of it. The own name is already back at this point.
        const std::string reason = image->PlaceholderText();
        image->Unload();
        throw Exception(reason);
    }
}

void TEffectProcessor::CommandRename(TImageItem* image, TRenameSettings* settings, TStrings* values,
                                     TObject* scriptObjects) {
    if (!image || !settings) return;
    // The mask works on a merged copy: values cached from earlier pictures first, then those of
    // this call.
    auto work = MakeOwned<TStringList>();
    work->Assign(settings->ValueCache());
    if (values) work->AddStrings(values);
    std::string name;
    ParseMask(image, settings->Mask(), Options(), name, KeepValueInFolder, nullptr, scriptObjects, work.get(),
              settings);
    std::string cased;
    settings->HandleCase(name, cased);
    name = CleanFileNameText(cased);
    if (settings->ReplaceInvalids()) {
        std::string clean;
        settings->HandleInvalidCharacters(name, clean);
        name = clean;
    }
    // Stored before the early exits below, so the values remain available to the next picture even
    // when this one turns out not to need a new name.
    settings->ValueCache()->Assign(work.get());
    const std::string ext = WideExtractFileExt(name);
    if (ext.empty() || ext == ".")
        name = (ext == "." ? name.substr(0, name.size() - 1) : name) + WideExtractFileExt(image->FileName());
    // Renaming never moves the file to another folder.
    std::string target = FolderOf(image->FileName()) + WideExtractFileName(name);
    // An exact comparison: a change of letter case alone, "IMG.JPG" to "img.jpg", still goes on.
    if (target == image->FileName()) return;
    // With a change of case only, the existing file found under the target may be the picture
    // itself. It must be neither numbered nor, below, deleted.
    if (settings->Unique() && !AnsiSameText(target, image->FileName())) target = Unique(target);
    if (WideFileExists(target) && !AnsiSameText(target, image->FileName())) {
        if (!MayOverwrite(target)) return;
        cvDeleteFile(target, false, false);
        if (WideFileExists(target)) return;
    }
    const std::string oldPart = WideExtractFileName(image->FileName());
    if (!image->RenameFile(target, true)) return;
    // The image name follows the file only if it was the old file name. A title set by other means
    // is kept.
    if (AnsiSameText(image->GetImageName(), oldPart)) image->SetImageName(WideExtractFileName(target));
    if (TEffectCatalog* catalog = CatalogSteps()) {
        if (catalog->PictureRenamed(image, target) && settings->RenameVersions()) {
            // The new name is set before the versions are renamed, so that their masks are worked
            // out from a picture that already carries it.
            image->SetFileName(target);
            RenameCatalogVersions(image, settings, values, scriptObjects);
        }
    }
    image->SetFileName(target);
    image->UpdateFileInfoBase();
}

bool TEffectProcessor::CommandRemoveExif(TImageItem* image) { return image && image->RemoveExifAndIPTC(); }

void TEffectProcessor::CommandUpdateExifThumb(TImageItem* image) {
    if (!image) return;
    // Only pixels loaded by this call are dropped again; a picture that was already loaded stays
    // in memory with its changes.
    const bool loadedHere = image->LoadToChange();
    image->UpdateExifThumbFromGraphic(image->Graphic());
    if (loadedHere) image->Unload();
}

void TEffectProcessor::CommandScript(TImageItem* image, const std::string& scriptFile, const std::string&) {
    if (!image) return;
    // The hook is read once into a local, so the check and the call below use the same runner.
    const TScriptFileRunner runner = ScriptFileRunner;
    if (!runner) throw ENotImplemented("Scripts cannot be run: no script host is installed");
    // Declared before the script objects and so destroyed after them: they are handed a bare
    // pointer to this list.
    Owned<TImageItems> selected = MakeOwned<TImageItems>(nullptr, "Selected");
    Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
    Owned<TCustomScriptMethods> methods = MakeOwned<TCustomScriptMethods>();
    ExecuteCustomScriptObjects(objects.get(), methods.get());
    auto* copy = static_cast<TImageItem*>(selected->Add());
    // The script sees an assigned item, marked as selected, and not the item being processed.
    // Nothing is assigned back to the image afterwards.
    copy->Assign(image);
    copy->SetMarked(true);
    objects->AddCustomObject("Selected", selected.get());
    runner(scriptFile, objects.get(), methods.get(), FCancelQuery);
}

} // namespace zf

/*
 * Works out which companion files belong to a picture and what they are called.
 * TCustomPhantomExtensions fills itself with patterns; a pattern is first asked whether it applies
 * to a picture (IsValidFor) and then for the full name of its file (FileNameFor), which may build
 * on the folder from FilePathFor. The TImageItem methods at the end walk the global list in this
 * way, and separately choose the file that XMP is read from, written to or synchronised with.
 * Those choices build on each other: XMPSyncFileName starts from XMPFileNameSave, which starts
 * from the cached XMPFileName.
 */
#include "model/sidecars.h"

#include "framework/named_lock.h"
#include "framework/wide_file.h"
#include "imaging/bitmap_formats.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_values.h"

namespace zf {

ZF_PUBLISHED(TCustomPhantomExtension) {
    using T = TCustomPhantomExtension;
    c.Property("FileExtension", &T::FileExtension, &T::SetFileExtension).Kind(tkWString);
    c.Property("PhantomExtension", &T::PhantomExtension, &T::SetPhantomExtension).Kind(tkWString);
    c.Property("PhantomPath", &T::PhantomPath, &T::SetPhantomPath).Kind(tkWString);
    c.Property("Fixed", &T::Fixed, &T::SetFixed);
    c.Property("IsPartOfIdentity", &T::IsPartOfIdentity, &T::SetIsPartOfIdentity);
    c.Property("OperateDelete", &T::OperateDelete, &T::SetOperateDelete);
    c.Property("OperateRename", &T::OperateRename, &T::SetOperateRename);
    c.Property("OperateMove", &T::OperateMove, &T::SetOperateMove);
    c.Property("OperateCopy", &T::OperateCopy, &T::SetOperateCopy);
    c.Property("IgnoreExtensions", &T::IgnoreExtensions, &T::SetIgnoreExtensions);
}
ZF_IMPLEMENT_CLASS(TCustomPhantomExtensions)

namespace {

// Without PublicOptions the method is xfmAuto, so XMPFileName then looks at the picture file
// instead of settling for the sidecar.
TXMPFileMethod XMPFileMethod() { return PublicOptions ? PublicOptions->XMPFileMethod() : xfmAuto; }

// A temporary item for another file than the caller's own.
Owned<TImageItem> ItemFor(const std::string& fileName) {
    // Only the name is set, which is enough for questions answered from the extension: Initialize
    // asks them of names such as "test.NEF" that need not exist.
    auto item = MakeOwned<TImageItem>();
    item->_FileName(fileName);
    return item;
}

} // namespace

// --- TCustomPhantomExtension -------------------------------------------------------------------------------

void TCustomPhantomExtension::AfterConstruction() {
    TCVAObject::AfterConstruction();
    // Both objects exist only from here on; IsValidFor, SetIgnoreExtensions and Lock use them
    // without a null test.
    FIgnoreExtensions = Create<TStringList>();
    FLock = Create<TxomCriticalSection>("PhantomExtLock");
}

void TCustomPhantomExtension::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FIgnoreExtensions);
    FreeAndNil(FLock);
}

void TCustomPhantomExtension::SetPhantomPath(const std::string& value) {
    // Backslashes go first, so that a mixed "\/" also becomes "//" and is then reduced to "/". The
    // stored path ".\CaptureOne\Settings" ends up as "./CaptureOne/Settings".
    std::string path = StringReplace(value, "\\", "/", {rfReplaceAll});
    path = StringReplace(path, "//", "/", {rfReplaceAll});
    FPhantomPath = path.empty() ? "." : path;
}

void TCustomPhantomExtension::SetIgnoreExtensions(TStringList* value) { FIgnoreExtensions->Assign(value); }

void TCustomPhantomExtension::Lock() const { FLock->Acquire(); }
void TCustomPhantomExtension::Unlock() const { FLock->Release(); }

bool TCustomPhantomExtension::IsValidFor(const std::string& fileName) const {
    const std::string extension = WideExtractFileExt(fileName);
    // Extensions are compared with their dot and without regard to case; a pattern for "*" passes
    // here but can still be turned down by IgnoreExtensions.
    if (FFileExtension != "*" && !AnsiSameText(FFileExtension, extension)) return false;
    for (int i = 0; i < FIgnoreExtensions->Count(); ++i)
        if (AnsiSameText(FIgnoreExtensions->Strings(i), extension)) return false;
    // An ".XMP" pattern bound to one picture extension applies only where the metadata cannot go
    // into the picture itself: if the item could take it, the file must be read-only or a raw file
    // other than DNG. Patterns for "*" skip this test.
    if (FFileExtension != "*" && AnsiSameText(FPhantomExtension, ".XMP")) {
        auto item = ItemFor(fileName);
        if (item->_CanUpdateExif())
            return (WideFileExists(fileName) && WideFileIsReadOnly(fileName)) || (item->IsRaw() && !item->IsDng());
    }
    return true;
}

std::string TCustomPhantomExtension::FilePathFor(const std::string& folder) const {
    std::string result = WideIncludeTrailingBackslash(folder);
    Lock();
    // "." adds nothing to the folder. For the folder "/p" the path "./CaptureOne/Settings" gives
    // "/p/CaptureOne/Settings/".
    if (FPhantomPath != ".") {
        // A path of just "./", as SetPhantomPath makes from ".\", leaves an empty sub and so also
        // means the picture's own folder.
        const std::string sub = FPhantomPath.rfind("./", 0) == 0 ? FPhantomPath.substr(2) : FPhantomPath;
        if (!sub.empty()) result += WideIncludeTrailingBackslash(sub);
    }
    Unlock();
    return result;
}

std::string TCustomPhantomExtension::FileNameFor(const std::string& fileName, TObject* context) const {
    (void)context;
    std::string result;
    // A template builds the whole name: "%FileName.%FileExtension.cos" for "IMG.NEF" becomes
    // "IMG.NEF.cos", so pictures that differ only in extension keep separate sidecars. A plain
    // extension replaces the picture's own instead: ".THM" gives "IMG.THM".
    if (MustParseString(FPhantomExtension)) {
        auto item = ItemFor(fileName);
        const std::string base = WideChangeFileExt(item->FileNameOnly(), "");
        std::string text = StringReplace(FPhantomExtension, "%FileName", base, {rfReplaceAll, rfIgnoreCase});
        text = StringReplace(text, "%FileExtension", item->FileNameExtensionOnly(), {rfReplaceAll, rfIgnoreCase});
        // Templates with further macros wait for the picture macros; the text stands as it is.
        result = FilePathFor(WideExtractFilePath(fileName)) + text;
    } else if (FPhantomPath == ".") {
        result = WideChangeFileExt(fileName, FPhantomExtension);
    } else {
        // Here the sidecar lies under another path, so the folder and the changed file name are
        // put together separately.
        result = FilePathFor(WideExtractFilePath(fileName)) +
                 WideChangeFileExt(WideExtractFileName(fileName), FPhantomExtension);
    }
    result = WideExpandFileName(result);
    // Names differ in case only on this file system: a sidecar stored with its extension in the other case
    // (other programs write ".xmp") is still this picture's, and goes wherever the picture goes.
    if (!WideFileExists(result)) {
        // Only the last extension is varied, lower case before upper: for "IMG.NEF.cos" just
        // "IMG.NEF.COS" is left to try. If neither variant exists, the name as the pattern spells
        // it is returned, so a result does not mean that the file is there.
        const std::string ext = WideExtractFileExt(result);
        for (const std::string& variant : {LowerCase(ext), UpperCase(ext)})
            if (variant != ext && WideFileExists(WideChangeFileExt(result, variant)))
                return WideChangeFileExt(result, variant);
    }
    return result;
}

// --- TCustomPhantomExtensions ------------------------------------------------------------------------------

TCustomPhantomExtensions::TCustomPhantomExtensions(TPersistent* owner, const std::string& name)
    : TCVAClass(TCustomPhantomExtension::StaticClass(), owner, name) {}

// The cast holds because the constructor hands TCustomPhantomExtension to TCVAClass as the item
// class; AddPhantom relies on the same.
TCustomPhantomExtension* TCustomPhantomExtensions::Items(int index) const {
    return static_cast<TCustomPhantomExtension*>(TCVAClass::Items(index));
}

TCustomPhantomExtension* TCustomPhantomExtensions::AddPhantom(const std::string& fileExtension,
                                                              const std::string& phantomExtension,
                                                              const std::string& phantomPath, bool isPartOfIdentity) {
    // No search for an equal pattern is made. The four Operate flags keep their default of true,
    // so a new pattern takes part in delete, rename, move and copy.
    auto* pattern = static_cast<TCustomPhantomExtension*>(Add());
    pattern->SetFileExtension(fileExtension);
    pattern->SetPhantomExtension(phantomExtension);
    pattern->SetPhantomPath(phantomPath);
    pattern->SetIsPartOfIdentity(isPartOfIdentity);
    return pattern;
}

TCustomPhantomExtension* TCustomPhantomExtensions::AddFixedPhantom(const std::string& fileExtension,
                                                                   const std::string& phantomExtension,
                                                                   const std::string& phantomPath) {
    // Fixed patterns always count as part of the picture's identity.
    TCustomPhantomExtension* pattern = AddPhantom(fileExtension, phantomExtension, phantomPath, true);
    pattern->SetFixed(true);
    return pattern;
}

void TCustomPhantomExtensions::InitializeFixed() {
    // Runs from the end so that an item leaving the list when freed does not shift the ones still
    // to be visited. Patterns that are not fixed stay.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Fixed()) Items(i)->Free();
    // Being bound to "*", these apply to every picture; the ".XMP" one therefore never meets the
    // metadata test in IsValidFor.
    for (const char* extension : {".THM", ".WAV", ".MP3", ".XMP", ".EXIF", ".CVRAW", "%FileName.%FileExtension.preview"})
        AddFixedPhantom("*", extension, ".");
}

void TCustomPhantomExtensions::Initialize() {
    // Only the fixed patterns are replaced. The rows below are appended on each call, so the list
    // should not hold them already.
    InitializeFixed();
    std::vector<std::string> raw, rawOrJpeg;
    // Without registered formats both lists stay empty, and only the rows for the literal
    // extensions ".JPG", ".NEF" and ".NRW" are added.
    if (vxBitmapFormats) {
        for (int i = 0; i < vxBitmapFormats->Count(); ++i) {
            const std::string extension = vxBitmapFormats->Items(i)->Extension();
            auto item = ItemFor("test" + extension);
            // DNG is left out of the raw formats here, as it is in IsValidFor.
            const bool isRaw = item->IsRaw() && !item->IsDng();
            if (isRaw) raw.push_back(extension);
            if (isRaw || item->IsJpeg()) rawOrJpeg.push_back(extension);
        }
    }
    struct TRow {
        const char* Extension;
        const char* Path;
        bool Identity;
    };
    // Adds every row for every extension: one raw format with the six captureOne rows yields six
    // patterns.
    auto addRows = [this](const std::vector<std::string>& extensions, std::initializer_list<TRow> rows) {
        for (const std::string& extension : extensions)
            for (const TRow& row : rows) AddPhantom(extension, row.Extension, row.Path, row.Identity);
    };
    // Kept in a named initializer_list because it is used twice; the array behind it lives as long
    // as this variable.
    const std::initializer_list<TRow> captureOne = {
        {"%FileName.%FileExtension.cos", ".\\CaptureOne\\Settings", true},
        {"%FileName.%FileExtension.comask", ".\\CaptureOne\\Settings", true},
        {"%FileName.%FileExtension.cos", ".\\CaptureOne\\Settings70", true},
        {"%FileName.%FileExtension.comask", ".\\CaptureOne\\Settings70", true},
        {"%FileName.%FileExtension.cos", ".\\CaptureOne\\Settings80", true},
        {"%FileName.%FileExtension.comask", ".\\CaptureOne\\Settings80", true}};
    addRows(raw, captureOne);
    addRows({".JPG"}, captureOne);
    addRows(rawOrJpeg, {{"%FileName.%FileExtension.5.spd", ".\\SILKYPIX_DS", false},
                        {"%FileName.%FileExtension.6.spd", ".\\SILKYPIX_DS", false}});
    // The text after the macro is kept as it stands, so "IMG.NEF" leads to "IMG_lzn.jpg" beside
    // the picture.
    addRows(raw, {{"%FileName_lzn.jpg", ".\\", false}});
    addRows(raw, {{"%FileName.shadow_xmp", ".\\_PhotoNinja", false},
                  {"%FileName_%FileExtension.preview", ".\\_PhotoNinja", false}});
    addRows(rawOrJpeg, {{"%FileName.%FileExtension.dop", ".\\", true}});
    addRows(raw, {{"%FileName.%FileExtension.pp3", ".\\", true}});
    addRows({".NEF", ".NRW"}, {{"%FileName.%FileExtension.nks", ".\\NKS-PARAM", true}});
}

void TCustomPhantomExtensions::EnumPhantoms(const std::string& extension, TList* list) {
    // Accepts "NEF" as well as ".NEF"; the "x" put in front below only makes it a file name that
    // IsValidFor can take apart.
    const std::string dotted = !extension.empty() && extension[0] == '.' ? extension : "." + extension;
    LockList();
    try {
        // The list receives the collection's own pattern objects, not copies.
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->IsValidFor("x" + dotted)) list->Add(Items(i));
    } catch (...) {
        // IsValidFor and Add can raise, and the list lock must not stay held when they do.
        UnLockList();
        throw;
    }
    UnLockList();
}

// --- the picture item's sidecar names ----------------------------------------------------------------------

std::string TImageItem::XMPFileName() {
    // An empty cache means "not worked out yet". An empty result, as for a medium that is not
    // loaded, is therefore worked out again on the next call.
    if (!FXMPFileNameCache.empty()) return FXMPFileNameCache;
    std::string candidate;
    if (SameText(WideExtractFileExt(FFileName), ".lzn"))
        candidate = WideChangeFileExt(FFileName, "") + "_" + FileNameExtensionOnly() + ".xmp";
    else
        candidate = WideChangeFileExt(FFileName, ".xmp");
    // The sidecar beside the picture: "a.NEF" gives "a.xmp", while "a.lzn" gives "a_lzn.xmp" and
    // so does not share a name with the sidecar of another "a".
    std::string result = candidate;
    // With xfmSidecar the sidecar name stands whatever the medium or the file allows.
    if (XMPFileMethod() != xfmSidecar) {
        if (!MediumLoaded()) {
            result.clear();
        } else {
            // A file that takes its own metadata keeps the XMP inside, unless that file is a ".thm" companion;
            // a read-only one is still read from inside (XMPFileNameSave sends its writes to a sidecar).
            if (_CanUpdateExif() && !MediumReadOnly() && !SameText(WideExtractFileExt(ExifFileName()), ".thm"))
                result = ExifFileName();
        }
    }
    FXMPFileNameCache = result;
    return result;
}

std::string TImageItem::XMPFileNameSave() {
    // With xfmNone nothing is to be written, hence the empty name, although XMPFileName may still
    // name a file to read.
    if (XMPFileMethod() == xfmNone) return {};
    std::string result = XMPFileName();
    const std::string extension = WideExtractFileExt(result);
    // An ".mrw" file is not written in place even if it could be updated. The variable extension
    // keeps the old value, so the next test still judges the name that XMPFileName gave.
    if (SameText(extension, ".mrw") && CanUpdateExif()) result = WideChangeFileExt(result, ".xmp");
    if (!SameText(extension, ".xmp") && MediumLoaded() && WideFileExists(result) && WideFileIsReadOnly(result))
        result = WideChangeFileExt(FFileName, ".xmp");
    return result;
}

std::string TImageItem::XMPSyncFileName() {
    std::string result = XMPFileNameSave();
    // As long as nothing exists under the save name, the picture itself is the file to compare
    // with; if the medium is not loaded, the save name is returned untested.
    if (MediumLoaded() && !WideFileExists(result)) result = FFileName;
    return result;
}

void TImageItem::EnumPhantomFiles(TStrings* list) {
    // Leaves the list as it is when there are no patterns or the files cannot be reached.
    if (!list || !SidecarExtensions || !MediumLoaded()) return;
    for (int i = 0; i < SidecarExtensions->Count(); ++i) {
        TCustomPhantomExtension* pattern = SidecarExtensions->Items(i);
        if (!pattern->IsValidFor(FFileName)) continue;
        // FileNameFor has already settled the case of the extension, so the name added is the one
        // found on disk.
        const std::string sidecar = pattern->FileNameFor(FFileName);
        if (WideFileExists(sidecar)) list->Add(sidecar);
    }
}

} // namespace zf

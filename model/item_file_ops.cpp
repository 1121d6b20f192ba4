// The picture item's file operations: copy, move, rename and delete of the picture file together with its
// sidecars, the read-only attribute, and the medium the file lies on.

#include <sys/stat.h>

#include <functional>
#include <vector>

#include "framework/notifier_public.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/drives.h"
#include "helpers/files/md5_digest.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/fileops/file_operation.h"
#include "metadata/tif.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/sidecars.h"
#include "model/volumes.h"
#include "platform/desktop/portable_device.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"

namespace zf {

namespace {

// The list of pictures one outer call has handled; file names differ by letter case here.
Owned<TStringList> NewDoneList() {
    auto list = MakeOwned<TStringList>();
    list->SetCaseSensitive(true);
    return list;
}

bool IsDone(TStrings* doneList, const std::string& fileName) {
    return doneList && doneList->IndexOf(fileName) >= 0;
}

void MarkDone(TStrings* doneList, const std::string& fileName) {
    if (doneList) doneList->Add(fileName);
}

std::string FileNamePair(const std::string& fileName) { return Format("\"FileName=%s\"", {fileName}); }

// Calls each(pattern, sidecar of fileName) for the patterns that apply to fileName and pass the switch, in
// list order. A pattern that names the picture itself is no sidecar of it.
void ForEachSidecar(const std::string& fileName, bool (TCustomPhantomExtension::*operate)() const,
                    const std::function<void(TCustomPhantomExtension*, const std::string&)>& each) {
    if (!SidecarExtensions) return;
    for (int i = 0; i < SidecarExtensions->Count(); ++i) {
        TCustomPhantomExtension* pattern = SidecarExtensions->Items(i);
        if (!pattern->IsValidFor(fileName) || (operate && !(pattern->*operate)())) continue;
        const std::string sidecar = pattern->FileNameFor(fileName);
        if (sidecar != fileName) each(pattern, sidecar);
    }
}

// The sidecar's name beside target, its extension written as the source sidecar's is (a ".xmp" stays ".xmp").
std::string SidecarTarget(TCustomPhantomExtension* pattern, const std::string& source, const std::string& target) {
    const std::string dest = pattern->FileNameFor(target);
    const std::string ext = WideExtractFileExt(source);
    return SameText(WideExtractFileExt(dest), ext) ? WideChangeFileExt(dest, ext) : dest;
}

// Both names lead to the same directory entry (or one name is the other in another case on a file system
// that ignores case).
bool SameEntry(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return a == b || (::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
                      sa.st_ino == sb.st_ino);
}

// Whether a sidecar of fileName would land on a file of target's name that is there already: it belongs to
// another picture, and no operation on this one replaces it.
bool SidecarsClash(const std::string& fileName, const std::string& target,
                   bool (TCustomPhantomExtension::*operate)() const) {
    bool clash = false;
    ForEachSidecar(fileName, operate, [&](TCustomPhantomExtension* pattern, const std::string& source) {
        const std::string dest = SidecarTarget(pattern, source, target);
        if (WideFileExists(source) && WideFileExists(dest) && !SameEntry(source, dest)) clash = true;
    });
    return clash;
}

// Makes room for a sidecar at dest, whose picture the user agreed to replace. A read-only one stays (false);
// mode receives the permission bits of the one that goes, 0 when there was none.
bool ClearSidecarPlace(const std::string& dest, mode_t& mode) {
    mode = 0;
    struct stat s {};
    if (::stat(dest.c_str(), &s) != 0) return true;
    if ((s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    mode = s.st_mode & 07777;
    return WideDeleteFile(dest);
}

// An item for a sidecar that is a picture itself, on the same medium as this one.
Owned<TImageItem> SidecarItem(const TImageItem* owner, const std::string& fileName) {
    auto item = MakeOwned<TImageItem>();
    item->_FileName(fileName);
    item->SetMediumType(owner->MediumType());
    item->SetMediumName(owner->MediumName());
    item->SetMediumSerial(owner->MediumSerial());
    item->SetMediumRef(owner->MediumRef());
    return item;
}

// A copy that cannot even start counts as failed.
bool Attempt(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const Exception&) {
        return false;
    }
}

// The picture's metadata as one packet: its XMP as the program reads it (the sidecar or the one inside),
// completed from its EXIF, GPS and IPTC tags where the packet says nothing.
Owned<TXMP> WholeMetadata(TImageItem* item) {
    auto packet = MakeOwned<TXMP>();
    const std::string metadataFile = item->ExifFileName();
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(metadataFile);
    tif->Load(true, false);
    const std::string own = item->XMPFileName();
    if (!own.empty() && own != metadataFile && WideFileExists(own))
        packet->LoadFromFile(own);
    else if (tif->HasXMP())
        packet->LoadFromStrings(tif->XMPData());
    packet->InitializeFromTif(tif.get(), true, true, true, false, true);
    return packet;
}

// The picture at oldName converted into newName's kind (newName is free). What the new kind cannot hold of
// the metadata goes into newName's XMP sidecar; the original goes into the Trash. A step that fails leaves
// the original where it was and nothing new behind.
bool ConvertOnRename(TImageItem* owner, const std::string& oldName, const std::string& newName) {
    auto converter = SidecarItem(owner, oldName);
    converter->Load(false, false, true);
    converter->_FileName(newName);
    Owned<TXMP> packet;
    const std::string sidecar = converter->_CanUpdateExif() ? std::string() : converter->XMPFileNameSave();
    if (!sidecar.empty()) {
        packet = WholeMetadata(owner);
        // A sidecar of another picture is not written over; the picture's own one takes the whole packet.
        if (WideFileExists(sidecar) && sidecar != owner->XMPFileName())
            throw Exception(Format(TranslateText("The metadata of %s would go into %s, which belongs to another "
                                                 "file. File has not been renamed."),
                                   {oldName, sidecar}));
    }
    const int quality = PublicOptions ? PublicOptions->JPGSaveQuality() : 97;
    converter->SaveBase(oldName, "", quality, 0, true, true, false, 7, true, true);
    if (!WideFileExists(newName)) return false;
    const bool sidecarExisted = !sidecar.empty() && WideFileExists(sidecar);
    auto undo = [&] {
        WideDeleteFile(newName);
        if (!sidecar.empty() && !sidecarExisted && WideFileExists(sidecar)) WideDeleteFile(sidecar);
        return false;
    };
    if (packet && packet->HasXMP()) {
        const TXMPWriteOutcome outcome = packet->SaveToFile(sidecar, newName);
        if (outcome != TXMPWriteOutcome::Written && outcome != TXMPWriteOutcome::WritingOff) return undo();
    }
    if (!cvDeleteFile(oldName, false, true) || WideFileExists(oldName)) return undo();
    return true;
}

} // namespace

bool TImageItem::CopyFile(const std::string& target, bool silent, bool useShell, bool withSidecars, bool verify) {
    auto done = NewDoneList();
    return _CopyFile(target, silent, useShell, done.get(), withSidecars, verify);
}

bool TImageItem::MoveFile(const std::string& target, bool overwrite, bool useShell, bool withSidecars) {
    auto done = NewDoneList();
    return _MoveFile(target, overwrite, done.get(), useShell, withSidecars);
}

bool TImageItem::RenameFile(const std::string& newName, bool withSidecars) {
    auto done = NewDoneList();
    return _RenameFile(newName, done.get(), withSidecars);
}

bool TImageItem::DeleteFile(bool confirm, bool toRecycleBin, bool withSidecars) {
    auto done = NewDoneList();
    return _DeleteFile(confirm, toRecycleBin, withSidecars, done.get());
}

bool TImageItem::_CopyFile(const std::string& target, bool silent, bool useShell, TStrings* doneList,
                           bool withSidecars, bool verify) {
    if (!MediumLoaded() || !WideFileExists(FFileName) || IsDone(doneList, FFileName)) return false;
    if (PublicVerifyOnCopy) verify = true;
    if (SameText(target, FFileName)) return false;
    if (withSidecars && !WideFileExists(target) &&
        SidecarsClash(FFileName, target, &TCustomPhantomExtension::OperateCopy))
        return false;
    const std::string signature = verify ? FileSignature(FFileName, false) : std::string();
    bool copied = false;
    if (useShell) {
        copied = cvCopyFile(FFileName, target, silent);
    } else if (WideFileExists(target)) {
        // As the file operations do: the file replaced keeps its mode and owner, a read-only one is kept.
        copied = Attempt([&] { return ReplaceWithCopy(FFileName, target); });
    } else {
        copied = Attempt([&] { return WideCopyFile(FFileName, target, true); });
    }
    MarkDone(doneList, FFileName);
    if (verify && (!copied || FileSignature(target, false) != signature))
        throw Exception(Format(TranslateText("File verify failed for %s"), {FFileName}));
    if (copied && withSidecars) {
        ForEachSidecar(FFileName, &TCustomPhantomExtension::OperateCopy,
                       [&](TCustomPhantomExtension* pattern, const std::string& source) {
                           const std::string dest = SidecarTarget(pattern, source, target);
                           mode_t mode = 0;
                           if (!WideFileExists(source) || !ClearSidecarPlace(dest, mode) ||
                               !WideForceDirectories(WideExtractFileDir(dest)))
                               return;
                           if (IsSupportedImageFile(source))
                               SidecarItem(this, source)->_CopyFile(dest, true, useShell, doneList, withSidecars,
                                                                    verify);
                           else if (useShell)
                               cvCopyFile(source, dest, silent);
                           else
                               WideCopyFile(source, dest, true);
                           if (mode) ::chmod(dest.c_str(), mode);
                       });
    }
    if (copied) PublicBroadcastQuick(this, "ImageFileCopied", this, nullptr, FileNamePair(target));
    return copied;
}

bool TImageItem::_MoveFile(const std::string& target, bool overwrite, TStrings* doneList, bool useShell,
                           bool withSidecars) {
    if (!MediumLoaded() || !WideFileExists(FFileName) || IsDone(doneList, FFileName)) return false;
    if (withSidecars && !WideFileExists(target) &&
        SidecarsClash(FFileName, target, &TCustomPhantomExtension::OperateMove))
        return false;
    bool moved = false;
    if (useShell) {
        moved = cvMoveFile(FFileName, target, overwrite);
    } else {
        if (SameText(target, FFileName)) return false;
        if (WideFileExists(target)) {
            // Only the user replaces a file unasked for: other threads have nobody to ask.
            if (!overwrite &&
                (!IsMainThread() ||
                 AskItOnce("confirmMoveDel",
                           Format(TranslateText("The file %s already exists. Would you like to overwrite it?"),
                                  {target}),
                           "", "", {mbYes, mbNo}, mrNo) != mrYes))
                return false;
            // Replaced in one step, so a move that fails midway keeps the old file.
            moved = WideRenameFile(FFileName, target) ||
                    (Attempt([&] { return WideCopyFile(FFileName, target, false); }) && WideDeleteFile(FFileName));
        } else {
            moved = Attempt([&] { return WideMoveFile(FFileName, target); });
        }
    }
    MarkDone(doneList, FFileName);
    if (moved && withSidecars) {
        ForEachSidecar(FFileName, &TCustomPhantomExtension::OperateMove,
                       [&](TCustomPhantomExtension* pattern, const std::string& source) {
                           const std::string dest = SidecarTarget(pattern, source, target);
                           mode_t mode = 0;
                           if (!WideFileExists(source) || !ClearSidecarPlace(dest, mode) ||
                               !WideForceDirectories(WideExtractFileDir(dest)))
                               return;
                           if (IsSupportedImageFile(source))
                               SidecarItem(this, source)->_MoveFile(dest, true, doneList, true, withSidecars);
                           else
                               cvMoveFile(source, dest, true);
                       });
    }
    if (moved) PublicBroadcastQuick(this, "ImageFileMoved", this, nullptr, FileNamePair(target));
    return moved;
}

bool TImageItem::_RenameFile(const std::string& newName, TStrings* doneList, bool withSidecars) {
    if (!MediumLoaded()) return false;
    if (newName == FFileName) return true;
    if (!WideFileExists(FFileName) || IsDone(doneList, FFileName)) return false;
    if (withSidecars && SidecarsClash(FFileName, newName, &TCustomPhantomExtension::OperateRename)) return false;
    if (!IsSupportedImageFile(newName))
        throw Exception(TranslateText("The requested rename operation would result in the creation of a "
                                      "non-supported file type. File has not been renamed."));
    bool renamed = false;
    if (!SameText(WideExtractFileExt(newName), WideExtractFileExt(FFileName)) && IsSaveableImageFile(newName) &&
        IsSupportedImageFile(FFileName)) {
        // A rename never replaces another file, also not when it converts.
        if (!WideFileExists(newName)) renamed = ConvertOnRename(this, FFileName, newName);
    } else {
        renamed = cvRenameFile(FFileName, newName, true);
    }
    MarkDone(doneList, FFileName);
    if (renamed && withSidecars) {
        ForEachSidecar(FFileName, &TCustomPhantomExtension::OperateRename,
                       [&](TCustomPhantomExtension* pattern, const std::string& source) {
                           const std::string dest = SidecarTarget(pattern, source, newName);
                           if (WideFileExists(source) && WideFileExists(dest) && !SameEntry(source, dest)) return;
                           if (!WideFileExists(source)) return;
                           if (IsSupportedImageFile(source))
                               SidecarItem(this, source)->_RenameFile(dest, doneList, withSidecars);
                           else
                               cvRenameFile(source, dest, true);
                       });
    }
    if (renamed) PublicBroadcastQuick(this, "ImageFileRenamed", this, nullptr, FileNamePair(newName));
    return renamed;
}

bool TImageItem::_DeleteFile(bool confirm, bool toRecycleBin, bool withSidecars, TStrings* doneList) {
    if (FMediumType == mtMTP) {
        // The device deletes its object; no sidecars, no done list, no notice.
        TWPDDevice* device = FMediumName.empty() ? nullptr : FindPortableDevice(FMediumName);
        if (!device) return false;
        if (device->Connected() && device->AccessMode() != 1) device->Close();
        if (!device->Connected()) device->Open(1);
        TWPDMediumItem* object = FindDeviceItem(device, FMediumRef);
        return object && device->DeleteObject(object);
    }
    if (!MediumLoaded() || !WideFileExists(FFileName) || IsDone(doneList, FFileName)) return false;
    // Receivers of file-change notices know the item is being deleted.
    struct TRemarkScope {
        TImageItem* Item;
        ~TRemarkScope() { Item->SetRemark(""); }
    } remark{this};
    SetRemark("InDel");
    std::vector<std::string> sidecars;
    if (withSidecars)
        ForEachSidecar(FFileName, &TCustomPhantomExtension::OperateDelete,
                       [&](TCustomPhantomExtension*, const std::string& sidecar) {
                           if (WideFileExists(sidecar)) sidecars.push_back(sidecar);
                       });
    const bool deleted = cvDeleteFile(FFileName, confirm, toRecycleBin);
    MarkDone(doneList, FFileName);
    if (deleted) {
        for (const std::string& sidecar : sidecars) {
            if (IsSupportedImageFile(sidecar))
                SidecarItem(this, sidecar)->_DeleteFile(confirm, toRecycleBin, withSidecars, doneList);
            else
                cvDeleteFile(sidecar, false, toRecycleBin);
        }
        PublicBroadcastObject(this, "ImageFileDeleted", this, nullptr, nullptr);
    }
    return deleted;
}

bool TImageItem::FileReadOnly(bool readOnly, bool withSidecars) {
    if (!MediumLoaded() || !WideFileExists(FFileName)) return false;
    const bool result = WideFileSetReadOnly(FFileName, readOnly);
    if (withSidecars) {
        ForEachSidecar(FFileName, nullptr, [&](TCustomPhantomExtension*, const std::string& sidecar) {
            if (!WideFileExists(sidecar)) return;
            if (IsSupportedImageFile(sidecar))
                SidecarItem(this, sidecar)->FileReadOnly(readOnly, true);
            else if (!SameText(WideExtractFileExt(sidecar), ".xmp"))
                WideFileSetReadOnly(sidecar, readOnly);
        });
    }
    return result;
}

void TImageItem::UpdateMediumInfo() {
    TVolumeInfo info;
    if (VolumeInformation(FFileName, info, false)) {
        SetMediumType(info.Kind);
        SetMediumName(info.VolumeName);
        SetMediumSerial(info.Serial);
        return;
    }
    SetMediumType(IsSwappableDrive(FFileName) ? mtSwapable : mtFixed);
    SetMediumName(GetMediumName(FFileName));
    SetMediumSerial(GetMediumSerial(FFileName));
}

} // namespace zf

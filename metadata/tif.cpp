/*
 * Reads the metadata of a picture or movie file into one object, and lets callers look up, edit,
 * strip, copy and cache it. Load chooses a reader by extension or by the first two bytes, under
 * the lock shared by the unit, and the result lands in a list of main directories, five single
 * directories, an XMP text list and a JPEG comment stream. FindTag searches the directories by a
 * bit mask, and most of the editing methods build on it. A cached reading is this object's own
 * stream, kept under a key that includes the reading options, so those must be set before Load.
 * LoadFromFile and SaveToFile work through a TTifModel instead.
 */
#include "metadata/tif.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "framework/cache.h"
#include "framework/filer.h"
#include "framework/named_lock.h"
#include "framework/stream_classes.h"
#include "framework/trace.h"
#include "framework/wide_file.h"
#include "helpers/stream_search.h"
#include "metadata/crw_exif.h"
#include "metadata/iptc_resources.h"
#include "metadata/quicktime.h"
#include "metadata/read_ahead_stream.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "platform/lcms1/lcms1.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

// The JPEG comment is not in this list; DefineProperties adds it as binary data.
// ExifMarkerNotesIFD is the published name of the directory held in FMakerNotesIFD.
ZF_PUBLISHED(TTif) {
    using T = TTif;
    c.Property("ByteOrder", &T::ByteOrder, &T::SetByteOrder);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("IFDs", &T::IFDs, &T::SetIFDs);
    c.Property("ExifIFD", &T::ExifIFD, &T::SetExifIFD);
    c.Property("ExifInterIFD", &T::ExifInterIFD, &T::SetExifInterIFD);
    c.Property("ExifMarkerNotesIFD", &T::ExifMarkerNotesIFD, &T::SetExifMarkerNotesIFD);
    c.Property("GPSIFD", &T::GPSIFD, &T::SetGPSIFD);
    c.Property("IPTCIFD", &T::IPTCIFD, &T::SetIPTCIFD);
    c.Property("IPTCResources", &T::IPTCResources, &T::SetIPTCResources);
    c.Property("XMPData", &T::XMPData, &T::SetXMPData);
    c.Property("FullDng", &T::FullDng, &T::SetFullDng);
    c.Property("ImgDimensions", &T::ImgDimensions, &T::SetImgDimensions);
    c.Property("WithSubIFDs", &T::WithSubIFDs, &T::SetWithSubIFDs);
}

namespace {

// Returns the extension with its dot. A dot before the last slash belongs to a folder: in
// "photos.old/img" the dot is at 6 and the slash at 10, so the result is empty.
std::string ExtensionOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fileName.substr(dot);
}

// The listed extensions need their leading dot; upper and lower case are the same. A name without
// an extension matches none.
bool HasExtension(const std::string& fileName, std::initializer_list<std::string_view> extensions) {
    const std::string ext = ExtensionOf(fileName);
    if (ext.empty()) return false;
    for (std::string_view e : extensions)
        if (SameText(ext, e)) return true;
    return false;
}

// Holds the metadata lock for a scope.
class TTifLock {
public:
    // The lock must not be null; Load checks TifCritical() before it gets here.
    explicit TTifLock(TxomCriticalSection* lock) : FLock(lock) { FLock->Acquire(); }
    ~TTifLock() { FLock->Release(); }
    TTifLock(const TTifLock&) = delete;
    TTifLock& operator=(const TTifLock&) = delete;

private:
    TxomCriticalSection* FLock;
};

// Raised inside Load to end the reading early without failure.
struct TEarlyEnd {};

// Adds the ExifVersion tag when it is missing. Load calls this on success and on failure alike, so
// once a reading has been tried the Exif directory is not empty, even for a file without Exif.
void EnsureExifVersion(TTifIFD* exif) {
    if (exif->FindTag(36864)) return;
    exif->AddTag(36864, tdfUndefined)->SetValue(Variant(std::string("0221")));
}

void CopyTagInto(TTifTags* tags, TTifTag* source, TTifIFD* owner) {
    TTifTag* copy = tags->Add();
    copy->Assign(source);
    // Set after Assign, so the copy points to its new directory whatever Assign carried over.
    copy->SetOwnerIFD(owner);
}

} // namespace

// --- construction ---------------------------------------------------------------------------------

TTif::TTif(TCollection* collection) : TXOMObject(collection) {}

void TTif::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FIFDs = Create<TTifIFDs>();
    // The names given here mark the role of each single directory; AssignSingle keeps them when
    // the contents are replaced.
    auto single = [this](const char* name) {
        auto* ifd = Create<TTifIFD>();
        ifd->SetOwnerTif(this);
        ifd->SetName(name);
        return ifd;
    };
    FExifIFD = single("Exif");
    FExifInterIFD = single("InterExif");
    FMakerNotesIFD = single("MakerNotes");
    FGPSIFD = single("Gps");
    FIPTCIFD = single("IPTC");
    FXMPData = Create<TStringList>();
    FJpgComment = Create<TDataMemoryStream>();
    FIPTCResources = Create<TIPTCResources>();
}

void TTif::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FIFDs);
    FreeAndNil(FExifIFD);
    FreeAndNil(FExifInterIFD);
    FreeAndNil(FMakerNotesIFD);
    FreeAndNil(FGPSIFD);
    FreeAndNil(FIPTCIFD);
    FreeAndNil(FXMPData);
    FreeAndNil(FJpgComment);
    FreeAndNil(FIPTCResources);
}

void TTif::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TTif*>(source)) {
        // The comment is no published property, so it is copied by hand. The loop then makes this
        // object, not the source, the owner of the main directories.
        CopyDataStream(FJpgComment, other->FJpgComment);
        for (int i = 0; i < FIFDs->Count(); ++i) FIFDs->Items(i)->SetOwnerTif(this);
    }
}

void TTif::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "JpgCommentStream", [this](TStream* stream) { ReadJpgCommentStream(stream); },
        [this](TStream* stream) { stream->CopyFrom(FJpgComment, 0); }, FJpgComment->Size() > 0);
}

void TTif::ReadJpgCommentStream(TStream* stream) {
    FJpgComment->Clear();
    stream->SetPosition(0);
    FJpgComment->CopyFrom(stream, 0);
    FJpgComment->SetPosition(0);
}

void TTif::SetIFDs(TTifIFDs* value) {
    // Assigning the list to itself would risk clearing it before it is copied; null is ignored.
    if (!value || value == FIFDs) return;
    FIFDs->Assign(value);
    for (int i = 0; i < FIFDs->Count(); ++i) FIFDs->Items(i)->SetOwnerTif(this);
}

namespace {
// Replaces the contents but keeps the target's name, so a directory that came from elsewhere under
// another name still goes by its role here.
void AssignSingle(TTifIFD* target, TTifIFD* value) {
    if (!value || value == target) return;
    const std::string name = target->Name();
    target->Assign(value);
    target->SetName(name);
}
} // namespace

void TTif::SetExifIFD(TTifIFD* value) { AssignSingle(FExifIFD, value); }
void TTif::SetExifInterIFD(TTifIFD* value) { AssignSingle(FExifInterIFD, value); }
void TTif::SetExifMarkerNotesIFD(TTifIFD* value) { AssignSingle(FMakerNotesIFD, value); }
void TTif::SetGPSIFD(TTifIFD* value) { AssignSingle(FGPSIFD, value); }
void TTif::SetIPTCIFD(TTifIFD* value) { AssignSingle(FIPTCIFD, value); }

void TTif::SetIPTCResources(TIPTCResources* value) {
    if (value && value != FIPTCResources) FIPTCResources->Assign(value);
}

void TTif::SetXMPData(TStringList* value) {
    if (value && value != FXMPData) FXMPData->Assign(value);
}

// Use this rather than adding to FIFDs directly, so that the new directory knows its owner.
TTifIFD* TTif::AddMainIFD() {
    TTifIFD* ifd = FIFDs->Add();
    ifd->SetOwnerTif(this);
    return ifd;
}

// --- loading --------------------------------------------------------------------------------------

void TTif::LoadFromFile(const std::string& fileName) {
    // A missing file leaves the present contents as they are. They are also kept when the model
    // yields no entry; otherwise only its first entry is taken.
    if (!WideFileExists(fileName)) return;
    auto model = MakeOwned<TTifModel>();
    model->Load(fileName, true);
    if (model->Tifs()->Count() > 0) {
        Reset();
        Assign(model->Tifs()->Items(0));
    }
}

void TTif::SaveToFile(const std::string& fileName) {
    // The model saves a copy, so saving works on that and not on this object.
    auto model = MakeOwned<TTifModel>();
    model->Tifs()->Add()->Assign(this);
    model->Save(fileName, true);
}

// The inner handlers deal with an early end and, if ignoreErrors is set, with failures; the outer
// one adds the Exif version before passing an exception on. A missing or unreadable file returns
// silently, before Reset, so earlier contents stay in place.
void TTif::Load(bool ignoreErrors, bool quickLoad) {
    if (IsDebugging()) DebugLog("ucvTIF", Format("Begin Load Filename %s", {FFileName}), 0);
    if (!WideFileExists(FFileName) || !WideHasReadAccess(FFileName) || !TifCritical()) return;

    bool normalEnd = true;
    try {
        TTifLock lock(TifCritical());
        try {
            // Must come before the cache is asked, since the limit is part of the key from
            // _CacheID.
            if (HasExtension(FFileName, {".fff", ".3fr", ".iiq"})) FDataSizeLimit = 2048;
            // Clears before the cache lookup as well: a stored reading without a JPEG comment
            // would not remove an old one.
            Reset();
            FBudget = &FOwnBudget;
            // Starts a fresh budget, so a Damaged mark from an earlier Load cannot fail this one.
            FOwnBudget = TTifReadBudget();
            // The budget is the size of the file read: the opened file tells it where one is opened here.
            const auto armWithFileSize = [this] {
                // With an error code file_size does not throw; a size that cannot be told arms the
                // budget with 0.
                std::error_code sizeError;
                const auto fileSize = std::filesystem::file_size(FFileName, sizeError);
                FOwnBudget.Arm(sizeError ? 0 : static_cast<int64_t>(fileSize));
            };
            // A cache hit leaves by the early end, which skips the sidecar search and storing the
            // reading again.
            if (FUseCache.Contains(tcLoad) && LoadFromCache()) throw TEarlyEnd{};
            if (HasExtension(FFileName, {".crw"})) {
                armWithFileSize();
                auto crw = MakeOwned<TCRWExif>();
                crw->LoadFromFile(FFileName);
                crw->AssignToTif(this);
            } else if (HasExtension(FFileName, {".mov", ".mp4"})) {
                armWithFileSize();
                auto parser = MakeOwned<TQTFTParser>();
                parser->LoadFromFile(FFileName);
                int64_t size = 0;
                // The atoms are tried in this order and the first one found decides the reader:
                // the first two lead to a JPEG, NCTG to Nikon tags copied into a stream of their
                // own, and plain user data comes last. A movie with none of them is no error; it
                // just adds no tags.
                if (parser->FindAtom("moov.udta.CNTH.CNDA", size) || parser->FindAtom("moov.uuid.", size)) {
                    ReadJpeg(parser->Stream(), false);
                } else if (parser->FindAtom("moov.udta.NCDT.NCTG", size)) {
                    TMemoryStream tags;
                    tags.CopyFrom(parser->Stream(), size);
                    ReadNikonMovieTags(&tags);
                } else if (parser->FindAtom("moov.udta.", size)) {
                    ReadMovieUserData(parser.get());
                }
            } else {
                // Declared before the read-ahead stream that uses it, so it is destroyed after it.
                TFileStream source(FFileName, fmOpenRead | fmShareDenyNone);
                TReadAheadStream file(&source);
                FOwnBudget.Arm(file.Size());
                // A TIFF header alone takes 8 bytes, so a shorter file ends the reading without an
                // error.
                if (file.Size() < 8) throw TEarlyEnd{};
                uint8_t first[2] = {0, 0};
                file.ReadBuffer(first, 2);
                // The two bytes were only a look ahead; the readers start from the beginning
                // again.
                file.SetPosition(0);
                // These two kinds go by extension and are settled before the signature is
                // considered.
                if (HasExtension(FFileName, {".avi"})) {
                    ReadAviMetadata(&file);
                } else if (HasExtension(FFileName, {".x3f"})) {
                    ReadX3F(&file);
                } else if (first[0] == '8' && first[1] == 'B') {
                    ReadPsd(&file, quickLoad);
                } else if (first[0] == 'P' && first[1] == 'a') {
                    ReadPsp(&file, quickLoad);
                } else if (first[0] == 0xFF && first[1] == 0xD8) {
                    ReadJpeg(&file, quickLoad);
                } else if (first[0] == 'F' && first[1] == 'U') {
                    // The file wraps a JPEG, which is found by its start marker FF D8 and read
                    // from there. Without the marker the reading ends early.
                    const int64_t at = FindTextInStream(&file, std::string("\xFF\xD8", 2), true, 2);
                    if (at < 0) throw TEarlyEnd{};
                    file.SetPosition(at);
                    ReadJpeg(&file, quickLoad);
                } else if (first[0] == 0 && first[1] == 'M') {
                    TMemoryStream head;
                    // Only the first 1024 bytes are searched for the "MM" header. TIFF offsets
                    // count from the header and not from the start of the file, so its position is
                    // also handed to ReadTiff.
                    head.CopyFrom(&file, std::min<int64_t>(1024, file.Size()));
                    const int64_t at = FindTextInStream(&head, "MM", true, 0);
                    if (at < 0) throw TEarlyEnd{};
                    file.SetPosition(at);
                    ReadTiff(&file, quickLoad, at, true, nullptr);
                } else {
                    // Whatever was not recognised above is tried as TIFF, which covers the raw
                    // formats built on it.
                    ReadTiff(&file, quickLoad, 0, true, nullptr);
                }
            }
            // Checked after the reading, so the tags gathered so far stay in the object even when
            // this throws. With ignoreErrors the partial reading is simply accepted.
            if (!ignoreErrors && FOwnBudget.Damaged)
                throw Exception(Format("The metadata of %s is damaged and could not be read whole.", {FFileName}));
            // A sidecar is looked for when tags cannot be written into the file itself: raw files
            // other than those CanWriteTags accepts, or any file while writing is switched off.
            // The first sidecar found replaces the XMP lines read from the file.
            if (!CanWriteTags(false)) {
                // Programs write the sidecar's extension in either case.
                for (const char* ext : {".XMP", ".xmp"}) {
                    const std::string sidecar = WideChangeFileExt(FFileName, ext);
                    if (!WideFileExists(sidecar)) continue;
                    FXMPData->LoadFromFile(sidecar);
                    break;
                }
            }
            // A quick reading is not stored, because the key does not tell it from a full one.
            // Storing comes after the sidecar, so its XMP is part of the cached reading.
            if (FUseCache.Contains(tcSave) && !quickLoad && !FLoadX3FPreview) AddToCache();
        } catch (const TEarlyEnd&) {
            // Only suppresses the closing log line; the caller sees an ordinary return.
            normalEnd = false;
        } catch (const Exception&) {
            if (!ignoreErrors) throw;
        }
    } catch (...) {
        // The lock is already released here, as leaving the inner scope destroyed it.
        EnsureExifVersion(FExifIFD);
        throw;
    }
    EnsureExifVersion(FExifIFD);
    if (normalEnd && IsDebugging()) DebugLog("ucvTIF", Format("End Load Filename %s", {FFileName}), 0);
}

// --- editing --------------------------------------------------------------------------------------

void TTif::Reset() {
    FIFDs->Clear();
    for (TTifIFD* ifd : {FExifIFD, FExifInterIFD, FMakerNotesIFD, FGPSIFD, FIPTCIFD}) ifd->Clear();
    FIPTCResources->Clear();
    FXMPData->Clear();
    FJpgComment->Clear();
}

// Makes sure the Exif pointer, tag 34665, exists and returns it. The tag is added to the first
// main directory, so one is created if there is none. An unknown byte order becomes Intel, while a
// known one is kept.
TTifTag* TTif::CreateExif() {
    TTifTag* tag = FindTag(34665);
    if (!tag) {
        if (FIFDs->Count() == 0) AddMainIFD();
        TTifIFD* first = FIFDs->Items(0);
        tag = first->AddTag(34665, tdfUnsignedLong);
    }
    if (FByteOrder == tboUnknown) FByteOrder = tboIntel;
    return tag;
}

// The mask selects the directories: 1 main, 2 Exif, 4 IPTC, 8 InterExif, 16 GPS, 32 maker notes; 3
// means main and Exif. The first match wins, main directories first and then the order of the list
// below. Numbers repeat between directories (2 is the latitude in GPS), so a narrow mask matters
// for small ones.
TTifTag* TTif::FindTag(int tagNumber, int kinds) const {
    if (kinds & 1)
        for (int i = 0; i < FIFDs->Count(); ++i)
            if (TTifTag* tag = FIFDs->Items(i)->FindTag(tagNumber)) return tag;
    const std::pair<int, TTifIFD*> singles[] = {
        {2, FExifIFD}, {8, FExifInterIFD}, {32, FMakerNotesIFD}, {4, FIPTCIFD}, {16, FGPSIFD}};
    for (const auto& [flag, ifd] : singles) {
        if (!(kinds & flag)) continue;
        if (TTifTag* tag = ifd->FindTag(tagNumber)) {
            // Refreshes the owner, so that a tag found in a single directory leads back to it.
            tag->SetOwnerIFD(ifd);
            return tag;
        }
    }
    return nullptr;
}

// Removes the first match only; the same number in a later directory stays.
bool TTif::RemoveTag(int tagNumber, int kinds) {
    TTifTag* tag = FindTag(tagNumber, kinds);
    if (!tag) return false;
    tag->Free();
    return true;
}

bool TTif::RemoveExif() {
    if (!HasExif()) return false;
    for (int number : {34665, 40965, 37500, 270, 271, 272, 274, 306, 33432}) RemoveTag(number);
    FExifIFD->Clear();
    FExifInterIFD->Clear();
    FMakerNotesIFD->Clear();
    for (int i = 0; i < FIFDs->Count(); ++i) FIFDs->Items(i)->ThumbDataStream()->Clear();
    // In TIFF-like files the first directory describes the picture itself and has to stay. For
    // other files all main directories go, after which HasExif is false.
    const int keep = (IsTif() || IsRaw() || IsDng()) ? 1 : 0;
    // Runs backwards because Free takes the directory out of the list and shifts those behind it.
    for (int i = FIFDs->Count() - 1; i >= keep; --i) FIFDs->Items(i)->Free();
    return true;
}

// The result tells whether the pointer tag was there; the directory is cleared in either case.
bool TTif::RemoveGps() {
    const bool found = RemoveTag(34853);
    FGPSIFD->Clear();
    return found;
}

bool TTif::RemoveIptc() {
    if (!HasIPTC()) return false;
    RemoveTag(33723);
    FIPTCIFD->Clear();
    return true;
}

bool TTif::RemoveXMP() {
    if (!HasXMP()) return false;
    FXMPData->Clear();
    RemoveTag(700);
    return true;
}

// ThumbStream returns the first stream that is not empty, so clearing it repeatedly empties the
// Exif directory and each main one, and then the loop ends. Tags 513 and 514, the offset and
// length of the thumbnail, would otherwise describe data that is gone.
bool TTif::RemoveThumbnail() {
    while (TDataMemoryStream* thumb = ThumbStream()) thumb->Clear();
    RemoveTag(513);
    RemoveTag(514);
    return false;
}

bool TTif::RemoveMakerNotes() {
    // Looks in the Exif directory alone. The decoded directory is cleared even when the tag is
    // missing, but the result reports only the tag.
    TTifTag* tag = FExifIFD->FindTag(37500);
    if (tag) tag->Free();
    FMakerNotesIFD->Clear();
    return tag != nullptr;
}

bool TTif::RemoveICM() {
    // Both removals are done before the results are joined; written directly around || the second
    // would be skipped when the first succeeds. Mask 3 covers the main and Exif directories.
    const bool profile = RemoveTag(34675, 3);
    const bool space = RemoveTag(40961, 3);
    if (StartsText("NIKON", CameraMake())) RemoveMakerNotes();
    return profile || space;
}

void TTif::RemoveEmbeddedColorProfile() { RemoveTag(34675); }

// Applies to every directory. A tag of exactly the limit stays; the loop runs backwards because
// freeing a tag shifts the later ones.
void TTif::RemoveOversizedTags(int64_t limit) {
    auto strip = [limit](TTifIFD* ifd) {
        TTifTags* tags = ifd->Tags();
        for (int i = tags->Count() - 1; i >= 0; --i)
            if (tags->Items(i)->Data()->Size() > limit) tags->Items(i)->Free();
    };
    for (int i = 0; i < FIFDs->Count(); ++i) strip(FIFDs->Items(i));
    for (TTifIFD* ifd : {FExifIFD, FExifInterIFD, FMakerNotesIFD, FGPSIFD, FIPTCIFD}) strip(ifd);
}

// Carries this object's metadata into the target while leaving its other main tags alone. The
// single directories and the XMP are replaced whole, even by empty ones, whereas main tags are
// replaced one by one and only if present here.
void TTif::SyncToTif(TTif* target) {
    if (TTifTag* pointer = FindTag(34665, 1)) {
        if (TTifTag* theirs = target->FindTag(34665, 1)) {
            theirs->Assign(pointer);
        } else {
            if (target->FIFDs->Count() == 0) target->AddMainIFD();
            CopyTagInto(target->FIFDs->Items(0)->Tags(), pointer, target->FIFDs->Items(0));
        }
    }
    AssignSingle(target->FExifIFD, FExifIFD);
    AssignSingle(target->FExifInterIFD, FExifInterIFD);
    AssignSingle(target->FMakerNotesIFD, FMakerNotesIFD);
    AssignSingle(target->FGPSIFD, FGPSIFD);
    AssignSingle(target->FIPTCIFD, FIPTCIFD);
    target->FXMPData->Assign(FXMPData);

    // The thumbnail goes to the target's directory with a thumbnail offset (513); failing that to
    // its Exif directory if this object has Exif tags, then to the second of more than two main
    // directories, then to a new one. With no main directory and no Exif tags here it is not
    // copied.
    if (TDataMemoryStream* thumb = ThumbStream()) {
        TTifIFD* receiver = nullptr;
        for (int i = 0; i < target->FIFDs->Count() && !receiver; ++i)
            if (target->FIFDs->Items(i)->FindTag(513)) receiver = target->FIFDs->Items(i);
        if (!receiver && FExifIFD->Tags()->Count() > 0) receiver = target->FExifIFD;
        if (!receiver && target->FIFDs->Count() > 2) receiver = target->FIFDs->Items(1);
        if (!receiver && target->FIFDs->Count() >= 1) receiver = target->AddMainIFD();
        if (receiver) CopyDataStream(receiver->ThumbDataStream(), thumb);
    } else if (TDataMemoryStream* theirs = target->ThumbStream()) {
        theirs->Clear();
    }

    // A number missing here leaves the target's tag untouched. The old tag is freed first, so the
    // number does not appear twice.
    auto replace = [&](int number, TTifIFD* into) {
        TTifTag* mine = FindTag(number, 1);
        if (!mine) return;
        if (TTifTag* old = target->FindTag(number, 1)) old->Free();
        CopyTagInto(into->Tags(), mine, into);
    };
    for (int number : {270, 271, 272, 274, 306, 33432}) {
        // Checked before a directory is added, so a target without any does not gain an empty one
        // for nothing.
        if (!FindTag(number, 1)) continue;
        if (target->FIFDs->Count() == 0) target->AddMainIFD();
        replace(number, target->FIFDs->Items(0));
    }
    replace(34675, target->FExifIFD);
}

// AddToCache compares this sum with its limit to keep large readings out of the cache.
int64_t TTif::TotalTagDataSize() {
    int64_t total = 0;
    for (int i = 0; i < FIFDs->Count(); ++i) total += FIFDs->Items(i)->TotalTagDataSize();
    for (TTifIFD* ifd : {FExifIFD, FExifInterIFD, FMakerNotesIFD, FGPSIFD, FIPTCIFD}) total += ifd->TotalTagDataSize();
    return total;
}

// The DNG profile tags 50833 and 50831 take precedence over the ordinary ICC tag 34675. One with
// 12 bytes or fewer is passed over and the next number is tried.
TTifTag* TTif::FindEmbeddedColorProfileTag() const {
    for (int number : {50833, 50831, 34675})
        if (TTifTag* tag = FindTag(number); tag && tag->Data()->Size() > 12) return tag;
    return nullptr;
}

void TTif::ExtractEmbeddedColorProfile(TStream* stream) const {
    // Emptied first, so without a profile the caller gets an empty stream and not its old
    // contents.
    stream->SetSize(0);
    if (TTifTag* tag = FindEmbeddedColorProfileTag()) stream->CopyFrom(tag->Data(), 0);
}

void TTif::UpdateEmbeddedColorProfile(TStream* stream) {
    if (!stream || stream->Size() < 12) return;
    // CreateExif adds the first main directory that is needed below to hold the tag.
    if (FIFDs->Count() == 0) CreateExif();
    RemoveTag(34675);
    TTifIFD* first = FIFDs->Items(0);
    TTifTag* tag = first->AddTag(34675, tdfUndefined);
    // A memory stream is written straight from its buffer, whatever its position, which also stays
    // unchanged; other streams are rewound and copied.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(stream)) {
        tag->Data()->WriteBuffer(memory->Memory(), memory->Size());
    } else {
        stream->SetPosition(0);
        tag->Data()->CopyFrom(stream, 0);
    }
    tag->Data()->SetPosition(0);
    // In the undefined format one component is one byte, so the count equals the size.
    tag->SetComponents(tag->Data()->Size());
}

// Gives an empty name for anything that stands in the way: no profile, one that cannot be opened,
// or an exception.
std::string TTif::EmbeddedColorProfileName() const {
    std::string result;
    try {
        TTifTag* tag = FindEmbeddedColorProfileTag();
        if (!tag) return result;
        TDataMemoryStream* data = tag->Data();
        cmsHPROFILE profile = cmsOpenProfileFromMem(data->Memory(), static_cast<DWORD>(data->Size()));
        if (!profile) return result;
        // Only RGB profiles of these classes are named; device links and named colour profiles
        // give an empty text.
        const icProfileClassSignature kind = cmsGetDeviceClass(profile);
        if (cmsGetColorSpace(profile) == icSigRgbData &&
            (kind == icSigInputClass || kind == icSigDisplayClass || kind == icSigOutputClass ||
             kind == icSigColorSpaceClass || kind == icSigAbstractClass))
            result = Trim(cmsTakeProductDesc(profile));
        cmsCloseProfile(profile);
    } catch (const std::exception&) {
        result.clear();
    }
    return result;
}

std::string TTif::JPGCommentString() const {
    if (FJpgComment->Size() == 0) return {};
    // Texts are UTF-8 here whatever the encoding setting names.
    return std::string(static_cast<const char*>(FJpgComment->Memory()), static_cast<size_t>(FJpgComment->Size()));
}

// An empty text leaves the stream empty, which is how HasJPGComment tells that there is no
// comment.
void TTif::SetJPGCommentString(const std::string& value) {
    FJpgComment->Clear();
    if (!value.empty()) FJpgComment->WriteBuffer(value.data(), static_cast<int64_t>(value.size()));
    FJpgComment->SetPosition(0);
}

// --- cache ----------------------------------------------------------------------------------------

std::string TTif::_CacheID() const {
    // The file name comes first, so RemoveFromCache can drop the readings of a file under all
    // options by that prefix. The file's age makes a changed file miss its old entry, and each
    // option that alters the reading adds its own part.
    std::string key = FFileName + IntToStr(WideFileAge(FFileName)) + IntToStr(FDataSizeLimit);
    key += FReadSpecificTags ? "Y" : "N";
    key += FFullDng ? "Y" : "N";
    key += FWithSubIFDs ? "Y" : "N";
    if (FReadSpecificTags)
        for (int i = 0; i < FReadSpecificTags->Count(); ++i) key += IntToStr(FReadSpecificTags->Items(i)->TagNumber());
    return key;
}

void TTif::RemoveFromCache(const std::string& key) {
    if (TCache* cache = TifCache()) cache->RemoveByPrefix(key.empty() ? FFileName : key);
}

bool TTif::LoadFromCache() {
    TCache* cache = TifCache();
    if (!cache) return false;
    // Held until the function returns, since the item belongs to the cache and is used throughout.
    TCacheLock lock(cache);
    TCacheItem* item = cache->FindItem(_CacheID());
    if (!item) return false;
    // The stored reading carries the file name of its own reading; the options stay this object's.
    try {
        item->Stream()->SetPosition(0);
        LoadFromStream(item->Stream());
        // Loaded directories are given this object as their owner again.
        for (int i = 0; i < FIFDs->Count(); ++i) FIFDs->Items(i)->SetOwnerTif(this);
        item->Touch();
        return true;
    } catch (const Exception&) {
        // An entry that cannot be read is dropped and the half-loaded contents are cleared;
        // returning false then lets Load read the file itself.
        item->Free();
        Reset();
        return false;
    }
}

void TTif::AddToCache() {
    TCache* cache = TifCache();
    if (!cache) return;
    TCacheLock lock(cache);
    if (TotalTagDataSize() > MaxCachedTagData) return;
    TCacheItem* item = cache->Put(_CacheID());
    if (!item) return;
    item->SetName(FFileName);
    // Emptied first, so no remains of a longer earlier reading can follow the new one.
    item->Stream()->SetSize(0);
    SaveToStream(item->Stream());
    cache->Trim(3);
}

// --- file kinds and presence ----------------------------------------------------------------------

bool TTif::IsJpegName(const std::string& fileName) {
    // The kinds overlap: .thm counts as JPEG here but also in IsCrw and IsRawFileName, and .dng is
    // both DNG and raw.
    return HasExtension(fileName, {".jpg", ".jpeg", ".jpe", ".thm"});
}
bool TTif::IsJpeg() const { return IsJpegName(FFileName); }
bool TTif::IsTif() const { return HasExtension(FFileName, {".tif", ".tiff"}); }
bool TTif::IsDng() const {
    return IsDngFileName(FFileName);
}
bool TTif::IsDngFileName(const std::string& fileName) {
    return HasExtension(fileName, {".dng"});
}
bool TTif::IsPsp() const { return HasExtension(FFileName, {".psp", ".pspimage"}); }
bool TTif::IsPsd() const { return HasExtension(FFileName, {".psd", ".psb"}); }
bool TTif::IsCrw() const { return HasExtension(FFileName, {".crw", ".thm"}); }
bool TTif::IsNef() const { return HasExtension(FFileName, {".nef"}); }
bool TTif::IsRaw() const {
    return IsRawFileName(FFileName);
}
bool TTif::IsRawFileName(const std::string& fileName) {
    return HasExtension(fileName, {".crw", ".cr2", ".fff", ".3fr", ".arw", ".iiq", ".sr2", ".mos", ".rw2",
                                   ".rwl", ".erf", ".raf", ".nef", ".nrw", ".orf", ".ord", ".srf", ".srw",
                                   ".dng", ".pef", ".raw", ".mrw", ".x3f", ".dcr", ".kdc", ".thm"});
}

// The setting overrides everything. With it on, a .dng is always writable, a .nef only if
// includeRaw is set, and a .crw never.
bool TTif::CanWriteTags(bool includeRaw) const {
    if (!TifSettings().AllowTIFWriting) return false;
    if (IsJpeg() || IsTif() || HasExtension(FFileName, {".dng", ".mos", ".psd", ".psb"})) return true;
    return includeRaw && HasExtension(FFileName, {".nef", ".nrw", ".tif", ".tiff", ".orf", ".cr2", ".pef"});
}

// Judged by the main directories alone; tags in the Exif directory do not count.
bool TTif::HasExif() const { return FIFDs->Count() > 0; }
bool TTif::HasIPTC() const { return FindTag(33723) || FIPTCIFD->Tags()->Count() > 0; }
bool TTif::HasXMP() const { return FXMPData->Count() > 0; }
// A pointer or a filled directory is not enough: a latitude (2) or a longitude (4) must be there
// too.
bool TTif::HasGPS() const {
    return (FindTag(34853) || FGPSIFD->Tags()->Count() > 0) && (FGPSIFD->FindTag(2) || FGPSIFD->FindTag(4));
}
bool TTif::HasJPGComment() const { return FJpgComment->Size() > 0; }

// The Exif directory comes first, then the main ones in order. The stream returned still belongs
// to its directory, so clearing it, as RemoveThumbnail does, changes this object.
TDataMemoryStream* TTif::ThumbStream() const {
    if (FExifIFD->ThumbDataStream()->Size() > 0) return FExifIFD->ThumbDataStream();
    for (int i = 0; i < FIFDs->Count(); ++i)
        if (FIFDs->Items(i)->ThumbDataStream()->Size() > 0) return FIFDs->Items(i)->ThumbDataStream();
    return nullptr;
}

// Starts from the Exif thumbnail and moves on only to a strictly larger one, so of two equal sizes
// the earlier is kept. Returns null if all are empty.
TDataMemoryStream* TTif::LargestThumbStream() const {
    TDataMemoryStream* best = FExifIFD->ThumbDataStream()->Size() > 0 ? FExifIFD->ThumbDataStream() : nullptr;
    for (int i = 0; i < FIFDs->Count(); ++i) {
        TDataMemoryStream* s = FIFDs->Items(i)->ThumbDataStream();
        if (s->Size() > 0 && (!best || s->Size() > best->Size())) best = s;
    }
    return best;
}

} // namespace zf

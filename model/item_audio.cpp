// The spoken note kept beside a picture: a WAV file with the picture's name.
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "macros/fileops/file_operation.h"
#include "model/image_item.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The note beside fileName as it exists (".WAV" or ".wav"); the upper-case name when there is none.
std::string NoteFileName(const std::string& fileName, bool& exists) {
    for (const char* ext : {".WAV", ".wav"}) {
        const std::string name = WideChangeFileExt(fileName, ext);
        if (WideFileExists(name)) {
            exists = true;
            return name;
        }
    }
    exists = false;
    return WideChangeFileExt(fileName, ".WAV");
}

} // namespace

bool TImageItem::ExtractWav(TStream* stream) {
    if (!stream || !MediumLoaded()) return false;
    bool exists = false;
    const std::string note = NoteFileName(FFileName, exists);
    if (!exists) return false;
    auto file = MakeOwned<TFileStream>(note, fmOpenRead | fmShareDenyWrite);
    stream->CopyFrom(file.get(), 0);
    return stream->Size() > 0;
}

void TImageItem::AddWavToFile(TStream* stream) {
    if (!MediumLoaded() || !stream || stream->Size() == 0 || !WideFileExists(FFileName)) return;
    bool exists = false;
    const std::string note = NoteFileName(FFileName, exists);
    // Written beside and renamed over: an old note stays whole until the new one is.
    SafeReplaceFile(
        note,
        [stream](TStream* target) {
            stream->SetPosition(0);
            target->CopyFrom(stream, 0);
        },
        false);
    FEmbedsWav = true;
}

void TImageItem::RemoveWav() {
    if (!MediumLoaded()) return;
    bool exists = false;
    const std::string note = NoteFileName(FFileName, exists);
    if (exists) cvDeleteFile(note, false, false);
}

void TImageItem::StoreWavToFile(const std::string& fileName) {
    auto note = MakeOwned<TMemoryStream>();
    ExtractWav(note.get());
    note->SaveToFile(fileName);
}

} // namespace zf

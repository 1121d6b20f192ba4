#pragma once
// The work one metadata load may do, measured against the size of the file it reads: directories parsed,
// entries parsed and value bytes held. Forged files whose directories share sub-directories, point at each
// other or nest maker notes end their reading once it is spent, so a load stays within a small multiple of
// the file's size whatever the file says. It also records whether the file's structure was found damaged.

#include <algorithm>
#include <cstdint>

namespace zf {

// Maker notes inside maker notes: a camera's note holds no further note, so one level inside is plenty.
constexpr int MaxMakerNoteDepth = 2;

struct TTifReadBudget {
    int64_t MaxDirectories = 0;
    int64_t MaxEntries = 0;
    int64_t MaxBytes = 0;
    int64_t Directories = 0;
    int64_t Entries = 0;
    int64_t Bytes = 0;
    // How many maker notes the reading is inside of.
    int NoteDepth = 0;
    bool Armed = false;
    // Set when a limit refused work.
    bool Exhausted = false;
    // Set when a directory was cut, a chain pointed past the end or back into itself, or a limit was hit
    // (damage inside a maker note, a format of the camera's own, does not count).
    bool Damaged = false;

    // Starts a new load of a file of fileSize bytes: every directory is at least 6 bytes and every entry 12,
    // so the limits allow each to be read several times over, plus room for small files.
    void Arm(int64_t fileSize) {
        *this = TTifReadBudget();
        fileSize = std::max<int64_t>(fileSize, 0);
        MaxDirectories = 64 + fileSize / 8;
        MaxEntries = 1024 + fileSize / 2;
        MaxBytes = (int64_t(1) << 20) + 4 * fileSize;
        Armed = true;
    }
    bool TakeDirectory() { return Take(Directories, MaxDirectories, 1); }
    bool TakeEntry() { return Take(Entries, MaxEntries, 1); }
    bool TakeBytes(int64_t count) { return Take(Bytes, MaxBytes, std::max<int64_t>(count, 0)); }
    void MarkDamaged() {
        if (NoteDepth == 0) Damaged = true;
    }

private:
    bool Take(int64_t& used, int64_t limit, int64_t count) {
        if (!Armed) return true;
        if (count > limit - used) {
            Exhausted = true;
            Damaged = true;
            return false;
        }
        used += count;
        return true;
    }
};

} // namespace zf

/*
 * Reads a compiled gettext catalogue into a hash map from original to translation. LoadFromFile
 * gathers the whole file in memory for Load, which takes the byte order from the first word,
 * checks the header and walks the two string tables in step. The map is put in place only after
 * the last entry has been read, so a failed load leaves the catalogue empty, not half filled.
 */
#include "framework/translation_catalog.h"

#include "framework/wide_file.h"
#include "rtl/file_stream.h"

namespace zf {

namespace {

constexpr uint32_t MoMagic = 0x950412de;
constexpr uint32_t MoMagicSwapped = 0xde120495;

class TMoReader {
public:
    TMoReader(std::string_view bytes, bool swapped) : FBytes(bytes), FSwapped(swapped) {}

    // The 64-bit offset keeps the sum from wrapping. In a file of 20 bytes offset 16 passes and 17
    // fails.
    bool Word(uint64_t offset, uint32_t& value) const {
        if (offset + 4 > FBytes.size()) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(FBytes.data() + offset);
        // Putting the value together from bytes makes it independent of the machine's byte order
        // and alignment.
        value = FSwapped ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                         : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        return true;
    }

    // The string of table entry index: a length and an offset; the text must lie inside the file.
    bool Text(uint32_t table, uint32_t index, std::string_view& text) const {
        uint32_t length = 0, offset = 0;
        // Entries take 8 bytes: with the table at 28, entry 2 has its length at 44 and its offset
        // at 48.
        uint64_t entry = uint64_t(table) + uint64_t(index) * 8;
        if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
        if (uint64_t(offset) + length > FBytes.size()) return false;
        // A view into the file's bytes, valid only while they are; Load copies it into the map.
        text = FBytes.substr(offset, length);
        return true;
    }

private:
    std::string_view FBytes;
    bool FSwapped;
};

} // namespace

bool TTranslationCatalogue::Load(std::string_view bytes) {
    FTexts.clear();
    uint32_t magic = 0;
    if (!TMoReader(bytes, false).Word(0, magic) || (magic != MoMagic && magic != MoMagicSwapped)) return false;
    TMoReader reader(bytes, magic == MoMagicSwapped);
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!reader.Word(4, revision) || !reader.Word(8, count) || !reader.Word(12, originals) ||
        !reader.Word(16, translations))
        return false;
    // Major revisions other than 0 and 1 are formats this reader does not know.
    if ((revision >> 16) > 1) return false;
    std::unordered_map<std::string, std::string> texts;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!reader.Text(originals, i, original) || !reader.Text(translations, i, translation)) return false;
        // A plural entry holds "singular\0plural"; its forms are separated the same way.
        original = original.substr(0, original.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        if (original.empty() || translation.empty()) continue; // the header, or nothing translated
        // The first of several entries with the same original wins, since emplace does not
        // overwrite.
        texts.emplace(original, translation);
    }
    FTexts = std::move(texts);
    return true;
}

bool TTranslationCatalogue::LoadFromFile(const std::string& fileName) {
    // Needed here too, because a failed open or read returns without reaching Load.
    FTexts.clear();
    THandle handle = WideFileOpen(fileName, fmOpenRead | fmShareDenyNone);
    if (handle == feInvalidHandle) return false;
    std::string bytes;
    char buffer[65536];
    int64_t got;
    while ((got = WideFileRead(handle, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
    WideFileClose(handle);
    if (got < 0) return false;
    return Load(bytes);
}

// The pointer leads into the map and holds until the next load.
const std::string* TTranslationCatalogue::Find(const std::string& msgid) const {
    auto it = FTexts.find(msgid);
    return it == FTexts.end() ? nullptr : &it->second;
}

} // namespace zf

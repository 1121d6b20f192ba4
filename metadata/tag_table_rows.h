#pragma once
// One row of the tag dictionary and the row arrays themselves (tag_table_data.cpp).

#include <cstdint>
#include <string>

namespace zf {

class TTifTag;

// Turns a tag's value text into its display text.
using TTagValueDecoder = std::string (*)(const std::string& value, TTifTag* tag);
// Builds a coded-value list at run time.
using TTagCodeProvider = void (*)(std::string& text);

struct TTagEntry {
    uint16_t Tag = 0;
    const char* Name = "";
    const char* Desc = "";
    const char* Code = "";
    const char* FormatS = "";
    TTagValueDecoder Decoder = nullptr;
    int32_t TID = 0;
    uint16_t TType = 0;
    uint16_t ICode = 0;
    TTagCodeProvider CodeProvider = nullptr;
    const char* Data = "";
    const char* Raw = "";
    int32_t PRaw = 0;
    int32_t Size = 0;
};

struct TTagTableRows {
    const TTagEntry* Rows;
    int Count;
};

// Registered tables are numbered 0..26; the record sub-tables that only their decoders read follow them.
enum TTagSubTable {
    ttNikonVR = 27,
    ttNikonAFTune,
    ttNikonAF,
    ttSonyAperture,
    ttCanonFaceDetect,
    ttPentaxShakeReduction,
    ttTableCount
};
constexpr int RegisteredTagTables = 27;

namespace tagrows {
extern const TTagTableRows AllTables[ttTableCount];
}

} // namespace zf

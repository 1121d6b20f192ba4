/*
 * Turns a byte range cut from the end of a Canon raw file into a table of numbers and texts, then
 * hands two of the texts to a TIFF container. LoadFromFile fills FBlock and then runs InitItems,
 * ReadItems and DecodeTexts in that order, since each step works on what the one before left in
 * FItems. Layout says where an item lies, and TCRWItem is the index into both Layout and FItems.
 * AssignToTif takes the Display texts, so it belongs after a load.
 */
#include "metadata/crw_exif.h"

#include <cstring>

#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCRWExif)

namespace {

// The file header before the root heap.
constexpr int64_t HeapStart = 26;

// Layout fills this by position, so the field order (offset, kind, size) matters; it differs from
// the order in TCRWProperty.
struct TItemLayout {
    int32_t Offset;
    uint8_t Kind;
    int32_t Size;
};

// A row's index is the value of its name in TCRWItem, so a new item needs its row at the same
// place in both. vendor is 3 and takes bytes 498 to 503; camera_model is 4 and takes the 25 bytes
// from 504. The closing marker crw_items_last has a row too.
constexpr TItemLayout Layout[CRWItemCount] = {
    {0, 1, 4},     {376, 2, 32},  {466, 2, 32},  {498, 2, 6},   {504, 2, 25},  {530, 2, 32},  {566, 1, 4},
    {688, 0, 2},   {692, 0, 2},   {686, 0, 2},   {648, 0, 2},   {738, 0, 2},   {712, 0, 2},   {736, 0, 2},
    {672, 0, 2},   {732, 0, 2},   {662, 0, 2},   {702, 0, 2},   {708, 0, 2},   {658, 0, 2},   {656, 0, 2},
    {682, 0, 2},   {684, 0, 2},   {744, 0, 2},   {746, 0, 2},   {5422, 0, 2},  {674, 0, 2},   {724, 0, 2},
    {726, 0, 2},   {728, 0, 2},   {782, 0, 2},   {706, 0, 2},   {5620, 0, 2},  {12, 0, 2},    {676, 0, 2},
    {678, 0, 2},   {3868, 0, 2},  {3870, 0, 2},  {3872, 0, 2},  {3874, 0, 2},  {3876, 0, 2},  {3878, 0, 2},
    {3880, 0, 2},  {3882, 0, 2},  {3884, 0, 2},  {3886, 0, 2},  {3888, 0, 2},  {3890, 0, 2},  {3892, 0, 2},
    {3894, 0, 2},  {690, 0, 2},   {0, 0, 2},     {748, 1, 4},   {5338, 0, 2},  {0, 0, 2},
};

struct TShutterText {
    uint16_t Code;
    const char* Text;
};

// A step of 32 halves the time: 64 is 1/4 and 96 is 1/8. Times above a second wrap below zero in
// 16 bits, so 65504 (-32) is 2.0 and 65472 (-64) is 4.0.
constexpr TShutterText ShutterTexts[] = {
    {0, "1.0"},        {12, "0.8"},       {16, "0.7"},       {20, "0.6"},       {32, "0.5"},
    {44, "0.4"},       {48, "0.3"},       {52, "0.3"},       {64, "1/4"},       {76, "1/5"},
    {80, "1/6"},       {84, "1/6"},       {96, "1/8"},       {108, "1/10"},     {112, "1/10"},
    {116, "1/13"},     {128, "1/15"},     {140, "1/20"},     {144, "1/20"},     {148, "1/25"},
    {160, "1/30"},     {172, "1/40"},     {176, "1/45"},     {180, "1/50"},     {192, "1/60"},
    {196, "1/60"},     {204, "1/80"},     {208, "1/90"},     {212, "1/100"},    {224, "1/125"},
    {236, "1/160"},    {240, "1/180"},    {244, "1/200"},    {256, "1/250"},    {268, "1/320"},
    {272, "1/350"},    {276, "1/400"},    {288, "1/500"},    {300, "1/640"},    {304, "1/750"},
    {308, "1/800"},    {320, "1/1000"},   {332, "1/1250"},   {336, "1/1500"},   {340, "1/1600"},
    {352, "1/2000"},   {364, "1/2500"},   {368, "1/3000"},   {372, "1/3200"},   {384, "1/4000"},
    {65328, "bulb"},   {65376, "30.0"},   {65388, "25.0"},   {65392, "20.0"},   {65396, "20.0"},
    {65408, "15.0"},   {65420, "13.0"},   {65424, "10.0"},   {65428, "10.0"},   {65440, "8.0"},
    {65452, "6.0"},    {65456, "6.0"},    {65460, "5.0"},    {65472, "4.0"},    {65484, "3.2"},
    {65488, "3.0"},    {65492, "2.5"},    {65504, "2.0"},    {65516, "1.6"},    {65520, "1.5"},
    {65524, "1.3"},    {65532, "1.0"},
};

// The bytes are widened to unsigned before the shift, as a top byte of 128 or more would overflow
// a signed int. The result can be negative, which LoadFromFile checks for.
int32_t LittleEndian32(const uint8_t* bytes) {
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

void SetText(TTif* tif, int tagNumber, const std::string& text) {
    // IFD0 has to exist here; AssignToTif sees to that with CreateExif.
    TTifIFD* first = tif->IFDs()->Items(0);
    TTifTag* tag = first->FindTag(tagNumber);
    if (!tag) tag = first->AddTag(tagNumber, tdfAsciiString);
    tag->SetValue(Variant(text));
}

} // namespace

TCRWExif::TCRWExif() : FBlock(new TMemoryStream()) {}

TCRWExif::~TCRWExif() { delete FBlock; }

void TCRWExif::LoadFromFile(const std::string& fileName) {
    FBlock->Clear();
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        const int64_t size = file.Size();
        if (size < 8) return;
        uint8_t tail[8];
        file.SetPosition(size - 8);
        file.ReadBuffer(tail, 8);
        // Both numbers count from the end of the file header. With 1000 and 7000 stored, bytes
        // 1026 up to 7026 are copied. Widening to 64 bits first keeps the addition from
        // overflowing.
        const int64_t start = int64_t(LittleEndian32(tail)) + HeapStart;
        const int64_t stop = int64_t(LittleEndian32(tail + 4)) + HeapStart;
        if (start < 0 || stop < 0 || stop < start) return;
        // A range past the end cannot be copied: nothing is decoded.
        if (stop > size) return;
        file.SetPosition(start);
        FBlock->CopyFrom(&file, stop - start);
    } catch (const Exception&) {
        // A copy that failed halfway may have left bytes in the block, so it is emptied again.
        FBlock->Clear();
        return;
    }
    InitItems();
    ReadItems();
    DecodeTexts();
}

void TCRWExif::ClearItems() {
    // Offset, Kind and Size stay as they are; InitItems sets them.
    for (TCRWProperty& item : FItems) {
        item.Value = 0;
        item.Text.clear();
        item.Display.clear();
    }
}

void TCRWExif::InitItems() {
    ClearItems();
    for (int i = 0; i < CRWItemCount; ++i) {
        FItems[i].Offset = Layout[i].Offset;
        FItems[i].Kind = Layout[i].Kind;
        FItems[i].Size = Layout[i].Size;
    }
}

void TCRWExif::ReadItems() {
    const auto* block = static_cast<const uint8_t*>(FBlock->Memory());
    const int64_t blockSize = FBlock->Size();
    // Bytes beyond the block read as zeros.
    auto bytesAt = [&](int64_t offset, int64_t count) {
        std::string bytes(static_cast<size_t>(count), '\0');
        for (int64_t i = 0; i < count; ++i)
            if (offset + i >= 0 && offset + i < blockSize) bytes[size_t(i)] = char(block[offset + i]);
        return bytes;
    };
    for (TCRWProperty& item : FItems) {
        if (item.Kind == 0) {
            const std::string bytes = bytesAt(item.Offset, 2);
            // Going through uint8_t stops bytes of 128 and more from being sign-extended. The
            // bytes 40 01 (hex) give 320, and the value stays within 0 to 65535, as the shutter
            // codes need.
            item.Value = uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8;
            item.Display = IntToStr(item.Value);
        } else if (item.Kind == 1) {
            const std::string bytes = bytesAt(item.Offset, item.Size);
            uint32_t value = 0;
            for (int i = 0; i < item.Size && i < 4; ++i) value |= uint32_t(uint8_t(bytes[size_t(i)])) << (8 * i);
            item.Value = static_cast<int32_t>(value);
            item.Display = IntToStr(item.Value);
        } else {
            const std::string bytes = bytesAt(item.Offset, item.Size);
            // Without a zero byte, find gives npos and the text takes all Size bytes.
            item.Text = bytes.substr(0, bytes.find('\0'));
            item.Display = item.Text;
        }
    }
}

void TCRWExif::DecodeTexts() {
    TCRWProperty& shutter = FItems[static_cast<int>(TCRWItem::shutter_speed)];
    // Stands when no row matches. Value keeps the raw code, as only Display is replaced.
    shutter.Display = "unknown";
    for (const TShutterText& row : ShutterTexts)
        if (row.Code == shutter.Value) {
            shutter.Display = row.Text;
            break;
        }
    TCRWProperty& speed = FItems[static_cast<int>(TCRWItem::iso)];
    // Here a step of 32 doubles the speed: 160 is 100 and 192 is 200. Other codes are shown as the
    // plain number.
    switch (speed.Value) {
    case 160: speed.Display = "100"; break;
    case 192: speed.Display = "200"; break;
    case 224: speed.Display = "400"; break;
    case 256: speed.Display = "800"; break;
    case 268: speed.Display = "1000"; break;
    default: speed.Display = IntToStr(speed.Value); break;
    }
}

void TCRWExif::AssignToTif(TTif* tif) {
    if (!tif) return;
    tif->CreateExif();
    SetText(tif, 271, FItems[static_cast<int>(TCRWItem::vendor)].Display);
    SetText(tif, 272, FItems[static_cast<int>(TCRWItem::camera_model)].Display);
}

} // namespace zf

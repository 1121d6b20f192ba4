/*
 * Turns swatch files into palettes and back. When loading, a parser clears its list and pulls
 * values through TSwatchReader, and helpers convert the colour models to 8-bit channels. The .ase
 * blocks are copied one at a time into a memory stream, so a block's contents cannot run into the
 * next; saving also builds them in memory, because a block's length comes before it. TCVPalettes
 * loads through a parser working on itself, but imports through a parser with its own list, then
 * copies.
 */
#include "colour/swatch_files.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "colour/palettes.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/byte_order_streams.h"
#include "helpers/colors.h"
#include "imaging/color_temperature.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "rtl/utf8.h"
#include "vector/core/color.h"

namespace zf {

namespace {

// Reads big-endian values from a stream, never past a given end: what would cross it raises EReadError.
class TSwatchReader {
public:
    TSwatchReader(TStream* stream, const char* format)
        : FStream(stream), FEnd(stream->Size()), FFormat(format) {}

    int64_t Remaining() { return std::max<int64_t>(FEnd - FStream->Position(), 0); }
    // Raises unless count items of itemSize bytes remain.
    void Need(int64_t count, int64_t itemSize, const char* what) {
        // Dividing the remaining bytes avoids count * itemSize, which a huge count could overflow.
        // With 9 bytes left and items of 2, 9 / 2 gives 4, so a count of 5 raises and 4 passes.
        // itemSize must not be 0.
        if (count < 0 || count > Remaining() / itemSize)
            throw EReadError(std::string(FFormat) + " file is cut short: " + what + " needs more bytes than remain");
    }
    uint16_t Word(const char* what) {
        Need(1, 2, what);
        uint16_t value = 0;
        ReadWordSwapped(FStream, value, true);
        return value;
    }
    uint32_t Long(const char* what) {
        Need(1, 4, what);
        uint32_t value = 0;
        ReadLongWordSwapped(FStream, value, true);
        return value;
    }
    float Single(const char* what) {
        Need(1, 4, what);
        float value = 0;
        ReadSingleSwapped(FStream, value, true);
        return value;
    }
    std::string Bytes(int64_t count, const char* what) {
        // The check comes before the string is made, so a false length raises instead of asking
        // for a huge allocation.
        Need(count, 1, what);
        std::string bytes(static_cast<size_t>(count), '\0');
        FStream->ReadBuffer(bytes.data(), count);
        return bytes;
    }
    // count UTF-16 units, big-endian, as UTF-8.
    std::string Units(int64_t count, const char* what) {
        Need(count, 2, what);
        std::u16string units(static_cast<size_t>(count), u'\0');
        for (char16_t& unit : units) {
            uint16_t value = 0;
            ReadWordSwapped(FStream, value, true);
            unit = static_cast<char16_t>(value);
        }
        return Utf16ToUtf8(units);
    }

private:
    TStream* FStream;
    int64_t FEnd;
    const char* FFormat;
};

// A channel value to a byte: rounded, limited to 0..255; what is not a number gives 0.
uint8_t ToByte(double value) {
    // Written as a negated comparison because NaN fails it too and so lands here together with 0
    // and negative values.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<uint8_t>(Round(value));
}

// Lab to an opaque colour for white point 6500 and gamma 2.2; the 16-bit channels are divided by 255.
uint32_t LabColor(double l, double a, double b) {
    auto sane = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0; };
    TRGBTriple16 triple;
    LabToRGB16(TLabColor{sane(l), sane(a), sane(b)}, triple, 6500, 2.2);
    return vxColor(ToByte(triple.rgbtRed / 255.0), ToByte(triple.rgbtGreen / 255.0), ToByte(triple.rgbtBlue / 255.0));
}

// Ink and black are fractions from 0 to 1, and the light each leaves is multiplied. Ink 0.5 with
// black 0.2 gives 127.5 * 204 / 255 = 102.
uint8_t InkByte(double ink, double black) { return ToByte((255 - 255 * ink) * (255 - 255 * black) / 255); }

void WriteUnits(TStream* stream, const std::u16string& units) {
    for (char16_t unit : units) WriteWordSwapped(stream, static_cast<uint16_t>(unit), true);
}

// The name as UTF-16, cut to what a 16-bit count can say.
std::u16string NameUnits(const std::string& name) {
    std::u16string units = Utf8ToUtf16(name);
    // Without the cut the cast to a 16-bit count would wrap: 65536 units would be announced as 0
    // and their data then read as the next fields.
    if (units.size() > 0xFFFF) units.resize(0xFFFF);
    return units;
}

// --- .ase ---

constexpr uint16_t aseColorEntry = 0x0001;
constexpr uint16_t aseGroupStart = 0xC001;
constexpr uint16_t aseGroupEnd = 0xC002;
// Block type and body length.
constexpr int64_t aseBlockHeader = 6;

// current is a reference because a colour outside a group has no palette yet: the first one makes
// an "unnamed palette", and the ungrouped colours after it join that palette until a group start
// or end changes current.
void ReadASEColor(TSwatchReader& body, TCVPalettes* palettes, TCVPalette*& current) {
    const std::string name = body.Units(body.Word("colour name"), "colour name");
    if (!current) {
        current = palettes->Add();
        current->SetPaletteName("unnamed palette");
    }
    // The item is added before its model is known, so a colour of an unknown model stays in the
    // list under its name with this starting colour.
    TCVPaletteItem* item = current->AddColor(name, "000000");
    std::string model = body.Bytes(4, "colour model");
    // Upper case lets a model such as "Gray" match. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    std::transform(model.begin(), model.end(), model.begin(), [](char c) { return std::toupper(static_cast<unsigned char>(c)); });
    auto value = [&]() -> double { return body.Single("colour values"); };
    if (model == "CMYK") {
        // Separate declarators run left to right, which is the order in the file; calls placed
        // directly in an argument list could run in another order.
        const double c = value(), m = value(), y = value(), k = value();
        item->SetColor(vxColor(InkByte(c, k), InkByte(m, k), InkByte(y, k)));
    } else if (model == "RGB " || model == "RGBA") {
        const double r = value(), g = value(), b = value();
        const double a = model == "RGBA" ? value() : 1.0;
        item->SetColor(vxColor(ToByte(255 * r), ToByte(255 * g), ToByte(255 * b), ToByte(255 * a)));
    } else if (model == "LAB ") {
        const double l = value(), a = value(), b = value();
        // Lightness is stored as a fraction here, so 0.5 becomes 50, while a and b are passed on
        // as read.
        item->SetColor(LabColor(100 * l, a, b));
    } else if (model == "GRAY") {
        const uint8_t grey = ToByte(255 * value());
        item->SetColor(vxColor(grey, grey, grey));
    } else {
        return;
    }
    // The colour type (global, spot, normal) means nothing here; some writers leave it out.
    if (body.Remaining() >= 2) body.Word("colour type");
}

// The body must be complete on entry, because its size is written ahead of it. An empty body gives
// just the six header bytes, as for a group end.
void WriteASEBlock(TStream* stream, uint16_t type, TMemoryStream& body) {
    WriteWordSwapped(stream, type, true);
    WriteLongSwapped(stream, static_cast<uint32_t>(body.Size()), true);
    if (body.Size() > 0) stream->WriteBuffer(body.Memory(), body.Size());
}

void WriteASEName(TStream* stream, const std::string& name) {
    const std::u16string units = NameUnits(name);
    WriteWordSwapped(stream, static_cast<uint16_t>(units.size()), true);
    WriteUnits(stream, units);
}

// --- .aco ---

constexpr int64_t acoEntryWords = 5;

uint32_t ACOColor(uint16_t space, const uint16_t w[4]) {
    auto unit = [](uint16_t word) { return word / 65535.0; };
    switch (space) {
    case 0:
        return vxColor(ToByte(255 * unit(w[0])), ToByte(255 * unit(w[1])), ToByte(255 * unit(w[2])));
    case 1: {
        // Hue, saturation and brightness (value), not lightness: full saturation and brightness is the pure hue.
        double hue = 360 * unit(w[0]);
        // The word 65535 gives a hue of exactly 360, the same red as 0, and is brought back into
        // the range below 360.
        if (hue >= 360) hue -= 360;
        const TRGBBytes rgb = HSVToRGB({hue, 100 * unit(w[1]), 100 * unit(w[2])});
        return vxColor(rgb.R, rgb.G, rgb.B);
    }
    case 2:
        return vxColor(InkByte(unit(w[0]), unit(w[3])), InkByte(unit(w[1]), unit(w[3])), InkByte(unit(w[2]), unit(w[3])));
    case 7:
        // The words are hundredths, and a and b are signed: 0xF060 read as int16_t is -4000, thus
        // -40. Without the cast it would be 615.36.
        return LabColor(w[0] / 100.0, static_cast<int16_t>(w[1]) / 100.0, static_cast<int16_t>(w[2]) / 100.0);
    case 8: {
        const uint8_t grey = ToByte(w[0] / 39.0625);
        return vxColor(grey, grey, grey);
    }
    case 9: {
        auto part = [&](int i) { return ToByte(255.0 * w[i] / 10000 * (255.0 * w[3] / 10000) / 255); };
        return vxColor(part(0), part(1), part(2));
    }
    default:
        return vxColor(0, 0, 0);
    }
}

// Appends the entries of one section without clearing the palette, so the caller decides whether a
// section adds or replaces.
void ReadACOEntries(TSwatchReader& reader, TCVPalette* palette, int version) {
    const uint16_t count = reader.Word("colour count");
    // A version-2 entry holds at least its five words and the two of its name length.
    reader.Need(count, version == 1 ? 2 * acoEntryWords : 2 * acoEntryWords + 4, "the colour entries");
    for (int i = 0; i < count; ++i) {
        const uint16_t space = reader.Word("colour entry");
        uint16_t w[4];
        for (uint16_t& word : w) word = reader.Word("colour entry");
        TCVPaletteItem* item = palette->Items()->Add();
        item->SetColor(ACOColor(space, w));
        if (version == 2) {
            reader.Word("name length");
            const uint16_t length = reader.Word("name length");
            item->SetItemName(reader.Units(length, "colour name"));
        }
    }
}

// colors may hold at most 65535 items, because the count is cast to 16 bits.
void WriteACOSection(TStream* stream, int version, const std::vector<TCVPaletteItem*>& colors) {
    WriteWordSwapped(stream, static_cast<uint16_t>(version), true);
    WriteWordSwapped(stream, static_cast<uint16_t>(colors.size()), true);
    for (TCVPaletteItem* item : colors) {
        WriteWordSwapped(stream, 0, true);
        // Multiplying by 257 spreads a byte over the full 16 bits: 255 becomes 65535 and 128
        // becomes 32896, which ACOColor turns back into 128.
        WriteWordSwapped(stream, static_cast<uint16_t>(item->Red() * 257), true);
        WriteWordSwapped(stream, static_cast<uint16_t>(item->Green() * 257), true);
        WriteWordSwapped(stream, static_cast<uint16_t>(item->Blue() * 257), true);
        WriteWordSwapped(stream, 0, true);
        if (version == 2) {
            const std::u16string units = NameUnits(item->ItemName());
            WriteWordSwapped(stream, 0, true);
            WriteWordSwapped(stream, static_cast<uint16_t>(units.size()), true);
            WriteUnits(stream, units);
        }
    }
}

} // namespace

// --- TCVASEParser ---

ZF_PUBLISHED(TCVASEParser) {
    using T = TCVASEParser;
    c.Property("Palettes", &T::Palettes);
    c.Property("SaveType", &T::SaveType, &T::SetSaveType).Default(astRGB);
}

TCVASEParser::TCVASEParser(TCVPalettes* palettes)
    : FPalettes(palettes ? palettes : Create<TCVPalettes>()), FOwnsPalettes(!palettes) {}

TCVASEParser::~TCVASEParser() {
    // A list passed in belongs to the caller. TCVPalettes::LoadFromFile passes itself, so freeing
    // it here would destroy the object whose method is running.
    if (FOwnsPalettes) FreeAndNil(FPalettes);
}

void TCVASEParser::LoadFromStream(TStream* stream) {
    // Clearing comes before the checks, so after an exception the list is empty or holds what was
    // read up to that point.
    FPalettes->Clear();
    TSwatchReader reader(stream, "ASE");
    if (reader.Remaining() < 4 || reader.Bytes(4, "signature") != "ASEF") throw Exception("Invalid ASE signature");
    if (reader.Word("version") != 1) throw Exception("Unsupported ASE version (<>1)");
    if (reader.Word("version") != 0) throw Exception("Unsupported ASE sub version (<>0)");
    const uint32_t blocks = reader.Long("block count");
    if (blocks > ASEMaxBlocks) throw EReadError("ASE file claims too many blocks");
    // Even an empty block takes 6 bytes of header, so 100 blocks need at least 600 bytes; a larger
    // claim is refused before the loop starts.
    reader.Need(blocks, aseBlockHeader, "the blocks");

    TCVPalette* current = nullptr;
    TMemoryStream body;
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint16_t type = reader.Word("block type");
        const uint32_t length = reader.Long("block length");
        reader.Need(length, 1, "a block");
        body.Clear();
        if (length > 0) body.CopyFrom(stream, length);
        // Copying leaves the position at the end. It must go back to 0, and the reader must be
        // made after the copy because it fixes its end when constructed.
        body.SetPosition(0);
        TSwatchReader bodyReader(&body, "ASE");
        if (type == aseColorEntry) {
            ReadASEColor(bodyReader, FPalettes, current);
        } else if (type == aseGroupStart) {
            const std::string name = bodyReader.Units(bodyReader.Word("group name"), "group name");
            current = FPalettes->Add();
            current->SetPaletteName(name);
        } else if (type == aseGroupEnd) {
            current = nullptr;
        }
    }
}

void TCVASEParser::SaveToStream(TStream* stream) {
    stream->WriteBuffer("ASEF", 4);
    WriteWordSwapped(stream, 1, true);
    WriteWordSwapped(stream, 0, true);
    // A palette takes a start and an end block besides its colours: two palettes with 3 and 4
    // colours give 2 * 2 + 7 = 11. The loops below must write exactly that many.
    WriteLongSwapped(stream, static_cast<uint32_t>(2 * FPalettes->Count() + TotalColorCount(FPalettes)), true);
    TMemoryStream body;
    for (int p = 0; p < FPalettes->Count(); ++p) {
        TCVPalette* palette = FPalettes->Items(p);
        body.Clear();
        WriteASEName(&body, palette->PaletteName());
        WriteASEBlock(stream, aseGroupStart, body);
        for (int i = 0; i < palette->Items()->Count(); ++i) {
            TCVPaletteItem* item = palette->Items()->Items(i);
            body.Clear();
            WriteASEName(&body, item->ItemName());
            body.WriteBuffer(FSaveType == astRGBA ? "RGBA" : "RGB ", 4);
            WriteSingleSwapped(&body, true, item->Red() / 255.0f);
            WriteSingleSwapped(&body, true, item->Green() / 255.0f);
            WriteSingleSwapped(&body, true, item->Blue() / 255.0f);
            if (FSaveType == astRGBA) WriteSingleSwapped(&body, true, item->Alpha() / 255.0f);
            WriteWordSwapped(&body, 2, true);
            WriteASEBlock(stream, aseColorEntry, body);
        }
        // The buffer still holds the last block; without this the group end would carry its bytes.
        body.Clear();
        WriteASEBlock(stream, aseGroupEnd, body);
    }
}

void TCVASEParser::LoadFromFile(const std::string& fileName) {
    TTntFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(&stream);
}

void TCVASEParser::SaveToFile(const std::string& fileName) {
    TTntFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

// --- TCVACOParser ---

ZF_IMPLEMENT_CLASS(TCVACOParser)

TCVACOParser::TCVACOParser() : FPalettes(Create<TCVPalettes>()) {}

TCVACOParser::~TCVACOParser() { FreeAndNil(FPalettes); }

void TCVACOParser::LoadFromStream(TStream* stream) {
    FPalettes->Clear();
    // The palette exists before the reading starts, so an empty stream or an unknown version gives
    // one palette without colours.
    TCVPalette* palette = FPalettes->Add();
    TSwatchReader reader(stream, "ACO");
    // The version-2 section repeats the version-1 colours with names: when it is there, it wins. A file
    // that starts with it is read the same way.
    for (int section = 0; section < 2 && reader.Remaining() >= 2; ++section) {
        const uint16_t version = reader.Word("version");
        if (version == 2) {
            // Without the clear each colour would appear twice, first unnamed from version 1 and
            // then named.
            palette->Items()->Clear();
            ReadACOEntries(reader, palette, 2);
            break;
        }
        // Anything but version 2 after the first section ends the reading quietly and keeps the
        // version-1 colours.
        if (version != 1 || section > 0) break;
        ReadACOEntries(reader, palette, 1);
    }
}

void TCVACOParser::SaveToStream(TStream* stream) {
    std::vector<TCVPaletteItem*> colors;
    for (int p = 0; p < FPalettes->Count(); ++p) {
        TCVPaletteItems* items = FPalettes->Items(p)->Items();
        for (int i = 0; i < items->Count(); ++i) colors.push_back(items->Items(i));
    }
    // A section counts its colours in 16 bits.
    if (colors.size() > 0xFFFF) colors.resize(0xFFFF);
    // Version 1 goes first because LoadFromStream stops after a version-2 section.
    WriteACOSection(stream, 1, colors);
    WriteACOSection(stream, 2, colors);
}

void TCVACOParser::LoadFromFile(const std::string& fileName) {
    TTntFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(&stream);
    if (FPalettes->Count() > 0) FPalettes->Items(0)->SetPaletteName(WideExtractFileNameOnly(fileName));
}

void TCVACOParser::SaveToFile(const std::string& fileName) {
    TTntFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

// --- the file operations of TCVPalettes ---

void TCVPalettes::LoadFromFile(const std::string& fileName) {
    MakeOwned<TCVASEParser>(this)->LoadFromFile(fileName);
}

void TCVPalettes::SaveToFile(const std::string& fileName) {
    MakeOwned<TCVASEParser>(this)->SaveToFile(fileName);
}

namespace {

void AppendCopies(TCVPalettes* target, TCVPalettes* source) {
    for (int i = 0; i < source->Count(); ++i) {
        TCVPalette* palette = target->Add();
        palette->Assign(source->Items(i));
        // This has to follow Assign, so that nothing Assign copies can replace the new GUID.
        palette->GetNewGUID();
    }
}

} // namespace

void TCVPalettes::ImportASE(const std::string& fileName) {
    // The file is read into the parser's own list, so an exception leaves this list as it was. The
    // parser must live until the copies are made, since it frees that list.
    auto parser = MakeOwned<TCVASEParser>();
    parser->LoadFromFile(fileName);
    AppendCopies(this, parser->Palettes());
}

void TCVPalettes::ImportACO(const std::string& fileName) {
    auto parser = MakeOwned<TCVACOParser>();
    parser->LoadFromFile(fileName);
    AppendCopies(this, parser->Palettes());
}

} // namespace zf

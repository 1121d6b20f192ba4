// The .ase and .aco swatch files: round trips, every colour model and space, the names, and files that are
// cut short or forged.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "colour/palettes.h"
#include "colour/swatch_files.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/allocation_limit.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Big-endian bytes made by hand, independent of the writers under test.
struct BigEndian {
    // The bytes gathered so far. The appending calls return the object itself, so a header, blocks
    // and single words can be chained in file order.
    std::string Bytes;
    BigEndian& Word(uint16_t v) {
        // The high byte goes first whatever the machine's own order is: 0x1234 appends 0x12 and
        // then 0x34.
        Bytes += static_cast<char>(v >> 8);
        Bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    // The upper 16 bits are written before the lower ones, and the second cast simply cuts the
    // upper half off.
    BigEndian& Long(uint32_t v) { return Word(static_cast<uint16_t>(v >> 16)).Word(static_cast<uint16_t>(v)); }
    // The bit pattern is written, not the number's text: 1.0f is 0x3F800000 and gives the bytes 3F
    // 80 00 00.
    BigEndian& Float(float v) { return Long(std::bit_cast<uint32_t>(v)); }
    BigEndian& Text(const std::string& s) {
        Bytes += s;
        return *this;
    }
    // A 16-bit count of UTF-16 units and the units.
    BigEndian& Name(const std::u16string& units) {
        // No terminating zero is added. A test that wants one puts it into the string, and it is
        // then part of the count.
        Word(static_cast<uint16_t>(units.size()));
        for (char16_t u : units) Word(u);
        return *this;
    }
    // An .ase block: type, body length, body.
    BigEndian& Block(uint16_t type, const BigEndian& body) {
        // The length is taken from the finished body, so a block made here agrees with its
        // content. A test that needs a false length writes the type and length by hand.
        Word(type).Long(static_cast<uint32_t>(body.Bytes.size()));
        return Text(body.Bytes);
    }
};

// Twelve bytes: signature, version 1, sub version 0 and the block count. The count is written as
// given and not compared with the blocks that follow, which is what lets a test forge it.
BigEndian ASEHeader(uint32_t blocks) {
    BigEndian b;
    b.Text("ASEF").Word(1).Word(0).Long(blocks);
    return b;
}

// The model goes out without a length, so it must be exactly four characters, padded with spaces
// as in "RGB ". The caller must pass as many values as the model needs, and may pass none for a
// model whose values are not looked at.
BigEndian ASEColor(const std::u16string& name, const char* model, std::initializer_list<float> values) {
    BigEndian body;
    body.Name(name).Text(model);
    for (float v : values) body.Float(v);
    body.Word(2);
    return body;
}

// The stream lives only until this function returns, so the callback has to finish its reading and
// must not keep the pointer.
void LoadBytes(const std::string& bytes, const std::function<void(TStream*)>& load) {
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end. Without going back to 0 the loader would see an
    // empty stream.
    stream.SetPosition(0);
    load(&stream);
}

std::string StreamBytes(TMemoryStream& stream) {
    // Takes the whole content whatever the position is. The explicit size keeps zero bytes, at
    // which a plain C string would end.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The caller must make sure that four bytes exist at the offset, as nothing is checked here.
uint32_t BigLongAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    // The cast to uint8_t matters where char is signed: a byte 0xFF would otherwise widen to -1
    // and set the upper bits of the result.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// The sample for the writing tests: three colours and two, with names outside ASCII, one empty
// name and one half-transparent colour. Several tests count on exactly these numbers and
// positions, for example 54 as the end of the first .aco section, so a change here has to be
// carried into them.
void FillTwoPalettes(TCVPalettes* palettes) {
    TCVPalette* warm = palettes->Add();
    warm->SetPaletteName("Warm");
    warm->AddColor("Red", "FF0000");
    // Eight digits put the alpha first: 80 is the alpha and 336699 the colour. This is the entry
    // that shows whether a format keeps alpha.
    warm->AddColor("Grün", "80336699");
    warm->AddColor("", "FF8000");
    TCVPalette* cool = palettes->Add();
    cool->SetPaletteName("Kühl ☃");
    cool->AddColor("Blue", "0000FF");
    cool->AddColor("Teal", "008080");
}

TEST(SwatchFiles, ASERoundTripOfTwoPalettes) {
    // The same palettes go through both save types, since the type decides whether alpha survives.
    for (TASESaveType saveType : {astRGBA, astRGB}) {
        auto writer = MakeOwned<TCVASEParser>();
        FillTwoPalettes(writer->Palettes());
        writer->SetSaveType(saveType);
        TMemoryStream stream;
        writer->SaveToStream(&stream);
        const std::string bytes = StreamBytes(stream);
        EXPECT_EQ(bytes.substr(0, 4), "ASEF");
        // Offset 8 lies behind the four signature bytes and the two version words. For the sample
        // the count is 2 x 2 + 5 = 9.
        EXPECT_EQ(BigLongAt(bytes, 8), 2u * 2 + 5) << "two blocks per palette and one per colour";

        auto reader = MakeOwned<TCVASEParser>();
        // Saving left the position at the end, so the reader needs it set back first.
        stream.SetPosition(0);
        reader->LoadFromStream(&stream);
        TCVPalettes* in = reader->Palettes();
        TCVPalettes* out = writer->Palettes();
        // An ASSERT, because the loop below indexes the palettes and must not run with fewer than
        // two.
        ASSERT_EQ(in->Count(), 2);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(in->Items(p)->PaletteName(), out->Items(p)->PaletteName());
            ASSERT_EQ(in->Items(p)->Items()->Count(), out->Items(p)->Items()->Count());
            for (int i = 0; i < in->Items(p)->Items()->Count(); ++i) {
                TCVPaletteItem* a = in->Items(p)->Items()->Items(i);
                TCVPaletteItem* b = out->Items(p)->Items()->Items(i);
                EXPECT_EQ(a->ItemName(), b->ItemName());
                // Without alpha the colour must come back opaque: "Grün" is stored as 0x80336699
                // and expected as 0xFF336699 for astRGB.
                const uint32_t expected = saveType == astRGBA ? b->Color() : (b->Color() | 0xFF000000);
                EXPECT_EQ(a->Color(), expected) << b->ItemName();
            }
        }
    }
}

TEST(SwatchFiles, ASEReadsEveryModelIntoGroupsAndUnnamedPalettes) {
    // The length is given because a literal alone would end at its first zero unit and lose the
    // terminator this case is about.
    const std::u16string terminated(u"Sky\0", 4);
    BigEndian file = ASEHeader(9);
    // 0xC001 opens a group and 0xC002 closes it. A colour outside a group goes into an unnamed
    // palette, and "After" starts a new one instead of joining "Loose". "Odd" carries no values,
    // yet the blocks behind it must still be read correctly. The header's 9 has to match the
    // blocks listed: seven colours, one opening and one closing.
    file.Block(0x0001, ASEColor(u"Loose", "RGB ", {1.0f, 0.5f, 0.0f}))
        .Block(0xC001, BigEndian().Name(u"Group"))
        .Block(0x0001, ASEColor(u"Ink", "CMYK", {0.2f, 0.6f, 1.0f, 0.2f}))
        .Block(0x0001, ASEColor(u"White", "lab ", {1.0f, 0.0f, 0.0f}))
        .Block(0x0001, ASEColor(u"Grey", "GRAY", {0.5f}))
        .Block(0x0001, ASEColor(u"Odd", "XYZ ", {}))
        .Block(0x0001, ASEColor(terminated, "RGBA", {0.0f, 0.0f, 1.0f, 0.5f}))
        .Block(0xC002, BigEndian())
        .Block(0x0001, ASEColor(u"After", "RGB ", {0.0f, 1.0f, 0.0f}));
    auto parser = MakeOwned<TCVASEParser>();
    LoadBytes(file.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
    TCVPalettes* palettes = parser->Palettes();
    // Three palettes: the one for "Loose", the group, and the one for "After".
    ASSERT_EQ(palettes->Count(), 3);
    EXPECT_EQ(palettes->Items(0)->PaletteName(), "unnamed palette");
    EXPECT_EQ(palettes->Items(1)->PaletteName(), "Group");
    EXPECT_EQ(palettes->Items(2)->PaletteName(), "unnamed palette");

    struct Expected {
        int Palette, Index;
        std::string Name;
        // Alpha is in the top byte. For "Sky" the alpha 0.5 x 255 = 127.5 becomes 128, hence 0x80
        // in front.
        uint32_t Color;
    } expected[] = {
        {0, 0, "Loose", 0xFFFF8000},                    // 127.5 rounds to even
        {1, 0, "Ink", 0xFFA35200},                      // 204 x 204 / 255 = 163.2, 102 x 204 / 255 = 81.6
        {1, 1, "White", 0xFFFFFFFF},                    // 65535 / 255 is limited to 255
        {1, 2, "Grey", 0xFF808080},
        {1, 3, "Odd", 0xFF000000},                      // another model: black, with its name
        {1, 4, std::string("Sky\0", 4), 0x800000FF},    // the terminating zero unit is kept
        {2, 0, "After", 0xFF00FF00},
    };
    for (const Expected& e : expected) {
        TCVPaletteItem* item = palettes->Items(e.Palette)->Items()->Items(e.Index);
        EXPECT_EQ(item->ItemName(), e.Name);
        EXPECT_EQ(item->Color(), e.Color) << e.Name;
    }
}

TEST(SwatchFiles, ASEHeaderErrorsLeaveTheListEmpty) {
    struct Case {
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"", "Invalid ASE signature"},
        {"ASE", "Invalid ASE signature"},
        {BigEndian().Text("ASEX").Word(1).Word(0).Long(0).Bytes, "Invalid ASE signature"},
        {BigEndian().Text("ASEF").Word(2).Word(0).Long(0).Bytes, "Unsupported ASE version (<>1)"},
        {BigEndian().Text("ASEF").Word(1).Word(1).Long(0).Bytes, "Unsupported ASE sub version (<>0)"},
    };
    for (const Case& c : cases) {
        auto parser = MakeOwned<TCVASEParser>();
        // Puts a palette in beforehand, so the final count shows that a failed load clears the old
        // content too and does not merely add nothing.
        parser->Palettes()->Add()->SetPaletteName("before");
        try {
            LoadBytes(c.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
            // Reached only when the load did not throw. Without it a file accepted by mistake
            // could pass unnoticed.
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // Holds for the short signature, the wrong signature and both version errors alike.
        EXPECT_EQ(parser->Palettes()->Count(), 0);
    }
}

TEST(SwatchFiles, ASECutShortAnywhereRaisesAReadError) {
    auto writer = MakeOwned<TCVASEParser>();
    FillTwoPalettes(writer->Palettes());
    TMemoryStream stream;
    writer->SaveToStream(&stream);
    const std::string whole = StreamBytes(stream);
    // Starts behind the 12-byte header, because a cut inside the signature is reported as an
    // invalid signature, which the header test covers. At 12 the header still promises nine blocks
    // and none follows.
    for (size_t cut = 12; cut < whole.size(); ++cut) {
        auto parser = MakeOwned<TCVASEParser>();
        EXPECT_THROW(LoadBytes(whole.substr(0, cut), [&](TStream* s) { parser->LoadFromStream(s); }), EReadError)
            << "cut at " << cut;
    }
}

TEST(SwatchFiles, ForgedASECountsAreRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"block count", ASEHeader(0xFFFFFFFF).Bytes},
        {"block count beyond the bytes", ASEHeader(1000).Block(0xC002, BigEndian()).Bytes},
        {"body length", ASEHeader(1).Word(0x0001).Long(0x7FFFFFF0).Text("abc").Bytes},
        {"name length", ASEHeader(1).Block(0xC001, BigEndian().Word(0xFFFF).Word('A')).Bytes},
        {"colour values", ASEHeader(1).Block(0x0001, BigEndian().Name(u"x").Text("CMYK").Float(1)).Bytes},
    };
    for (const Case& c : cases) {
        // The call gives back a text that is empty when the body returned true within the limit of
        // 1 << 20 = 1048576. A reader that reserved room for 0xFFFFFFFF blocks or a body of
        // 0x7FFFFFF0 bytes would run into that limit before it noticed the missing data.
        const std::string problem = testkit::RunWithAllocationLimit(
            [&] {
                auto parser = MakeOwned<TCVASEParser>();
                try {
                    LoadBytes(c.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
                } catch (const EReadError&) {
                    // One palette is allowed, since a group may have been started before its name
                    // proves too short. More than one would mean that the forged count was
                    // followed.
                    return parser->Palettes()->Count() <= 1;
                }
                // Loading without an error counts as a failure here.
                return false;
            },
            1 << 20);
        EXPECT_EQ(problem, "") << c.What;
    }
}

// An entry is five words, ten bytes, whatever the space is. Components a space does not use are
// passed as zero.
BigEndian ACOEntry(uint16_t space, uint16_t w1, uint16_t w2, uint16_t w3, uint16_t w4) {
    BigEndian b;
    b.Word(space).Word(w1).Word(w2).Word(w3).Word(w4);
    return b;
}

TEST(SwatchFiles, ACOVersionOneColourSpaces) {
    struct Case {
        const char* Space;
        // The scales differ by space. RGB, HSB and the CMYK of space 2 run to 65535, while Lab
        // lightness, gray and the CMYK of space 9 run to 10000. The two CMYK forms also count in
        // opposite directions: in space 2 a 65535 is full ink, in space 9 a 0 is. So 10000, 0,
        // 5000, 10000 means no cyan, full magenta, half yellow and no black, which gives FF 00 80.
        BigEndian Entry;
        // Worked values: 32768 x 255 / 65535 is just over 127.5 and gives 0x80. Hue 21845 is a
        // third of a turn, green. For the pale blue the saturation is slightly over a half, so red
        // and green come to just under 127.5 and give 0x7F.
        uint32_t Color;
    } cases[] = {
        {"RGB", ACOEntry(0, 65535, 32768, 0, 0), 0xFFFF8000},
        {"HSB pure red", ACOEntry(1, 0, 65535, 65535, 0), 0xFFFF0000},
        {"HSB half-bright red", ACOEntry(1, 0, 65535, 32768, 0), 0xFF800000},
        {"HSB green", ACOEntry(1, 21845, 65535, 65535, 0), 0xFF00FF00},
        {"HSB full turn", ACOEntry(1, 65535, 65535, 65535, 0), 0xFFFF0000},
        {"HSB pale blue", ACOEntry(1, 43690, 32768, 65535, 0), 0xFF7F7FFF},
        {"HSB white", ACOEntry(1, 12345, 0, 65535, 0), 0xFFFFFFFF},
        {"HSB black", ACOEntry(1, 12345, 65535, 0, 0), 0xFF000000},
        {"CMYK", ACOEntry(2, 0, 65535, 65535, 0), 0xFFFF0000},
        {"Lab white", ACOEntry(7, 10000, 0, 0, 0), 0xFFFFFFFF},
        {"Lab black", ACOEntry(7, 0, 0, 0, 0), 0xFF000000},
        {"grayscale", ACOEntry(8, 5000, 0, 0, 0), 0xFF808080},
        {"second CMYK", ACOEntry(9, 10000, 0, 5000, 10000), 0xFFFF0080},
        {"unknown", ACOEntry(3, 65535, 65535, 65535, 65535), 0xFF000000},
    };
    for (const Case& c : cases) {
        BigEndian file;
        // The smallest version-1 file: version, a count of one and the entry.
        file.Word(1).Word(1).Text(c.Entry.Bytes);
        auto parser = MakeOwned<TCVACOParser>();
        LoadBytes(file.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
        ASSERT_EQ(parser->Palettes()->Count(), 1);
        ASSERT_EQ(parser->Palettes()->Items(0)->Items()->Count(), 1) << c.Space;
        TCVPaletteItem* item = parser->Palettes()->Items(0)->Items()->Items(0);
        EXPECT_EQ(item->Color(), c.Color) << c.Space;
        // A version-1 section has no room for names, so the name stays empty.
        EXPECT_EQ(item->ItemName(), "");
    }
    // Lab's a and b are signed: a negative a leans to green.
    BigEndian file;
    // The cast wraps -6000 to 59536, the same 16 bits. A reader that took the word as unsigned
    // would see a large positive a and lean to red.
    file.Word(1).Word(1).Text(ACOEntry(7, 5000, static_cast<uint16_t>(-6000), 0, 0).Bytes);
    auto parser = MakeOwned<TCVACOParser>();
    LoadBytes(file.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
    TCVPaletteItem* green = parser->Palettes()->Items(0)->Items()->Items(0);
    // The margin of 40 checks the direction clearly without fixing exact Lab results.
    EXPECT_GT(green->Green(), green->Red() + 40);
}

TEST(SwatchFiles, ACOVersionTwoNamesWin) {
    BigEndian file;
    // The version-1 section comes first and holds the same two colours without names.
    file.Word(1).Word(2).Text(ACOEntry(0, 65535, 0, 0, 0).Bytes).Text(ACOEntry(0, 0, 0, 65535, 0).Bytes);
    file.Word(2).Word(2);
    // Behind the entry stand a zero word, the count of units and the units. The count of 4
    // includes the terminating zero, which the reader keeps in the name.
    file.Text(ACOEntry(0, 65535, 0, 0, 0).Bytes).Word(0).Word(4).Word('R').Word('e').Word('d').Word(0);
    // This name has no terminator, so its count of 2 covers just the two characters. They come
    // back as UTF-8.
    file.Text(ACOEntry(0, 0, 0, 65535, 0).Bytes).Word(0).Word(2).Word(0x00DF).Word(0x2603);
    auto parser = MakeOwned<TCVACOParser>();
    LoadBytes(file.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
    TCVPaletteItems* items = parser->Palettes()->Items(0)->Items();
    ASSERT_EQ(items->Count(), 2) << "the version-2 colours replace the version-1 ones";
    EXPECT_EQ(items->Items(0)->ItemName(), std::string("Red\0", 4));
    EXPECT_EQ(items->Items(0)->Color(), 0xFFFF0000u);
    EXPECT_EQ(items->Items(1)->ItemName(), "ß☃");
    EXPECT_EQ(items->Items(1)->Color(), 0xFF0000FFu);

    // A file that holds only a version-2 section is read the same way.
    BigEndian only;
    only.Word(2).Word(1).Text(ACOEntry(0, 0, 65535, 0, 0).Bytes).Word(0).Word(1).Word('G');
    // The same parser is used again, so this also shows that a load replaces the earlier palette.
    LoadBytes(only.Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
    // Fetched anew, because the earlier pointer belongs to the palettes of the previous load.
    items = parser->Palettes()->Items(0)->Items();
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Items(0)->ItemName(), "G");
    EXPECT_EQ(items->Items(0)->Color(), 0xFF00FF00u);

    // An unknown first version gives one empty palette.
    LoadBytes(BigEndian().Word(5).Word(1).Bytes, [&](TStream* s) { parser->LoadFromStream(s); });
    ASSERT_EQ(parser->Palettes()->Count(), 1);
    EXPECT_EQ(parser->Palettes()->Items(0)->Items()->Count(), 0);
}

TEST(SwatchFiles, ACOWritesEveryColourTwiceWithoutAlphaAndReadsBack) {
    auto writer = MakeOwned<TCVACOParser>();
    FillTwoPalettes(writer->Palettes());
    TMemoryStream stream;
    writer->SaveToStream(&stream);
    const std::string bytes = StreamBytes(stream);
    // Version 1: 4 bytes and 10 per colour; then version 2 with the names.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\5", 4));
    // An 8-bit channel is widened by repeating its byte: FF becomes 0xFFFF, and in the next entry
    // 33 becomes 0x3333.
    EXPECT_EQ(bytes.substr(4, 10), ACOEntry(0, 0xFFFF, 0, 0, 0).Bytes);
    EXPECT_EQ(bytes.substr(14, 10), ACOEntry(0, 0x3333, 0x6666, 0x9999, 0).Bytes) << "alpha is dropped";
    // The second section starts at 4 + 5 x 10 = 54.
    EXPECT_EQ(bytes.substr(54, 4), std::string("\0\2\0\5", 4));

    auto reader = MakeOwned<TCVACOParser>();
    stream.SetPosition(0);
    reader->LoadFromStream(&stream);
    TCVPaletteItems* items = reader->Palettes()->Items(0)->Items();
    // The format has no groups, so both palettes end up in one: 3 + 2 = 5 colours. Index 4 is
    // therefore the second colour of the second palette.
    ASSERT_EQ(items->Count(), 5);
    EXPECT_EQ(items->Items(1)->ItemName(), "Grün");
    EXPECT_EQ(items->Items(1)->Color(), 0xFF336699u);
    EXPECT_EQ(items->Items(4)->ItemName(), "Teal");
    EXPECT_EQ(items->Items(4)->Color(), 0xFF008080u);
}

TEST(SwatchFiles, ACOCutShortOrForgedRaisesAReadError) {
    auto writer = MakeOwned<TCVACOParser>();
    FillTwoPalettes(writer->Palettes());
    TMemoryStream stream;
    writer->SaveToStream(&stream);
    const std::string whole = StreamBytes(stream);
    // Inside either section; a cut right after the first section (and one odd byte more) leaves a file with
    // version 1 only.
    for (size_t cut = 2; cut < whole.size(); ++cut) {
        if (cut == 54 || cut == 55) continue;
        auto parser = MakeOwned<TCVACOParser>();
        EXPECT_THROW(LoadBytes(whole.substr(0, cut), [&](TStream* s) { parser->LoadFromStream(s); }), EReadError)
            << "cut at " << cut;
    }
    const std::string forged[] = {
        BigEndian().Word(1).Word(0xFFFF).Text(ACOEntry(0, 1, 2, 3, 4).Bytes).Bytes,
        BigEndian().Word(2).Word(1).Text(ACOEntry(0, 1, 2, 3, 4).Bytes).Word(0).Word(0xFFFF).Word('x').Bytes,
    };
    // The first promises 65535 colours and holds one. The second promises a name of 65535 units
    // and holds one.
    for (const std::string& bytes : forged) {
        const std::string problem = testkit::RunWithAllocationLimit(
            [&] {
                auto parser = MakeOwned<TCVACOParser>();
                try {
                    LoadBytes(bytes, [&](TStream* s) { parser->LoadFromStream(s); });
                } catch (const EReadError&) {
                    return true;
                }
                return false;
            },
            1 << 20);
        EXPECT_EQ(problem, "");
    }
}

TEST(SwatchFiles, PaletteListFilesAndImports) {
    testkit::TempDir dir;
    auto source = MakeOwned<TCVPalettes>();
    FillTwoPalettes(source.get());
    source->SaveToFile(dir.File("two.ase"));
    auto aco = MakeOwned<TCVACOParser>();
    // Two palettes are put in, but the .aco file will give back a single one.
    FillTwoPalettes(aco->Palettes());
    aco->SaveToFile(dir.File("My Colours.aco"));

    auto list = MakeOwned<TCVPalettes>();
    // A marker that must be gone after the load, while the imports further down have to leave the
    // existing palettes alone.
    list->Add()->SetPaletteName("old");
    list->LoadFromFile(dir.File("two.ase"));
    ASSERT_EQ(list->Count(), 2) << "loading replaces the palettes";
    EXPECT_EQ(list->Items(1)->PaletteName(), "Kühl ☃");
    EXPECT_EQ(list->Items(0)->Items()->Items(1)->Color(), 0xFF336699u) << "the list is written with RGB colours";

    list->ImportASE(dir.File("two.ase"));
    list->ImportACO(dir.File("My Colours.aco"));
    // Two loaded, two from the .ase and one from the .aco make five.
    ASSERT_EQ(list->Count(), 5) << "imports append";
    EXPECT_EQ(list->Items(2)->PaletteName(), "Warm");
    ASSERT_EQ(list->Items(2)->Items()->Count(), 3);
    EXPECT_EQ(list->Items(2)->Items()->Items(0)->ItemName(), "Red");
    // The same file was read twice, so palettes 0 and 2 agree in name and colours. The GUID has to
    // tell them apart and must not be taken over from the first.
    EXPECT_NE(list->Items(2)->GUID(), list->Items(0)->GUID());
    EXPECT_FALSE(list->Items(2)->GUID().empty());
    EXPECT_EQ(list->Items(4)->PaletteName(), "My Colours") << "an .aco palette is named after its file";
    EXPECT_EQ(list->Items(4)->Items()->Count(), 5);

    auto parser = MakeOwned<TCVASEParser>();
    EXPECT_THROW(parser->LoadFromFile(dir.File("missing.ase")), EFOpenError);
}

} // namespace
} // namespace zf

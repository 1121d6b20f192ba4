// Maker notes by maker and signature, built byte by byte: the offset shift another program's rewrite leaves
// (tag 59933), a DNG's "MakN" copy with the offset of its source file, Nikon notes holding a whole TIFF,
// Minolta and Sony kinds, Casio with and without "QVC", Pentax's "AOC" header; and a cut note of every maker,
// which reads nothing and leaves the rest of the file readable.

#include <gtest/gtest.h>

#include <algorithm>

#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "rtl/variant.h"
#include "testkit/run_tool.h"

namespace zf::metatest {
namespace {

std::string Text(TTifTag* tag) { return tag ? Trim(VarToStr(tag->Value())) : "<none>"; }

Bytes Joined(const std::string& head, const Bytes& tail) {
    Bytes b(head.begin(), head.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// A maker-note directory of one SHORT tag 7 = 42 and one ASCII tag 8 whose 12 bytes lie at valueOffset (as
// the note stores it); the text follows the directory when placeValue.
Bytes NoteDirectory(bool big, uint32_t valueOffset, bool placeValue = true) {
    ByteWriter w(big);
    w.U16(2).Entry(7, 3, 1, big ? 42u << 16 : 42u).Entry(8, 2, 12, valueOffset).U32(0);
    if (placeValue) w.Text(std::string("value text\0\0", 12));
    return w.Get();
}

class MakerNotes : public TifFileTest {
protected:
    // A TIFF with Make in IFD0 and the note (and any further EXIF entries) in the EXIF directory.
    Bytes NoteFile(bool big, const std::string& make, const Bytes& note, std::vector<TiffEntry> exif = {}) {
        TiffBuilder b(big);
        b.Dir({b.Ascii(271, make), b.Pointer(34665, 1)}, true);
        exif.insert(exif.begin(), b.Undefined(37500, note));
        b.Dir(exif, false);
        return b.Build();
    }
};

TEST_F(MakerNotes, DialectsByMakerAndSignature) {
    // Canon: offsets count from the TIFF header; tag 59933 says the values moved 4096 bytes on.
    Bytes canonNote = NoteDirectory(false, 0xDEADBEEF, false);
    Bytes canon = NoteFile(false, "canon", canonNote, {{59933, 9, 1, {0x00, 0x10, 0, 0}}});
    const Bytes marker{0xEF, 0xBE, 0xAD, 0xDE};
    const auto at = std::search(canon.begin(), canon.end(), marker.begin(), marker.end());
    ASSERT_NE(at, canon.end());
    const uint32_t stored = static_cast<uint32_t>(canon.size()) + 16;
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(stored >> (8 * i));
    canon.resize(stored + 4096, 0);
    const std::string moved("moved text\0\0", 12);
    canon.insert(canon.end(), moved.begin(), moved.end());

    // A DNG keeps a NEF's note behind "Adobe" "MakN": Motorola order, offsets from 20 - 1000 = -980.
    const Bytes dngNote = NoteDirectory(true, 20 + 30 + 980);
    ByteWriter makn(true);
    makn.Text(std::string("Adobe\0MakN", 10)).U32(static_cast<uint32_t>(6 + dngNote.size())).Text("MM").U32(1000);
    Bytes privateData = makn.Get();
    privateData.insert(privateData.end(), dngNote.begin(), dngNote.end());
    TiffBuilder dng(false);
    dng.Dir({dng.Ascii(271, "NIKON CORPORATION"), {50740, 1, static_cast<uint32_t>(privateData.size()), privateData}},
            true);

    TiffBuilder embedded(true);
    embedded.Dir({embedded.Short(2, 400)}, true);
    const Bytes sonyNote = Joined(std::string("SONY DSC \0\0\0", 12), NoteDirectory(false, 30));  // offsets count from behind the header

    struct Case {
        const char* name;
        Bytes file;
        const char* type;   // IFDType
        int tags;           // tags read
        const char* value;  // tag 8, or tag 2 for the embedded TIFF
    };
    const Case cases[] = {
        {"canon.tif", canon, "", 2, "moved text"},
        {"nikon.dng", dng.Build(), "2", 2, "value text"},
        {"type3.nef", NoteFile(false, " NIKON CORPORATION ", Joined(std::string("Nikon\0\2\0\0\0", 10), embedded.Build())),
         "3", 1, ""},
        {"type1.nef", NoteFile(false, "NIKON", Joined(std::string("Nikon\0\1\0", 8), NoteDirectory(false, 0))), "1",
         2, ""},
        {"minolta.mrw", NoteFile(false, "Minolta", Joined("MLY", NoteDirectory(false, 0))), "1", 0, "<none>"},
        {"konica.jpg.tif", NoteFile(false, "KONICA MINOLTA", NoteDirectory(true, 0)), "5", 2, ""},
        {"sony.arw", NoteFile(false, "SONY", sonyNote), "DSC", 2, "value text"},
        {"sony.sr2", NoteFile(false, "SONY", sonyNote), "", 0, "<none>"},
        {"sony.srf", NoteFile(false, "SONY", sonyNote), "", 0, "<none>"},
        {"casio.tif", NoteFile(false, "CASIO COMPUTER CO.,LTD.", NoteDirectory(true, 0)), "1", 2, ""},
        {"qvc.tif", NoteFile(false, "CASIO", Joined(std::string("QVC\0\0\0", 6), NoteDirectory(true, 0))), "2", 2, ""},
        {"pentax.pef", NoteFile(false, "PENTAX", Joined(std::string("AOC\0MM", 6), NoteDirectory(true, 6 + 30))), "", 2,
         "value text"},
        {"ricoh.tif", NoteFile(false, "RICOH", Joined(std::string("PENTAX \0II", 10), NoteDirectory(false, 10 + 30))),
         "", 2, "value text"},
        {"fuji.raf.tif", NoteFile(true, "FUJIFILM", Joined(std::string("FUJIFILM\x0C\0\0\0", 12), NoteDirectory(false, 12 + 30))),
         "", 2, "value text"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.file);
        auto tif = Load(path);
        if (c.tags == 2) {
            // exiftool finds the same directory in the fixture (it leaves value offsets to its own rules).
            const std::string seen = testkit::RunTool("exiftool -v3 '" + path + "' 2>&1");
            EXPECT_NE(seen.find("MakerNotes directory with 2 entries"), std::string::npos) << c.name << "\n" << seen;
        }
        EXPECT_EQ(tif->MakerNotes()->IFDType(), c.type) << c.name;
        EXPECT_EQ(tif->MakerNotes()->Tags()->Count(), c.tags) << c.name;
        if (c.tags == 0) continue;
        EXPECT_EQ(Text(tif->MakerNotes()->FindTag(std::string(c.name) == "type3.nef" ? 2 : 7)),
                  std::string(c.name) == "type3.nef" ? "400" : "42")
            << c.name;
        if (*c.value) {
            EXPECT_EQ(Text(tif->MakerNotes()->FindTag(8)), c.value) << c.name;
        }
    }
    auto type3 = Load(Write("type3b.nef", cases[2].file));
    EXPECT_EQ(type3->MakerNotes()->IFDByteOrder(), tboMotorola);
    auto konica = Load(Write("konica2.tif", cases[5].file));
    EXPECT_EQ(konica->MakerNotes()->IFDByteOrder(), tboMotorola);
}

TEST_F(MakerNotes, ACutNoteOfAnyMakerReadsNothingAndTheFileStillLoads) {
    const char* const makers[] = {"Canon",  "OLYMPUS",   "CASIO", "FUJIFILM", "SEIKO EPSON", "SANYO", "LEICA",
                                  "Panasonic", "PENTAX", "RICOH", "Minolta",  "KONICA",      "SONY",  "NIKON",
                                  "Some Maker"};
    // Headers of each kind with a directory that claims 200 entries and stops.
    const std::string heads[] = {"", std::string("OLYMP\0\1\0", 8), std::string("QVC\0\0\0", 6),
                                 std::string("FUJIFILM\x0C\0\0\0", 12), std::string("AOC\0II", 6),
                                 std::string("PENTAX \0II", 10), std::string("SONY DSC \0\0\0", 12),
                                 std::string("Nikon\0\2\0\0\0II*\0\x08\0\0\0", 18), std::string("Nikon\0\1\0", 8)};
    for (const char* make : makers)
        for (const std::string& head : heads)
            for (size_t cut : {size_t(1), head.size(), head.size() + 2, head.size() + 7}) {
                Bytes note = Joined(head, {200, 0, 7, 0, 3, 0, 1, 0, 0, 0});
                note.resize(std::min(note.size(), cut));
                if (note.empty()) continue;
                const Bytes file = NoteFile(false, make, note, {TiffBuilder(false).Short(34855, 400)});
                auto tif = Load(Write("cut.tif", file));
                EXPECT_EQ(tif->MakerNotes()->Tags()->Count(), 0) << make << " " << head.size() << " " << cut;
                EXPECT_EQ(Text(tif->ExifIFD()->FindTag(34855)), "400") << make;
            }
}

} // namespace
} // namespace zf::metatest

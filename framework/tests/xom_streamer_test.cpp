/*
 * Saves notes and lists of notes through their streamers, compares the output byte for byte with
 * the Free Pascal component format or its text form, and loads it back. The helpers at the top
 * build the expected binary records by hand, so the layout checks do not lean on the writer under
 * test. The usual path is to fill a note, create a streamer for it, save, then load into a fresh
 * note through a second streamer and compare. Targets go to a work folder, while a private
 * temporary folder shows whether a save left anything behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "component_stream_fixtures.h"
#include "fs_recording_file_system.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/xom_class.h"
#include "framework/xom_streamer.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "safe_file_fixture.h"
#include "testkit/pascal_reference.h"
#include "testkit/write_contract.h"

namespace zf {

namespace {

using testkit::PrivateTempFolder;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

class TNote : public TXOMObject {
    ZF_CLASS(TNote, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    int32_t Count() const { return FCount; }
    void SetCount(int32_t value) { FCount = value; }

private:
    std::string FTitle;
    // Starts equal to the published default: a record leaves Count out when it is 0, and a fresh
    // note reading that record must still end up with 0.
    int32_t FCount = 0;
};

const std::string GUID1 = "0123456789abcdef0123456789abcdef";
const std::string GUID2 = "fedcba9876543210fedcba9876543210";

// --- bytes of the binary form ---
std::string Str(const std::string& s) {
    // One length byte, then the characters: "GUID" gives 04 47 55 49 44. Texts over 255 characters
    // would wrap the length.
    return std::string(1, static_cast<char>(s.size())) + s;
}
std::string AnsiValue(const std::string& s) {
    return "\x06" + Str(s);
}
// Tag 18, a four-byte character count with the low byte first, then two bytes per character: "Ann"
// gives 12 03 00 00 00 41 00 6E 00 6E 00. The zero after each character is correct for ASCII texts
// alone.
std::string WideValue(const std::string& ascii) {
    std::string r = "\x12";
    uint32_t n = static_cast<uint32_t>(ascii.size());
    for (int i = 0; i < 4; ++i)
        r += static_cast<char>((n >> (8 * i)) & 0xFF);
    for (char ch : ascii) {
        r += ch;
        r += '\0';
    }
    return r;
}
// Tag 2 and one signed byte, so v has to lie in -128..127.
std::string Int8Value(int v) {
    return std::string("\x02") + static_cast<char>(v);
}
// The explicit length is needed, as a literal starting with a zero byte would otherwise give an
// empty string. The byte closes a property list, a collection or the list of child components,
// depending on where it stands.
const std::string End("\x00", 1);

TNote* MakeNote(TNote* note, const std::string& guid, const std::string& name, const std::string& title,
                int count) {
    note->SetGUID(guid);
    note->SetName(name);
    note->SetTitle(title);
    note->SetCount(count);
    return note;
}

// Compares the values a file carries; Marked is left out because it is not saved.
void ExpectSameNote(TNote* actual, TNote* expected) {
    EXPECT_EQ(actual->GUID(), expected->GUID());
    EXPECT_EQ(actual->Name(), expected->Name());
    EXPECT_EQ(actual->Title(), expected->Title());
    EXPECT_EQ(actual->Count(), expected->Count());
}

class XOMStreamer : public ::testing::Test {
protected:
    testkit::TempDir FWork;
    PrivateTempFolder FTemp;
};

} // namespace

// Registration order is record order: the expected bytes hold the inherited GUID and Name, then
// Title, then Count. Swapping the two lines would change the file layout. Default(0) makes the
// writer omit a Count of 0.
ZF_PUBLISHED(TNote) {
    c.Property("Title", &TNote::Title, &TNote::SetTitle);
    c.Property("Count", &TNote::Count, &TNote::SetCount).Default(0);
}

TEST_F(XOMStreamer, ObjectFileHasTheStreamerLayout) {
    auto note = MakeOwned<TNote>();
    MakeNote(note.get(), GUID1, "Ann", "Hello", 3);
    // Marked is never written.
    note->SetMarked(true);
    // Signature, class name, empty component name, then one record per property under its path
    // from the streamer. The first closing byte ends the properties, the second the empty list of
    // child components.
    const std::string expected = "TPF0" + Str("TXOMObjectStreamer") + Str("") + //
                                 Str("XOMObject.GUID") + AnsiValue(GUID1) +     //
                                 Str("XOMObject.Name") + WideValue("Ann") +     //
                                 Str("XOMObject.Title") + AnsiValue("Hello") +  //
                                 Str("XOMObject.Count") + Int8Value(3) + End + End;

    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    EXPECT_EQ(streamer->Owner(), nullptr);
    EXPECT_EQ(streamer->XOMObject(), note.get());
    const std::string file = FWork.File("note.obj");
    streamer->SaveToFile(file, StreamFormatBinary);
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});

    auto loaded = MakeOwned<TNote>();
    // This streamer is destroyed at the end of the statement while loaded lives on, so a streamer
    // must not free the object it was created for.
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(loaded.get()))
        ->LoadFromFile(file, StreamFormatBinary);
    ExpectSameNote(loaded.get(), note.get());
    EXPECT_FALSE(loaded->Marked());
}

TEST_F(XOMStreamer, SavingAFileKeepsTheWriteContract) {
    // Objects, lists and settings files are saved through the streamer's SaveToFile.
    const std::string title(200, 't');
    auto save = [](const std::string& path, const std::string& text) {
        auto note = MakeOwned<TNote>();
        MakeNote(note.get(), GUID1, "Ann", text, 3);
        Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(note.get()))->SaveToFile(path, StreamFormatBinary);
        return true; // a save that fails raises
    };
    testkit::TWriterUnderTest writer;
    writer.Name = "TXOMBaseStreamer::SaveToFile";
    writer.TargetName = "note.obj";
    // Old and new content are both complete notes that differ in the title alone, which is how
    // ReadBack tells them apart.
    writer.MakeOld = [save](const std::string& path) { save(path, "Old"); };
    writer.Write = [save, title](const std::string& target) { return save(target, title); };
    // An empty result means the new note was read back whole; any other text describes the
    // mismatch.
    writer.ReadBack = [title](const std::string& file) -> std::string {
        auto loaded = MakeOwned<TNote>();
        Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(loaded.get()))->LoadFromFile(file, StreamFormatBinary);
        return loaded->Title() == title && loaded->Count() == 3 ? "" : "our reader reads " + loaded->Title();
    };
    testkit::ExpectWriteContract(writer);
}

TEST_F(XOMStreamer, ListFileHasTheStreamerLayout) {
    auto list = MakeOwned<TXOMClass>(TNote::StaticClass(), nullptr, "Notes");
    // The first item has Count 0, the second an empty title, and neither has a name, so each
    // record below holds just two properties. The casts hold because the list was created for the
    // class of TNote.
    MakeNote(static_cast<TNote*>(list->Add()), GUID1, "", "a", 0);
    MakeNote(static_cast<TNote*>(list->Add()), GUID2, "", "", 7);
    // Item records are a list of the item's properties, with paths relative to the item.
    const std::string item1 = "\x01" + Str("GUID") + AnsiValue(GUID1) + Str("Title") + AnsiValue("a") + End;
    const std::string item2 = "\x01" + Str("GUID") + AnsiValue(GUID2) + Str("Count") + Int8Value(7) + End;
    // Tag 14 opens the collection, and tag 1 opens each item. The file therefore ends in four zero
    // bytes, closing the second item, the collection, the properties and the child components.
    const std::string collection = "\x0E" + item1 + item2 + End;
    const std::string expected =
        "TPF0" + Str("TXOMClassStreamer") + Str("") + Str("XOMClass") + collection + End + End;

    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(list.get()));
    EXPECT_EQ(streamer->XOMClass(), list.get());
    const std::string file = FWork.File("notes.lst");
    streamer->SaveToFile(file, StreamFormatBinary);
    EXPECT_EQ(ReadFileBytes(file), expected);

    auto loaded = MakeOwned<TXOMClass>(TNote::StaticClass(), nullptr, "Loaded");
    Owned<TXOMClassStreamer>(TXOMClassStreamer::CreateFor(loaded.get()))
        ->LoadFromFile(file, StreamFormatBinary);
    ASSERT_EQ(loaded->Count(), 2);
    ExpectSameNote(static_cast<TNote*>(loaded->Items(0)), static_cast<TNote*>(list->Items(0)));
    ExpectSameNote(static_cast<TNote*>(loaded->Items(1)), static_cast<TNote*>(list->Items(1)));
    EXPECT_EQ(loaded->Name(), "Loaded"); // the list's own properties are not in the file
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
}

// Free Pascal's writer, given components of the same shape, writes the same bytes.
TEST_F(XOMStreamer, LayoutMatchesFreePascal) {
    // Published order, defaults and streamer class names have to mirror the C++ side, since they
    // decide the bytes. Marked is declared stored False so that it stays out of the stream even
    // when True.
    const char* declarations = R"(
type
  TNote = class(TCollectionItem)
  private
    FGUID, FTitle: string; FName: WideString; FMarked: Boolean; FCount: Integer;
  published
    property GUID: string read FGUID write FGUID;
    property Name: WideString read FName write FName;
    property Marked: Boolean read FMarked write FMarked stored False;
    property Title: string read FTitle write FTitle;
    property Count: Integer read FCount write FCount default 0;
  end;
  TXOMObjectStreamer = class(TComponent)
  private
    FObj: TNote;
  published
    property XOMObject: TNote read FObj write FObj;
  end;
  TXOMClassStreamer = class(TComponent)
  private
    FList: TCollection;
  published
    property XOMClass: TCollection read FList write FList;
  end;

procedure Dump(C: TComponent);
var S: TMemoryStream; i: Integer;
begin
  S := TMemoryStream.Create;
  S.WriteComponent(C);
  for i := 0 to S.Size - 1 do Write(IntToHex(PByte(S.Memory)[i], 2));
  Writeln;
  S.Free;
end;

var N: TNote; L: TCollection; O: TXOMObjectStreamer; C: TXOMClassStreamer;
)";
    const char* statements = R"(
  N := TNote.Create(nil);
  N.GUID := '0123456789abcdef0123456789abcdef'; N.Name := 'Ann'; N.Marked := True; N.Title := 'Hello';
  N.Count := 3;
  O := TXOMObjectStreamer.Create(nil); O.XOMObject := N;
  Dump(O);
  L := TCollection.Create(TNote);
  N := TNote(L.Add); N.GUID := '0123456789abcdef0123456789abcdef'; N.Title := 'a';
  N := TNote(L.Add); N.GUID := 'fedcba9876543210fedcba9876543210'; N.Count := 7;
  C := TXOMClassStreamer.Create(nil); C.XOMClass := L;
  Dump(C);
)";
    // The program prints one line of hex per dumped component, the object first and the list
    // second.
    std::istringstream out(testkit::RunPascal(testkit::PascalProgram(statements, declarations)));
    std::string objectHex, listHex;
    std::getline(out, objectHex);
    std::getline(out, listHex);

    auto note = MakeOwned<TNote>();
    MakeNote(note.get(), GUID1, "Ann", "Hello", 3);
    note->SetMarked(true);
    auto objectStream = MakeOwned<TMemoryStream>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(note.get()))->SaveToStream(objectStream.get());
    // Free Pascal writes wide texts with the unicode tag (21) where this system's streams use the wide tag
    // (18), as the object file layout above shows.
    std::string pascalObject = Unhex(objectHex);
    // Length byte, 14 path characters and tag make 16 bytes, so the tag sits 15 bytes after the
    // start of the match. The count and characters behind it are the same in both forms, so
    // replacing this one byte is enough.
    const std::string nameRecord = Str("XOMObject.Name") + "\x15";
    ASSERT_NE(pascalObject.find(nameRecord), std::string::npos);
    pascalObject[pascalObject.find(nameRecord) + nameRecord.size() - 1] = vaWString;
    EXPECT_EQ(StreamBytes(objectStream.get()), pascalObject);

    auto list = MakeOwned<TXOMClass>(TNote::StaticClass(), nullptr, "Notes");
    MakeNote(static_cast<TNote*>(list->Add()), GUID1, "", "a", 0);
    MakeNote(static_cast<TNote*>(list->Add()), GUID2, "", "", 7);
    auto listStream = MakeOwned<TMemoryStream>();
    Owned<TXOMClassStreamer>(TXOMClassStreamer::CreateFor(list.get()))->SaveToStream(listStream.get());
    // Both items have empty names, so no wide text is written and no tag needs replacing.
    EXPECT_EQ(StreamBytes(listStream.get()), Unhex(listHex));
}

TEST_F(XOMStreamer, TextFormatIsCrLfLinesAndReadsBack) {
    auto note = MakeOwned<TNote>();
    // The apostrophe has to be doubled in the text form and become a single one again on reading.
    MakeNote(note.get(), GUID1, "Ann", "it's", 3);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    const std::string file = FWork.File("note.txt");
    streamer->SaveToFile(file, StreamFormatText);
    const std::string text = ReadFileBytes(file);
    EXPECT_EQ(text, "object TXOMObjectStreamer\r\n"
                    "  XOMObject.GUID = '" +
                        GUID1 +
                        "'\r\n"
                        "  XOMObject.Name = 'Ann'\r\n"
                        "  XOMObject.Title = 'it''s'\r\n"
                        "  XOMObject.Count = 3\r\n"
                        "end\r\n");
    EXPECT_EQ(streamer->AsString(), text);
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});

    // Lines may come back with other line ends; they are joined with CR LF again.
    auto loaded = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer> reader(TXOMObjectStreamer::CreateFor(loaded.get()));
    reader->LoadFromFile(file, StreamFormatText);
    ExpectSameNote(loaded.get(), note.get());
    std::string unixText = text;
    std::erase(unixText, '\r');
    WriteFileBytes(file, unixText);
    auto again = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(again.get()))
        ->LoadFromFile(file, StreamFormatText);
    ExpectSameNote(again.get(), note.get());

    // The text form is read through the active file system, as every other file access.
    fstest::TActiveRecorder recorder;
    auto viaRecorder = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(viaRecorder.get()))
        ->LoadFromFile(file, StreamFormatText);
    ExpectSameNote(viaRecorder.get(), note.get());
    // The recorder was created after the earlier loads, so these calls stem from the last one.
    EXPECT_TRUE(recorder->Called("WideFileOpen"));
    EXPECT_TRUE(recorder->Called("WideFileRead"));
}

TEST_F(XOMStreamer, OtherFormatsDoNothing) {
    auto note = MakeOwned<TNote>();
    MakeNote(note.get(), GUID1, "Ann", "Hello", 3);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    const std::string file = FWork.File("note.obj");
    streamer->SaveToFile(file, 2);
    EXPECT_FALSE(std::filesystem::exists(file));
    streamer->SaveToFile(file, StreamFormatBinary);
    // The changed title shows whether a load took place, so it must survive formats -1 and 2. The
    // last load brings "Hello" back, which also proves that saving with format 7 left the file as
    // it was.
    note->SetTitle("changed");
    streamer->LoadFromFile(file, -1);
    streamer->LoadFromFile(file, 2);
    EXPECT_EQ(note->Title(), "changed");
    streamer->SaveToFile(file, 7);
    streamer->LoadFromFile(file, StreamFormatBinary);
    EXPECT_EQ(note->Title(), "Hello");
}

TEST_F(XOMStreamer, MissingFilesAndUnreadableContentRaise) {
    auto note = MakeOwned<TNote>();
    MakeNote(note.get(), GUID1, "Ann", "Hello", 3);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    // A missing file fails on opening in either format. The junk file opens, then fails in the
    // reader of the chosen format, each with its own exception type.
    EXPECT_THROW(streamer->LoadFromFile(FWork.File("missing"), StreamFormatBinary), EFOpenError);
    EXPECT_THROW(streamer->LoadFromFile(FWork.File("missing"), StreamFormatText), EFOpenError);
    WriteFileBytes(FWork.File("junk"), "this is no component stream");
    EXPECT_THROW(streamer->LoadFromFile(FWork.File("junk"), StreamFormatBinary), EReadError);
    EXPECT_THROW(streamer->LoadFromFile(FWork.File("junk"), StreamFormatText), EParserError);
    // None of the four failed loads may have touched the object.
    EXPECT_EQ(note->Title(), "Hello");
}

TEST_F(XOMStreamer, UnknownPropertiesAreSkipped) {
    auto note = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    // Three lines cannot be applied: an unknown property, a text for an integer, and a path that
    // starts at no property of the streamer. Each is passed over without ending the load, so Title
    // is set and Count keeps its 0.
    streamer->FromString("object TXOMObjectStreamer\n"
                         "  XOMObject.Retired = 5\n"
                         "  XOMObject.Title = 'kept'\n"
                         "  XOMObject.Count = 'not a number'\n"
                         "  Elsewhere.Width = 1\n"
                         "end\n");
    EXPECT_EQ(note->Title(), "kept");
    EXPECT_EQ(note->Count(), 0);
}

TEST_F(XOMStreamer, StreamsMemoryAtThePositionOthersWhole) {
    auto note = MakeOwned<TNote>();
    MakeNote(note.get(), GUID1, "Ann", "Hello", 3);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(note.get()));
    auto plain = MakeOwned<TMemoryStream>();
    streamer->SaveToStream(plain.get());
    const std::string objectBytes = StreamBytes(plain.get());
    // Null streams are accepted in both directions without raising.
    streamer->SaveToStream(nullptr);
    streamer->LoadFromStream(nullptr);

    // A memory stream is written at, and read from, its position.
    auto memory = MakeOwned<TStringStream>("leading bytes|and the rest");
    // "leading bytes|" has 14 characters, so writing starts right behind the bar. The object is
    // longer than the 12 characters of "and the rest" and overwrites them all.
    memory->SetPosition(14);
    streamer->SaveToStream(memory.get());
    EXPECT_EQ(memory->DataString(), "leading bytes|" + objectBytes);
    // Saving moved the position past the object, so it is set back before loading.
    memory->SetPosition(14);
    auto fromMemory = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(fromMemory.get()))->LoadFromStream(memory.get());
    ExpectSameNote(fromMemory.get(), note.get());

    // Any other stream gets the object appended at its end and is read from its start.
    const std::string file = FWork.File("stream.bin");
    {
        WriteFileBytes(file, "abc");
        auto out = MakeOwned<TFileStream>(file, fmOpenReadWrite);
        // The object must land behind the three existing bytes although the stream was not
        // positioned there. Leaving the block closes the file before its bytes are checked.
        streamer->SaveToStream(out.get());
    }
    EXPECT_EQ(ReadFileBytes(file), "abc" + objectBytes);
    WriteFileBytes(file, objectBytes + "trailing bytes");
    auto in = MakeOwned<TFileStream>(file, fmOpenRead);
    // Position 20 lies inside the object, so the load works only by going back to the start. It
    // must also stop at the end of the object and ignore the trailing bytes.
    in->SetPosition(20);
    auto fromFile = MakeOwned<TNote>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(fromFile.get()))->LoadFromStream(in.get());
    ExpectSameNote(fromFile.get(), note.get());
}

TEST_F(XOMStreamer, LoadSaveComponentCarriesADataObject) {
    auto source = MakeOwned<TNote>();
    MakeNote(source.get(), GUID1, "Ann", "Hello", 3);
    auto carrier = MakeOwned<TXOMBaseLoadSaveComponent>();
    // The object is published as DataObject, which becomes the first part of each property path,
    // as XOMObject does with the streamer.
    carrier->SetDataObject(source.get());
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), carrier.get());
    const std::string bytes = StreamBytes(stream.get());
    EXPECT_NE(bytes.find(Str("DataObject.Title") + AnsiValue("Hello")), std::string::npos);

    auto target = MakeOwned<TNote>();
    // The same component now points at an empty note, so reading fills target and leaves source
    // for the comparison.
    carrier->SetDataObject(target.get());
    stream->SetPosition(0);
    ReadComponent(stream.get(), carrier.get());
    ExpectSameNote(target.get(), source.get());
}

} // namespace zf

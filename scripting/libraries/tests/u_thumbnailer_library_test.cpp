// uThumbnailer: a script keeps a picture's thumbnail in a store file and gets its bytes back unchanged,
// kinds are one character, and a store of another kind than SQLite refuses to open without touching a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/store/thumbnailer.h"
#include "rtl/memory_stream.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Drives TThumbnailer from scripts and checks the outcome from outside, through the raw file bytes
// and the sqlite3 tool. The store is a file in the fixture's temporary directory, opened by a
// script or by C++ and then lent to the script. The default store kind and password are
// program-wide variables that scripts can set, and a script's new TThumbnailer takes its kind from
// them, so they are put back after each test.
class UThumbnailerLibrary : public ::testing::Test {
protected:
    // What a script assigns to these variables outlives the script, so without the reset a later
    // test in the same process would be refused when it opens its store.
    void TearDown() override {
        DefaultThumbsDBType = tdtSQLite;
        DefaultThumbsDBPwd.clear();
    }
    testkit::TempDir FDir;
    // Members are initialised in declaration order, so FDir has to stay above this line. Naming
    // the path does not create the file, which the refusal tests rely on.
    std::string FStore = FDir.File("thumbs.db");
};

TEST_F(UThumbnailerLibrary, AThumbnailWrittenByScriptReadsBackByteForByteAndIsDeleted) {
    const std::string fixture = FDir.File("fixture.jpg");
    testkit::MustRunTool("convert -size 40x30 gradient:red-blue '" + fixture + "'");
    const std::string bytes = testkit::ReadFileBytes(fixture);
    TMemoryStream picture;
    // The write leaves the stream's position at its end, yet the test expects the whole picture to
    // be stored.
    picture.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    const std::string copy = FDir.File("copy.jpg");
    // 'TX' is found because the first character alone decides the kind, here T, while 'M' was
    // never stored. Back and the copy file take the two ways out of the store, into a stream and
    // into a file.
    auto lines = RunScript(R"(uses Classes, uThumbnailer;
var T: TThumbnailer; Back: TMemoryStream;
begin
  T := TThumbnailer.Create(nil);
  T.OpenDatabase(')" + FStore + R"(');
  WriteLn(T.IsOpen);
  WriteLn(T.StoreImageType('{g}', 'T', True, Picture));
  WriteLn(T.ImageTypeExists('{g}', 'TX'));
  WriteLn(T.ImageTypeExists('{g}', 'M'));
  WriteLn(T.SizeOfImageType('{g}', 'T'));
  Back := TMemoryStream.Create;
  WriteLn(T.LoadImageType('{g}', 'T', Back));
  WriteLn(Back.Size);
  WriteLn(T.SaveImageTypeToFile('{g}', 'T', ')" + copy + R"('));
  WriteLn(T.DatabaseFileName = ')" + FStore + R"(');
  Back.Free;
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Picture", &picture, BoundClass("Classes", "tmemorystream")); });
    const std::string size = std::to_string(bytes.size());
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "FALSE", size, "TRUE", size, "TRUE", "TRUE"}));
    EXPECT_EQ(testkit::ReadFileBytes(copy), bytes);
    // Reading the row with a separate tool shows that the kind is kept as the single letter T and
    // the blob has the full length, independently of the class under test.
    EXPECT_EQ(testkit::Sqlite3(FStore, "select GUID, ImageType, length(cvData) from cvThumb"), "{g}|T|" + size);

    // A second script opens the same file, so the thumbnail must have outlived the first one.
    // 'Tail' counts as T and deletes the entry, which is why deleting 'T' next returns FALSE.
    lines = RunScript(R"(uses uThumbnailer;
var T: TThumbnailer;
begin
  T := TThumbnailer.Create(nil);
  T.OpenDatabase(')" + FStore + R"(');
  WriteLn(T.DeleteImageType('{g}', 'Tail'));
  WriteLn(T.DeleteImageType('{g}', 'T'));
  WriteLn(T.CheckIntegrity);
  T.CloseDatabase;
  WriteLn(T.Connected);
  T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "FALSE", "TRUE", "FALSE"}));
    EXPECT_EQ(testkit::Sqlite3(FStore, "select count(*) from cvThumb"), "0");
}

TEST_F(UThumbnailerLibrary, AnotherKindOfStoreOrAPasswordIsNotSupportedAndTouchesNoFile) {
    std::vector<std::string> lines;
    // Creating the object with an unsupported kind succeeds and DBType prints its ordinal, 2; the
    // refusal comes from OpenDatabase, after both lines are out.
    EXPECT_EQ(ScriptError(R"(uses uThumbnailer;
var T: TThumbnailer;
begin
  DefaultThumbsDBType := tdtPostgreSQL;
  DefaultThumbsServerPort := '5432';
  WriteLn(DefaultThumbsServerPort);
  T := TThumbnailer.Create(nil);
  WriteLn(T.DBType);
  T.OpenDatabase(')" + FStore + R"(');
end.)",
                          &lines),
              "Thumbnail databases of the kind tdtPostgreSQL are not supported: only SQLite files are");
    EXPECT_EQ(lines, (std::vector<std::string>{"5432", "2"}));
    EXPECT_FALSE(fs::exists(FStore));
    // The kind must be SQLite again, or the next script would be stopped by the kind and never
    // reach the password check.
    DefaultThumbsDBType = tdtSQLite;

    EXPECT_EQ(ScriptError(R"(uses uThumbnailer;
var T: TThumbnailer;
begin
  DefaultThumbsDBPwd := 'hunter2';
  WriteLn('[' + DefaultThumbsDBPwd + ']');
  T := TThumbnailer.Create(nil);
  T.OpenDatabase(')" + FStore + R"(');
end.)",
                          &lines),
              "Thumbnail databases with a password are not supported");
    EXPECT_EQ(lines, (std::vector<std::string>{"[]"})) << "the password is never read back";
    // The assignment did reach the program, although the script reads its own value back as an
    // empty text.
    EXPECT_EQ(DefaultThumbsDBPwd, "hunter2");
    EXPECT_FALSE(fs::exists(FStore));
}

TEST_F(UThumbnailerLibrary, KindsAreOneCharacterAndTheFileNameIsReadOnly) {
    TThumbnailer store;
    store.Open(FStore);
    TatClass* cls = BoundClass("uThumbnailer", "tthumbnailer");
    // Lends the already open store to a script under the name Store, so these scripts neither
    // create nor open one.
    auto withStore = [&](TatPascalScripter& s) { s.AddObject("Store", &store, cls); };
    EXPECT_EQ(ScriptError("uses uThumbnailer; begin Store.ImageTypeExists('{g}', ''); end.", nullptr, withStore),
              "A thumbnail kind is one character, not an empty text");
    EXPECT_NE(ScriptError("uses uThumbnailer; begin Store.DatabaseFileName := 'x.db'; end.", nullptr, withStore)
                  .find("cannot be written"),
              std::string::npos);
    // With no object to list into, the call must end as a script error instead of reaching the
    // store's C++ code with a null pointer.
    EXPECT_EQ(ScriptError("uses uThumbnailer; begin Store.EnumThumbnails(nil, 'T'); end.", nullptr, withStore),
              "Object expected but nil found");
}

} // namespace
} // namespace zf

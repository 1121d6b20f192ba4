// Batch runs against a real catalog: results registered as versions and filed under the run's placeholder,
// the placeholder version processed in place of its main picture, a rename followed by the record, the
// record of an overwritten file removed, and result files imported with their XMP.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/tests/catalog_fixture.h"
#include "effects/batch/batch_processor.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "framework/log.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/trace.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The macro units (rename masks expand through them) with a catalog registered for the test's thread.
class CatalogBatch : public TMacroTest {
protected:
    // Pictures are drawn through the kit's canvas, as in the program.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    void SetUp() override {
        TMacroTest::SetUp();
        InitEffectCaptions();
        OpenThreadCatalog(FCatalog, FThumbs, FDbFile, FPics.File("thumbs.db"));
    }
    void TearDown() override {
        // The processor goes before the catalog closes, because its script objects can refer to
        // that catalog; the rest is undone in the reverse order of SetUp.
        FBatch.reset();
        CloseThreadCatalog(FCatalog, FThumbs);
        DoneEffectCaptions();
        TMacroTest::TearDown();
    }
    // The name may hold a subfolder, which is created first. Tests that compare files byte by byte
    // pass different colours, so that the content tells which source a result came from.
    std::string Jpeg(const std::string& name, const char* colour = "red") {
        fs::create_directories(fs::path(FPics.File(name)).parent_path());
        const std::string file = FPics.File(name);
        testkit::MustRunTool(std::string("convert -size 16x12 xc:") + colour + " '" + file + "'");
        return file;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, so the file name is
    // added to the message to explain the failures that may follow.
    void Catalogue(const std::string& file) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        ASSERT_TRUE(AddFile2(FCatalog.get(), file, item.get(), false)) << file;
    }
    // Writes the placeholder's row straight into the store, with the GUID doubling as its name, so
    // tests can use readable keys such as {Web}.
    void PlaceHolder(const std::string& guid, TCatalogPlaceHolderType type) {
        auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
        holder->SetGUID(guid);
        holder->SetPlaceHolder(guid);
        holder->SetPlaceHolderType(type);
        StorePlaceHolderRow(FCatalog->Store(), holder->RowValues());
    }
    // Every entry the run leaves in its log becomes a test failure, so this suits only runs
    // expected to succeed. A test that wants a failing picture calls ApplyToFiles itself.
    void Run(std::initializer_list<std::string> files) {
        auto list = MakeOwned<TStringList>();
        for (const auto& file : files) list->Add(file);
        FBatch->ApplyToFiles(list.get(), nullptr, true);
        for (int i = 0; i < FBatch->Log()->Count(); ++i) ADD_FAILURE() << FBatch->Log()->Items(i)->LogText();
    }
    // Asks the database file by its path rather than through FCatalog, so the answers show what
    // was really stored and not what the catalog object holds in memory.
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FDbFile, sql); }
    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must stay the first member: FDbFile is initialised from it, and as members are destroyed in
    // reverse order, the folder outlives the catalog, the thumbnailer and the batch.
    testkit::TempDir FPics;
    std::string FDbFile = FPics.File("cat.db");
    Owned<TCatalog> FCatalog;
    Owned<TThumbnailer> FThumbs;
    Owned<TBatchEffectProcessor> FBatch = MakeOwned<TBatchEffectProcessor>();
};

TEST_F(CatalogBatch, ResultsBecomeVersionsFiledUnderTheTargetPlaceHolder) {
    PlaceHolder("{Web}", vptWebDisplay);
    const std::string a = Jpeg("pics/a.jpg"), b = Jpeg("pics/b.jpg", "blue");
    Catalogue(a); // b has no record yet: the run adds it
    const std::string out = FPics.File("out");
    FBatch->SetOutputFolder(out);
    FBatch->SetStoreResultsAsVersion(true);
    FBatch->SetTargetPlaceHolderGUID("{Web}");
    Run({a, b});
    EXPECT_EQ(Sql("select FileName from cvCatalogItem order by FileName;"), "a.jpg\nb.jpg");
    // Each line joins a version to its main picture and to its folder. The 2 at the end is the
    // placeholder type that came with {Web}; the run without a known placeholder further down
    // yields 0 there.
    EXPECT_EQ(Sql("select i.FileName || ' ' || f.FilePath || ' ' || v.PlaceHolderType from cvImageVersion v "
                  "join cvCatalogItem i on i.GUID = v.MainImageGUID join cvFilePath f on f.GUID = v.PathGUID "
                  "order by i.FileName;"),
              "a.jpg " + out + " 2\nb.jpg " + out + " 2");
    EXPECT_EQ(Sql("select count(*) from cvVersionPlaceHolder where PlaceHolderGUID = '{Web}';"), "2");

    // A target placeholder the catalog does not have: versions all the same, filed nowhere.
    const std::string c = Jpeg("pics/c.jpg", "green");
    // The output folder and the switch for versions are still set from the first run; only the
    // target changes.
    FBatch->SetTargetPlaceHolderGUID("{Missing}");
    Run({c});
    // The type column may be null for a version that was filed nowhere, and in SQL a null would
    // turn the whole joined text into null, hence the coalesce.
    EXPECT_EQ(Sql("select v.FileName || ' ' || coalesce(v.PlaceHolderType, 0) from cvImageVersion v "
                  "where v.FileName = 'c.jpg';"),
              "c.jpg 0");
    // Still the two rows of a.jpg and b.jpg: the version of c.jpg added none.
    EXPECT_EQ(Sql("select count(*) from cvVersionPlaceHolder;"), "2");
}

TEST_F(CatalogBatch, WithoutResultsAsVersionsTheRunAddsNothing) {
    const std::string a = Jpeg("pics/a.jpg"), b = Jpeg("pics/b.jpg", "blue");
    Catalogue(a);
    FBatch->SetOutputFolder(FPics.File("out"));
    // Importing is switched on by itself, to show that it does not register results from an output
    // folder when they are not stored as versions.
    FBatch->SetImportOutputFiles(true);
    Run({a, b});
    // Shows that the run did handle b.jpg, so its missing record below is not the result of a
    // skipped picture.
    EXPECT_TRUE(fs::exists(FPics.File("out/b.jpg")));
    EXPECT_EQ(Sql("select FileName from cvCatalogItem;"), "a.jpg");
    EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "0");
}

TEST_F(CatalogBatch, ThePlaceHoldersVersionIsProcessedInsteadOfItsMainPicture) {
    PlaceHolder("{Print}", vptPrint);
    const std::string main = Jpeg("pics/m.jpg"), print = Jpeg("pics/m_print.jpg", "blue");
    auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
    // Fills the holder from the stored row, since the version added next is to be filed under it.
    ASSERT_TRUE(QueryPlaceHolderCounts(FCatalog.get(), "{Print}", holder.get(), false));
    ASSERT_TRUE(AddVersionOfFile(FCatalog.get(), main, print, holder.get()));
    FBatch->SetOutputFolder(FPics.File("out"));
    FBatch->SetUsePlaceHolder(true);
    FBatch->SetPlaceHolderGUID("{Print}");
    Run({main});
    // The run has no effects, so the result is a plain copy and can be compared byte by byte. The
    // blue print version was written under its own name, although the red main picture was the one
    // listed.
    EXPECT_EQ(Bytes(FPics.File("out/m_print.jpg")), Bytes(print));
    EXPECT_FALSE(fs::exists(FPics.File("out/m.jpg")));
    // Without the switch, or with a placeholder the catalog lacks, the picture itself.
    FBatch->SetPlaceHolderGUID("{Missing}");
    // The switch is still on here, so this covers the placeholder that the catalog lacks. The
    // earlier check that out/m.jpg did not exist makes its appearance now the work of this run.
    Run({main});
    EXPECT_EQ(Bytes(FPics.File("out/m.jpg")), Bytes(main));
}

TEST_F(CatalogBatch, AnInPlaceRenameMovesTheRecordAndTheOverwrittenFilesRecordGoes) {
    const std::string a = Jpeg("pics/a.jpg"), taken = Jpeg("pics/taken.jpg", "blue");
    Catalogue(a);
    Catalogue(taken);
    // Both the GUID and the bytes are taken before the run, because afterwards neither the record
    // nor the file can be found under the name a.jpg.
    const std::string guidOfA = Sql("select GUID from cvCatalogItem where FileName = 'a.jpg';");
    const std::string bytesOfA = Bytes(a);
    TEffectObject* rename = FBatch->Effects()->AddEffect(efRename);
    rename->RenameSettings()->SetUnique(false);
    // The mask names a file that already exists, so the rename has to replace it; the overwrite
    // policy below allows that without a question.
    rename->RenameSettings()->SetMask("taken.jpg");
    FBatch->SetOverwritePolicy(boYes);
    Run({a});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(Bytes(taken), bytesOfA);
    // One line proves two things: the record of a.jpg kept its GUID under the new name, and the
    // record that taken.jpg had is gone.
    EXPECT_EQ(Sql("select GUID || ' ' || FileName from cvCatalogItem;"), guidOfA + " taken.jpg");
}

TEST_F(CatalogBatch, ImportedResultsBringTheirXMPIntoTheCatalog) {
    const std::string a = Jpeg("pics/a.jpg");
    // The title is put into the file before the run, and the picture is never catalogued by the
    // test, so the record found later was created by the run.
    testkit::MustRunTool("exiftool -q -overwrite_original -XMP-dc:Title=Harbour '" + a + "'");
    // In place the result is the picture itself: no version, but its XMP is imported.
    FBatch->SetStoreResultsAsVersion(true);
    FBatch->SetImportOutputFiles(true);
    Run({a});
    EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "0");
    auto item = MakeOwned<TCatalogItem>(nullptr);
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(a);
    picture->UpdateFileInfo(false);
    // The lookup goes by the picture's file, so the item needs its name and file information set
    // first.
    ASSERT_TRUE(FindCatalogItemForFile(FCatalog.get(), picture.get(), item.get(), false));
    EXPECT_TRUE(HasCatalogXMP(FCatalog.get(), item.get()));
    // The run left the title in the file as well; the line break belongs to the output of
    // exiftool.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title '" + a + "'"), "Harbour\n");
}

TEST_F(CatalogBatch, AnEditedResultIsWrittenAndRegisteredAsAVersion) {
    const std::string a = Jpeg("pics/a.jpg");
    const std::string out = FPics.File("out");
    FBatch->Effects()->AddEffect(efFlipHorizontal);
    FBatch->SetOutputFolder(out);
    FBatch->SetStoreResultsAsVersion(true);
    Run({a});
    // djpeg decodes the whole result and its error stream is merged into the output, so an empty
    // answer means that it decoded without a warning.
    EXPECT_EQ(testkit::RunTool("djpeg -outfile /dev/null '" + out + "/a.jpg' 2>&1"), "");
    EXPECT_EQ(Sql("select i.FileName || ' ' || f.FilePath || '/' || v.FileName from cvImageVersion v "
                  "join cvCatalogItem i on i.GUID = v.MainImageGUID join cvFilePath f on f.GUID = v.PathGUID;"),
              "a.jpg " + out + "/a.jpg");
    // The run's script objects: the options, the catalog and the batch itself.
    ASSERT_NE(FBatch->ScriptObjects()->FindObject("Batcher"), nullptr);
    // Pointers are compared, so a script reaches this very processor and this very catalog rather
    // than copies.
    EXPECT_EQ(FBatch->ScriptObjects()->FindObject("Batcher")->ObjectRef(), FBatch.get());
    ASSERT_NE(FBatch->ScriptObjects()->FindObject("Catalog"), nullptr);
    EXPECT_EQ(FBatch->ScriptObjects()->FindObject("Catalog")->ObjectRef(), FCatalog.get());
    EXPECT_NE(FBatch->ScriptObjects()->FindObject("Options"), nullptr);
}

TEST_F(CatalogBatch, ARedateOfTheRecordsOwnFileIsStoredInTheRecord) {
    const std::string a = Jpeg("pics/a.jpg");
    testkit::MustRunTool("exiftool -q -overwrite_original '-AllDates=2020:05:01 10:00:00' '" + a + "'");
    Catalogue(a);
    // strftime reads a bare number as a Julian day, and the offset moves the stored day count onto
    // that scale: 43952 + 2415018.5 = 2458970.5, which is midnight of 2020-05-01.
    const std::string date = "select strftime('%Y-%m-%d %H:%M', DateTimeStamp + 2415018.5) from cvCatalogItem;";
    const std::string before = Sql(date);
    TEffectObject* redate = FBatch->Effects()->AddEffect(efRedate);
    redate->RedateSettings()->SetExifShiftHours(1);
    // A copy in an output folder is redated; the record of the source keeps its date.
    FBatch->SetOutputFolder(FPics.File("out"));
    Run({a});
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -DateTimeOriginal '" + FPics.File("out/a.jpg") + "'"),
              "2020:05:01 11:00:00\n");
    // Compared with the value read before the run, so the check holds whatever date the record was
    // given when it was added.
    EXPECT_EQ(Sql(date), before);
    // In place the record follows its file.
    FBatch->SetOutputFolder("");
    // The first run changed only the copy, so the source still says 10:00 and one more shift gives
    // 11:00, not 12:00.
    Run({a});
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -DateTimeOriginal '" + a + "'"), "2020:05:01 11:00:00\n");
    EXPECT_EQ(Sql(date), "2020-05-01 11:00");
}

TEST_F(CatalogBatch, TracingFollowsEveryPictureAndEveryFailureAndTheCatalogsWrites) {
    const std::string a = Jpeg("pics/a.jpg");
    const std::string broken = FPics.File("pics/broken.jpg");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // batch opens the file.
    std::ofstream(broken) << "not a picture";
    // Must outlive the sink's use of it: the sink writes into this local stream until it is taken
    // off again after the run.
    TMemoryStream stream;
    auto* sink = Create<TTraceSink>();
    sink->SetStream(&stream);
    SetTraceSink(sink);
    // The line break in the caption is deliberate. One kind of trace line shows it replaced by a
    // space, the other keeps it as it is, and both are looked for below.
    FBatch->SetCaptionText("Flip\r\nall");
    FBatch->Effects()->AddEffect(efFlipHorizontal);
    FBatch->SetOutputFolder(FPics.File("out"));
    FBatch->SetStoreResultsAsVersion(true);
    auto list = MakeOwned<TStringList>();
    list->Add(a);
    list->Add(broken);
    // Called directly instead of through Run, which would report the expected log entry of the
    // broken picture as a failure.
    FBatch->ApplyToFiles(list.get(), nullptr, true);
    SetTraceSink(nullptr);
    const std::string trace(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    // Each text is searched for on its own, so the order of the trace lines is not checked; a
    // missing one is printed together with the whole trace.
    for (const std::string& line : std::vector<std::string>{"Batch: Flip all - ", a + ": Start handling", a + ": End handling",
                                    broken + ": Start handling", broken + ": End handling",
                                    "uEffectProcessor - ", "Batch Flip\r\nall: " + broken + ": ",
                                    "uCatalog - ", "StoreItemToDataBase " + a + " "})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    // Only the broken file is logged; the good picture before it leaves no entry.
    EXPECT_EQ(FBatch->Log()->Count(), 1);
}

} // namespace
} // namespace zf

// Sidecar names: where a picture's XMP is read from and written to, and the names that sidecar patterns
// give the companions of a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/image_item.h"
#include "model/options.h"
#include "model/sidecars.h"
#include "model/tests/model_fixture.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// Puts small real files into the fixture's folder, wraps their paths in picture items and compares
// the sidecar names those items and the patterns produce. Name building is tested on paths alone,
// while rules that depend on a read-only or existing file get one from Touch. PublicOptions and
// TravelMode are program-wide and are put back by the tests that set them. SidecarExtensions is
// shared too, and the last test rebuilds part of it, which changes its order.
class Sidecars : public TModelTest {
protected:
    // Missing parent folders are made first, since opening a stream does not create them. The
    // stream is a temporary that closes at the end of its statement, so the byte is written before
    // the write permission is taken away.
    std::string Touch(const std::string& name, bool readOnly = false) {
        const std::string path = FDir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "x";
        if (readOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        return path;
    }
    // The path need not exist, and an empty one is allowed; the caller owns the item.
    Owned<TImageItem> Item(const std::string& path) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(path);
        return item;
    }
};

TEST_F(Sidecars, XMPNamesForReadingAndWriting) {
    // A raw file takes its base name plus .xmp, but .lzn keeps its type in the name: scan.lzn
    // gives scan_lzn.xmp. A JPEG carries its own metadata, so it is read and written itself unless
    // it is read-only, when only the writing moves to b.xmp. With xfmNone the write name is empty,
    // yet reading still names the picture.
    const struct {
        const char* File;
        bool ReadOnly;
        TXMPFileMethod Method;
        const char* Read;  // name part of XMPFileName
        const char* Write; // name part of XMPFileNameSave
    } cases[] = {
        {"IMG_1.CR2", false, xfmAuto, "IMG_1.xmp", "IMG_1.xmp"},
        {"scan.lzn", false, xfmAuto, "scan_lzn.xmp", "scan_lzn.xmp"},
        {"a.jpg", false, xfmAuto, "a.jpg", "a.jpg"},
        {"b.jpg", true, xfmAuto, "b.jpg", "b.xmp"},
        {"c.jpg", false, xfmSidecar, "c.xmp", "c.xmp"},
        {"d.jpg", false, xfmNone, "d.jpg", ""},
    };
    auto options = MakeOwned<TOptions>();
    // PublicOptions does not own the object, so it must be cleared before options goes out of
    // scope. Changing the method on options in the loop takes effect through this pointer.
    PublicOptions = options.get();
    for (const auto& c : cases) {
        options->SetXMPFileMethod(c.Method);
        auto item = Item(Touch(c.File, c.ReadOnly));
        const std::string read = item->XMPFileName();
        const std::string write = item->XMPFileNameSave();
        EXPECT_EQ(std::filesystem::path(read).filename().string(), c.Read) << c.File;
        EXPECT_EQ(write.empty() ? "" : std::filesystem::path(write).filename().string(), std::string(c.Write))
            << c.File;
        // The comparison above looks at the name part only; this one makes sure the target lies
        // beside the picture. An empty write name has no folder to compare.
        if (!write.empty()) {
            EXPECT_EQ(std::filesystem::path(write).parent_path(), FDir.Path()) << c.File;
        }
    }
    PublicOptions = nullptr;
}

TEST_F(Sidecars, AMissingMediumHasNoXMP) {
    auto item = Item("");
    EXPECT_EQ(item->XMPFileName(), "");
    TravelMode = true;
    // The file is really there, so the empty answer comes from TravelMode and not from a missing
    // picture.
    auto away = Item(Touch("away.jpg"));
    EXPECT_EQ(away->XMPFileName(), "");
    TravelMode = false;
}

TEST_F(Sidecars, PatternNames) {
    // An extension without placeholders replaces the picture's own, so .THM turns a.CR2 into
    // a.THM. Otherwise the placeholders are filled in whatever their case, and the picture's
    // extension goes in without its dot: %filename_%FILEEXTENSION.preview in .\_PhotoNinja makes
    // b.ORF into _PhotoNinja/b_ORF.preview.
    const struct {
        const char* Extension;
        const char* Path;
        const char* Picture;
        const char* Sidecar;
    } cases[] = {
        {"%FileName.%FileExtension.cos", ".\\CaptureOne\\Settings", "p/a.NEF", "p/CaptureOne/Settings/a.NEF.cos"},
        {"%FileName.%FileExtension.cos", "./CaptureOne//Settings", "p/a.NEF", "p/CaptureOne/Settings/a.NEF.cos"},
        {".THM", ".", "p/a.CR2", "p/a.THM"},
        {".THM", "", "p/a.CR2", "p/a.THM"},
        {".pp3", ".\\sub", "p/a.CR2", "p/sub/a.pp3"},
        {"%FileName_lzn.jpg", ".\\", "p/a.NEF", "p/a_lzn.jpg"},
        {"%filename_%FILEEXTENSION.preview", ".\\_PhotoNinja", "p/b.ORF", "p/_PhotoNinja/b_ORF.preview"},
    };
    auto list = MakeOwned<TCustomPhantomExtensions>();
    for (const auto& c : cases) {
        TCustomPhantomExtension* pattern = list->AddPhantom("*", c.Extension, c.Path, true);
        // None of these pictures is created, so the name has to come from the path alone.
        EXPECT_EQ(pattern->FileNameFor(FDir.File(c.Picture)), FDir.File(c.Sidecar)) << c.Extension << c.Path;
    }
}

TEST_F(Sidecars, StoredPathsAreNormalised) {
    // Backslashes become slashes and doubled ones collapse: .\a\\b is stored as ./a/b. An empty
    // path becomes ".", while a trailing slash is kept.
    const struct {
        const char* Written;
        const char* Stored;
    } paths[] = {{"", "."}, {".", "."}, {".\\a\\\\b", "./a/b"}, {"./a//b", "./a/b"}, {".\\", "./"}};
    auto list = MakeOwned<TCustomPhantomExtensions>();
    TCustomPhantomExtension* pattern = list->AddPhantom("*", ".x", ".", true);
    for (const auto& p : paths) {
        pattern->SetPhantomPath(p.Written);
        EXPECT_EQ(pattern->PhantomPath(), p.Stored) << p.Written;
    }
}

TEST_F(Sidecars, ApplicabilityOfPatterns) {
    auto list = MakeOwned<TCustomPhantomExtensions>();
    TCustomPhantomExtension* all = list->AddPhantom("*", ".THM", ".", true);
    // An ignored extension overrides the "*" and is compared without regard to case, so .MOV shuts
    // out a.mov.
    all->IgnoreExtensions()->Add(".MOV");
    EXPECT_TRUE(all->IsValidFor("/p/a.jpg"));
    EXPECT_FALSE(all->IsValidFor("/p/a.mov"));

    TCustomPhantomExtension* nef = list->AddPhantom(".NEF", ".XMP", ".", true);
    EXPECT_TRUE(nef->IsValidFor("/p/a.nef"));
    EXPECT_FALSE(nef->IsValidFor("/p/a.jpg"));

    // An XMP pattern for a type that takes its own metadata applies only to a read-only file.
    TCustomPhantomExtension* jpeg = list->AddPhantom(".JPG", ".XMP", ".", true);
    EXPECT_FALSE(jpeg->IsValidFor(Touch("w.jpg")));
    EXPECT_TRUE(jpeg->IsValidFor(Touch("r.jpg", true)));

    TList found;
    // The extension may be given without its dot. Both the "*" pattern and the .NEF one are found;
    // the .JPG one is not, which makes two.
    list->EnumPhantoms("nef", &found);
    EXPECT_EQ(found.Count(), 2);
}

TEST_F(Sidecars, BuiltInPatternsAndExistingSidecars) {
    // The Capture One patterns come six to a picture type, hence exactly 6 for .JPG and a total
    // that divides by 6, whatever the number of types.
    int fixed = 0, captureOne = 0, captureOneJpeg = 0, nks = 0;
    for (int i = 0; i < SidecarExtensions->Count(); ++i) {
        TCustomPhantomExtension* p = SidecarExtensions->Items(i);
        if (p->Fixed()) ++fixed;
        if (p->PhantomPath().find("CaptureOne") != std::string::npos) {
            ++captureOne;
            if (p->FileExtension() == ".JPG") ++captureOneJpeg;
        }
        if (p->PhantomPath() == "./NKS-PARAM") ++nks;
    }
    EXPECT_EQ(fixed, 7);
    EXPECT_EQ(captureOneJpeg, 6);
    EXPECT_GE(captureOne, captureOneJpeg);
    EXPECT_EQ(captureOne % 6, 0);
    EXPECT_EQ(nks, 2);
    // Running the fixed set-up again replaces the fixed patterns only.
    const int count = SidecarExtensions->Count();
    // An unchanged count shows that the seven old fixed patterns left the list as seven new ones
    // came in; merely adding them would make it grow by 7 with each call.
    SidecarExtensions->InitializeFixed();
    EXPECT_EQ(SidecarExtensions->Count(), count);

    const std::string picture = Touch("shot.JPG");
    Touch("shot.THM");
    Touch("CaptureOne/Settings80/shot.JPG.comask");
    Touch("shot.JPG.dop");
    // The last two files must not be found: each fits a sidecar name or folder but belongs to
    // another base name than shot.
    Touch("unrelated.THM");
    Touch("CaptureOne/Settings/other.JPG.cos");
    auto item = Item(picture);
    auto found = MakeOwned<TStringList>();
    item->EnumPhantomFiles(found.get());
    // In list order; the fixed patterns stand last since they were made anew.
    ASSERT_EQ(found->Count(), 3);
    EXPECT_EQ(found->Strings(0), FDir.File("CaptureOne/Settings80/shot.JPG.comask"));
    EXPECT_EQ(found->Strings(1), FDir.File("shot.JPG.dop"));
    EXPECT_EQ(found->Strings(2), FDir.File("shot.THM"));
}

} // namespace
} // namespace zf

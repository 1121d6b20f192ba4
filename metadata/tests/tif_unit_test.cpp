// The metadata unit's shared parts: orientation arithmetic, the settings read at start-up, the cache
// clean-up by file name and the list of containers.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/cache.h"
#include "framework/named_lock.h"
#include "helpers/settings_access.h"
#include "metadata/tif_unit.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The expected points follow from plain arithmetic on the unit square: orientation 6 maps (x, y)
// to (1 - y, x), so (0.25, 0.5) becomes (0.5, 0.25). An orientation outside 1 to 8, here 9, leaves
// the point where it is.
TEST(Orientation, PointsRotationsAndInverses) {
    const struct {
        int Orientation;
        TOrientPoint In;
        TOrientPoint Out;
    } points[] = {
        {6, {0, 0}, {1, 0}}, {6, {0.25f, 0.5f}, {0.5f, 0.25f}}, {2, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {3, {0.25f, 0.5f}, {0.75f, 0.5f}}, {5, {0.25f, 0.5f}, {0.5f, 0.25f}}, {8, {0.25f, 0.5f}, {0.5f, 0.75f}},
        {9, {0.25f, 0.5f}, {0.25f, 0.5f}},
    };
    for (const auto& p : points) {
        const TOrientPoint out = OrientNormalizedPoint(p.Orientation, p.In);
        EXPECT_FLOAT_EQ(out.X, p.Out.X) << p.Orientation;
        EXPECT_FLOAT_EQ(out.Y, p.Out.Y) << p.Orientation;
    }
    // Angle and mirroring are reported separately, and the angle is signed: 1 to 6 gives -90. A
    // start of 0 is treated like 1, so 0 to 8 gives 90.
    const struct {
        int From, To;
        double Angle;
        bool Mirror;
    } changes[] = {{6, 8, 180, false}, {8, 6, 180, false}, {1, 2, 0, true}, {1, 6, -90, false},
                   {5, 1, 90, true},   {0, 8, 90, false}};
    for (const auto& c : changes) {
        double angle;
        bool mirror;
        ExifOrientationChange(c.From, c.To, angle, mirror);
        EXPECT_DOUBLE_EQ(angle, c.Angle) << c.From << "->" << c.To;
        EXPECT_EQ(mirror, c.Mirror) << c.From << "->" << c.To;
    }
    EXPECT_EQ(ValidExifOrientation(9), 0);
    EXPECT_EQ(ValidExifOrientation(8), 8);
    // 8 undoes 6, while 7 undoes itself; the invalid 0 inverts to the normal orientation 1.
    EXPECT_EQ(InverseExifOrientation(6), 8);
    EXPECT_EQ(InverseExifOrientation(7), 7);
    EXPECT_EQ(InverseExifOrientation(0), 1);
    EXPECT_TRUE(OrientationSwapsAxes(5));
    EXPECT_FALSE(OrientationSwapsAxes(4));
}

// A function-local static is built on first call, so the initializer below can use the folder
// during static initialization whatever the order of the globals.
const testkit::TempDir& ConfigHome() {
    static testkit::TempDir dir;
    return dir;
}
// Runs before main, so the variable is set before a test body can look for a configuration folder.
// The bool keeps the result of setenv for the test to assert.
const bool kConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", ConfigHome().Path().c_str(), 1) == 0; }();

TEST(TifUnit, SettingsAreReadOnceAndClamped) {
    ASSERT_TRUE(kConfigHomeSet);
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "bin");
    // The registry service has to exist before its file is chosen and before the settings store is
    // installed; the end of the test takes them down in reverse.
    InitRegistryService({dir.File("bin/zuffalo"), {}, dir.File("") + "/"});
    RegistryService()->SetRegistryFile(dir.File("settings.db"));
    InstallSettingsStore();
    const struct {
        Variant Limit;
        int32_t Expected;
    } limits[] = {{Variant(5000), 2047}, {Variant(-3), 0}, {Variant(12), 12}};
    // Each row passes through the store and ReadTifSettings: 5000 is cut to 2047 and -3 raised to
    // 0, while 0x102 keeps only its low byte, 2. AllowTIFWriting is not written here, so its true
    // is the default.
    for (const auto& l : limits) {
        WriteToRegistry("", "AdditiveTIFWritingSwitchLimitMB", l.Limit);
        WriteToRegistry("", "MetaDataEncoding", Variant(0x102));
        WriteToRegistry("", "UseCanonLensType", Variant(false));
        ReadTifSettings();
        EXPECT_EQ(TifSettings().AdditiveTIFWritingSwitchLimitMB, l.Expected);
        EXPECT_EQ(TifSettings().MetaDataEncoding, 2);
        EXPECT_FALSE(TifSettings().UseCanonLensType);
        EXPECT_TRUE(TifSettings().AllowTIFWriting);
    }
    // TifSettings() is shared by the whole process, so encoding and lens setting are changed back
    // and read again while the store still exists.
    WriteToRegistry("", "MetaDataEncoding", Variant(1));
    WriteToRegistry("", "UseCanonLensType", Variant(true));
    ReadTifSettings();
    ReleaseSettingsStore();
    SetSettingsStoreFactory(nullptr);
    DoneRegistryService();
}

TEST(TifUnit, CacheItemsOfAFileGoWhateverTheLetterCase) {
    InitTifUnit();
    ASSERT_NE(TifCritical(), nullptr);
    EXPECT_EQ(TifCritical()->Name(), "ucvTif.TifCritical");
    auto data = MakeOwned<TMemoryStream>();
    data->WriteBuffer("abc", 3);
    // The item's name holds the picture's path and is separate from its key; the clean-up goes by
    // the name.
    TifCache()->Put("key1", data.get())->SetName("/pics/Photo.JPG");
    TifCache()->Put("key2", data.get())->SetName("/pics/other.jpg");
    EXPECT_TRUE(CleanExifCacheFor("/PICS/photo.jpg"));
    EXPECT_EQ(TifCache()->Count(), 1);
    EXPECT_EQ(TifCache()->FindItem("key1"), nullptr);
    EXPECT_FALSE(CleanExifCacheFor("/pics/none.jpg"));
    DoneTifUnit();
    // The call stays usable after the unit has ended and answers false, although other.jpg was
    // still cached just before.
    EXPECT_FALSE(CleanExifCacheFor("/pics/other.jpg"));
}

TEST(TifUnit, ContainersAreFoundByFileNameWithoutCase) {
    auto model = MakeOwned<TTifModel>();
    TTif* tif = static_cast<TTif*>(model->Tifs()->Add());
    tif->SetFileName("/Pics/A.jpg");
    EXPECT_EQ(model->Tifs()->FindFileName("/pics/a.JPG"), tif);
    EXPECT_EQ(model->Tifs()->FindFileName("/pics/b.jpg"), nullptr);
}

} // namespace
} // namespace zf

// XMP settings, metadata field mappings and value formatting.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "helpers/settings_access.h"
#include "rtl/format_settings.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/value_formatting.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;

namespace {

// The static is created on the first call, so the initializer of kConfigHomeSet can already use
// it, and the directory lasts until the program ends.
const testkit::TempDir& ConfigHome() {
    static testkit::TempDir dir;
    return dir;
}
// Runs during static initialization, so XDG_CONFIG_HOME points into the temporary directory before
// any test starts. The result is kept for a test to assert, and the 1 replaces a value inherited
// from the environment.
const bool kConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", ConfigHome().Path().c_str(), 1) == 0; }();

// A settings file of the test's own.
void UseTestSettings(const testkit::TempDir& dir) {
    std::filesystem::create_directories(dir.Path() / "bin");
    InitRegistryService({dir.File("bin/zuffalo"), {}, dir.File("") + "/"});
    RegistryService()->SetRegistryFile(dir.File("settings.db"));
    InstallSettingsStore();
}

} // namespace

TEST(XmpSettings, FlagsFromTheSettings) {
    ASSERT_TRUE(kConfigHomeSet);
    testkit::TempDir dir;
    UseTestSettings(dir);
    WriteToRegistry("", "AllowXMPWriting", false);
    // With these two keys gone the read has to fall back on its defaults, which are false for
    // AllowRatingUrgency and true for AttributeXMPWriting.
    DeleteFromRegistry("", "AllowRatingUrgency");
    DeleteFromRegistry("", "AttributeXMPWriting");
    WriteToRegistry("", "AllowIPTCDeleting", "yes"); // only true counts as true
    ReadXMPSettings();
    EXPECT_FALSE(AllowXMPWriting);
    EXPECT_TRUE(AttributeXMPWriting);
    EXPECT_FALSE(AllowRatingUrgency);
    EXPECT_FALSE(AllowIPTCDeleting);
    // The second read has to replace the false left by the first one.
    WriteToRegistry("", "AllowXMPWriting", true);
    ReadXMPSettings();
    EXPECT_TRUE(AllowXMPWriting);
    DeleteFromRegistry("", "AllowXMPWriting");
    DeleteFromRegistry("", "AllowIPTCDeleting");
}

TEST(XmpSettings, FileLocations) {
    testkit::TempDir dir;
    UseTestSettings(dir);
    SetXMPFileLocations();
    // The length is checked first because size() - 14 would wrap around for a shorter text and
    // make substr throw.
    EXPECT_TRUE(LocalEditorSchemaFolder.size() > 14 &&
                LocalEditorSchemaFolder.substr(LocalEditorSchemaFolder.size() - 14) == "EditorSchemas/");
    EXPECT_EQ(MetaSchemaModelFile.substr(MetaSchemaModelFile.size() - 17), "/default.cvxmpdef");
    EXPECT_EQ(MetaMappingModelFile.substr(MetaMappingModelFile.size() - 20), "/xmpmapping.cvxmpmap");
    DeleteFromRegistry("", "LastEditorSchema");
    EXPECT_EQ(ReadLastEditorSchema(), LocalEditorSchemaFolder + "default.cvxmpes");
}

TEST(MetaMappings, LookUpsFollowTheList) {
    auto model = MakeOwned<TImageMetaMappingModel>();
    TImageMetaMappings* list = model->Mappings();
    EXPECT_EQ(list->FindByImageField("274"), nullptr);
    TImageMetaMapping* first = list->AddMapping("274", "", "tiff:Orientation");
    // A second mapping for the same image field must not displace the earlier one in lookups.
    list->AddMapping("274", "", "other:Orientation");
    EXPECT_EQ(list->FindByImageField("274"), first);
    TImageMetaMapping* title = list->AddMapping("Title", "uri", "dc:title");
    EXPECT_EQ(list->FindByImageField("274"), first);
    EXPECT_EQ(list->FindByImageField("Title"), title);
    // Field names are matched with regard to case.
    EXPECT_EQ(list->FindByImageField("TITLE"), nullptr);
}

TEST(ValueFormatting, Rationals) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // Precision 10 rounds to tenths, so 2/3 is 6.67 tenths, becomes 7 and shows as "0.7". Text
    // that is not a number comes back trimmed but unformatted.
    const Case decimal[] = {
        {"1/0", "1.0"},   {"10/4", "2.5"}, {"1/3", "0.3"},  {"2/3", "0.7"}, {"4", "4.0"},    {"10/5", "2.0"},
        {" abc ", "abc"}, {"1/x", "1/x"},  {"   ", ""},     {"-10/4", "-2.5"}, {"-1/3", "0.3"},
    };
    for (const Case& c : decimal) EXPECT_EQ(FormatRationalToDecimal(c.value, "%d.%s", 10), c.expected) << c.value;
    // 2.5 is 12.5 fifths and rounds to the even 12, which is 2.4. Since 5 / 10 is 0 no fraction
    // digits are passed, leaving "2.".
    EXPECT_EQ(FormatRationalToDecimal("10/4", "%d.%s", 5), "2.");
    EXPECT_EQ(FormatRationalToDecimal("1/3", "%d.%s", 0), "0."); // no division by zero
    EXPECT_EQ(FormatRationalToDecimal("10/4", "%4d.%s mm", 10), "   2.5 mm");

    // A zero on either side skips the reduction, so 0/5 and 5/0 keep their form.
    const Case normalized[] = {{"4", "4/1"}, {"10/4", "5/2"}, {"0/5", "0/5"}, {"5/0", "5/0"}, {"abc", "abc"}};
    for (const Case& c : normalized) EXPECT_EQ(FormatRationalNormalized(c.value, "%d/%d", 0, 0), c.expected) << c.value;
    // "1.5" passes the number check, but the conversion to a whole number refuses it and the error
    // reaches the caller.
    EXPECT_THROW(FormatRationalToDecimal("1.5/2", "%d.%s", 10), EConvertError);
}

TEST(ValueFormatting, NumbersFollowTheDecimalSeparator) {
    EXPECT_EQ(FormatNumberString("12.9", "%d"), "12");
    EXPECT_EQ(FormatNumberString("-12.9", "%d"), "-12");
    EXPECT_EQ(FormatNumberString("x", "%d"), "x");
    TFormatSettings& settings = DefaultFormatSettings();
    char saved = settings.DecimalSeparator;
    settings.DecimalSeparator = ',';
    // Under a comma separator "12.9" is no longer a number and comes back as it is.
    EXPECT_EQ(FormatNumberString("12.9", "%d"), "12.9");
    EXPECT_EQ(FormatNumberString("12,9", "%d"), "12");
    // The settings are shared by the whole process, so later tests need the old separator back.
    // EXPECT_EQ does not end the test, so a mismatch above still leads here.
    settings.DecimalSeparator = saved;
}

TEST(ValueFormatting, Captions) {
    ValueCaptionsReady = false;
    InitializeValueCaptions();
    EXPECT_TRUE(ValueCaptionsReady);
    EXPECT_EQ(ValueCaptionNotFired, "Not Fired");
    EXPECT_EQ(ValueCaptionSec, "sec");
}

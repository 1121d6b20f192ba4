// The save settings: their values when new, the output format that a plain file name sets, and the
// plug-in settings that copies and component streams carry.
#include "effects/save_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

class SaveSettingsTest : public TModelTest {
protected:
    Owned<TSaveSettings> Settings = MakeOwned<TSaveSettings>(nullptr);

    // Returns the whole content wherever the position stands, since it rewinds first. It leaves
    // the position at the end.
    static std::string Bytes(TMemoryStream* stream) {
        std::string bytes(static_cast<size_t>(stream->Size()), '\0');
        stream->SetPosition(0);
        if (!bytes.empty()) stream->Read(bytes.data(), stream->Size());
        return bytes;
    }
    // Replaces the content and leaves the position at the end, so code that copies the stream has
    // to rewind it or it would carry nothing over.
    static void Fill(TMemoryStream* stream, const std::string& bytes) {
        stream->Clear();
        stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
};

TEST_F(SaveSettingsTest, NewSettingsWriteQualityJpegsWithoutALimit) {
    EXPECT_EQ(Settings->OutputFormat(), ".JPG");
    EXPECT_EQ(Settings->JPGSaveQuality(), 95);
    EXPECT_EQ(Settings->TifCompression(), tcLZW);
    // The limit holds a value even while JPGFileSized is off, so the switch alone tells whether it
    // applies.
    EXPECT_EQ(Settings->JPGMaxFileSize(), 204800u);
    EXPECT_FALSE(Settings->JPGFileSized());
    EXPECT_TRUE(Settings->JPGKeepExif());
    EXPECT_TRUE(Settings->JPGKeepIPTC());
    EXPECT_FALSE(Settings->AllowOverwrite());
    ASSERT_NE(Settings->ICMSettings(), nullptr);
    EXPECT_EQ(Settings->PluginSettingsStream()->Size(), 0);
}

TEST_F(SaveSettingsTest, APlainFileNameChoosesTheOutputFormat) {
    const struct {
        const char* Name;
        const char* Format;
    } cases[] = {
        {"/pictures/out.png", ".PNG"},      // the extension, upper case
        {"%FileName.tif", ".PNG"},          // a mask is expanded later: the format stays
        {"/pictures/no-extension", ".PNG"}, // nothing to take
        {"shot.Tiff", ".TIFF"},
    };
    for (const auto& c : cases) {
        Settings->SetFileName(c.Name);
        EXPECT_EQ(Settings->FileName(), c.Name);
        EXPECT_EQ(Settings->OutputFormat(), c.Format) << c.Name;
    }
}

TEST_F(SaveSettingsTest, CopiesAndStreamsCarryThePluginSettings) {
    // The explicit length keeps the zero byte in the middle, where a C string would end after
    // "plug"; it also takes in the literal's closing zero. Data handled as text anywhere on the
    // way would come out shorter.
    const std::string blob("plug\0in\xff settings", 18);
    Fill(Settings->PluginSettingsStream(), blob);
    Settings->SetJPGSaveQuality(70);
    Settings->SetOutputFormat(".PNG");
    // Set after the format, the name wins: .PNG gives way to .TIF, which is what the copy and the
    // stream must carry.
    Settings->SetFileName("/pictures/a.tif");
    Settings->SetSourceFileName("/pictures/source.jpg");

    auto copy = MakeOwned<TSaveSettings>(nullptr);
    // The old content is longer than the new, so a copy that overwrote without clearing would
    // leave a tail behind.
    Fill(copy->PluginSettingsStream(), "old bytes that must go");
    copy->Assign(Settings.get());
    EXPECT_EQ(Bytes(copy->PluginSettingsStream()), blob);
    EXPECT_EQ(copy->JPGSaveQuality(), 70);
    EXPECT_EQ(copy->FileName(), "/pictures/a.tif");
    EXPECT_EQ(copy->OutputFormat(), ".TIF");
    EXPECT_EQ(copy->SourceFileName(), ""); // the source belongs to one save

    TMemoryStream stream;
    Settings->SaveToStream(&stream);
    auto read = MakeOwned<TSaveSettings>(nullptr);
    // Saving leaves the position at the end; reading has to start at the beginning.
    stream.SetPosition(0);
    read->LoadFromStream(&stream);
    EXPECT_EQ(Bytes(read->PluginSettingsStream()), blob);
    EXPECT_EQ(read->JPGSaveQuality(), 70);
    EXPECT_EQ(read->OutputFormat(), ".TIF");
}

} // namespace
} // namespace zf

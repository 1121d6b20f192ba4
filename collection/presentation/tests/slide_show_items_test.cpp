// Slides, sound files and the slide-show model: defaults, clamping, joined WAVE files, saving and loading,
// the older layout and the self-running file.
#include <gtest/gtest.h>

#include "collection/presentation/slide_show_items.h"
#include "collection/presentation/slide_show_model.h"
#include "framework/compressor.h"
#include "model/image_item.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

using testkit::MustRunTool;
using testkit::ReadFileBytes;
using testkit::TempDir;
using testkit::WriteFileBytes;

// Reads four bytes, lowest first, as a 32-bit number, so the tests can check WAVE headers and the
// self-running file's trailer byte by byte. The offset isn't checked: the caller must know that
// four bytes are there.
uint32_t At32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // Goes from the highest byte down: DC 0B 00 00 passes through 0, 0 and 0x0B to 0x0BDC, which
    // is 3036. The cast to an unsigned byte matters, since a plain char of 0x80 or more may be
    // negative and would fill the upper bits with ones.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// A slide owns its picture item: handing it another frees the one before (the leak checker sees it),
// and the slide's file name follows.
TEST(SlideShowItem, AnotherPictureItemReplacesTheOwnedOne) {
    auto slide = MakeOwned<TSlideShowItem>();
    auto* first = Create<TImageItem>();
    first->SetFileName("/pictures/a.jpg");
    slide->SetImageItem(first);
    slide->SetImageItem(first); // the same item again stays
    EXPECT_EQ(slide->ImageItem(), first);
    EXPECT_EQ(slide->FileName(), "/pictures/a.jpg");
    auto* second = Create<TImageItem>();
    second->SetFileName("/pictures/b.jpg");
    // From here on first is a dangling pointer, as the slide has freed it; only second may be
    // used.
    slide->SetImageItem(second);
    EXPECT_EQ(slide->ImageItem(), second);
    EXPECT_EQ(slide->FileName(), "/pictures/b.jpg");
    // Null is a valid value: it leaves the slide without a picture item, and the file name then
    // reads empty instead of keeping the last one.
    slide->SetImageItem(nullptr);
    EXPECT_EQ(slide->ImageItem(), nullptr);
    EXPECT_EQ(slide->FileName(), "");
}

TEST(SlideShowItem, NewSlideDefaultsAndOverlay) {
    auto slide = MakeOwned<TSlideShowItem>();
    EXPECT_EQ(slide->Effect(), 118);
    EXPECT_EQ(slide->ShowTimeMs(), 2000);
    EXPECT_EQ(slide->EffectSetting(), teOne);
    EXPECT_EQ(slide->CaptionsPosition(), olUpperRight);
    EXPECT_EQ(slide->CaptionsType(), ctNone);
    EXPECT_EQ(slide->CaptionsColor(), 0x800000);
    EXPECT_TRUE(slide->Captions());
    EXPECT_FALSE(slide->ContainsPicture());
    EXPECT_EQ(slide->CaptionList()->Count(), 0);
    EXPECT_FALSE(slide->Overlay());
    // Overlay follows the background colour: setting that one colour turns it on, and another
    // colour turns it off again.
    slide->SetBackground(kSlideOverlayColor);
    EXPECT_TRUE(slide->Overlay());
    slide->SetBackground(0x1FFFFFFE);
    EXPECT_FALSE(slide->Overlay());
    slide->SetOverlay(true);
    EXPECT_EQ(slide->Background(), kSlideOverlayColor);
    // Switching the overlay off sets the background to 0; the 0x1FFFFFFE set before the overlay
    // doesn't come back.
    slide->SetOverlay(false);
    EXPECT_EQ(slide->Background(), 0);

    // A copy carries the picture bytes.
    slide->PictureStream()->WriteBuffer("JPEG", 4);
    auto copy = MakeOwned<TSlideShowItem>();
    copy->Assign(slide.get());
    EXPECT_TRUE(copy->ContainsPicture());
    EXPECT_EQ(copy->PictureStream()->Size(), 4);
}

// The sound file and the model each clamp for themselves, so both run through the same values. The
// model's setter takes an int and clamps before it narrows to the 8-bit field.
TEST(SlideShowSoundFile, VolumeIsClamped) {
    auto sound = MakeOwned<TSlideShowSoundFile>();
    auto model = MakeOwned<TSlideShowModel>();
    EXPECT_EQ(sound->Volume(), 50);
    EXPECT_EQ(model->Volume(), 50);
    // Pairs of input and expected volume: both ends, one value past each, and one in between that
    // must pass unchanged. Only the first pair names its type; the element type is deduced from it
    // and the plain braces convert to it.
    for (auto [in, out] : {std::pair{-5, 0}, {101, 100}, {100, 100}, {0, 0}, {37, 37}}) {
        sound->SetVolume(in);
        model->SetVolume(in);
        EXPECT_EQ(sound->Volume(), out) << in;
        EXPECT_EQ(model->Volume(), out) << in;
    }
    EXPECT_EQ(sound->PlayTime(), 0u);
}

TEST(SlideShowSoundFiles, ListOperations) {
    auto list = MakeOwned<TSlideShowSoundFiles>();
    auto lines = MakeOwned<TStringList>();
    lines->Add("/m/One.wav");
    lines->Add("/m/two words.wav");
    list->ReadFromStrings(lines.get());
    EXPECT_EQ(list->Count(), 2);
    // The lookup ignores case over the whole path, folders included, and returns the list's own
    // item.
    EXPECT_EQ(list->FindFileName("/M/one.WAV"), list->Items(0));
    EXPECT_EQ(list->FindFileName("/m/three.wav"), nullptr);
    // The entry with a blank in it is put in quotes, so that the comma-separated text can be split
    // into the same names again.
    EXPECT_EQ(list->CommaText(), "/m/One.wav,\"/m/two words.wav\"");
    auto names = MakeOwned<TStringList>();
    list->EnumFileNames(names.get());
    ASSERT_EQ(names->Count(), 2);
    // Each name carries its sound file as the attached object, so a caller can get from a name
    // back to the item.
    EXPECT_EQ(names->Objects(1), list->Items(1));
    // A null target is accepted; the call only has to return without failing.
    list->EnumFileNames(nullptr);
}

// Fixture for the tests that need real WAVE files. It makes them with the sox tool, so sox and
// soxi must be installed where these tests run.
class WaveMerge : public ::testing::Test {
protected:
    // A 16-bit sine of `samples` samples.
    std::string Wave(const std::string& name, int rate, int channels, int samples) {
        const std::string path = dir.File(name);
        // The "s" after the length makes sox count samples, not seconds. At 16 bits a mono file of
        // 500 samples holds 1000 data bytes. The path stands in single quotes, so a name must not
        // contain one.
        MustRunTool("sox -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -n -b 16 '" + path +
                    "' synth " + std::to_string(samples) + "s sine 440 2>&1");
        return path;
    }
    // The test framework builds a new fixture for each test, so equal file names such as a.wav in
    // two tests don't meet.
    TempDir dir;
};

TEST_F(WaveMerge, JoinsCanonicalFilesOfOneFormat) {
    auto list = MakeOwned<TSlideShowSoundFiles>();
    const std::string a = Wave("a.wav", 8000, 1, 500), b = Wave("b.wav", 8000, 1, 1000);
    // Makes sure sox wrote the plain 44-byte header, as the offsets below count on it: 44 + 500 *
    // 2 = 1044, and 44 + 1000 * 2 = 2044 for the second file.
    ASSERT_EQ(ReadFileBytes(a).size(), 1044u);
    ASSERT_EQ(ReadFileBytes(b).size(), 2044u);
    list->AddFile(a);
    // The blanks around the name must not keep the file from being found.
    list->AddFile(" " + b + " ");
    const std::string target = dir.File("joined.wav");
    ASSERT_TRUE(list->Merge(target));
    const std::string joined = ReadFileBytes(target);
    // One header and both runs of samples: 44 + 1000 + 2000. The second file's header is dropped.
    ASSERT_EQ(joined.size(), 3044u);
    // The size at offset 4 leaves out the first 8 bytes of the file: 3044 - 8 = 3036. The one at
    // offset 40 counts the sample bytes alone, 1000 + 2000.
    EXPECT_EQ(At32(joined, 4), 3036u);
    EXPECT_EQ(At32(joined, 40), 3000u);
    EXPECT_EQ(joined.substr(44, 1000), ReadFileBytes(a).substr(44));
    // The second file's samples follow the first's directly, at 44 + 1000 = 1044.
    EXPECT_EQ(joined.substr(1044), ReadFileBytes(b).substr(44));
    EXPECT_EQ(MustRunTool("soxi -s '" + target + "'"), "1500\n");
}

// A slide's picture with a spoken note beside it ("P.WAV") gets the note as an audio comment in its group,
// both as long as the slide; a picture without one, and a music item, get none.
TEST_F(WaveMerge, ASlidesSpokenNoteBecomesItsAudioComment) {
    const std::string picture = dir.File("p.jpg");
    WriteFileBytes(picture, "not read");
    const std::string note = ReadFileBytes(Wave("p.WAV", 8000, 1, 800));
    auto model = MakeOwned<TSlideShowModel>();
    auto* slide = static_cast<TTimeLineItem*>(model->TimeLine()->Add());
    // The slide's own picture item.
    slide->SlideItem()->ImageItem()->SetFileName(picture);
    slide->SlideItem()->SetFileName(picture);
    slide->SetStartPoint(4000);
    slide->SetDuration(5000);
    // The note lasts only 800 / 8000 s, a tenth of a second, so the 5000 expected below can come
    // only from the slide.
    TTimeLineItem* comment = model->AddAudioCommentForItem(slide);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->ItemType(), ttAudioComment);
    EXPECT_EQ(comment->StartPoint(), 4000u);
    EXPECT_EQ(comment->Duration(), 5000u);
    EXPECT_EQ(slide->Duration(), 5000u);
    // The slide had no group before; the call gives the slide and its comment one common tag.
    EXPECT_FALSE(slide->GroupTag().empty());
    EXPECT_EQ(comment->GroupTag(), slide->GroupTag());
    EXPECT_EQ(comment->SlideItem()->FileName(), picture);
    // The item keeps the name without its folder and with a lower-case extension, although the
    // file on disk is p.WAV.
    EXPECT_EQ(comment->SoundItem()->FileName(), "p.wav");
    TMemoryStream* sound = comment->SoundItem()->SoundStream();
    // The length is passed along because WAVE data contains zero bytes, at which a plain C string
    // would end. The stream holds the whole file, header included.
    EXPECT_EQ(std::string(static_cast<const char*>(sound->Memory()), size_t(sound->Size())), note);

    auto* other = static_cast<TTimeLineItem*>(model->TimeLine()->Add());
    other->SlideItem()->ImageItem()->SetFileName(dir.File("q.jpg"));
    // There is no sound file beside q.jpg: the result is null, and the picture must not be left
    // with a group tag.
    EXPECT_EQ(model->AddAudioCommentForItem(other), nullptr);
    EXPECT_TRUE(other->GroupTag().empty());
    comment->SetItemType(ttMusic);
    EXPECT_EQ(model->AddAudioCommentForItem(comment), nullptr);
    EXPECT_EQ(model->AddAudioCommentForItem(nullptr), nullptr);
}

TEST_F(WaveMerge, RefusesMixedFormatsAndBrokenFiles) {
    const std::string target = dir.File("joined.wav");
    // Existing content in the target shows whether a refused merge has touched it.
    WriteFileBytes(target, "old content");
    auto list = MakeOwned<TSlideShowSoundFiles>();
    list->AddFile(Wave("mono.wav", 8000, 1, 500));
    // Differs from the first file in both rate and channel count, so the samples can't stand under
    // one header.
    list->AddFile(Wave("stereo.wav", 44100, 2, 500));
    EXPECT_FALSE(list->Merge(target));
    EXPECT_EQ(ReadFileBytes(target), "old content");

    // A header that claims more data than the file holds, a missing file, and no files at all.
    std::string cut = ReadFileBytes(dir.File("mono.wav"));
    // The header still promises 1000 data bytes, but only 600 - 44 = 556 are left.
    cut.resize(600);
    WriteFileBytes(dir.File("cut.wav"), cut);
    for (const std::string& second : {dir.File("cut.wav"), dir.File("missing.wav")}) {
        list->Clear();
        // The sound file comes first, so the merge has one usable file before it meets the bad
        // one.
        list->AddFile(dir.File("mono.wav"));
        list->AddFile(second);
        EXPECT_FALSE(list->Merge(target)) << second;
        EXPECT_EQ(ReadFileBytes(target), "old content");
    }
    list->Clear();
    EXPECT_FALSE(list->Merge(target));
}

TEST(SlideShowModel, SavesAndLoadsTheTimeLine) {
    TempDir dir;
    auto model = MakeOwned<TSlideShowModel>();
    EXPECT_EQ(model->SlideWidth(), 800);
    EXPECT_EQ(model->SlideHeight(), 600);
    EXPECT_TRUE(model->UseICM());
    model->SetLoop(true);
    model->SetSlideWidth(1024);
    auto picture = MakeOwned<TImageItem>();
    picture->_FileName(dir.File("missing.jpg"));
    EXPECT_EQ(model->AddSlideShowItem(nullptr, nullptr, false), nullptr);
    // The same picture is refused with the file check on and accepted below with it off; only the
    // check looks at the disk.
    EXPECT_EQ(model->AddSlideShowItem(picture.get(), nullptr, true), nullptr);
    // A caller's extra object is handed on and left as it is.
    auto extra = MakeOwned<TStringList>();
    extra->Add("kept");
    TTimeLineItem* slide = model->AddSlideShowItem(picture.get(), extra.get(), false);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(extra->Count(), 1);
    // No internal clock: the interval reads 0 whatever is written.
    model->TimeLine()->SetInterval(40);
    EXPECT_EQ(model->TimeLine()->Interval(), 0);
    EXPECT_TRUE(model->Modified());
    slide->SetDuration(3000);
    // These bytes are no real picture. Saving and loading carry the stream as it is, without
    // decoding it.
    slide->SlideItem()->PictureStream()->WriteBuffer("PICTURE", 7);
    auto* music = static_cast<TTimeLineItem*>(model->TimeLine()->Add());
    music->SetItemType(ttMusic);
    music->SoundItem()->SetFileName("/m/song.wav");
    music->SoundItem()->SoundStream()->WriteBuffer("RIFF", 4);
    const std::string file = dir.File("show.cvs");
    model->Save(file, true);

    auto loaded = MakeOwned<TSlideShowModel>();
    // Load gets the same compression flag as Save did.
    loaded->Load(file, true);
    EXPECT_EQ(loaded->SlideShowItems(), nullptr);
    EXPECT_EQ(loaded->Music(), nullptr);
    // Loop is kept by the time line and the slide width by the model, so the two checks cover the
    // settings of both objects.
    EXPECT_TRUE(loaded->Loop());
    EXPECT_EQ(loaded->SlideWidth(), 1024);
    ASSERT_EQ(loaded->TimeLine()->Count(), 2);
    EXPECT_EQ(loaded->TimeLine()->Items(0)->Duration(), 3000u);
    EXPECT_EQ(loaded->TimeLine()->Items(0)->SlideItem()->PictureStream()->Size(), 7);
    EXPECT_EQ(loaded->TimeLine()->Items(1)->SoundItem()->SoundStream()->Size(), 4);
    auto names = MakeOwned<TStringList>();
    loaded->ENumSoundFileNames(names.get());
    // Only the music item is listed; the slide adds no line.
    EXPECT_EQ(names->Text(), "/m/song.wav\n");
}

TEST(SlideShowModel, OlderLayoutBecomesTheTimeLine) {
    TempDir dir;
    auto model = MakeOwned<TSlideShowModel>();
    for (int ms : {1000, 2500, 3000}) {
        auto* slide = static_cast<TSlideShowItem*>(model->SlideShowItems()->Add());
        slide->SetShowTimeMs(ms);
        slide->SetFileName("/p/" + std::to_string(ms) + ".jpg");
    }
    // Only the first slide gets captions, to follow how the older caption settings are carried
    // over.
    TSlideShowItem* first = model->SlideShowItems()->Items(0);
    first->SetCaptionsType(ctAll);
    first->SetCaption("Beach");
    first->Description()->Add("Sunset");
    model->Music()->AddFile("/m/a.wav");
    model->Music()->AddFile("/m/b.wav");
    const std::string file = dir.File("old.cvs");
    // The model is saved with its two lists still filled; the conversion takes place in the Load
    // below.
    model->Save(file, false);

    auto loaded = MakeOwned<TSlideShowModel>();
    loaded->Load(file, false);
    EXPECT_EQ(loaded->SlideShowItems(), nullptr);
    TTimeLine* line = loaded->TimeLine();
    // Three slides and two music files, slides first.
    ASSERT_EQ(line->Count(), 5);
    // Each slide starts where the one before ends: 0, then 0 + 1000, then 1000 + 2500 = 3500.
    const uint32_t starts[] = {0, 1000, 3500}, durations[] = {1000, 2500, 3000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(line->Items(i)->ItemType(), ttSlide);
        EXPECT_EQ(line->Items(i)->StartPoint(), starts[i]);
        EXPECT_EQ(line->Items(i)->Duration(), durations[i]);
        // The show time has moved into the time-line item's duration, and the slide's own value is
        // back at its default of 2000.
        EXPECT_EQ(line->Items(i)->SlideItem()->ShowTimeMs(), 2000);
    }
    TSlideShowItem* converted = line->Items(0)->SlideItem();
    // The older caption type is replaced by an entry in the caption list: ctAll becomes one
    // caption with three placeholders, and the type goes back to ctNone so that it no longer asks
    // for captions itself.
    EXPECT_EQ(converted->CaptionsType(), ctNone);
    ASSERT_EQ(converted->CaptionList()->Count(), 1);
    EXPECT_EQ(converted->CaptionList()->Items(0)->CaptionText()->Text(), "%ImageName\n%ImageDescription\n%ImageEXIF\n");
    EXPECT_EQ(converted->CaptionList()->Items(0)->CaptionOffsetX(), 10);
    EXPECT_EQ(converted->ImageItem()->GetImageName(), "Beach");
    EXPECT_EQ(line->Items(3)->ItemType(), ttMusic);
    EXPECT_EQ(line->Items(4)->SoundItem()->FileName(), "/m/b.wav");
    // Music starts with the show, not after the slides, which end at 3500 + 3000 = 6500.
    EXPECT_EQ(line->Items(4)->StartPoint(), 0u);
}

TEST(SlideShowModel, SelfRunningFile) {
    TempDir dir;
    auto model = MakeOwned<TSlideShowModel>();
    model->SetSlideWidth(640);
    const std::string target = dir.File("show.run");
    WriteFileBytes(target, "old show");
    // No player: false, and the old file stays.
    EXPECT_FALSE(model->SaveAsSelfRunningExe(target, true, dir.File("no-player")));
    EXPECT_EQ(ReadFileBytes(target), "old show");

    const std::string player(3001, 'P');
    WriteFileBytes(dir.File("player"), player);
    auto plain = MakeOwned<TMemoryStream>();
    // The uncompressed stream of the same model is the reference for both passes below.
    model->ToStream(plain.get(), false);
    const std::string stream(static_cast<const char*>(plain->Memory()), plain->Size());
    for (bool compressed : {false, true}) {
        ASSERT_TRUE(model->SaveAsSelfRunningExe(target, compressed, dir.File("player")));
        const std::string bytes = ReadFileBytes(target);
        // Beyond the player and the 8 trailer bytes there must be at least one byte of the show.
        ASSERT_GT(bytes.size(), player.size() + 8);
        EXPECT_EQ(bytes.substr(0, player.size()), player);
        // The trailer is found from the end of the file: the flag takes the first four of the last
        // 8 bytes, and the offset the last four. The offset equals the player's length, here 3001,
        // because the stream follows the player at once.
        EXPECT_EQ(At32(bytes, bytes.size() - 8), compressed ? 1u : 0u);
        EXPECT_EQ(At32(bytes, bytes.size() - 4), player.size());
        std::string data = bytes.substr(player.size(), bytes.size() - player.size() - 8);
        if (compressed) {
            auto packed = MakeOwned<TMemoryStream>();
            packed->WriteBuffer(data.data(), data.size());
            // Writing left the position at the end; it goes back to 0 so that inflating starts at
            // the first packed byte.
            packed->SetPosition(0);
            auto inflated = MakeOwned<TMemoryStream>();
            DecompressStream(packed.get(), inflated.get());
            data.assign(static_cast<const char*>(inflated->Memory()), inflated->Size());
        }
        EXPECT_EQ(data, stream) << compressed;
    }
}

// The show's two exports: the self-running file and the joined music.
TEST_F(WaveMerge, ExportsKeepTheWriteContract) {
    const std::string player(30001, 'P');
    WriteFileBytes(dir.File("player"), player);
    // Builds a show that differs from another only in its width, which makes the old file (320)
    // distinguishable from the new one (640).
    auto show = [](int width) {
        auto model = MakeOwned<TSlideShowModel>();
        model->SetSlideWidth(width);
        return model;
    };
    auto plain = MakeOwned<TMemoryStream>();
    show(640)->ToStream(plain.get(), false);
    const std::string stream(static_cast<const char*>(plain->Memory()), plain->Size());
    testkit::TWriterUnderTest running;
    running.Name = "TSlideShowModel::SaveAsSelfRunningExe";
    running.TargetName = "show.run";
    running.MakeOld = [this, show](const std::string& path) { show(320)->SaveAsSelfRunningExe(path, true, dir.File("player")); };
    running.Write = [this, show](const std::string& target) {
        return show(640)->SaveAsSelfRunningExe(target, true, dir.File("player"));
    };
    // Returns an empty text for the expected show and a message otherwise. The old file has the
    // same player and a valid trailer, so it gets as far as the last comparison and is reported as
    // another show.
    running.ReadBack = [player, stream](const std::string& file) -> std::string {
        const std::string bytes = ReadFileBytes(file);
        // The size test must come first: on a shorter file the subtractions of unsigned sizes
        // would wrap round and At32 would read outside the string.
        if (bytes.size() < player.size() + 8 || bytes.substr(0, player.size()) != player ||
            At32(bytes, bytes.size() - 4) != player.size() || At32(bytes, bytes.size() - 8) != 1)
            return "not the player and a packed show";
        const std::string data = bytes.substr(player.size(), bytes.size() - player.size() - 8);
        auto packed = MakeOwned<TMemoryStream>();
        packed->WriteBuffer(data.data(), data.size());
        packed->SetPosition(0);
        auto inflated = MakeOwned<TMemoryStream>();
        DecompressStream(packed.get(), inflated.get());
        return std::string(static_cast<const char*>(inflated->Memory()), inflated->Size()) == stream ? "" : "another show";
    };

    auto list = MakeOwned<TSlideShowSoundFiles>();
    const std::string a = Wave("a.wav", 8000, 1, 8000), b = Wave("b.wav", 8000, 1, 12000);
    list->AddFile(a);
    list->AddFile(b);
    testkit::TWriterUnderTest music;
    music.Name = "TSlideShowSoundFiles::Merge";
    music.TargetName = "music.wav";
    music.MakeOld = [](const std::string& path) {
        // The old file has 15000 samples and the joined one 8000 + 12000 = 20000, so the sample
        // count alone tells them apart.
        MustRunTool("sox -r 8000 -c 1 -n -b 16 '" + path + "' synth 15000s sine 220 2>&1");
    };
    // The list is captured by reference and must outlive the contract check at the end of the
    // test.
    music.Write = [&list](const std::string& target) { return list->Merge(target); };
    music.ReadBack = [](const std::string& file) -> std::string {
        // Error output is folded in, so what soxi says about an unreadable file ends up in the
        // returned message.
        const std::string samples = testkit::RunTool("soxi -s '" + file + "' 2>&1");
        return samples == "20000\n" ? "" : "soxi reads " + samples;
    };
    for (const testkit::TWriterUnderTest* writer : {&running, &music}) testkit::ExpectWriteContract(*writer);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(SlideShowModel, SoundItemsCarryTheirBytesAndEventsAreTheTimeLines) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("song.wav"), "RIFF-song");
    auto model = MakeOwned<TSlideShowModel>();
    // The content is only 9 bytes of text and no valid WAVE file; the item is added all the same
    // and carries the bytes unchanged.
    TTimeLineItem* music = model->AddSoundItemFromFile(dir.File("song.wav"));
    ASSERT_EQ(model->TimeLine()->Count(), 1);
    EXPECT_EQ(model->TimeLine()->Items(0), music);
    EXPECT_EQ(music->ItemType(), ttMusic);
    EXPECT_EQ(music->SoundItem()->FadeInTime(), 0u);
    EXPECT_EQ(music->SoundItem()->SoundStream()->Size(), 9);
    EXPECT_EQ(model->FindFirstItem(TTimelineItemTypes{ttMusic}), music);

    int starts = 0;
    // OnStart returns a reference to the time line's own event, so this assignment sets the
    // handler there. That is why starting the show calls it without the model passing anything on.
    model->OnStart() = [&](TObject*) { ++starts; };
    model->Start(0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(model->TimeLine()->OnStart != nullptr);
    model->Stop();
    EXPECT_TRUE(model->TimeLine()->IsPaused());

    // Clears the mark left by adding the sound, so that the checks below see only what
    // DeleteFileName does.
    model->SetModified(false);
    // A name that matches no item changes nothing and must not mark the show as modified.
    model->DeleteFileName("/nowhere.wav");
    EXPECT_FALSE(model->Modified());
    // Frees the item, so music must not be used after this call.
    model->DeleteFileName(dir.File("song.wav"));
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(model->TimeLine()->Count(), 0);
}

} // namespace
} // namespace zf

#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/bmp_bitmap.h"
#include "imaging/formats/jpeg_bitmap.h"

namespace zf {
namespace {

TEST(SlideShowItem, StoresThePictureAsJpeg) {
    testkit::TempDir dir;
    // The formats must be registered before a graphic is asked for by its file mask or a picture
    // is stored as JPEG.
    InitBitmapFormats();
    RegisterJPGFormats();
    RegisterBMPFormats();
    auto slide = MakeOwned<TSlideShowItem>();
    // The graphic is made for "*.bmp", whatever the variable is called; what the slide stores is
    // JPEG all the same.
    Owned<TvxBitmap32Gr> png(NewVxBitmapGraphic("*.bmp"));
    png->NewImage(40, 30);
    slide->StoreGraphic(png.get(), 45000.5);
    ASSERT_TRUE(slide->ContainsPicture());
    EXPECT_DOUBLE_EQ(slide->PictureStreamDate(), 45000.5);
    EXPECT_FALSE(slide->Compressed());
    TMemoryStream* stream = slide->PictureStream();
    const std::string bytes(static_cast<const char*>(stream->Memory()), stream->Size());
    testkit::WriteFileBytes(dir.File("slide.jpg"), bytes);
    // djpeg decodes the stored bytes independently of the imaging code here and accepts nothing
    // but JPEG; identify then reads the size from its output.
    EXPECT_EQ(testkit::MustRunTool("djpeg '" + dir.File("slide.jpg") + "' | identify -format %wx%h -"), "40x30");

    Owned<TvxBitmap32Gr> back(NewVxBitmapGraphic("*.bmp"));
    slide->ENumGraphic(back.get());
    EXPECT_EQ(back->Width(), 40);
    EXPECT_EQ(back->Height(), 30);

    // A compressed stream is inflated first; an empty one loads nothing.
    auto packed = MakeOwned<TSlideShowItem>();
    CompressStream(stream, packed->PictureStream());
    // The slide has to be told that its stream is packed, because the bytes were written into the
    // stream directly.
    packed->SetCompressed(true);
    Owned<TvxBitmap32Gr> fromPacked(NewVxBitmapGraphic("*.bmp"));
    packed->ENumGraphic(fromPacked.get());
    EXPECT_EQ(fromPacked->Width(), 40);
    // A still picture: a copy of the item with the picture and without captions.
    auto model = MakeOwned<TSlideShowModel>();
    // The source item lives in a time line of its own, so the count of 1 below shows that the
    // model received a copy.
    auto original = MakeOwned<TTimeLine>();
    auto* item = static_cast<TTimeLineItem*>(original->Add());
    item->SetStartPoint(700);
    item->SlideItem()->CaptionList()->Add();
    TTimeLineItem* still = model->AddStillImage(item, png.get());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(model->TimeLine()->Count(), 1);
    EXPECT_EQ(still->StartPoint(), 700u);
    EXPECT_EQ(still->SlideItem()->CaptionList()->Count(), 0);
    // Dropping the captions concerns the copy alone; the source keeps its caption.
    EXPECT_EQ(item->SlideItem()->CaptionList()->Count(), 1);
    EXPECT_TRUE(still->SlideItem()->ContainsPicture());
    // The still picture gets the date 0, unlike the slide above, which kept the date it was given.
    EXPECT_DOUBLE_EQ(still->SlideItem()->PictureStreamDate(), 0);

    auto empty = MakeOwned<TSlideShowItem>();
    Owned<TvxBitmap32Gr> untouched(NewVxBitmapGraphic("*.bmp"));
    empty->ENumGraphic(untouched.get());
    EXPECT_EQ(untouched->Width(), 0);
}

} // namespace
} // namespace zf

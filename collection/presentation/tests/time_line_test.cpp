// Slides found by their file, and pictures added to the end of a time line.
#include <gtest/gtest.h>

#include <functional>

#include "collection/presentation/slide_show_items.h"
#include "collection/presentation/time_line.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

TEST(SlideShowItems, FindFileNameIgnoresCase) {
    auto slides = MakeOwned<TSlideShowItems>();
    auto* first = static_cast<TSlideShowItem*>(slides->Add());
    first->SetFileName("/p/A.jpg");
    auto* second = static_cast<TSlideShowItem*>(slides->Add());
    second->SetFileName("/p/a.jpg");
    // Both entries match once case is ignored, so the result also shows that the earlier one in
    // the list wins.
    EXPECT_EQ(slides->FindFileName("/P/a.JPG"), first);
    EXPECT_EQ(slides->FindFileName("/p/b.jpg"), nullptr);
}

TEST(TimeLine, SlidesFollowEachOther) {
    auto line = MakeOwned<TTimeLine>();
    EXPECT_EQ(line->AddSlideShowItem(nullptr), nullptr);
    EXPECT_EQ(line->Count(), 0);

    auto picture = MakeOwned<TImageItem>();
    picture->_FileName("/p/beach.jpg");
    picture->SetMediumType(mtSwapable);
    picture->SetMediumName("CARD");
    picture->SetMediumSerial(77);
    picture->SetFileSize(1234);
    picture->SetFileStamp(45000.5);
    picture->Set_ExifPhotoDate(44000.25);

    TTimeLineItem* first = line->AddSlideShowItem(picture.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->StartPoint(), 0u);
    EXPECT_EQ(first->ItemType(), ttSlide);
    TImageItem* copy = first->SlideItem()->ImageItem();
    EXPECT_EQ(copy->GUID(), picture->GUID());
    EXPECT_EQ(copy->FileName(), "/p/beach.jpg");
    EXPECT_EQ(copy->MediumType(), mtSwapable);
    EXPECT_EQ(copy->MediumName(), "CARD");
    EXPECT_EQ(copy->MediumSerial(), 77);
    EXPECT_EQ(copy->FileSize(), 1234);
    EXPECT_DOUBLE_EQ(copy->FileStamp(), 45000.5);
    EXPECT_DOUBLE_EQ(copy->_ExifPhotoDate(), 44000.25);
    EXPECT_EQ(copy->GetImageName(), "beach.jpg");
    EXPECT_EQ(first->SlideItem()->FileName(), "/p/beach.jpg");

    // The next slide starts where the show ends; music does not lengthen the show.
    first->SetDuration(3000);
    auto* music = static_cast<TTimeLineItem*>(line->Add());
    music->SetItemType(ttMusic);
    music->SetDuration(90000);
    TTimeLineItem* second = line->AddSlideShowItem(picture.get());
    EXPECT_EQ(second->StartPoint(), 3000u);
    // AddSlideShowItem leaves the duration at 0, which is why the show still ends at 3000 after
    // the second slide is added.
    EXPECT_EQ(second->Duration(), 0u);
    EXPECT_EQ(line->GetDuration(), 3000u);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// The file name goes into both the slide and the sound part, so a search by name has to pick the
// part that fits the item type. Items are appended in call order, whatever their start points.
TTimeLineItem* AddItem(TTimeLine* line, TTimelineItemType type, uint32_t start, uint32_t duration,
                       const std::string& file = "") {
    auto* entry = static_cast<TTimeLineItem*>(line->Add());
    entry->SetItemType(type);
    entry->SetStartPoint(start);
    entry->SetDuration(duration);
    entry->SlideItem()->SetFileName(file);
    entry->SoundItem()->SetFileName(file);
    return entry;
}

const TTimelineItemTypes kSlides{ttSlide};

TEST(TimeLine, SearchesAndOverlap) {
    auto line = MakeOwned<TTimeLine>();
    // With the later slide first in the list, the searches by time cannot pass by merely following
    // list order.
    TTimeLineItem* second = AddItem(line.get(), ttSlide, 3000, 2000, "/p/b.jpg");
    TTimeLineItem* first = AddItem(line.get(), ttSlide, 0, 3000, "/p/a.jpg");
    TTimeLineItem* music = AddItem(line.get(), ttMusic, 0, 9000, "/m/song.wav");
    EXPECT_EQ(line->GetDuration(), 5000u);
    EXPECT_EQ(line->FindFirstItem(kSlides), first);
    EXPECT_EQ(line->FindLastItem(kSlides), second);
    EXPECT_EQ(line->FindNextItem(kSlides, first), second);
    EXPECT_EQ(line->FindNextItem(kSlides, second), nullptr);
    EXPECT_EQ(line->FindPreviousItem(kSlides, first), nullptr);
    line->SetLoop(true);
    // With Loop on, a search past either end wraps around: from 3000 on to the slide at 0, and
    // from 0 back to the slide at 3000.
    EXPECT_EQ(line->FindNextItem(kSlides, second), first);
    EXPECT_EQ(line->FindPreviousItem(kSlides, first), second);
    EXPECT_EQ(line->FindConcurrentItem(kSlides, first), second);
    // An item covers its start but not its end, so 2999 belongs to first, 3000 to second and 5000
    // to neither.
    EXPECT_EQ(line->FindItemAt(kSlides, 2999), first);
    EXPECT_EQ(line->FindItemAt(kSlides, 3000), second);
    EXPECT_EQ(line->FindItemAt(kSlides, 5000), nullptr);
    EXPECT_EQ(line->FindFileName("/M/SONG.wav"), music);
    EXPECT_EQ(line->FindDataObject(second->SlideItem()), second);
    EXPECT_EQ(line->CountTypes(kSlides), 2);
    // The count runs in list order up to and including first, which was added after second, hence
    // 2. It has to be checked before HasOverlap, which sorts the list and would make it 1.
    EXPECT_EQ(line->CountInTypes(kSlides, first), 2);
    // Touching slides and music under them do not overlap; a slide reaching into the next does.
    EXPECT_FALSE(line->HasOverlap(kSlides));
    EXPECT_TRUE(line->HasOverlap(TTimelineItemTypes{ttSlide, ttMusic}));
    first->SetDuration(3500);
    EXPECT_TRUE(line->HasOverlap(kSlides));
    EXPECT_EQ(line->DeleteTypes(TTimelineItemTypes{ttMusic}), 1);
    EXPECT_EQ(line->Count(), 2);
}

// The short slide cuts the long one in two, and the 2000 ms between the long slide's end and the
// title become an empty slide. With the title and the untouched music that makes six entries.
TEST(TimeLine, PrepareCutsOverlapsAndFillsGaps) {
    auto line = MakeOwned<TTimeLine>();
    AddItem(line.get(), ttSlide, 0, 10000, "/p/long.jpg");
    AddItem(line.get(), ttSlide, 4000, 2000, "/p/short.jpg");
    AddItem(line.get(), ttTitle, 12000, 1000);
    AddItem(line.get(), ttMusic, 0, 20000, "/m/song.wav");
    auto target = MakeOwned<TTimeLine>();
    EXPECT_THROW(line->PrepareTo(line.get(), false), Exception);
    line->PrepareTo(nullptr, false);
    line->PrepareTo(target.get(), false);
    ASSERT_EQ(target->Count(), 6);
    // Music is copied first and the filler is added last, so the target must be sorted before it
    // can be compared with the table in time order.
    target->SortTimeLine();
    struct Expected {
        TTimelineItemType type;
        uint32_t start, duration;
        std::string file;
        int showTime;
    } expected[] = {
        {ttSlide, 0, 4000, "/p/long.jpg", 2000}, {ttSlide, 4000, 2000, "/p/short.jpg", 2000},
        {ttSlide, 6000, 4000, "/p/long.jpg", 0}, {ttSlide, 10000, 2000, "", 1000},
        {ttTitle, 12000, 1000, "", 2000},
    };
    int slide = 0;
    for (int i = 0; i < target->Count(); ++i) {
        TTimeLineItem* entry = target->Items(i);
        // The music shares start 0 with the first slide, so it is checked apart and does not
        // advance the table index.
        if (entry->ItemType() == ttMusic) {
            EXPECT_EQ(entry->Duration(), 20000u);
            continue;
        }
        const Expected& e = expected[slide++];
        EXPECT_EQ(entry->ItemType(), e.type) << i;
        EXPECT_EQ(entry->StartPoint(), e.start) << i;
        EXPECT_EQ(entry->Duration(), e.duration) << i;
        EXPECT_EQ(entry->SlideItem()->FileName(), e.file) << i;
        // AddItem sets no show time, so 2000 is what a new slide item has. The split-off second
        // part is set to 0 and the filler to 1000.
        EXPECT_EQ(entry->SlideItem()->ShowTimeMs(), e.showTime) << i;
        EXPECT_EQ(entry->SlideItem()->Effect(), 118) << i;
    }
    EXPECT_EQ(slide, 5);

    // Without overlapping slides everything is copied as it is.
    auto plain = MakeOwned<TTimeLine>();
    AddItem(plain.get(), ttSlide, 0, 2000);
    AddItem(plain.get(), ttTitle, 1000, 3000);
    // The target still holds six entries, so a count of 2 also shows that PrepareTo clears it. The
    // title overlaps the slide from 1000 to 2000, but only overlaps between slides cause a split.
    plain->PrepareTo(target.get(), false);
    ASSERT_EQ(target->Count(), 2);
    EXPECT_EQ(target->Items(1)->Duration(), 3000u);
}

// Records each callback as text while two touching slides are played, so that both the events and
// their order are compared.
TEST(TimeLine, PositionEventsInOrder) {
    auto line = MakeOwned<TTimeLine>();
    TTimeLineItem* first = AddItem(line.get(), ttSlide, 0, 2000, "first");
    AddItem(line.get(), ttSlide, 2000, 2000, "second");
    line->TickSource = [] { return uint64_t(5000); };
    std::vector<std::string> events;
    auto name = [](TObject* sender) {
        auto* entry = dynamic_cast<TTimeLineItem*>(sender);
        return entry ? entry->SlideItem()->FileName() : std::string("line");
    };
    line->OnStart = [&](TObject* s) { events.push_back("start " + name(s)); };
    line->OnStop = [&](TObject* s) { events.push_back("stop " + name(s)); };
    line->OnStartItem = [&](TObject* s) { events.push_back("item+ " + name(s)); };
    line->OnStopItem = [&](TObject* s) { events.push_back("item- " + name(s)); };
    line->OnNewPosition = [&](TObject* s) { events.push_back("position " + name(s)); };

    // The position was already 0, so Start raises only the line event; first is reported by the
    // next real move.
    line->Start(0);
    EXPECT_EQ(events, (std::vector<std::string>{"start line"}));
    EXPECT_EQ(line->StartTick(), 5000u);
    events.clear();
    line->SetPosition(10);
    EXPECT_EQ(events, (std::vector<std::string>{"item+ first"}));
    events.clear();
    // The jump leaves first, which ends at 2000, and enters second in one call. Items are visited
    // in start order, so the stop comes before the start.
    line->SetPosition(2500);
    EXPECT_EQ(events, (std::vector<std::string>{"item- first", "item+ second"}));
    events.clear();
    line->SetPosition(2500);
    EXPECT_TRUE(events.empty());
    line->Pause();
    EXPECT_TRUE(line->IsPaused());
    line->Resume();
    EXPECT_FALSE(line->IsPaused());
    // The list is still empty here, so the expected events also show that Pause and Resume raised
    // none. The running item stops before the line reports its own changes.
    line->Stop(true);
    EXPECT_EQ(events, (std::vector<std::string>{"item- second", "position line", "stop line"}));
    EXPECT_EQ(line->Position(), 0u);
    EXPECT_FALSE(line->IsPlaying());

    // Ticks count from StartTick, still 5000 after Stop: 5250 gives 250, while 4000 lies before
    // the start and gives 0 instead of wrapping around.
    first->SetBeginTick(5250);
    EXPECT_EQ(line->StartRunTick(first), 250u);
    first->SetEndTick(4000);
    EXPECT_EQ(line->StopRunTick(first), 0u);
}

// All steps run on one line, so each row depends on the state left by the rows before it. Pause
// adds to the current state, while Start and Stop replace the whole set.
TEST(TimeLine, TheStateSetFollowsStartStopPauseAndResume) {
    auto line = MakeOwned<TTimeLine>();
    line->TickSource = [] { return uint64_t(1); };
    const struct {
        std::function<void(TTimeLine*)> Step;
        TTimeLineStates State;
        const char* Name;
    } steps[] = {
        {[](TTimeLine*) {}, {tsStopped}, "new"},
        {[](TTimeLine* l) { l->Pause(); }, {tsStopped, tsPaused}, "pause while stopped"},
        {[](TTimeLine* l) { l->Start(0); }, {tsPlaying}, "start"},
        {[](TTimeLine* l) { l->Pause(); }, {tsPlaying, tsPaused}, "pause"},
        {[](TTimeLine* l) { l->Resume(); }, {tsPlaying}, "resume"},
        {[](TTimeLine* l) { l->Pause(); }, {tsPlaying, tsPaused}, "pause again"},
        {[](TTimeLine* l) { l->Stop(false); }, {tsStopped}, "stop"},
    };
    for (const auto& s : steps) {
        s.Step(line.get());
        EXPECT_EQ(line->State().ToBits(), s.State.ToBits()) << s.Name;
    }
}

TEST(TimeLine, GroupsMoveAndGoTogether) {
    auto line = MakeOwned<TTimeLine>();
    TTimeLineItem* slide = AddItem(line.get(), ttSlide, 0, 3000);
    TTimeLineItem* comment = AddItem(line.get(), ttAudioComment, 500, 100);
    TTimeLineItem* later = AddItem(line.get(), ttSlide, 3000, 1000);
    slide->SetGroupTag("{G}");
    comment->SetGroupTag("{g}");
    EXPECT_FALSE(line->SyncGroup(slide));  // tags differ in case
    comment->SetGroupTag("{G}");
    EXPECT_TRUE(line->SyncGroup(slide));
    EXPECT_EQ(comment->StartPoint(), 0u);
    EXPECT_EQ(comment->Duration(), 3000u);
    // The first successful call made start and duration equal, so there is nothing left to change.
    EXPECT_FALSE(line->SyncGroup(slide));
    // The comment qualifies by its tag, although its kind is not in kSlides.
    line->ShiftItemsAfter(slide, 500, true, kSlides);
    EXPECT_EQ(later->StartPoint(), 3500u);
    EXPECT_EQ(comment->StartPoint(), 0u);  // a member of the group stays with it
    // Removing the slide by its data object also removes the comment that shares its tag; the
    // untagged slide stays.
    line->DeleteDataObject(slide->SlideItem());
    ASSERT_EQ(line->Count(), 1);
    EXPECT_EQ(line->Items(0), later);
}

} // namespace
} // namespace zf

#include "helpers/ui/font.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

TEST(TimeLine, CaptionsAndTitles) {
    auto line = MakeOwned<TTimeLine>();
    EXPECT_EQ(AddItem(line.get(), ttSlide, 0, 1000, "/p/beach.jpg")->Caption(), "beach.jpg");
    EXPECT_EQ(AddItem(line.get(), ttMusic, 0, 1000, "/m/song.wav")->Caption(), "song.wav");
    // A file name made of blanks counts as no name.
    EXPECT_EQ(AddItem(line.get(), ttSlide, 0, 1000, " ")->Caption(), "no name");
    EXPECT_EQ(AddItem(line.get(), ttAudioComment, 0, 1000)->Caption(), "Audio Comment");

    TTimeLineItem* title = line->AddTitleItem(nullptr);
    EXPECT_EQ(title->ItemType(), ttTitle);
    EXPECT_EQ(title->StartPoint(), 0u);
    EXPECT_EQ(title->Duration(), 0u);
    ASSERT_EQ(title->SlideItem()->CaptionList()->Count(), 1);
    TImageCaption* caption = title->SlideItem()->CaptionList()->Items(0);
    EXPECT_EQ(caption->CaptionsPosition(), olCentered);
    EXPECT_EQ(caption->CaptionsFont()->Size(), 72);
    EXPECT_EQ(caption->CaptionsFont()->Color(), 0x80FF);
    EXPECT_TRUE(caption->Outlined());
    EXPECT_EQ(title->Caption(), "(( Your Title Here ))");
    caption->CaptionText()->SetText(std::string(45, 'T'));
    // The shared shortening keeps 30 characters and marks the cut.
    EXPECT_EQ(title->Caption(), std::string(30, 'T') + "...");
    caption->CaptionText()->Clear();
    EXPECT_EQ(title->Caption(), "no name");
}

} // namespace
} // namespace zf

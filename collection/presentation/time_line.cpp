/*
 * Keeps the slides, titles, music and audio comments of a show, each with a start and a duration
 * in milliseconds. Entries are appended by the Add methods, looked up by kind, time or file, and
 * kept together by a shared group tag. PrepareTo can write a copy in which overlapping slides are
 * cut into pieces. Start, SetPosition and Stop move through a line, comparing the old and new
 * position with each entry and raising callbacks. Several methods sort the list by start point, so
 * an index is good only until the next sort.
 */
#include "collection/presentation/time_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "helpers/ui/font.h"
#include "helpers/ui/window_helpers.h"
#include "model/image_item.h"
#include "model/period.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"

namespace zf {

ZF_PUBLISHED(TTimeLineItem) {
    using T = TTimeLineItem;
    c.Property("StartPoint", &T::StartPoint, &T::SetStartPoint);
    c.Property("Duration", &T::Duration, &T::SetDuration);
    c.Property("ItemType", &T::ItemType, &T::SetItemType);
    c.Property("SlideItem", &T::SlideItem, &T::SetSlideItem);
    c.Property("SoundItem", &T::SoundItem, &T::SetSoundItem);
    c.Property("GroupTag", &T::GroupTag, &T::SetGroupTag);
}

TTimeLineItem::TTimeLineItem(TCollection* collection) : TCVAObject(collection) {}

// Both parts exist from here until BeforeDestruction whatever the item type, so other methods read
// them without a null check.
void TTimeLineItem::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FSlideItem = Create<TSlideShowItem>();
    FSoundItem = Create<TSlideShowSoundFile>();
}

void TTimeLineItem::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FSlideItem);
    FreeAndNil(FSoundItem);
}

// Slides and music show their file name without the path, titles the first caption that is not
// blank, trimmed and cut to 30 characters. When nothing readable is left, the result is "no name".
std::string TTimeLineItem::Caption() const {
    auto orNoName = [](const std::string& text) { return Trim(text).empty() ? TranslateText("no name") : text; };
    switch (FItemType) {
    case ttSlide: return orNoName(WideExtractFileName(FSlideItem->FileName()));
    case ttMusic: return orNoName(WideExtractFileName(FSoundItem->FileName()));
    case ttAudioComment: return TranslateText("Audio Comment");
    case ttTitle: {
        TImageCaptions* captions = FSlideItem->CaptionList();
        for (int i = 0; i < captions->Count(); ++i) {
            const std::string text = captions->Items(i)->CaptionText()->Text();
            if (!Trim(text).empty()) return ShortStringStyle(Trim(text), 30, true, "...");
        }
        return TranslateText("no name");
    }
    }
    return {};
}

// A title gives null although its captions live in FSlideItem. FindDataObject compares the parts
// directly and so can still find it.
TObject* TTimeLineItem::DataObject() const {
    switch (FItemType) {
    case ttSlide: return FSlideItem;
    case ttMusic:
    case ttAudioComment: return FSoundItem;
    default: return nullptr;
    }
}

// Assigns into the entry's own part instead of taking over the pointer, so pointers to that part
// stay valid. Null is ignored.
void TTimeLineItem::SetSlideItem(TSlideShowItem* value) {
    if (value) FSlideItem->Assign(value);
}

void TTimeLineItem::SetSoundItem(TSlideShowSoundFile* value) {
    if (value) FSoundItem->Assign(value);
}

ZF_PUBLISHED(TTimeLine) {
    using T = TTimeLine;
    c.Property("Loop", &T::Loop, &T::SetLoop);
    c.Property("TimeCritical", &T::TimeCritical, &T::SetTimeCritical);
}

TTimeLine::TTimeLine(TPersistent* owner) : TCVAClass(TTimeLineItem::StaticClass(), owner) {}

// The latest end wins, not the sum: slides from 0 to 3000 and 3000 to 5000 give 5000, even with
// music up to 9000. A line without slides or titles gives 0.
uint32_t TTimeLine::GetDuration() {
    uint32_t result = 0;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->ItemType() == ttSlide || entry->ItemType() == ttTitle) result = std::max(result, entry->EndPoint());
    }
    return result;
}

// Appends a slide at the current end of the show. The caller has to set the duration: until then
// the entry does not lengthen the show, and the next slide added would get the same start point.
TTimeLineItem* TTimeLine::AddSlideShowItem(TImageItem* item, TObject* extra) {
    (void)extra;
    if (!item) return nullptr;
    const uint32_t start = GetDuration();
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttSlide);
    TImageItem* picture = entry->SlideItem()->ImageItem();
    picture->SetGUID(item->GUID());
    picture->SetFileName(item->FileName());
    picture->SetMediumType(item->MediumType());
    picture->SetMediumName(item->MediumName());
    picture->SetMediumSerial(item->MediumSerial());
    picture->SetFileStamp(item->FileStamp());
    picture->SetFileSize(item->FileSize());
    picture->SetImageName(item->GetImageName());
    picture->Set_ExifPhotoDate(item->_ExifPhotoDate());
    entry->SlideItem()->SetFileName(item->FileName());
    entry->SetStartPoint(start);
    return entry;
}

} // namespace zf

namespace zf {

namespace {
constexpr double kMsPerDay = 86400000.0;
// Plain day fractions, so shows longer than a day keep their times.
TDateTime MsToMoment(int64_t ms) { return static_cast<double>(ms) / kMsPerDay; }
// Rounds rather than truncates, because a day fraction such as 4000 / 86400000 is not exact in a
// double and could come back as 3999.
uint32_t MomentToMs(TDateTime moment) { return static_cast<uint32_t>(std::llround(moment * kMsPerDay)); }
} // namespace

int TTimeLine::CountTypes(TTimelineItemTypes types) {
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (types.Contains(Items(i)->ItemType())) ++count;
    return count;
}

// Gives the place of item, counted from 1, among the entries of these kinds in list order, not in
// time order. If item is null or not in the list, the loop runs to the end and the result equals
// CountTypes.
int TTimeLine::CountInTypes(TTimelineItemTypes types, TTimeLineItem* item) {
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        if (types.Contains(Items(i)->ItemType())) ++count;
        if (Items(i) == item) break;
    }
    return count;
}

int TTimeLine::EnumTypes(TTimelineItemTypes types, TTimeLine* list) {
    if (!list) return 0;
    for (int i = 0; i < Count(); ++i)
        if (types.Contains(Items(i)->ItemType())) Items(i)->CopyTo(list, true);
    return 0;
}

TTimeLineItem* TTimeLine::FindDataObject(TObject* object) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->SlideItem() == object || Items(i)->SoundItem() == object) return Items(i);
    return nullptr;
}

// Compares only the part that fits the kind. An audio comment made by AddAudioCommentForItem
// carries its slide's path in its SlideItem, and without the type check it could be returned for
// the picture's path.
TTimeLineItem* TTimeLine::FindFileName(const std::string& fileName) {
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->ItemType() == ttSlide && AnsiSameText(entry->SlideItem()->FileName(), fileName)) return entry;
        if ((entry->ItemType() == ttMusic || entry->ItemType() == ttAudioComment) &&
            AnsiSameText(entry->SoundItem()->FileName(), fileName))
            return entry;
    }
    return nullptr;
}

// The item of those kinds that better() prefers over every earlier candidate; the first among equals.
template <class Better>
TTimeLineItem* TTimeLine::Best(TTimelineItemTypes types, const Better& better, TTimeLineItem* skip) {
    // better() gets null as its second argument until a first candidate is accepted, so each
    // predicate must test for it before reading from it.
    TTimeLineItem* result = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry == skip || !types.Contains(entry->ItemType())) continue;
        if (better(entry, result)) result = entry;
    }
    return result;
}

TTimeLineItem* TTimeLine::FindFirstItem(TTimelineItemTypes types) {
    return Best(types, [](TTimeLineItem* e, TTimeLineItem* r) { return !r || e->StartPoint() < r->StartPoint(); });
}

TTimeLineItem* TTimeLine::FindLastItem(TTimelineItemTypes types) {
    return Best(types, [](TTimeLineItem* e, TTimeLineItem* r) { return !r || e->StartPoint() > r->StartPoint(); });
}

// Only strictly later starts count, so a second slide with the same start is passed over. Under
// Loop the search falls back to the first item, which can be item itself when it is the only one.
TTimeLineItem* TTimeLine::FindNextItem(TTimelineItemTypes types, TTimeLineItem* item) {
    if (!item) return nullptr;
    TTimeLineItem* result = Best(
        types,
        [item](TTimeLineItem* e, TTimeLineItem* r) {
            return e->StartPoint() > item->StartPoint() && (!r || e->StartPoint() < r->StartPoint());
        },
        item);
    return !result && FLoop ? FindFirstItem(types) : result;
}

TTimeLineItem* TTimeLine::FindPreviousItem(TTimelineItemTypes types, TTimeLineItem* item) {
    if (!item) return nullptr;
    TTimeLineItem* result = Best(
        types,
        [item](TTimeLineItem* e, TTimeLineItem* r) {
            return e->StartPoint() < item->StartPoint() && (!r || e->StartPoint() > r->StartPoint());
        },
        item);
    return !result && FLoop ? FindLastItem(types) : result;
}

// Looks for an entry that starts exactly where item ends, not for one running at the same time.
TTimeLineItem* TTimeLine::FindConcurrentItem(TTimelineItemTypes types, TTimeLineItem* item) {
    return item ? FindItemStarting(types, item, item->EndPoint()) : nullptr;
}

TTimeLineItem* TTimeLine::FindItemStarting(TTimelineItemTypes types, TTimeLineItem* item, uint32_t startPoint) {
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry != item && types.Contains(entry->ItemType()) && entry->StartPoint() == startPoint) return entry;
    }
    return nullptr;
}

// The end is exclusive, so of two touching items only the later one covers the shared point, and
// an item of length 0 is not found.
TTimeLineItem* TTimeLine::FindItemAt(TTimelineItemTypes types, uint32_t position) {
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (types.Contains(entry->ItemType()) && entry->StartPoint() <= position && position < entry->EndPoint())
            return entry;
    }
    return nullptr;
}

// Sorting by start lets each entry be compared with just the one before it. The new list order
// stays after the call.
bool TTimeLine::HasOverlap(TTimelineItemTypes types) {
    SortTimeLine();
    TTimeLineItem* previous = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (!types.Contains(entry->ItemType())) continue;
        if (previous) {
            const TPeriod current(entry->StartPoint(), entry->EndPoint());
            const TPeriod before(previous->StartPoint(), previous->EndPoint());
            if (current.Overlaps(&before)) return true;
        }
        previous = entry;
    }
    return false;
}

uint64_t TTimeLine::StartRunTick(TTimeLineItem* item) const {
    return item && item->BeginTick() >= FStartTick ? item->BeginTick() - FStartTick : 0;
}

uint64_t TTimeLine::StopRunTick(TTimeLineItem* item) const {
    return item && item->EndTick() >= FStartTick ? item->EndTick() - FStartTick : 0;
}

TTimeLineItem* TTimeLine::AddMusicFile(const std::string& fileName) {
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttMusic);
    TSlideShowSoundFile* sound = entry->SoundItem();
    sound->SetFileName(fileName);
    sound->SetStartPosition(0);
    sound->SetFadeInTime(1500);
    sound->SetFadeOutTime(1500);
    sound->SetVolume(50);
    entry->SetDuration(sound->PlayTime());
    return entry;
}

TTimeLineItem* TTimeLine::AddAudioCommentFile(const std::string& fileName) {
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttAudioComment);
    entry->SoundItem()->SetFileName(fileName);
    entry->SoundItem()->SoundStream()->LoadFromFile(fileName);
    entry->SetDuration(entry->SoundItem()->PlayTime());
    return entry;
}

// Makes an entry from the sound stored in the picture of a slide or title. Returns null and adds
// nothing when the item is null, of another kind or without a wave.
TTimeLineItem* TTimeLine::AddAudioCommentForItem(TTimeLineItem* item) {
    if (!item || (item->ItemType() != ttSlide && item->ItemType() != ttTitle)) return nullptr;
    TImageItem* picture = item->SlideItem()->ImageItem();
    if (!picture || !picture->HasWave()) return nullptr;
    // The tag lets SyncGroup, ShiftItemsAfter and DeleteDataObject treat slide and comment as one.
    // An existing tag is kept, since other entries may already share it.
    if (item->GroupTag().empty()) item->SetGroupTag(NewGUID(false));
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttAudioComment);
    entry->SetStartPoint(item->StartPoint());
    entry->SlideItem()->SetFileName(item->SlideItem()->FileName());
    entry->SetGroupTag(item->GroupTag());
    picture->ExtractWav(entry->SoundItem()->SoundStream());
    entry->SoundItem()->SetFileName(WideChangeFileExt(WideExtractFileName(picture->FileName()), ".wav"));
    // The note plays as long as its slide shows.
    const uint32_t duration = std::max(entry->SoundItem()->PlayTime(), item->Duration());
    entry->SetDuration(duration);
    item->SetDuration(duration);
    return entry;
}

// Start point and duration are left for the caller to set, and the argument is not used.
TTimeLineItem* TTimeLine::AddTitleItem(TTimeLineItem*) {
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttTitle);
    TSlideShowItem* slide = entry->SlideItem();
    slide->SetFileName("");
    slide->SetEffectSetting(teOne);
    slide->SetEffect(118);
    slide->SetShowTimeMs(2000);
    slide->SetCaptions(true);
    auto* caption = static_cast<TImageCaption*>(slide->CaptionList()->Add());
    caption->CaptionText()->Add(TranslateText("(( Your Title Here ))"));
    Owned<TFont> font(NewFont("Arial", 72, TFontStyles{fsBold}));
    font->SetColor(0x80FF);
    caption->SetCaptionsFont(font.get());
    caption->SetCaptionsBorder(caption::bsNone);
    caption->SetCaptionsPosition(olCentered);
    caption->SetCaptionOffsetX(0);
    caption->SetCaptionOffsetY(0);
    caption->SetOutlined(true);
    caption->SetOutlineColor(0);
    caption->SetOutlineWidth(1);
    caption->SetCaptionsColor(kSlideOverlayColor);
    caption->SetRelativeSizes(true);
    caption->SetRelativityHeight(DefaultRelativityHeight());
    return entry;
}

// Item itself stays where it is. Entries with a group tag move whatever their kind, so the audio
// comment of a later slide travels with it. The sum is cast to unsigned, so a negative delta must
// not exceed the start point of an entry it moves.
void TTimeLine::ShiftItemsAfter(TTimeLineItem* item, int64_t delta, bool inclusive, TTimelineItemTypes types) {
    if (!item) return;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry == item || !(types.Contains(entry->ItemType()) || !entry->GroupTag().empty())) continue;
        const bool after = inclusive ? entry->StartPoint() >= item->StartPoint() : entry->StartPoint() > item->StartPoint();
        if (!after) continue;
        entry->SetStartPoint(static_cast<uint32_t>(entry->StartPoint() + delta));
        // Tags are compared without regard to case here, but exactly in SyncGroup and
        // DeleteDataObject.
        if (!item->GroupTag().empty() && AnsiSameText(entry->GroupTag(), item->GroupTag()))
            entry->SetStartPoint(item->StartPoint());
    }
}

bool TTimeLine::SyncGroup(TTimeLineItem* item) {
    // Entries without a group all have the empty tag, so without this check they would be treated
    // as one big group.
    if (!item || item->GroupTag().empty()) return false;
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry == item || entry->GroupTag() != item->GroupTag()) continue;
        changed = changed || entry->StartPoint() != item->StartPoint() || entry->Duration() != item->Duration();
        entry->SetStartPoint(item->StartPoint());
        entry->SetDuration(item->Duration());
    }
    return changed;
}

// Collects first and deletes afterwards, because deleting shifts the indexes both loops rely on.
// The matched entry meets itself again in the inner loop, so collect drops duplicates, which would
// otherwise be deleted twice.
void TTimeLine::DeleteDataObject(TObject* object) {
    std::vector<TTimeLineItem*> doomed;
    auto collect = [&doomed](TTimeLineItem* entry) {
        if (std::find(doomed.begin(), doomed.end(), entry) == doomed.end()) doomed.push_back(entry);
    };
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->SlideItem() != object && entry->SoundItem() != object) continue;
        collect(entry);
        if (entry->GroupTag().empty()) continue;
        for (int j = 0; j < Count(); ++j)
            if (Items(j)->GroupTag() == entry->GroupTag()) collect(Items(j));
    }
    // The index is asked for anew each time, since a Delete moves the entries behind it.
    for (TTimeLineItem* entry : doomed) Delete(entry->Index());
}

int TTimeLine::DeleteTypes(TTimelineItemTypes types) {
    int count = 0;
    // Runs backwards so that a deletion shifts only entries already visited.
    for (int i = Count() - 1; i >= 0; --i)
        if (types.Contains(Items(i)->ItemType())) {
            Delete(i);
            ++count;
        }
    return count;
}

void TTimeLine::SortTimeLine() {
    SortWith([](TXOMObject* a, TXOMObject* b) {
        // Compared rather than subtracted, because the difference of two uint32_t values wraps and
        // may not fit an int.
        const uint32_t x = static_cast<TTimeLineItem*>(a)->StartPoint(), y = static_cast<TTimeLineItem*>(b)->StartPoint();
        return x < y ? -1 : (x > y ? 1 : 0);
    });
}

// If no two slides overlap, the entries are copied as they are. Otherwise slides and titles become
// periods, overlaps are split, and the gaps between them are filled with empty slides. This line
// gets sorted on the way, but its entries keep their times.
void TTimeLine::PrepareTo(TTimeLine* target, bool plainCopy) {
    if (!target) return;
    if (target == this) throw Exception("Can not prepare the timeline to itself");
    target->Clear();
    target->SetTimeCritical(FTimeCritical);
    target->SetLoop(FLoop);
    SortTimeLine();
    if (plainCopy || !HasOverlap(TTimelineItemTypes{ttSlide})) {
        for (int i = 0; i < Count(); ++i) Items(i)->CopyTo(target, true);
        return;
    }
    auto periods = MakeOwned<TPeriods>();
    periods->SetAllowOverlap(true);
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->ItemType() == ttSlide || entry->ItemType() == ttTitle) {
            TPeriod* period = periods->AddPeriod(MsToMoment(entry->StartPoint()), MsToMoment(entry->EndPoint()));
            period->SetDataObject(entry);
        } else {
            entry->CopyTo(target, true);
        }
    }
    // A title starting with a slide begins a little later, so the two do not start together.
    for (int i = 0; i < periods->Count(); ++i) {
        auto* slide = static_cast<TTimeLineItem*>(periods->Items(i)->DataObject());
        if (slide->ItemType() != ttSlide) continue;
        for (int j = 0; j < periods->Count(); ++j) {
            auto* title = static_cast<TTimeLineItem*>(periods->Items(j)->DataObject());
            // With slide and title both at 4000 the title's period moves to 4100. The value comes
            // from the entry, not the period, so a second slide at 4000 sets the same 4100 again.
            if (j != i && title->ItemType() == ttTitle && title->StartPoint() == slide->StartPoint())
                periods->Items(j)->SetFromMoment(MsToMoment(int64_t(title->StartPoint()) + 100));
        }
    }
    periods->SplitOverlapping();
    for (int i = 0; i < periods->Count(); ++i) {
        TPeriod* period = periods->Items(i);
        auto* copy = static_cast<TTimeLineItem*>(target->Add());
        copy->Assign(static_cast<TTimeLineItem*>(period->DataObject()));
        // One source entry can yield several pieces, so each copy gets its own GUID.
        copy->SetGUID(NewGUID(false));
        const uint32_t start = MomentToMs(period->FromMoment());
        copy->SetStartPoint(start);
        // Both ends are rounded and then subtracted, so a piece ends exactly where the next one
        // starts.
        copy->SetDuration(MomentToMs(period->ToMoment()) - start);
        if (period->Split()) copy->SlideItem()->SetShowTimeMs(0);
    }
    // The copies are made by now; from here the periods serve only to find the gaps.
    periods->MergeOverlapping();
    periods->TimeSort();
    for (int i = 0; i + 1 < periods->Count(); ++i) {
        const uint32_t from = MomentToMs(periods->Items(i)->ToMoment());
        const uint32_t to = MomentToMs(periods->Items(i + 1)->FromMoment());
        // Touching periods leave no gap, and the check also keeps the subtraction below from
        // wrapping. Time before the first period is not filled.
        if (to <= from) continue;
        auto* gap = static_cast<TTimeLineItem*>(target->Add());
        gap->SetItemType(ttSlide);
        gap->SlideItem()->SetEffect(118);
        gap->SlideItem()->SetShowTimeMs(1000);
        gap->SetStartPoint(from);
        gap->SetDuration(to - from);
    }
}

// Sorts each entry into one of three cases for a move from old to p: not yet reached, running, or
// over. The flags are set in any case, but callbacks fire only when the position changes.
// OnStopItem is raised for all kinds, OnStartItem only for slides and titles.
void TTimeLine::UpdatePosition(uint32_t p, uint32_t old) {
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->StartPoint() > p) {
            if (p != old && entry->Started() && OnStopItem) OnStopItem(entry);
            entry->SetStarted(false);
            entry->SetStopped(false);
        } else if (p < entry->EndPoint()) {
            // Coming from outside counts as a new start: for a slide from 0 to 2000, a jump from
            // 2500 back to 1000 clears the flag left by the first run, and OnStartItem fires
            // again.
            if (old < entry->StartPoint() || old >= entry->EndPoint()) entry->SetStarted(false);
            if (p != old && !entry->Started() && (entry->ItemType() == ttSlide || entry->ItemType() == ttTitle) &&
                OnStartItem)
                OnStartItem(entry);
            entry->SetStarted(true);
            entry->SetStopped(false);
        } else {
            if (p != old && entry->Started() && !entry->Stopped() && OnStopItem) OnStopItem(entry);
            // An item jumped over entirely ends up started and stopped without a callback, since
            // Started was still false at the check above.
            entry->SetStarted(true);
            entry->SetStopped(true);
        }
    }
}

void TTimeLine::SetPosition(uint32_t position) {
    const uint32_t old = FPosition;
    FPosition = position;
    UpdatePosition(position, old);
}

void TTimeLine::Start(uint32_t position) {
    SortTimeLine();
    FStartTick = TickSource ? TickSource() : GetTickCount64();
    SetPosition(position);
    FRecordedDuration = GetDuration();
    // Starting at 0 from position 0 marks the first item as started without a callback. Clearing
    // the flags lets the next move raise OnStartItem for it.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StartPoint() == position) {
            Items(i)->SetStarted(false);
            Items(i)->SetStopped(false);
        }
    if (OnStart) OnStart(this);
    FPlaying = true;
    FPaused = false;
    FState = TTimeLineStates{tsPlaying};
}

// Running entries get OnStopItem whatever notify says; notify covers only the two callbacks for
// the line itself.
void TTimeLine::Stop(bool notify) {
    FPaused = true;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->Started() && !entry->Stopped()) {
            if (OnStopItem) OnStopItem(entry);
            entry->SetStopped(true);
        }
    }
    FPlaying = false;
    FState = TTimeLineStates{tsStopped};
    // Written directly, because SetPosition would recompute the flags and could raise item
    // callbacks. It comes before the notification, so handlers see position 0.
    FPosition = 0;
    if (notify) {
        if (OnNewPosition) OnNewPosition(this);
        if (OnStop) OnStop(this);
    }
}

} // namespace zf

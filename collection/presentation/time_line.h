#pragma once
// The time line of a slide show: slides, music, audio comments and titles, each with its start point and
// duration in milliseconds.

#include <cstdint>
#include <functional>
#include <string>

#include "collection/presentation/slide_show_items.h"
#include "model/model_base.h"

namespace zf {

class TImageItem;

enum TTimelineItemType { ttSlide, ttMusic, ttAudioComment, ttTitle };
ZF_ENUM_NAMES(TTimelineItemType, "ttSlide", "ttMusic", "ttAudioComment", "ttTitle")
using TTimelineItemTypes = Set<TTimelineItemType>;
enum TTimeLineState { tsStopped, tsPaused, tsPlaying };
ZF_ENUM_NAMES(TTimeLineState, "tsStopped", "tsPaused", "tsPlaying")
using TTimeLineStates = Set<TTimeLineState>;

class TTimeLineItem : public TCVAObject {
    ZF_CLASS(TTimeLineItem, TCVAObject)
public:
    explicit TTimeLineItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    uint32_t StartPoint() const { return FStartPoint; }
    void SetStartPoint(uint32_t value) { FStartPoint = value; }
    uint32_t Duration() const { return FDuration; }
    void SetDuration(uint32_t value) { FDuration = value; }
    uint32_t EndPoint() const { return FStartPoint + FDuration; }
    TTimelineItemType ItemType() const { return FItemType; }
    void SetItemType(TTimelineItemType value) { FItemType = value; }
    // The file-name part of the slide's or sound's file, "Audio Comment", or a title's first caption text
    // (at most 30 characters); "no name" for a blank one; all translated.
    std::string Caption() const;
    // SlideItem for slides, SoundItem for music and audio comments, none for titles.
    TObject* DataObject() const;
    // What the position updates have reported for the item.
    bool Started() const { return FStarted; }
    void SetStarted(bool value) { FStarted = value; }
    bool Stopped() const { return FStopped; }
    void SetStopped(bool value) { FStopped = value; }
    // Tick counts at which the item began and ended running, set by the code that plays the show.
    uint64_t BeginTick() const { return FBeginTick; }
    void SetBeginTick(uint64_t value) { FBeginTick = value; }
    uint64_t EndTick() const { return FEndTick; }
    void SetEndTick(uint64_t value) { FEndTick = value; }
    // Owned, always present.
    TSlideShowItem* SlideItem() const { return FSlideItem; }
    void SetSlideItem(TSlideShowItem* value);
    // Owned, always present.
    TSlideShowSoundFile* SoundItem() const { return FSoundItem; }
    void SetSoundItem(TSlideShowSoundFile* value);
    // Items with the same tag move and resize together.
    const std::string& GroupTag() const { return FGroupTag; }
    void SetGroupTag(const std::string& value) { FGroupTag = value; }

private:
    uint32_t FStartPoint = 0;
    uint32_t FDuration = 0;
    TTimelineItemType FItemType = ttSlide;
    TSlideShowItem* FSlideItem = nullptr;
    TSlideShowSoundFile* FSoundItem = nullptr;
    std::string FGroupTag;
    bool FStarted = false;
    bool FStopped = false;
    uint64_t FBeginTick = 0;
    uint64_t FEndTick = 0;
};

class TTimeLine : public TCVAClass {
    ZF_CLASS(TTimeLine, TCVAClass)
public:
    explicit TTimeLine(TPersistent* owner = nullptr);

    // Wrap the next and previous searches around.
    bool Loop() const { return FLoop; }
    void SetLoop(bool value) { FLoop = value; }
    // Copied along when the time line is prepared; otherwise only stored.
    bool TimeCritical() const { return FTimeCritical; }
    void SetTimeCritical(bool value) { FTimeCritical = value; }

    using TCVAClass::Items;
    TTimeLineItem* Items(int index) { return static_cast<TTimeLineItem*>(TCVAClass::Items(index)); }
    // The largest end point of the slides and titles; music and audio comments do not lengthen the show.
    uint32_t GetDuration();
    // A slide of the picture (its identity, file, medium, dates and name) at the end of the show; none
    // without a picture.
    // extra: accepted for callers that pass one, not used.
    TTimeLineItem* AddSlideShowItem(TImageItem* item, TObject* extra = nullptr);

    // --- queries ---
    int CountTypes(TTimelineItemTypes types);
    bool HasTypes(TTimelineItemTypes types) { return CountTypes(types) > 0; }
    // The 1-based rank of item among the items of those kinds; all of them when item is not found.
    int CountInTypes(TTimelineItemTypes types, TTimeLineItem* item);
    int EnumTypes(TTimelineItemTypes types, TTimeLine* list);
    TTimeLineItem* FindDataObject(TObject* object);
    // Slides by their file, music and audio comments by their sound file, ignoring case; titles skipped.
    TTimeLineItem* FindFileName(const std::string& fileName);
    TTimeLineItem* FindFirstItem(TTimelineItemTypes types);
    TTimeLineItem* FindLastItem(TTimelineItemTypes types);
    // Wrap around when Loop is set.
    TTimeLineItem* FindNextItem(TTimelineItemTypes types, TTimeLineItem* item);
    TTimeLineItem* FindPreviousItem(TTimelineItemTypes types, TTimeLineItem* item);
    TTimeLineItem* FindConcurrentItem(TTimelineItemTypes types, TTimeLineItem* item);
    TTimeLineItem* FindItemStarting(TTimelineItemTypes types, TTimeLineItem* item, uint32_t startPoint);
    TTimeLineItem* FindItemAt(TTimelineItemTypes types, uint32_t position);
    // Whether two neighbouring items of those kinds overlap; sorts the time line.
    bool HasOverlap(TTimelineItemTypes types);
    uint64_t StartRunTick(TTimeLineItem* item) const;
    uint64_t StopRunTick(TTimeLineItem* item) const;

    // --- building ---
    TTimeLineItem* AddMusicFile(const std::string& fileName);
    // Carries the file's bytes.
    TTimeLineItem* AddAudioCommentFile(const std::string& fileName);
    // The spoken note of a slide's or title's picture as an audio comment grouped with it, or nil when the
    // picture has none.
    TTimeLineItem* AddAudioCommentForItem(TTimeLineItem* item);
    // A title at 0 with one centred caption to be filled in; the argument is not used.
    TTimeLineItem* AddTitleItem(TTimeLineItem* item);
    void ShiftItemsAfter(TTimeLineItem* item, int64_t delta, bool inclusive, TTimelineItemTypes types);
    bool SyncGroup(TTimeLineItem* item);
    void DeleteDataObject(TObject* object);
    int DeleteTypes(TTimelineItemTypes types);
    void SortTimeLine();
    // A playable copy: slides that no longer overlap, gaps filled with empty slides, titles cut into slides.
    void PrepareTo(TTimeLine* target, bool plainCopy);

    // --- playing ---
    void Start(uint32_t position);
    void Stop(bool notify);
    void Pause() {
        FPaused = true;
        FState.Include(tsPaused);
    }
    void Resume() {
        FPaused = false;
        FState.Exclude(tsPaused);
    }
    // Start leaves playing alone, Stop stopped alone; Pause adds paused and Resume takes it away again.
    TTimeLineStates State() const { return FState; }
    // No internal clock drives the position here.
    bool IsPlaying() const { return false; }
    // This build has no internal clock: the interval reads 0 (none) and writes are ignored.
    int32_t Interval() const { return 0; }
    void SetInterval(int32_t value) { (void)value; }
    bool IsPaused() const { return FPaused; }
    uint32_t Position() const { return FPosition; }
    void SetPosition(uint32_t position);
    uint32_t RecordedDuration() const { return FRecordedDuration; }
    uint64_t StartTick() const { return FStartTick; }
    // The millisecond tick source (the system's monotonic clock); tests set their own.
    std::function<uint64_t()> TickSource;

    TNotifyEvent OnStartItem;
    TNotifyEvent OnStopItem;
    TNotifyEvent OnNewPosition;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

private:
    template <class Better>
    TTimeLineItem* Best(TTimelineItemTypes types, const Better& better, TTimeLineItem* skip = nullptr);
    void UpdatePosition(uint32_t position, uint32_t old);
    bool FLoop = false;
    bool FTimeCritical = false;
    uint32_t FPosition = 0;
    bool FPlaying = false;
    bool FPaused = false;
    TTimeLineStates FState{tsStopped};
    uint64_t FStartTick = 0;
    uint32_t FRecordedDuration = 0;
};

} // namespace zf

#pragma once
// The time line of a slide show: slides, music, audio comments and titles, each with its start point and
// duration in milliseconds.

#include <cstdint>
#include <string>

#include "collection/presentation/slide_show.h"
#include "model/model_base.h"

namespace zf {

class TImageItem;

enum TTimelineItemType { ttSlide, ttMusic, ttAudioComment, ttTitle };
ZF_ENUM_NAMES(TTimelineItemType, "ttSlide", "ttMusic", "ttAudioComment", "ttTitle")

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
    TTimeLineItem* AddSlideShowItem(TImageItem* item);

private:
    bool FLoop = false;
    bool FTimeCritical = false;
};

} // namespace zf

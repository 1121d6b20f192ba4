#pragma once
// TSlideShowModel: a slide show's settings and its time line. Loading converts the older layout (a list of
// slides and a list of music files) into the time line; the show can be written as a self-running file, the
// player program followed by the model's data.

#include <cstdint>
#include <string>

#include "collection/presentation/slide_show_items.h"
#include "collection/presentation/time_line.h"
#include "framework/xom_model.h"
#include "helpers/colors.h"

namespace zf {

class TStrings;

class TSlideShowModel : public TXOMModel {
    ZF_CLASS(TSlideShowModel, TXOMModel)
public:
    explicit TSlideShowModel(TComponent* owner = nullptr);
    ~TSlideShowModel() override;

    // The older layout's lists: none once a show is loaded.
    TSlideShowItems* SlideShowItems() const { return FSlideShowItems; }
    void SetSlideShowItems(TSlideShowItems* value);
    TSlideShowSoundFiles* Music() const { return FMusic; }
    void SetMusic(TSlideShowSoundFiles* value);
    TTimeLine* TimeLine() const { return FTimeLine; }
    void SetTimeLine(TTimeLine* value);

    bool Loop() const { return FTimeLine->Loop(); }
    void SetLoop(bool value) { FTimeLine->SetLoop(value); }
    bool UseICM() const { return FUseICM; }
    void SetUseICM(bool value) { FUseICM = value; }
    bool FastRAWLoading() const { return FFastRAWLoading; }
    void SetFastRAWLoading(bool value) { FFastRAWLoading = value; }
    bool ManualSkip() const { return FManualSkip; }
    void SetManualSkip(bool value) { FManualSkip = value; }
    bool LoopMusic() const { return FLoopMusic; }
    void SetLoopMusic(bool value) { FLoopMusic = value; }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value) { FBackgroundColor = value; }
    int8_t Volume() const { return FVolume; }
    // Clamped to 0..100.
    void SetVolume(int value) { FVolume = ClampVolume(value); }
    bool AllowPrintScreen() const { return FAllowPrintScreen; }
    void SetAllowPrintScreen(bool value) { FAllowPrintScreen = value; }
    bool AutoRotateOnPrepare() const { return FAutoRotateOnPrepare; }
    void SetAutoRotateOnPrepare(bool value) { FAutoRotateOnPrepare = value; }
    int32_t SlideWidth() const { return FSlideWidth; }
    void SetSlideWidth(int32_t value) { FSlideWidth = value; }
    int32_t SlideHeight() const { return FSlideHeight; }
    void SetSlideHeight(int32_t value) { FSlideHeight = value; }
    uint32_t VisualTimeScale() const { return FVisualTimeScale; }
    void SetVisualTimeScale(uint32_t value) { FVisualTimeScale = value; }
    bool EnlargeSmallerImages() const { return FEnlargeSmallerImages; }
    void SetEnlargeSmallerImages(bool value) { FEnlargeSmallerImages = value; }

    // A slide of the picture at the end of the show; none without a picture or, when asked to check, when
    // its file is missing. extra is handed on to the time line.
    TTimeLineItem* AddSlideShowItem(TImageItem* imageItem, TObject* extra, bool checkFile);
    // Copies a time-line item into the time line; a sound without its bytes takes them from its file.
    TTimeLineItem* AddSoundItem(TTimeLineItem* item);
    // One music item for the file, without fades, carrying the file's bytes.
    TTimeLineItem* AddSoundItemFromFile(const std::string& fileName);
    TTimeLineItem* AddAudioCommentForItem(TTimeLineItem* item) { return FTimeLine->AddAudioCommentForItem(item); }
    // Copies the time-line item into the time line as a still picture of graphic, without captions.
    TTimeLineItem* AddStillImage(TTimeLineItem* item, TvxBitmap32Gr* graphic);
    // Frees the time-line item of that file.
    void DeleteFileName(const std::string& fileName);
    void Start(uint32_t position) { FTimeLine->Start(position); }
    void Stop() { FTimeLine->Stop(true); }
    void Pause() { FTimeLine->Pause(); }
    void Resume() { FTimeLine->Resume(); }
    bool IsPlaying() const { return FTimeLine->IsPlaying(); }
    TTimeLineItem* FindFirstItem(TTimelineItemTypes types) { return FTimeLine->FindFirstItem(types); }
    TTimeLineItem* FindLastItem(TTimelineItemTypes types) { return FTimeLine->FindLastItem(types); }
    TTimeLineItem* FindNextItem(TTimelineItemTypes types, TTimeLineItem* item) {
        return FTimeLine->FindNextItem(types, item);
    }
    TTimeLineItem* FindPreviousItem(TTimelineItemTypes types, TTimeLineItem* item) {
        return FTimeLine->FindPreviousItem(types, item);
    }
    TTimeLineItem* FindConcurrentItem(TTimelineItemTypes types, TTimeLineItem* item) {
        return FTimeLine->FindConcurrentItem(types, item);
    }
    TTimeLineItem* FindItemStarting(TTimelineItemTypes types, TTimeLineItem* item, uint32_t startPoint) {
        return FTimeLine->FindItemStarting(types, item, startPoint);
    }
    TTimeLineItem* FindItemAt(TTimelineItemTypes types, uint32_t position) {
        return FTimeLine->FindItemAt(types, position);
    }
    // The time line's events: the model keeps none of its own.
    TNotifyEvent& OnStart() { return FTimeLine->OnStart; }
    TNotifyEvent& OnStop() { return FTimeLine->OnStop; }
    TNotifyEvent& OnStartItem() { return FTimeLine->OnStartItem; }
    TNotifyEvent& OnStopItem() { return FTimeLine->OnStopItem; }
    TNotifyEvent& OnNewPosition() { return FTimeLine->OnNewPosition; }
    // Adds the file name of every music item, in time-line order.
    void ENumSoundFileNames(TStrings* strings);

    // The player program the self-running show starts with.
    static std::string PlayerFileName();
    // The player, the model's stream (zlib-compressed when asked), a 32-bit flag of the compression and the
    // 32-bit offset of the stream. False, with the target untouched, when the player program is missing;
    // the target is replaced only by a complete file.
    bool SaveAsSelfRunningExe(const std::string& fileName, bool compressed);
    bool SaveAsSelfRunningExe(const std::string& fileName, bool compressed, const std::string& playerFileName);

    using TXOMModel::Load;
    // The framework's loading, then the older layout turned into the time line.
    void Load(const std::string& fileName, bool compressed) override;
    void ConvertOlderLayout();

private:
    TSlideShowItems* FSlideShowItems = nullptr;
    TSlideShowSoundFiles* FMusic = nullptr;
    TTimeLine* FTimeLine = nullptr;
    bool FUseICM = true;
    bool FFastRAWLoading = true;
    bool FManualSkip = false;
    bool FLoopMusic = false;
    TColor FBackgroundColor = 0;
    int8_t FVolume = 50;
    bool FAllowPrintScreen = true;
    bool FAutoRotateOnPrepare = false;
    int32_t FSlideWidth = 800;
    int32_t FSlideHeight = 600;
    uint32_t FVisualTimeScale = 1000;
    bool FEnlargeSmallerImages = false;
};

} // namespace zf

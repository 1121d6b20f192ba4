#include "collection/presentation/slide_show_model.h"

#include <algorithm>
#include <cstring>

#include "framework/safe_file.h"
#include "framework/shell_folders.h"
#include "framework/wide_file.h"
#include "helpers/ui/font.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

namespace {

// The events are the time line's: the model publishes them in its place.
template <TNotifyEvent TTimeLine::*Event>
void PublishTimeLineEvent(TClassBuilder<TSlideShowModel>& c, const char* name) {
    c.Property(
        name, [](const TSlideShowModel& o) { return o.TimeLine()->*Event; },
        [](TSlideShowModel& o, TNotifyEvent v) { o.TimeLine()->*Event = std::move(v); });
}

} // namespace

ZF_PUBLISHED(TSlideShowModel) {
    using T = TSlideShowModel;
    c.Property("SlideShowItems", &T::SlideShowItems, &T::SetSlideShowItems);
    c.Property("TimeLine", &T::TimeLine, &T::SetTimeLine);
    c.Property("Loop", &T::Loop, &T::SetLoop);
    c.Property("UseICM", &T::UseICM, &T::SetUseICM).Default(true);
    c.Property("FastRAWLoading", &T::FastRAWLoading, &T::SetFastRAWLoading).Default(true);
    c.Property("ManualSkip", &T::ManualSkip, &T::SetManualSkip);
    c.Property("LoopMusic", &T::LoopMusic, &T::SetLoopMusic);
    c.Property("Music", &T::Music, &T::SetMusic);
    c.Property("BackgroundColor", &T::BackgroundColor, &T::SetBackgroundColor).TypeName("TColor");
    c.Property("Volume", &T::Volume, [](T& o, int8_t v) { o.SetVolume(v); }).Default(50);
    c.Property("AllowPrintScreen", &T::AllowPrintScreen, &T::SetAllowPrintScreen).Default(true);
    c.Property("AutoRotateOnPrepare", &T::AutoRotateOnPrepare, &T::SetAutoRotateOnPrepare);
    c.Property("SlideWidth", &T::SlideWidth, &T::SetSlideWidth).Default(800);
    c.Property("SlideHeight", &T::SlideHeight, &T::SetSlideHeight).Default(600);
    c.Property("VisualTimeScale", &T::VisualTimeScale, &T::SetVisualTimeScale).Default(1000);
    c.Property("EnlargeSmallerImages", &T::EnlargeSmallerImages, &T::SetEnlargeSmallerImages);
    PublishTimeLineEvent<&TTimeLine::OnStart>(c, "OnStart");
    PublishTimeLineEvent<&TTimeLine::OnStop>(c, "OnStop");
    PublishTimeLineEvent<&TTimeLine::OnStartItem>(c, "OnStartItem");
    PublishTimeLineEvent<&TTimeLine::OnStopItem>(c, "OnStopItem");
    PublishTimeLineEvent<&TTimeLine::OnNewPosition>(c, "OnNewPosition");
}

// The lists are the model's content, streamed as its properties.
TSlideShowModel::TSlideShowModel(TComponent* owner)
    : TXOMModel(owner), FSlideShowItems(Create<TSlideShowItems>(nullptr, "Slide Items")),
      FMusic(Create<TSlideShowSoundFiles>()), FTimeLine(Create<TTimeLine>()) {}

TSlideShowModel::~TSlideShowModel() {
    FreeAndNil(FSlideShowItems);
    FreeAndNil(FMusic);
    FreeAndNil(FTimeLine);
}

void TSlideShowModel::SetSlideShowItems(TSlideShowItems* value) {
    if (value && FSlideShowItems) FSlideShowItems->Assign(value);
}

void TSlideShowModel::SetMusic(TSlideShowSoundFiles* value) {
    if (value && FMusic) FMusic->Assign(value);
}

void TSlideShowModel::SetTimeLine(TTimeLine* value) {
    if (value) FTimeLine->Assign(value);
}

TTimeLineItem* TSlideShowModel::AddSlideShowItem(TImageItem* imageItem, TObject* extra, bool checkFile) {
    if (!imageItem) return nullptr;
    if (checkFile && !WideFileExists(imageItem->FileName())) return nullptr;
    TTimeLineItem* entry = FTimeLine->AddSlideShowItem(imageItem, extra);
    SetModified(true);
    return entry;
}

TTimeLineItem* TSlideShowModel::AddSoundItem(TTimeLineItem* item) {
    if (!item) return nullptr;
    auto* copy = static_cast<TTimeLineItem*>(item->CopyTo(FTimeLine, true));
    TSlideShowSoundFile* sound = copy->SoundItem();
    if (sound->SoundStream()->Size() == 0 && WideFileExists(sound->FileName()))
        sound->SoundStream()->LoadFromFile(sound->FileName());
    return copy;
}

TTimeLineItem* TSlideShowModel::AddSoundItemFromFile(const std::string& fileName) {
    // The item is built in a list of its own, so that only its copy with the sound's bytes joins the show.
    auto scratch = MakeOwned<TTimeLine>();
    TTimeLineItem* music = scratch->AddMusicFile(fileName);
    music->SoundItem()->SetFadeInTime(0);
    music->SoundItem()->SetFadeOutTime(0);
    return AddSoundItem(music);
}

TTimeLineItem* TSlideShowModel::AddStillImage(TTimeLineItem* item, TvxBitmap32Gr* graphic) {
    if (!item) return nullptr;
    auto* copy = static_cast<TTimeLineItem*>(item->CopyTo(FTimeLine, true));
    copy->SlideItem()->CaptionList()->Clear();
    copy->SlideItem()->StoreGraphic(graphic, 0);
    return copy;
}

void TSlideShowModel::DeleteFileName(const std::string& fileName) {
    if (TTimeLineItem* entry = FTimeLine->FindFileName(fileName)) {
        FTimeLine->Delete(entry->Index());
        SetModified(true);
    }
}

void TSlideShowModel::ENumSoundFileNames(TStrings* strings) {
    if (!strings) return;
    for (int i = 0; i < FTimeLine->Count(); ++i)
        if (FTimeLine->Items(i)->ItemType() == ttMusic) strings->Add(FTimeLine->Items(i)->SoundItem()->FileName());
}

std::string TSlideShowModel::PlayerFileName() { return ProgramFolder() + "tools/slideshow/cvSlideShowPlayer.exe"; }

bool TSlideShowModel::SaveAsSelfRunningExe(const std::string& fileName, bool compressed) {
    return SaveAsSelfRunningExe(fileName, compressed, PlayerFileName());
}

namespace {
void WriteLittleEndian32(TStream* stream, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    stream->WriteBuffer(bytes, 4);
}
} // namespace

bool TSlideShowModel::SaveAsSelfRunningExe(const std::string& fileName, bool compressed,
                                           const std::string& playerFileName) {
    // The player is checked first, and the show is written beside the target and renamed over it, so a
    // missing player or a failed write leaves the old file as it was.
    if (!WideFileExists(playerFileName)) return false;
    return SafeReplaceFile(fileName, [&](TStream* target) {
        {
            TFileStream player(playerFileName, fmOpenRead | fmShareDenyWrite);
            if (player.Size() > 0) target->CopyFrom(&player, player.Size());
        }
        const int64_t offset = target->Seek(0, soEnd);
        if (compressed) {
            auto data = MakeOwned<TMemoryStream>();
            ToStream(data.get(), true);
            data->SetPosition(0);
            if (data->Size() > 0) target->CopyFrom(data.get(), data->Size());
        } else {
            ToStream(target, false);
        }
        target->Seek(0, soEnd);
        WriteLittleEndian32(target, compressed ? 1 : 0);
        WriteLittleEndian32(target, static_cast<uint32_t>(offset));
    });
}

void TSlideShowModel::Load(const std::string& fileName, bool compressed) {
    // A model loaded before has dropped the older lists; they take the file's older layout again.
    if (!FSlideShowItems) FSlideShowItems = Create<TSlideShowItems>(nullptr, "Slide Items");
    if (!FMusic) FMusic = Create<TSlideShowSoundFiles>();
    TXOMModel::Load(fileName, compressed);
    ConvertOlderLayout();
}

void TSlideShowModel::ConvertOlderLayout() {
    if (FSlideShowItems) {
        uint32_t start = 0;
        for (int i = 0; i < FSlideShowItems->Count(); ++i) {
            TSlideShowItem* slide = FSlideShowItems->Items(i);
            if (slide->CaptionsType() != ctNone) {
                auto* caption = static_cast<TImageCaption*>(slide->CaptionList()->Add());
                caption->SetCaptionsFont(slide->CaptionsFont());
                caption->SetCaptionsColor(slide->CaptionsColor());
                caption->SetCaptionsPosition(slide->CaptionsPosition());
                caption->SetCaptionsBorder(slide->CaptionsBorder());
                caption->SetCaptionsBorderWidth(1);
                caption->SetCaptionsBorderColor(0x800000);
                caption->SetCaptionOffsetX(10);
                caption->SetCaptionOffsetY(10);
                caption->SetRelativeSizes(true);
                caption->SetRelativityHeight(DefaultRelativityHeight());
                TStringList* lines = caption->CaptionText();
                switch (slide->CaptionsType()) {
                case ctFileName: lines->Add("%FileName"); break;
                case ctCaption: lines->Add("%ImageName"); break;
                case ctDescription: lines->Add("%ImageDescription"); break;
                case ctCaptionDesc:
                    lines->Add("%ImageName");
                    lines->Add("%ImageDescription");
                    break;
                case ctXMPTitle: lines->Add("%xmp:dc:title"); break;
                case ctXMPHeadline: lines->Add("%xmp:photoshop:Headline"); break;
                case ctXMPDescription: lines->Add("%xmp:dc:description"); break;
                case ctExif: lines->Add("%ImageEXIF"); break;
                case ctAll:
                    lines->Add("%ImageName");
                    lines->Add("%ImageDescription");
                    lines->Add("%ImageEXIF");
                    break;
                default: break;
                }
                slide->SetCaptionsType(ctNone);
                slide->ImageItem()->SetImageName(slide->Caption());
                slide->ImageItem()->SetImageDescription(slide->Description()->Text());
            }
            auto* entry = static_cast<TTimeLineItem*>(FTimeLine->Add());
            entry->SetItemType(ttSlide);
            entry->SlideItem()->Assign(slide);
            entry->SlideItem()->SetShowTimeMs(2000);
            entry->SetStartPoint(start);
            const uint32_t duration = static_cast<uint32_t>(std::max(0, slide->ShowTimeMs()));
            entry->SetDuration(duration);
            start += duration;
        }
    }
    if (FMusic) {
        uint32_t start = 0;
        for (int i = 0; i < FMusic->Count(); ++i) {
            auto* entry = static_cast<TTimeLineItem*>(FTimeLine->Add());
            entry->SetItemType(ttMusic);
            entry->SoundItem()->Assign(FMusic->Items(i));
            entry->SetStartPoint(start);
            entry->SetDuration(entry->SoundItem()->PlayTime());
            start += entry->Duration();
        }
    }
    FreeAndNil(FSlideShowItems);
    FreeAndNil(FMusic);
}

} // namespace zf

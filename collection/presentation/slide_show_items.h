#pragma once
// Slides and sound files of a slide show. A slide names its picture file, carries a picture item of its own,
// its transition, show time, captions and, when stored, the picture itself; a sound file carries its fades,
// volume and, when stored, the sound itself.

#include <cstdint>
#include <string>

#include "layout/collage/image_caption.h"
#include "helpers/colors.h"
#include "layout/collage/positioned_object.h"
#include "model/image_item.h"
#include "model/model_base.h"

namespace zf {

class TFont;
class TMemoryStream;
class TStringList;
class TStrings;
class TvxBitmap32Gr;

enum TTransitionEffectSetting { teNone, teOne, teOneRandom, teRandom };
ZF_ENUM_NAMES(TTransitionEffectSetting, "teNone", "teOne", "teOneRandom", "teRandom")
enum TCaptionType {
    ctFileName,
    ctCaption,
    ctDescription,
    ctCaptionDesc,
    ctXMPTitle,
    ctXMPHeadline,
    ctXMPDescription,
    ctExif,
    ctAll,
    ctNone
};
ZF_ENUM_NAMES(TCaptionType, "ctFileName", "ctCaption", "ctDescription", "ctCaptionDesc", "ctXMPTitle",
              "ctXMPHeadline", "ctXMPDescription", "ctExif", "ctAll", "ctNone")

// The background colour value that stands for none: the slide is laid over what is below.
inline constexpr TColor kSlideOverlayColor = 0x1FFFFFFF;

// The common base of slides and sound files.
class TBaseSlideShowItem : public TCVAObject {
    ZF_CLASS(TBaseSlideShowItem, TCVAObject)
public:
    using TCVAObject::TCVAObject;
};

class TSlideShowItem : public TBaseSlideShowItem {
    ZF_CLASS(TSlideShowItem, TBaseSlideShowItem)
public:
    explicit TSlideShowItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TBaseSlideShowItem::Assign;
    // Copies the picture stream of a slide as well.
    void Assign(TOMObject* source) override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    int32_t Effect() const { return FEffect; }
    void SetEffect(int32_t value) { FEffect = value; }
    bool EffectReverse() const { return FEffectReverse; }
    void SetEffectReverse(bool value) { FEffectReverse = value; }
    int32_t ShowTimeMs() const { return FShowTimeMs; }
    void SetShowTimeMs(int32_t value) { FShowTimeMs = value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    TStringList* Description() const { return FDescription; }
    void SetDescription(TStringList* value);
    // Owned, always present; the slide frees whatever it holds. Setting it neither frees the item held
    // before nor copies the new one, and takes the new item's file name.
    TImageItem* ImageItem() const { return FImageItem; }
    // Takes the item over and frees the one held before.
    void SetImageItem(TImageItem* value);
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool value) { FCompressed = value; }
    TTransitionEffectSetting EffectSetting() const { return FEffectSetting; }
    void SetEffectSetting(TTransitionEffectSetting value) { FEffectSetting = value; }
    TColor Background() const { return FBackground; }
    void SetBackground(TColor value) { FBackground = value; }
    bool Captions() const { return FCaptions; }
    void SetCaptions(bool value) { FCaptions = value; }
    TImageCaptions* CaptionList() const { return FCaptionList; }
    void SetCaptionList(TImageCaptions* value);
    TDateTime PictureStreamDate() const { return FPictureStreamDate; }
    void SetPictureStreamDate(TDateTime value) { FPictureStreamDate = value; }
    // The caption fields of the older layout; loading a show turns them into a caption of CaptionList.
    TFont* CaptionsFont() const { return FCaptionsFont; }
    void SetCaptionsFont(TFont* value);
    TColor CaptionsColor() const { return FCaptionsColor; }
    void SetCaptionsColor(TColor value) { FCaptionsColor = value; }
    TOffSetLocation CaptionsPosition() const { return FCaptionsPosition; }
    void SetCaptionsPosition(TOffSetLocation value) { FCaptionsPosition = value; }
    caption::TBorderStyle CaptionsBorder() const { return FCaptionsBorder; }
    void SetCaptionsBorder(caption::TBorderStyle value) { FCaptionsBorder = value; }
    TCaptionType CaptionsType() const { return FCaptionsType; }
    void SetCaptionsType(TCaptionType value) { FCaptionsType = value; }
    int32_t CaptionOffsetX() const { return FCaptionOffsetX; }
    void SetCaptionOffsetX(int32_t value) { FCaptionOffsetX = value; }
    int32_t CaptionOffsetY() const { return FCaptionOffsetY; }
    void SetCaptionOffsetY(int32_t value) { FCaptionOffsetY = value; }
    bool CropToRatio() const { return FCropToRatio; }
    void SetCropToRatio(bool value) { FCropToRatio = value; }
    bool CropToRatioPortrait() const { return FCropToRatioPortrait; }
    void SetCropToRatioPortrait(bool value) { FCropToRatioPortrait = value; }

    // True exactly when Background is the colour value "none".
    bool Overlay() const { return FBackground == kSlideOverlayColor; }
    void SetOverlay(bool value) { FBackground = value ? kSlideOverlayColor : 0; }
    TMemoryStream* PictureStream() const { return FPictureStream; }
    bool ContainsPicture() const;
    // Stores the picture as JPEG (at the options' JPEG quality, 90 without options), uncompressed, with its date.
    void StoreGraphic(TvxBitmap32Gr* graphic, TDateTime date);
    // Loads the stored picture into graphic; nothing without one.
    void ENumGraphic(TvxBitmap32Gr* graphic);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
    int32_t FEffect = 118;
    bool FEffectReverse = false;
    int32_t FShowTimeMs = 2000;
    std::string FCaption;
    TStringList* FDescription = nullptr;
    TImageItem* FImageItem = nullptr;
    bool FCompressed = false;
    TTransitionEffectSetting FEffectSetting = teOne;
    TColor FBackground = 0;
    bool FCaptions = true;
    TImageCaptions* FCaptionList = nullptr;
    TDateTime FPictureStreamDate = 0;
    TFont* FCaptionsFont = nullptr;
    TColor FCaptionsColor = 0x800000;
    TOffSetLocation FCaptionsPosition = olUpperRight;
    caption::TBorderStyle FCaptionsBorder = caption::bsRounded;
    TCaptionType FCaptionsType = ctNone;
    int32_t FCaptionOffsetX = 0;
    int32_t FCaptionOffsetY = 0;
    bool FCropToRatio = false;
    bool FCropToRatioPortrait = false;
    TMemoryStream* FPictureStream = nullptr;
};

class TSlideShowItems : public TCVAClass {
    ZF_CLASS(TSlideShowItems, TCVAClass)
public:
    explicit TSlideShowItems(TPersistent* owner = nullptr, const std::string& name = "");

    using TCVAClass::Items;
    TSlideShowItem* Items(int index) { return static_cast<TSlideShowItem*>(TCVAClass::Items(index)); }
    // The first slide of that file, ignoring case.
    TSlideShowItem* FindFileName(const std::string& fileName);
};

class TSlideShowSoundFile : public TBaseSlideShowItem {
    ZF_CLASS(TSlideShowSoundFile, TBaseSlideShowItem)
public:
    explicit TSlideShowSoundFile(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TBaseSlideShowItem::Assign;
    // Copies the sound stream of a sound file as well.
    void Assign(TOMObject* source) override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    uint32_t FadeInTime() const { return FFadeInTime; }
    void SetFadeInTime(uint32_t value) { FFadeInTime = value; }
    uint32_t FadeOutTime() const { return FFadeOutTime; }
    void SetFadeOutTime(uint32_t value) { FFadeOutTime = value; }
    int8_t Volume() const { return FVolume; }
    // Clamped to 0..100.
    void SetVolume(int value);
    bool Loop() const { return FLoop; }
    void SetLoop(bool value) { FLoop = value; }
    int32_t LoopCount() const { return FLoopCount; }
    void SetLoopCount(int32_t value) { FLoopCount = value; }
    uint32_t StartPosition() const { return FStartPosition; }
    void SetStartPosition(uint32_t value) { FStartPosition = value; }
    // Sound lengths are not measured: always 0.
    uint32_t PlayTime() const { return 0; }
    TMemoryStream* SoundStream() const { return FSoundStream; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
    uint32_t FFadeInTime = 0;
    uint32_t FFadeOutTime = 0;
    int8_t FVolume = 50;
    bool FLoop = false;
    int32_t FLoopCount = 0;
    uint32_t FStartPosition = 0;
    TMemoryStream* FSoundStream = nullptr;
};

class TSlideShowSoundFiles : public TCVAClass {
    ZF_CLASS(TSlideShowSoundFiles, TCVAClass)
public:
    explicit TSlideShowSoundFiles(TPersistent* owner = nullptr, const std::string& name = "");

    using TCVAClass::Items;
    TSlideShowSoundFile* Items(int index) { return static_cast<TSlideShowSoundFile*>(TCVAClass::Items(index)); }
    TSlideShowSoundFile* AddFile(const std::string& fileName);
    void EnumFileNames(TStrings* strings);
    TSlideShowSoundFile* FindFileName(const std::string& fileName);
    std::string CommaText();
    void ReadFromStrings(TStrings* strings);
    // Joins the files into one WAVE file. Every file must be a canonical WAVE file (44-byte header) of one
    // sample format; the target is replaced only by a complete result. False on any failure.
    bool Merge(const std::string& fileName);
};

// Clamps a volume to 0..100.
int8_t ClampVolume(int value);

} // namespace zf

#pragma once
// Captions: texts placed on a picture by an anchor and offsets, with font, background box, outline, shadow,
// rotation and blending. TImageCaptions is the list that effects, collage pages and slots, slides and web
// templates keep; TImageCaptionModel is the file form of a caption list (caption presets). Drawing is in
// caption_drawing.cpp.

#include <functional>
#include <string>

#include "data/sqlite/dbxom_class.h"
#include "framework/xom_model.h"
#include "helpers/colors.h"
#include "layout/collage/positioned_object.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/object_link.h"

namespace zf {

class TFont;
class TStringList;
class TvxBitmap32;

// The shape of a caption's box; its own namespace, since the forms' border style names bsNone as well.
namespace caption {
enum TBorderStyle { bsRounded, bsRectangle, bsEllipse, bsNone };
ZF_ENUM_NAMES(TBorderStyle, "bsRounded", "bsRectangle", "bsEllipse", "bsNone")
} // namespace caption
using caption::TBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
ZF_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

// The font colour that means "take a colour that stands out from the picture".
inline constexpr TColor clAutomaticCaption = 0xFEFDFA;

// Expands a caption's text; Sender is the caption.
using TCaptionParseEvent = std::function<void(TObject* Sender, std::string& Text)>;
// Percent done of a list's drawing; Sender is the list.
using TCaptionProgressEvent = std::function<void(TObject* Sender, float Percent)>;

class TImageCaption : public TPositionedObject {
    ZF_CLASS(TImageCaption, TPositionedObject)
public:
    explicit TImageCaption(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // One line per item; may hold macros. Owned: a new value is copied in.
    TStringList* CaptionText() const { return FCaptionText; }
    void SetCaptionText(TStringList* value);
    // The colour clAutomaticCaption picks one from the picture.
    TFont* CaptionsFont() const { return FCaptionsFont; }
    void SetCaptionsFont(TFont* value);
    bool WithBackground() const { return FWithBackground; }
    void SetWithBackground(bool value) { FWithBackground = value; }
    // clNone: the box is not filled.
    TColor CaptionsColor() const { return FCaptionsColor; }
    void SetCaptionsColor(TColor value) { FCaptionsColor = value; }
    TBorderStyle CaptionsBorder() const { return FCaptionsBorder; }
    void SetCaptionsBorder(TBorderStyle value) { FCaptionsBorder = value; }
    int32_t CaptionsBorderWidth() const { return FCaptionsBorderWidth; }
    void SetCaptionsBorderWidth(int32_t value) { FCaptionsBorderWidth = value; }
    TColor CaptionsBorderColor() const { return FCaptionsBorderColor; }
    void SetCaptionsBorderColor(TColor value) { FCaptionsBorderColor = value; }
    int32_t CaptionSpacing() const { return FCaptionSpacing; }
    void SetCaptionSpacing(int32_t value) { FCaptionSpacing = value; }
    // Stored with the caption; drawing ignores it.
    int32_t BorderRectLeft() const { return FBorderRect.Left; }
    void SetBorderRectLeft(int32_t value) { FBorderRect.Left = value; }
    int32_t BorderRectTop() const { return FBorderRect.Top; }
    void SetBorderRectTop(int32_t value) { FBorderRect.Top = value; }
    int32_t BorderRectRight() const { return FBorderRect.Right; }
    void SetBorderRectRight(int32_t value) { FBorderRect.Right = value; }
    int32_t BorderRectBottom() const { return FBorderRect.Bottom; }
    void SetBorderRectBottom(int32_t value) { FBorderRect.Bottom = value; }
    lcl::TRect BorderRect() const { return FBorderRect; }
    void SetBorderRect(const lcl::TRect& value) { FBorderRect = value; }
    bool Outlined() const { return FOutlined; }
    void SetOutlined(bool value) { FOutlined = value; }
    TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(TColor value) { FOutlineColor = value; }
    int32_t OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(int32_t value) { FOutlineWidth = value; }
    bool TransparentFont() const { return FTransparentFont; }
    void SetTransparentFont(bool value) { FTransparentFont = value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value) { FWordWrap = value; }
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment value) { FTextAlignment = value; }
    bool FontShadow() const { return FFontShadow; }
    void SetFontShadow(bool value) { FFontShadow = value; }
    int32_t FontShadowX() const { return FFontShadowX; }
    void SetFontShadowX(int32_t value) { FFontShadowX = value; }
    int32_t FontShadowY() const { return FFontShadowY; }
    void SetFontShadowY(int32_t value) { FFontShadowY = value; }
    uint8_t FontShadowBlur() const { return FFontShadowBlur; }
    void SetFontShadowBlur(uint8_t value) { FFontShadowBlur = value; }
    TColor FontShadowColor() const { return FFontShadowColor; }
    void SetFontShadowColor(TColor value) { FFontShadowColor = value; }
    bool WatermarkedFont() const { return FWatermarkedFont; }
    void SetWatermarkedFont(bool value) { FWatermarkedFont = value; }
    TvxBlendMode BlendModeFont() const { return FBlendModeFont; }
    void SetBlendModeFont(TvxBlendMode value) { FBlendModeFont = value; }
    uint8_t OpacityFont() const { return FOpacityFont; }
    void SetOpacityFont(uint8_t value) { FOpacityFont = value; }

    // The object the caption is drawn for (a collage slot); not owned, not stored.
    // Watched: nil once whoever gave it frees it.
    TObject* Tag() const { return FTag.Get(); }
    void SetTag(TObject* value) { FTag = value; }

    // Draws the caption over Target's whole rectangle, its text expanded through parseEvent.
    void Draw(TvxBitmap32* Target, const TCaptionParseEvent& parseEvent);
    // The trimmed text (its first 40 characters and "..." when longer), then "(font size pt)".
    std::string Description() const;
    // A caption file holding this caption alone (the model stream, uncompressed).
    void SaveToFile(const std::string& fileName) override;
    // Takes the first caption of a caption file; a file without captions changes nothing.
    void LoadFromFile(const std::string& fileName) override;

private:
    TStringList* FCaptionText = nullptr;
    TFont* FCaptionsFont = nullptr;
    bool FWithBackground = false;
    TColor FCaptionsColor = 0x0080FF;
    TBorderStyle FCaptionsBorder = caption::bsRectangle;
    int32_t FCaptionsBorderWidth = 1;
    TColor FCaptionsBorderColor = 0xFFFFFF;
    int32_t FCaptionSpacing = 0;
    lcl::TRect FBorderRect{};
    bool FOutlined = false;
    TColor FOutlineColor = 0;
    int32_t FOutlineWidth = 1;
    bool FTransparentFont = false;
    bool FWordWrap = true;
    TAlignment FTextAlignment = taCenter;
    bool FFontShadow = false;
    int32_t FFontShadowX = 5;
    int32_t FFontShadowY = 5;
    uint8_t FFontShadowBlur = 1;
    TColor FFontShadowColor = 0x303030;
    bool FWatermarkedFont = false;
    TvxBlendMode FBlendModeFont = vxBlendNormal;
    uint8_t FOpacityFont = 220;
    TObjectLink<TObject> FTag;
};

class TImageCaptions : public TDBXOMClass {
    ZF_CLASS(TImageCaptions, TDBXOMClass)
public:
    explicit TImageCaptions(TPersistent* owner = nullptr, const std::string& name = "");

    TImageCaption* Items(int index) { return static_cast<TImageCaption*>(TDBXOMClass::Items(index)); }
    TImageCaption* Items(int index) const override {
        return static_cast<TImageCaption*>(TXOMClass::Items(index));
    }
    using TDBXOMClass::SetItems;
    TImageCaption* Add() override { return static_cast<TImageCaption*>(TDBXOMClass::Add()); }

    void EnableAll();
    void DisableAll();
    void ToggleEnableStateAll();
    // Some enabled caption has text beyond blanks and line breaks.
    bool HasRelevantCaptions() const;
    // Every caption drawn (Draw skips disabled ones), progress 0 first, then before each caption, then 100.
    void DrawAll(TvxBitmap32* Target, const TCaptionProgressEvent& progressEvent,
                 const TCaptionParseEvent& parseEvent);
};

class TImageCaptionModel : public TXOMModel {
    ZF_CLASS(TImageCaptionModel, TXOMModel)
public:
    explicit TImageCaptionModel(TComponent* owner = nullptr);
    ~TImageCaptionModel() override;

    TImageCaptions* Captions() const { return FCaptions; }
    void SetCaptions(TImageCaptions* value);
    TFont* Font1() const { return FFont1; }
    void SetFont1(TFont* value);
    TFont* Font2() const { return FFont2; }
    void SetFont2(TFont* value);
    TFont* Font3() const { return FFont3; }
    void SetFont3(TFont* value);
    void Clear() override;

private:
    TImageCaptions* FCaptions = nullptr;
    TFont* FFont1 = nullptr;
    TFont* FFont2 = nullptr;
    TFont* FFont3 = nullptr;
};

// The folder of caption files (the application data folder's "Captions/"); empty outside Init/Done.
extern std::string CaptionsFolder;
void InitCollage();
void DoneCollage();

} // namespace zf

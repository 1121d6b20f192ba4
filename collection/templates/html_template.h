#pragma once
// Web-album templates: the HTML texts of the album, gallery, collection and single-image pages with their
// %-macros, the stylesheet, picture and thumbnail sizes, the grid pattern of picture cells, captions, the
// imprint, editing steps, scripts, colour schemes, named resources and an optional edit lock.

#include <string>

#include "framework/xom_model.h"
#include "helpers/colors.h"
#include "layout/collage/positioned_object.h"
#include "model/model_base.h"
#include "vector/core/bitmap.h"

namespace zf {

class TEffectObjects;
class TFrameDesign;
class THTMLResource;
class THTMLResources;
class TImageCaption;
class TImageCaptions;
class TResizeSettings;
class TStringList;
class TcvBitmap32Gr;

enum TvxImageFormat { ifBlackWhite, ifGray16, ifGray256, ifColor16, ifColor256, ifTrueColor };
ZF_ENUM_NAMES(TvxImageFormat, "ifBlackWhite", "ifGray16", "ifGray256", "ifColor16", "ifColor256", "ifTrueColor")

// A pattern pixel of this colour marks a cell that holds a picture.
inline constexpr TColor TemplatePatternColor = 0xFF0000;

class THTMLTemplate : public TCVAObject {
    ZF_CLASS(THTMLTemplate, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& TemplateName() const { return FTemplateName; }
    void SetTemplateName(const std::string& v) { FTemplateName = v; }
    // The page texts, one list of lines each (stored as comma text).
    TStringList* TemplateHeader() const { return FTexts[0]; }
    TStringList* TemplateBody() const { return FTexts[1]; }
    TStringList* TemplateFooter() const { return FTexts[2]; }
    TStringList* ImageHeader() const { return FTexts[3]; }
    TStringList* ImageBody() const { return FTexts[4]; }
    TStringList* ImageFooter() const { return FTexts[5]; }
    TStringList* GalleryHeader() const { return FTexts[6]; }
    TStringList* GalleryBody() const { return FTexts[7]; }
    TStringList* GalleryFooter() const { return FTexts[8]; }
    TStringList* AlbumHeader() const { return FTexts[9]; }
    TStringList* AlbumBody() const { return FTexts[10]; }
    TStringList* AlbumFooter() const { return FTexts[11]; }
    TStringList* ImagePostScript() const { return FTexts[12]; }
    TStringList* CSS() const { return FTexts[13]; }
    TColor TemplateBackColor() const { return FTemplateBackColor; }
    void SetTemplateBackColor(TColor v) { FTemplateBackColor = v; }
    int32_t TemplateCols() const { return FTemplateCols; }
    void SetTemplateCols(int32_t v);
    int32_t TemplateRows() const { return FTemplateRows; }
    void SetTemplateRows(int32_t v);
    int32_t ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int32_t v) { FThumbSize = v; }
    // Older field: carried into ResizeSettings when read.
    int32_t ImageSize() const { return FImageSize; }
    void SetImageSize(int32_t v) { FImageSize = v; }
    TvxImageFormat Format() const { return FFormat; }
    void SetFormat(TvxImageFormat v) { FFormat = v; }
    bool Interpolated() const { return FInterpolated; }
    void SetInterpolated(bool v) { FInterpolated = v; }
    TvxInterpolationFilter Filter() const { return FFilter; }
    void SetFilter(TvxInterpolationFilter v) { FFilter = v; }
    // Carries an older ImageSize over first.
    TResizeSettings* ResizeSettings();
    void SetResizeSettings(TResizeSettings* v);
    THTMLResources* Resources() const { return FResources; }
    void SetResources(THTMLResources* v);
    const std::string& Inprint() const { return FInprint; }
    void SetInprint(const std::string& v) { FInprint = v; }
    TOffSetLocation InprintLocation() const { return FInprintLocation; }
    void SetInprintLocation(TOffSetLocation v) { FInprintLocation = v; }
    int32_t InprintOffsetX() const { return FInprintOffsetX; }
    void SetInprintOffsetX(int32_t v) { FInprintOffsetX = v; }
    int32_t InprintOffsetY() const { return FInprintOffsetY; }
    void SetInprintOffsetY(int32_t v) { FInprintOffsetY = v; }
    bool InprintWatermark() const { return FInprintWatermark; }
    void SetInprintWatermark(bool v) { FInprintWatermark = v; }
    const std::string& ThumbBack() const { return FThumbBack; }
    void SetThumbBack(const std::string& v) { FThumbBack = v; }
    const std::string& FolderRes() const { return FFolderRes; }
    void SetFolderRes(const std::string& v) { FFolderRes = v; }
    const std::string& HTMLExtension() const { return FHTMLExtension; }
    void SetHTMLExtension(const std::string& v) { FHTMLExtension = v; }
    const std::string& HTMLBaseName() const { return FHTMLBaseName; }
    void SetHTMLBaseName(const std::string& v) { FHTMLBaseName = v; }
    // The frames drawn around the pages' pictures and around their thumbnails.
    TFrameDesign* FrameDesign() const { return FFrameDesign; }
    void SetFrameDesign(TFrameDesign* v);
    TFrameDesign* ThumbFrameDesign() const { return FThumbFrameDesign; }
    void SetThumbFrameDesign(TFrameDesign* v);
    TImageCaption* ImageCaption() const { return FImageCaption; }
    void SetImageCaption(TImageCaption* v);
    TImageCaptions* ImageCaptions() const { return FImageCaptions; }
    void SetImageCaptions(TImageCaptions* v);
    bool SquareThumbs() const { return FSquareThumbs; }
    void SetSquareThumbs(bool v) { FSquareThumbs = v; }
    TcvBitmap32Gr* Thumb() const { return FThumb; }
    bool UsePattern() const { return FUsePattern; }
    void SetUsePattern(bool v);
    TcvBitmap32Gr* Pattern() const { return FPattern; }
    // The digest of the edit password; empty for none.
    const std::string& EditPassword() const { return FEditPassword; }
    void SetEditPassword(const std::string& v) { FEditPassword = v; }
    TColor ColorScheme(int i) const { return FColorScheme[i]; }
    void SetColorScheme(int i, TColor v) { FColorScheme[i] = v; }
    TEffectObjects* PreBatchEffects() const { return FPreBatchEffects; }
    void SetPreBatchEffects(TEffectObjects* v);
    TEffectObjects* BatchEffects() const { return FBatchEffects; }
    void SetBatchEffects(TEffectObjects* v);
    TStringList* PreScript() const { return FPreScript; }
    void SetPreScript(TStringList* v);
    TStringList* PostScript() const { return FPostScript; }
    void SetPostScript(TStringList* v);

    // Empties the page texts and the post script, and the pattern.
    void Clear();
    // Picture cells of a page.
    int PatternCount() const;
    // Whether cell (X, Y) holds a picture.
    bool XYValue(int X, int Y) const;
    THTMLResource* InprintResource() const;
    THTMLResource* ThumbBackResource() const;
    THTMLResource* FolderResource() const;
    // Whether the template may be edited: no password, or one entered (masked) and accepted in this run.
    bool ValidatePassword();
    // The digest EditPassword holds for the password.
    static std::string PasswordDigest(const std::string& Password);

    // The text of page text i as comma text (the stored form).
    std::string CommaTextOf(int i) const;
    void SetCommaTextOf(int i, const std::string& v);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void SizePattern();
    void ResizePattern(int W, int H);

    std::string FTemplateName;
    TStringList* FTexts[14] = {};
    TColor FTemplateBackColor = 0x3FA7FF;
    int32_t FTemplateCols = 5, FTemplateRows = 4;
    int32_t FThumbSize = 100, FImageSize = 0;
    TvxImageFormat FFormat = ifBlackWhite;
    bool FInterpolated = false;
    TvxInterpolationFilter FFilter = ifBox;
    TResizeSettings* FResizeSettings = nullptr;
    THTMLResources* FResources = nullptr;
    std::string FInprint;
    TOffSetLocation FInprintLocation = olUpperLeft;
    int32_t FInprintOffsetX = 10, FInprintOffsetY = 5;
    bool FInprintWatermark = false;
    std::string FThumbBack, FFolderRes;
    std::string FHTMLExtension = ".htm", FHTMLBaseName = "index";
    TImageCaption* FImageCaption = nullptr;
    TImageCaptions* FImageCaptions = nullptr;
    TFrameDesign* FFrameDesign = nullptr;
    TFrameDesign* FThumbFrameDesign = nullptr;
    bool FSquareThumbs = false;
    TcvBitmap32Gr* FThumb = nullptr;
    bool FUsePattern = true;
    TcvBitmap32Gr* FPattern = nullptr;
    std::string FEditPassword;
    TColor FColorScheme[5] = {0x800000, 0xFFFF, 0xFFFFFF, 0, 0xFF};
    TEffectObjects* FPreBatchEffects = nullptr;
    TEffectObjects* FBatchEffects = nullptr;
    TStringList* FPreScript = nullptr;
    TStringList* FPostScript = nullptr;
};

class THTMLTemplates : public TCVAClass {
    ZF_CLASS(THTMLTemplates, TCVAClass)
public:
    explicit THTMLTemplates(TPersistent* owner = nullptr, const std::string& name = "");
    THTMLTemplate* Items(int index) const override { return static_cast<THTMLTemplate*>(TXOMClass::Items(index)); }
    THTMLTemplate* Add() override { return static_cast<THTMLTemplate*>(TCVAClass::Add()); }
};

// A model holding one template, saved and loaded as a file.
class TTemplateModel : public TXOMModel {
    ZF_CLASS(TTemplateModel, TXOMModel)
public:
    explicit TTemplateModel(TComponent* owner = nullptr);
    ~TTemplateModel() override;
    THTMLTemplate* Template() const { return FTemplate; }
    void SetTemplate(THTMLTemplate* v);

private:
    THTMLTemplate* FTemplate = nullptr;
};

} // namespace zf

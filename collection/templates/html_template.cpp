#include "collection/templates/html_template.h"

#include <algorithm>
#include <mutex>

#include "effects/effect_object.h"
#include "layout/collage/collage_slot.h"
#include "layout/bitmap/layout_graphic.h"
#include "effects/overlays/frame_design.h"
#include "effects/resize_settings.h"
#include "framework/filer.h"
#include "framework/translation.h"
#include "helpers/files/md5_digest.h"
#include "helpers/ui/message_dialogs.h"
#include "layout/collage/image_caption.h"
#include "model/html_resources.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The lock is a convenience against accidental edits, not protection: the salt ships with the program.
constexpr const char* PasswordSalt = "album template";

// Accepted entries of this run, by template GUID.
std::mutex RememberedLock;
TStringList* Remembered() {
    static TStringList* list = Create<TStringList>();
    return list;
}

template <class T> void CopyInto(T* target, T* value) {
    if (value && value != target) target->Assign(value);
}

const std::string Pager =
    "%PreviousPageExists[ <a href=\"%PreviousPageFileName\">previous page</a> ]&nbsp;&nbsp;%/PreviousPageExists "
    "%NextPageExists[ <a href=\"%NextPageFileName\">next page</a> ]%/NextPageExists";

const std::vector<std::string> Defaults[12] = {
    // TemplateHeader, TemplateBody, TemplateFooter
    {"<html>", "<head>", "<title>Collection - %CollectionName</title>",
     "<link rel=stylesheet href=\"%CSSFileName\" type=\"text/css\">", "</head>",
     "<body bgcolor=\"%BackgroundColor\">", "<center>", "%GalleryExists",
     "<h1>Photo Gallery <a href=\"%GalleryFileName\">%GalleryName</a></h1><br>", "%/GalleryExists",
     "<h1>Photo Collection %CollectionName</h1>", "<table>"},
    {"%<tr>", "<td align=\"center\">", "<a href=\"%FullImageHTMLFileName\">",
     "<img border=\"0\" src=\"%ThumbFileName\" alt=\"%ImageDimension (%ImageFileSize)\">", "</a>", "</td>",
     "%</tr>"},
    {"</table>", Pager, "</center>", "</body>", "</html>"},
    // ImageHeader, ImageBody, ImageFooter
    {"<html>", "<head>", "<Title>%ImageName</Title>", "</head>", "<body bgcolor=\"%BackgroundColor\">",
     "<center>", "<table border=\"1\">", "<tr style=\"background: %Color3\">", "<td align=\"center\">",
     "<table>", "<tr>", "<td>", "%ImageName", "</td>", "<td>",
     "&nbsp;<a href=\"%CollectionFileName\">%CollectionName</a>", "</td>", "</tr>", "</table>", "</td>",
     "</tr>"},
    {"<tr>", "<td align=\"center\">", "<table>", "<tr>", "<td align=\"center\">",
     "<img border=\"0\" src=\"%ImageFileName\" alt=\"\">", "</td>", "</tr>", "<tr>", "<td>",
     "%ImageDescription", "</td>", "</tr>", "</table>", "</td>", "</tr>"},
    {"<tr>", "<td align=\"center\">", Pager, "</td>", "</tr>", "</table>", "</center>", "</body>", "</html>"},
    // GalleryHeader, GalleryBody, GalleryFooter
    {"<html>", "<head>", "<title>Gallery - %GalleryName</title>",
     "<link rel=stylesheet href=\"%CSSFileName\" type=\"text/css\">", "</head>",
     "<body bgcolor=\"%BackgroundColor\">", "<center>", "%AlbumExists",
     "<h1>Portfolio <a href=\"%AlbumFileName\">%AlbumName</a></h1><br>", "%/AlbumExists",
     "<h1>Photo Gallery %GalleryName</h1>", "<table>"},
    {"%<tr>", "<td align=\"center\">", "<a href=\"%CollectionFileName\">",
     "<img border=\"0\" src=\"%ThumbFileName\" alt=\"%CollectionName - %Images images\">", "</a>", "</td>",
     "%</tr>"},
    {"</table>", Pager, "</center>", "</body>", "</html>"},
    // AlbumHeader, AlbumBody, AlbumFooter
    {"<html>", "<head>", "<title>Album - %AlbumName</title>",
     "<link rel=stylesheet href=\"%CSSFileName\" type=\"text/css\">", "</head>",
     "<body bgcolor=\"%BackgroundColor\">", "<center>", "<h1>Portfolio %AlbumName</h1>", "<table>"},
    {"%<tr>", "<td align=\"center\">", "<a href=\"%GalleryFileName\">",
     "<img border=\"0\" src=\"%ThumbFileName\" alt=\"%GalleryName - %Collections collections\">", "</a>",
     "</td>", "%</tr>"},
    {"</table>", Pager, "</center>", "</body>", "</html>"},
};

const char* const TextNames[14] = {"TemplateHeader", "TemplateBody",  "TemplateFooter", "ImageHeader",
                                   "ImageBody",      "ImageFooter",   "GalleryHeader",  "GalleryBody",
                                   "GalleryFooter",  "AlbumHeader",   "AlbumBody",      "AlbumFooter",
                                   "ImagePostScript", "CSS"};

template <int I> std::string GetText(const THTMLTemplate& t) { return t.CommaTextOf(I); }
template <int I> void SetText(THTMLTemplate& t, const std::string& v) { t.SetCommaTextOf(I, v); }

// Streaming reads the settings as a caller does, so an older ImageSize is carried over before saving.
TResizeSettings* GetResizeSettings(const THTMLTemplate& t) { return const_cast<THTMLTemplate&>(t).ResizeSettings(); }

template <int I> TColor GetScheme(const THTMLTemplate& t) { return t.ColorScheme(I); }
template <int I> void SetScheme(THTMLTemplate& t, TColor v) { t.SetColorScheme(I, v); }

} // namespace

ZF_PUBLISHED(THTMLTemplate) {
    using T = THTMLTemplate;
    c.Property("TemplateName", &T::TemplateName, &T::SetTemplateName);
    c.Property("TemplateHeader", &zf::GetText<0>, &zf::SetText<0>);
    c.Property("TemplateBody", &zf::GetText<1>, &zf::SetText<1>);
    c.Property("TemplateFooter", &zf::GetText<2>, &zf::SetText<2>);
    c.Property("TemplateBackColor", &T::TemplateBackColor, &T::SetTemplateBackColor);
    c.Property("TemplateCols", &T::TemplateCols, &T::SetTemplateCols);
    c.Property("TemplateRows", &T::TemplateRows, &T::SetTemplateRows);
    c.Property("ImageHeader", &zf::GetText<3>, &zf::SetText<3>);
    c.Property("ImageBody", &zf::GetText<4>, &zf::SetText<4>);
    c.Property("ImageFooter", &zf::GetText<5>, &zf::SetText<5>);
    c.Property("ImagePostScript", &zf::GetText<12>, &zf::SetText<12>);
    c.Property("GalleryHeader", &zf::GetText<6>, &zf::SetText<6>);
    c.Property("GalleryBody", &zf::GetText<7>, &zf::SetText<7>);
    c.Property("GalleryFooter", &zf::GetText<8>, &zf::SetText<8>);
    c.Property("AlbumHeader", &zf::GetText<9>, &zf::SetText<9>);
    c.Property("AlbumBody", &zf::GetText<10>, &zf::SetText<10>);
    c.Property("AlbumFooter", &zf::GetText<11>, &zf::SetText<11>);
    c.Property("CSS", &zf::GetText<13>, &zf::SetText<13>);
    c.Property("ThumbSize", &T::ThumbSize, &T::SetThumbSize);
    c.Property("ImageSize", &T::ImageSize, &T::SetImageSize);
    c.Property("Format", &T::Format, &T::SetFormat);
    c.Property("Interpolated", &T::Interpolated, &T::SetInterpolated);
    c.Property("Filter", &T::Filter, &T::SetFilter);
    c.Property("ResizeSettings", &zf::GetResizeSettings, &T::SetResizeSettings);
    c.Property("Resources", &T::Resources, &T::SetResources);
    c.Property("Inprint", &T::Inprint, &T::SetInprint);
    c.Property("InprintLocation", &T::InprintLocation, &T::SetInprintLocation);
    c.Property("InprintOffsetX", &T::InprintOffsetX, &T::SetInprintOffsetX);
    c.Property("InprintOffsetY", &T::InprintOffsetY, &T::SetInprintOffsetY);
    c.Property("InprintWatermark", &T::InprintWatermark, &T::SetInprintWatermark);
    c.Property("ThumbBack", &T::ThumbBack, &T::SetThumbBack);
    c.Property("FolderRes", &T::FolderRes, &T::SetFolderRes);
    c.Property("HTMLExtension", &T::HTMLExtension, &T::SetHTMLExtension);
    c.Property("HTMLBaseName", &T::HTMLBaseName, &T::SetHTMLBaseName);
    c.Property("FrameDesign", &T::FrameDesign, &T::SetFrameDesign);
    c.Property("ThumbFrameDesign", &T::ThumbFrameDesign, &T::SetThumbFrameDesign);
    c.Property("ImageCaption", &T::ImageCaption, &T::SetImageCaption);
    c.Property("ImageCaptions", &T::ImageCaptions, &T::SetImageCaptions);
    c.Property("SquareThumbs", &T::SquareThumbs, &T::SetSquareThumbs);
    c.Property("UsePattern", &T::UsePattern, &T::SetUsePattern);
    c.Property("EditPassword", &T::EditPassword, &T::SetEditPassword);
    c.Property("ColorScheme1", &zf::GetScheme<0>, &zf::SetScheme<0>);
    c.Property("ColorScheme2", &zf::GetScheme<1>, &zf::SetScheme<1>);
    c.Property("ColorScheme3", &zf::GetScheme<2>, &zf::SetScheme<2>);
    c.Property("ColorScheme4", &zf::GetScheme<3>, &zf::SetScheme<3>);
    c.Property("ColorScheme5", &zf::GetScheme<4>, &zf::SetScheme<4>);
    c.Property("PreBatchEffects", &T::PreBatchEffects, &T::SetPreBatchEffects);
    c.Property("BatchEffects", &T::BatchEffects, &T::SetBatchEffects);
    c.Property("PreScript", &T::PreScript, &T::SetPreScript);
    c.Property("PostScript", &T::PostScript, &T::SetPostScript);
}
ZF_IMPLEMENT_CLASS(THTMLTemplates)

void THTMLTemplate::AfterConstruction() {
    TCVAObject::AfterConstruction();
    for (int i = 0; i < 14; ++i) {
        FTexts[i] = Create<TStringList>();
        if (i < 12) FTexts[i]->AddStrings(Defaults[i]);
    }
    FResizeSettings = Create<TResizeSettings>();
    FResizeSettings->SetWidth(480);
    FResizeSettings->SetHeight(480);
    FResizeSettings->SetProportional(true);
    FResizeSettings->SetFilter(ifLinear);
    FResizeSettings->SetInterpolated(false);
    FResources = Create<THTMLResources>(nullptr, "HTML Resources");
    FFrameDesign = Create<TFrameDesign>();
    FFrameDesign->SetFrameName(TranslateText("Image Frame"));
    FFrameDesign->SetFramingStyle(frAdditive);
    FThumbFrameDesign = Create<TFrameDesign>();
    FThumbFrameDesign->SetFrameName(TranslateText("Thumb Frame"));
    FThumbFrameDesign->SetFramingStyle(frFit);
    FImageCaption = Create<TImageCaption>();
    FImageCaptions = Create<TImageCaptions>();
    FThumb = Create<TcvBitmap32Gr>();
    FPattern = Create<TcvBitmap32Gr>();
    FPattern->SetSize(FTemplateCols, FTemplateRows);
    FPattern->Bitmap()->Clear(ColorWithAlpha(TemplatePatternColor, 255));
    FPreBatchEffects = Create<TEffectObjects>();
    FBatchEffects = Create<TEffectObjects>();
    FPreScript = Create<TStringList>();
    FPostScript = Create<TStringList>();
}

void THTMLTemplate::BeforeDestruction() {
    for (TStringList*& t : FTexts) FreeAndNil(t);
    FreeAndNil(FResizeSettings);
    FreeAndNil(FResources);
    FreeAndNil(FFrameDesign);
    FreeAndNil(FThumbFrameDesign);
    FreeAndNil(FImageCaption);
    FreeAndNil(FImageCaptions);
    FreeAndNil(FThumb);
    FreeAndNil(FPattern);
    FreeAndNil(FPreBatchEffects);
    FreeAndNil(FBatchEffects);
    FreeAndNil(FPreScript);
    FreeAndNil(FPostScript);
    TCVAObject::BeforeDestruction();
}

std::string THTMLTemplate::CommaTextOf(int i) const { return FTexts[i]->CommaText(); }
void THTMLTemplate::SetCommaTextOf(int i, const std::string& v) { FTexts[i]->SetCommaText(v); }

void THTMLTemplate::ResizePattern(int W, int H) {
    if (!FPattern) return;
    W = std::max(0, W);
    H = std::max(0, H);
    // The cells kept keep their marks; new cells hold pictures.
    auto old = MakeOwned<TcvBitmap32>();
    if (!FPattern->IsEmpty()) old->Assign(FPattern->Bitmap());
    FPattern->SetSize(W, H);
    if (W == 0 || H == 0) return;
    TcvBitmap32* b = FPattern->Bitmap();
    b->Clear(ColorWithAlpha(TemplatePatternColor, 255));
    for (int y = 0; y < std::min(H, old->Height()); ++y)
        for (int x = 0; x < std::min(W, old->Width()); ++x) b->SetPixel(x, y, old->Pixel(x, y));
}

void THTMLTemplate::SizePattern() {
    if (FUsePattern) ResizePattern(FTemplateCols, FTemplateRows);
    else ResizePattern(0, 0);
}

void THTMLTemplate::SetTemplateCols(int32_t v) {
    FTemplateCols = v;
    if (FUsePattern && FPattern) ResizePattern(v, FPattern->Height());
}

void THTMLTemplate::SetTemplateRows(int32_t v) {
    FTemplateRows = v;
    if (FUsePattern && FPattern) ResizePattern(FPattern->Width(), v);
}

void THTMLTemplate::SetUsePattern(bool v) {
    FUsePattern = v;
    SizePattern();
}

TResizeSettings* THTMLTemplate::ResizeSettings() {
    if (FImageSize != 0) {
        FResizeSettings->SetWidth(FImageSize);
        FResizeSettings->SetHeight(FImageSize);
        FResizeSettings->SetFilter(FFilter);
        FResizeSettings->SetInterpolated(FInterpolated);
        FImageSize = 0;
    }
    return FResizeSettings;
}

void THTMLTemplate::SetResizeSettings(TResizeSettings* v) { CopyInto(FResizeSettings, v); }
void THTMLTemplate::SetFrameDesign(TFrameDesign* v) { CopyInto(FFrameDesign, v); }
void THTMLTemplate::SetThumbFrameDesign(TFrameDesign* v) { CopyInto(FThumbFrameDesign, v); }
void THTMLTemplate::SetResources(THTMLResources* v) { CopyInto(FResources, v); }
void THTMLTemplate::SetImageCaption(TImageCaption* v) { CopyInto(FImageCaption, v); }
void THTMLTemplate::SetImageCaptions(TImageCaptions* v) { CopyInto(FImageCaptions, v); }
void THTMLTemplate::SetPreBatchEffects(TEffectObjects* v) { CopyInto(FPreBatchEffects, v); }
void THTMLTemplate::SetBatchEffects(TEffectObjects* v) { CopyInto(FBatchEffects, v); }
void THTMLTemplate::SetPreScript(TStringList* v) { CopyInto(FPreScript, v); }
void THTMLTemplate::SetPostScript(TStringList* v) { CopyInto(FPostScript, v); }

void THTMLTemplate::Clear() {
    for (int i = 0; i < 13; ++i) FTexts[i]->Clear();
    FPattern->SetSize(0, 0);
}

int THTMLTemplate::PatternCount() const {
    if (!FUsePattern) return FTemplateCols * FTemplateRows;
    if (FPattern->IsEmpty()) return 0;
    const TColor32 mark = ColorWithAlpha(TemplatePatternColor, 255);
    TcvBitmap32* b = FPattern->Bitmap();
    int n = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) n += (b->Pixel(x, y) | 0xFF000000) == mark;
    return n;
}

bool THTMLTemplate::XYValue(int X, int Y) const {
    if (!FUsePattern) return true;
    if (FPattern->IsEmpty()) return false;
    TcvBitmap32* b = FPattern->Bitmap();
    if (X < 0 || Y < 0 || X >= b->Width() || Y >= b->Height()) return false;
    return (b->Pixel(X, Y) | 0xFF000000) == ColorWithAlpha(TemplatePatternColor, 255);
}

THTMLResource* THTMLTemplate::InprintResource() const {
    return FInprint.empty() ? nullptr : FResources->FindResource(FInprint);
}
THTMLResource* THTMLTemplate::ThumbBackResource() const {
    return FThumbBack.empty() ? nullptr : FResources->FindResource(FThumbBack);
}
THTMLResource* THTMLTemplate::FolderResource() const {
    return FFolderRes.empty() ? nullptr : FResources->FindResource(FFolderRes);
}

std::string THTMLTemplate::PasswordDigest(const std::string& Password) { return Md5(Password, PasswordSalt); }

bool THTMLTemplate::ValidatePassword() {
    if (FEditPassword.empty()) return true;
    std::string entry;
    {
        std::lock_guard<std::mutex> hold(RememberedLock);
        entry = Remembered()->Values(GUID());
    }
    if (entry.empty() && !InputQueryDlg(TranslateText("This template is password protected"),
                                        TranslateText("Enter password"), "", entry, true))
        return false;
    if (!SameText(PasswordDigest(entry), FEditPassword)) return false;
    std::lock_guard<std::mutex> hold(RememberedLock);
    Remembered()->SetValues(GUID(), entry);
    return true;
}

void THTMLTemplate::DefineProperties(TFiler* filer) {
    TCVAObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "Thumb", [this](TStream* stream) { ReadCollageBitmap(FThumb, stream); },
        [this](TStream* stream) { WriteCollageBitmap(FThumb, stream); }, true);
    filer->DefineBinaryProperty(
        "Pattern", [this](TStream* stream) { ReadCollageBitmap(FPattern, stream); },
        [this](TStream* stream) { WriteCollageBitmap(FPattern, stream); }, true);
}

THTMLTemplates::THTMLTemplates(TPersistent* owner, const std::string& name)
    : TCVAClass(THTMLTemplate::StaticClass(), owner, name) {}

ZF_PUBLISHED(TTemplateModel) { c.Property("Template", &TTemplateModel::Template, &TTemplateModel::SetTemplate); }

TTemplateModel::TTemplateModel(TComponent* owner) : TXOMModel(owner) { FTemplate = Create<THTMLTemplate>(); }

TTemplateModel::~TTemplateModel() { FreeAndNil(FTemplate); }

void TTemplateModel::SetTemplate(THTMLTemplate* v) { CopyInto(FTemplate, v); }

} // namespace zf

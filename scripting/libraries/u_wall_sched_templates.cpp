// uWallSched: watermarks, resize settings, web template values, album templates and the IPTC values of a
// picture file. The template's edit password reaches scripts as the digest the template keeps.

#include "collection/templates/html_template.h"
#include "collection/templates/web_template_values.h"
#include "effects/overlays/watermark.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "layout/bitmap/layout_graphic.h"
#include "model/html_resources.h"
#include "model/image_item.h"
#include "model/iptc_tags.h"
#include "model/resize_settings.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

void BindWatermarks(TatLibrary& lib) {
    using W = TImageWatermark;
    TatClass* mark = lib.BindClass("TImageWatermark", bindlib::ClassOfLibrary("DBXOM", "TDBXOMObject"), W::StaticClass());
    bindlib::BindSetUpTearDown(mark);
    Method(mark, "ApplyTo", NotNil<&W::ApplyTo>());
    Method(mark, "ApplyToBitmap", NotNil<&W::ApplyToBitmap>());
    Method<&W::SaveToFile>(mark, "SaveToFile");
    Method<&W::LoadFromFile>(mark, "LoadFromFile");

    using L = TImageWatermarks;
    TatClass* marks = lib.BindClass("TImageWatermarks", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method(marks, "ApplyTo", NotNil<&L::ApplyTo>());
    Method(marks, "ApplyToBitmap", NotNil<&L::ApplyToBitmap>());
    BindItems<L, W>(marks);
    bindlib::BindSetUpTearDown(lib.BindClass("TImageWatermarkModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"),
                                             TImageWatermarkModel::StaticClass()));
}

// The script gives the value before the two units.
double ConvertUnits(TResizeSettings* self, double value, TSizeUnit from, TSizeUnit to) {
    return self->Convert(from, to, value);
}

void BindResizeSettings(TatLibrary& lib, TatClass* object) {
    using R = TResizeSettings;
    TatClass* c = lib.BindClass("TResizeSettings", object, R::StaticClass());
    bindlib::BindSetUpTearDown(c);
    Method<&R::Reset>(c, "Reset");
    Method(c, "InitializeFromImage", NotNil<&R::InitializeFromImage>());
    Method(c, "Convert", &ConvertUnits);
    Method<&R::SizesFor>(c, "SizesFor");
    Method<&R::MaxSizeFor>(c, "MaxSizeFor");
    Property<&R::WidthDisplayValue>(c, "WidthDisplayValue");
    Property<&R::HeightDisplayValue>(c, "HeightDisplayValue");
    Property<&R::ResolutionDisplayValue>(c, "ResolutionDisplayValue");
    Property<&R::Caption>(c, "Caption");
}

std::string ParseTemplateText(TWebTemplateValues* self, const std::string& text) {
    std::string result;
    self->ParseTo(text, result);
    return result;
}

// A picture the template owns and streams: writing copies the given picture into it (nil refused).
template <auto Picture>
void BindTemplatePicture(TatClass* html, const char* name) {
    PropOf<THTMLTemplate>(
        html, name, [](THTMLTemplate* o) { return VarFromObject((o->*Picture)()); },
        [](THTMLTemplate* o, const Variant& v) {
            auto* source = static_cast<TcvBitmap32Gr*>(ValueAsObject(v, TcvBitmap32Gr::StaticClass()));
            if (source != (o->*Picture)()) (o->*Picture)()->Assign(source);
        });
}

void BindTemplates(TatLibrary& lib, TatClass* object) {
    bindlib::BindSetUpTearDown(lib.BindClass("TWebTemplateValue", object, TWebTemplateValue::StaticClass()));
    using V = TWebTemplateValues;
    TatClass* values = lib.BindClass("TWebTemplateValues", LibraryClass(lib, "tcvaclass"), V::StaticClass());
    Method<&V::FindValue>(values, "FindValue");
    Method(values, "ParseTo", &ParseTemplateText);
    Method<&V::AddTag>(values, "AddTag");
    BindItems<V, TWebTemplateValue>(values);

    using H = THTMLTemplate;
    TatClass* html = lib.BindClass("THTMLTemplate", object, H::StaticClass());
    bindlib::BindSetUpTearDown(html);
    Method<&H::PatternCount>(html, "PatternCount");
    Method<&H::XYValue>(html, "XYValue");
    // Asks the user for the password: a window, on the main thread only.
    html->BindMethod("ValidatePassword", 0, true, [](VM& vm) {
        script_gui::CheckThread();
        vm.SetResult(Self<H>(vm)->ValidatePassword());
    });
    Method<&H::Clear>(html, "Clear");
    Property<&H::InprintResource>(html, "InprintResource");
    Property<&H::ThumbBackResource>(html, "ThumbBackResource");
    Property<&H::FolderResource>(html, "FolderResource");
    BindTemplatePicture<&H::Thumb>(html, "Thumb");
    BindTemplatePicture<&H::Pattern>(html, "Pattern");
    TatClass* htmls = lib.BindClass("THTMLTemplates", LibraryClass(lib, "tcvaclass"), THTMLTemplates::StaticClass());
    BindItems<THTMLTemplates, H>(htmls);

    TatClass* model = lib.BindClass("TTemplateModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), TTemplateModel::StaticClass());
    bindlib::BindSetUpTearDown(model);
    model->BindMethod("Load", 2, false, [](VM& vm) { Self<TTemplateModel>(vm)->Load(TextArg(vm, 0), BoolArg(vm, 1)); });
}

void BindIPTC(TatLibrary& lib, TatClass* object) {
    TatClass* tag = lib.BindClass("TIPTCTag", object, TIPTCTag::StaticClass());
    bindlib::BindSetUpTearDown(tag);
    // The largest value the record takes, in bytes, as the IPTC table gives it.
    Property<&TIPTCTag::TableValue>(tag, "MaxSize");
    using L = TIPTCTags;
    TatClass* tags = lib.BindClass("TIPTCTags", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method<&L::ReadFromFile>(tags, "ReadFromFile");
    Method<&L::WriteToFile>(tags, "WriteToFile");
    Method<&L::ReadEmptyIPTCSet>(tags, "ReadEmptyIPTCSet");
    Method<&L::AddIPTCValue>(tags, "AddIPTCValue");
    Method<&L::FindTag>(tags, "FindTag");
    Method<&L::FindTag2>(tags, "FindTag2");
    Method<&L::UpdateIPTCValue>(tags, "UpdateIPTCValue");
    Method(tags, "UpdateIPTCValuesFromTags", NotNil<&L::UpdateIPTCValuesFromTags>());
    Method(tags, "TagsToList", NotNil<&L::TagsToList>());
    BindItems<L, TIPTCTag>(tags);
}

} // namespace

void BindWatermarksAndTemplates(TatLibrary& lib) {
    TatClass* object = LibraryClass(lib, "tcvaobject");
    BindWatermarks(lib);
    BindResizeSettings(lib, object);
    BindTemplates(lib, object);
    BindIPTC(lib, object);
}

} // namespace zf::wall_sched

/*
 * Publishes the properties of the settings classes and holds the few methods that do more than
 * store a value. Each ZF_PUBLISHED block ties a property's text name to its getter and setter, so
 * access by name runs through the same setters as code does, including the clamping in
 * SetThumbValue and the copying setters of the models. The two models create their nested objects
 * in the constructor and free them in the destructor; in between, setters copy into those objects
 * and leave the pointers alone.
 */
#include "model/small_settings.h"

#include <algorithm>

#include "rtl/int_text.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TVariant)
ZF_IMPLEMENT_CLASS(TVariants)

ZF_PUBLISHED(TXMPSyncReadSettings) {
    using T = TXMPSyncReadSettings;
    // ForcedReadMerged has accessors in the class but is not published, so it cannot be reached by
    // name through this list.
    c.Property("ConvertEvent", &T::ConvertEvent, &T::SetConvertEvent);
    c.Property("ConvertObjects", &T::ConvertObjects, &T::SetConvertObjects);
    c.Property("ConvertPeople", &T::ConvertPeople, &T::SetConvertPeople);
    c.Property("GEOLevel", &T::GEOLevel, &T::SetGEOLevel);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("StoreCategoryGUID", &T::StoreCategoryGUID, &T::SetStoreCategoryGUID);
    c.Property("MapDotted", &T::MapDotted, &T::SetMapDotted);
    c.Property("ReplaceLabels", &T::ReplaceLabels, &T::SetReplaceLabels);
    c.Property("ReadICS", &T::ReadICS, &T::SetReadICS);
    c.Property("Separator", &T::Separator, &T::SetSeparator);
    c.Property("LROnlyIfAvailable", &T::LROnlyIfAvailable, &T::SetLROnlyIfAvailable);
    c.Property("ConvertIPTCKeywords", &T::ConvertIPTCKeywords, &T::SetConvertIPTCKeywords);
    c.Property("IgnoreRecipeIfExists", &T::IgnoreRecipeIfExists, &T::SetIgnoreRecipeIfExists);
}

ZF_PUBLISHED(TXMPSyncWriteSettings) {
    using T = TXMPSyncWriteSettings;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("ReplaceKeywords", &T::ReplaceKeywords, &T::SetReplaceKeywords);
    c.Property("MapDotted", &T::MapDotted, &T::SetMapDotted);
    c.Property("AlwaysAsLR", &T::AlwaysAsLR, &T::SetAlwaysAsLR);
    c.Property("StoreCategoryGUID", &T::StoreCategoryGUID, &T::SetStoreCategoryGUID);
    c.Property("OnlyOutOfSync", &T::OnlyOutOfSync, &T::SetOnlyOutOfSync);
    c.Property("WriteEvent", &T::WriteEvent, &T::SetWriteEvent);
    c.Property("WriteGPS", &T::WriteGPS, &T::SetWriteGPS);
    c.Property("WriteCCS", &T::WriteCCS, &T::SetWriteCCS);
    c.Property("StoreUpperLevels", &T::StoreUpperLevels, &T::SetStoreUpperLevels);
    c.Property("StoreCached", &T::StoreCached, &T::SetStoreCached);
    c.Property("Separator", &T::Separator, &T::SetSeparator);
    c.Property("StoreSynonyms", &T::StoreSynonyms, &T::SetStoreSynonyms);
    c.Property("SortKeywords", &T::SortKeywords, &T::SetSortKeywords);
    c.Property("WriteObjects", &T::WriteObjects, &T::SetWriteObjects);
    c.Property("WritePeople", &T::WritePeople, &T::SetWritePeople);
}

ZF_PUBLISHED(TThumbSizeSetting) {
    c.Property("ThumbValue", &TThumbSizeSetting::ThumbValue, &TThumbSizeSetting::SetThumbValue);
}
ZF_IMPLEMENT_CLASS(TThumbSizeSettings)

ZF_PUBLISHED(TThumbSizeSettingModel) {
    using T = TThumbSizeSettingModel;
    // Settings and ScriptPanelScripts are objects: their setters copy the contents of the value
    // into the model's own instance.
    c.Property("Settings", &T::Settings, &T::SetSettings);
    c.Property("ScaleFactor", &T::ScaleFactor, &T::SetScaleFactor);
    c.Property("ToolbarIconSize", &T::ToolbarIconSize, &T::SetToolbarIconSize);
    c.Property("ToolbarVisible", &T::ToolbarVisible, &T::SetToolbarVisible);
    c.Property("StatusbarVisible", &T::StatusbarVisible, &T::SetStatusbarVisible);
    c.Property("ShellMultiMode", &T::ShellMultiMode, &T::SetShellMultiMode);
    c.Property("CleanThumbs", &T::CleanThumbs, &T::SetCleanThumbs);
    c.Property("VersionThumbSize", &T::VersionThumbSize, &T::SetVersionThumbSize);
    c.Property("ScriptPanelScripts", &T::ScriptPanelScripts, &T::SetScriptPanelScripts);
    c.Property("InfoThumbs", &T::InfoThumbs, &T::SetInfoThumbs);
}

ZF_PUBLISHED(TCollectionFilterObject) {
    using T = TCollectionFilterObject;
    c.Property("LastFilter", &T::LastFilter, &T::SetLastFilter);
    c.Property("LastFilterScript", &T::LastFilterScript, &T::SetLastFilterScript).Kind(tkWString);
}

ZF_PUBLISHED(TCollectionFilterObjectModel) {
    c.Property("FilterObject", &TCollectionFilterObjectModel::FilterObject,
               &TCollectionFilterObjectModel::SetFilterObject);
}

TVariant* TVariants::AddVar(const Variant& value) {
    // The list owns its items, so the holder belongs to it after Add and the caller must not free
    // the returned pointer.
    auto* holder = Create<TVariant>();
    holder->SetData(value);
    Add(holder);
    return holder;
}

void TThumbSizeSetting::SetThumbValue(int32_t value) {
    // A value of 20 is stored as 35 and named "35%", one of 500 becomes 300 and "300%". The name
    // is made from the clamped value, so the two cannot disagree after this call.
    FThumbValue = std::clamp(value, 35, 300);
    SetName(IntToStr(FThumbValue) + "%");
}

TThumbSizeSettings::TThumbSizeSettings(TPersistent* owner, const std::string& name)
    : TCVAClass(TThumbSizeSetting::StaticClass(), owner, name) {}

TThumbSizeSetting* TThumbSizeSettings::Items(int index) const {
    return static_cast<TThumbSizeSetting*>(TCVAClass::Items(index));
}

TThumbSizeSetting* TThumbSizeSettings::AddValue(int32_t value) {
    // The cast relies on the item class given to TCVAClass in the constructor. Equal values are
    // not looked for, so adding 100 twice makes two steps.
    auto* setting = static_cast<TThumbSizeSetting*>(Add());
    setting->SetThumbValue(value);
    return setting;
}

TThumbSizeSettingModel::TThumbSizeSettingModel(TComponent* owner)
    : TXOMModel(owner), FSettings(Create<TThumbSizeSettings>(this, "Settings")),
      FScriptPanelScripts(Create<TStringList>()) {
    // The default steps, in rising order. All lie within 35..300, with the ends equal to the
    // limits, so SetThumbValue stores them unchanged.
    for (int32_t value : {35, 50, 70, 80, 90, 100, 120, 150, 200, 300}) FSettings->AddValue(value);
    // Script names are looked up in this list without regard to case.
    FScriptPanelScripts->SetCaseSensitive(false);
}

TThumbSizeSettingModel::~TThumbSizeSettingModel() {
    // Both objects were created by this model's constructor and are released here; FreeAndNil also
    // clears the pointers.
    FreeAndNil(FSettings);
    FreeAndNil(FScriptPanelScripts);
}

// The caller keeps its own list; later changes to it do not reach the model.
void TThumbSizeSettingModel::SetScriptPanelScripts(TStringList* value) { FScriptPanelScripts->Assign(value); }

TCollectionFilterObjectModel::TCollectionFilterObjectModel(TComponent* owner)
    : TXOMModel(owner), FFilterObject(Create<TCollectionFilterObject>()) {}

// Counterpart of the Create in the constructor; SetFilterObject never replaces the pointer, so
// this frees the object made there.
TCollectionFilterObjectModel::~TCollectionFilterObjectModel() { FreeAndNil(FFilterObject); }

} // namespace zf

/*
 * Declares settings that are mostly plain fields with a default and a getter and setter pair
 * generated by ZF_SETTING. The defaults in the field initialisers hold until a setter is called,
 * directly or through the published properties. List classes narrow the items of their base to one
 * type, and the model classes own nested objects that their setters fill by Assign, so pointers
 * obtained from the getters stay valid for the life of the model.
 */
#pragma once
// The small settings classes of the image model: the value holder for scripts, the two sets of XMP
// synchronisation settings the options own, the thumbnail size steps of the views and the stored
// collection filter.

#include <cstdint>
#include <string>

#include "framework/xom_model.h"
#include "model/model_base.h"
#include "model/options.h"
#include "rtl/lists.h"
#include "rtl/variant.h"

namespace zf {

class TStringList;

// Ordered from no place at all to the finest level. The text names below follow the same order, so
// a new value has to be added at the same position in both.
enum TXMPSyncGEOLevel { glNone, glCountry, glState, glCity, glLocation };
ZF_ENUM_NAMES(TXMPSyncGEOLevel, "glNone", "glCountry", "glState", "glCity", "glLocation")
enum TXMPSyncKeywordSetting { ksNone, ksMerge, ksReplace };
// These names must keep step with the enumerators above, in number and order.
ZF_ENUM_NAMES(TXMPSyncKeywordSetting, "ksNone", "ksMerge", "ksReplace")

// One value for scripts; Null until set.
class TVariant : public TObject {
    ZF_CLASS(TVariant, TObject)
public:
    // Starts with an explicit Null, so a script can tell a holder that was never set from one
    // holding a value such as 0 or an empty text.
    TVariant() : FData(Null()) {}
    const Variant& Data() const { return FData; }
    void SetData(const Variant& value) { FData = value; }

private:
    Variant FData;
};

// A typed list of TVariant holders that frees them with itself. Items casts without a check, so
// nothing but TVariant objects may be added.
class TVariants : public TObjectList {
    ZF_CLASS(TVariants, TObjectList)
public:
    TVariants() : TObjectList(true) {}
    TVariant* Items(int index) const { return static_cast<TVariant*>(TObjectList::Items(index)); }
    // Appends a new holder of value and returns it.
    TVariant* AddVar(const Variant& value);
};

// Makes an unchecked getter and setter for a field that must be declared by hand: ZF_SETTING(bool,
// Enabled) gives Enabled() and SetEnabled(), both working on FEnabled. It passes by value, which
// suits flags, numbers and enums; text settings are written out to pass by reference. The macro
// leaves the class section public and is undefined again further down.
#define ZF_SETTING(Type, Name)                                                                                      \
    Type Name() const { return F##Name; }                                                                           \
    void Set##Name(Type value) { F##Name = value; }

// What is read from XMP when pictures are synchronised.
class TXMPSyncReadSettings : public TCVAObject {
    ZF_CLASS(TXMPSyncReadSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    ZF_SETTING(bool, ConvertEvent)
    ZF_SETTING(bool, ConvertObjects)
    ZF_SETTING(bool, ConvertPeople)
    ZF_SETTING(TXMPSyncGEOLevel, GEOLevel)
    ZF_SETTING(bool, Enabled)
    ZF_SETTING(bool, ForcedReadMerged)
    const std::string& StoreCategoryGUID() const { return FStoreCategoryGUID; }
    // Written by hand because the text is passed by reference, unlike what ZF_SETTING makes.
    void SetStoreCategoryGUID(const std::string& value) { FStoreCategoryGUID = value; }
    ZF_SETTING(bool, MapDotted)
    ZF_SETTING(TXMPSyncKeywordSetting, ReplaceLabels)
    ZF_SETTING(bool, ReadICS)
    ZF_SETTING(char, Separator)
    ZF_SETTING(bool, LROnlyIfAvailable)
    ZF_SETTING(bool, ConvertIPTCKeywords)
    ZF_SETTING(bool, IgnoreRecipeIfExists)

private:
    bool FConvertEvent = true;
    bool FConvertObjects = true;
    bool FConvertPeople = true;
    // The default takes the place down to the city and leaves out the finer glLocation.
    TXMPSyncGEOLevel FGEOLevel = glCity;
    bool FEnabled = true;
    bool FForcedReadMerged = false;
    std::string FStoreCategoryGUID;
    bool FMapDotted = false;
    // Merging is the default for reading here and for writing in FReplaceKeywords, so neither
    // direction replaces unless told to.
    TXMPSyncKeywordSetting FReplaceLabels = ksMerge;
    bool FReadICS = false;
    // The same default as the write settings use. The two are separate fields, so changing one
    // leaves the other as it was.
    char FSeparator = '.';
    bool FLROnlyIfAvailable = true;
    bool FConvertIPTCKeywords = false;
    bool FIgnoreRecipeIfExists = true;
};

// What is written to XMP.
class TXMPSyncWriteSettings : public TCVAObject {
    // Shares several property names with the read settings, such as Enabled, MapDotted and
    // Separator, but keeps its own values for them.
    ZF_CLASS(TXMPSyncWriteSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    ZF_SETTING(bool, Enabled)
    ZF_SETTING(TXMPSyncKeywordSetting, ReplaceKeywords)
    ZF_SETTING(bool, MapDotted)
    ZF_SETTING(bool, AlwaysAsLR)
    const std::string& StoreCategoryGUID() const { return FStoreCategoryGUID; }
    void SetStoreCategoryGUID(const std::string& value) { FStoreCategoryGUID = value; }
    ZF_SETTING(bool, OnlyOutOfSync)
    ZF_SETTING(bool, WriteEvent)
    ZF_SETTING(bool, WriteGPS)
    ZF_SETTING(bool, WriteCCS)
    ZF_SETTING(bool, StoreUpperLevels)
    ZF_SETTING(bool, StoreCached)
    ZF_SETTING(char, Separator)
    ZF_SETTING(bool, StoreSynonyms)
    ZF_SETTING(bool, SortKeywords)
    ZF_SETTING(bool, WriteObjects)
    ZF_SETTING(bool, WritePeople)

private:
    bool FEnabled = true;
    TXMPSyncKeywordSetting FReplaceKeywords = ksMerge;
    bool FMapDotted = false;
    bool FAlwaysAsLR = true;
    std::string FStoreCategoryGUID;
    // On by default, as are FAlwaysAsLR and the event, GPS, object and people switches; the
    // remaining flags have to be switched on.
    bool FOnlyOutOfSync = true;
    bool FWriteEvent = true;
    bool FWriteGPS = true;
    bool FWriteCCS = false;
    bool FStoreUpperLevels = false;
    bool FStoreCached = false;
    char FSeparator = '.';
    bool FStoreSynonyms = false;
    bool FSortKeywords = false;
    bool FWriteObjects = true;
    bool FWritePeople = true;
};

// One thumbnail size step of the views, in percent.
class TThumbSizeSetting : public TCVAObject {
    ZF_CLASS(TThumbSizeSetting, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    int32_t ThumbValue() const { return FThumbValue; }
    // Clamped to 35..300; the setting is named after the value followed by "%".
    void SetThumbValue(int32_t value);

private:
    // This default does not pass through SetThumbValue, so the name with "%" is made only once a
    // value is set.
    int32_t FThumbValue = 100;
};

class TThumbSizeSettings : public TCVAClass {
    ZF_CLASS(TThumbSizeSettings, TCVAClass)
public:
    explicit TThumbSizeSettings(TPersistent* owner = nullptr, const std::string& name = "");
    // Hides the cast to the item type; the constructor passes that type to TCVAClass.
    TThumbSizeSetting* Items(int index) const override;
    TThumbSizeSetting* AddValue(int32_t value);
};

// Holds the view settings together with the list of size steps. A new model already has its
// default steps, filled in by the constructor.
class TThumbSizeSettingModel : public TXOMModel {
    ZF_CLASS(TThumbSizeSettingModel, TXOMModel)
public:
    explicit TThumbSizeSettingModel(TComponent* owner = nullptr);
    ~TThumbSizeSettingModel() override;

    TThumbSizeSettings* Settings() const { return FSettings; }
    // Copies the steps of value into the model's own list; value stays with the caller.
    void SetSettings(TThumbSizeSettings* value) { FSettings->Assign(value); }
    ZF_SETTING(int32_t, ScaleFactor)
    ZF_SETTING(int32_t, ToolbarIconSize)
    ZF_SETTING(bool, ToolbarVisible)
    ZF_SETTING(bool, StatusbarVisible)
    ZF_SETTING(bool, ShellMultiMode)
    ZF_SETTING(bool, CleanThumbs)
    ZF_SETTING(int32_t, VersionThumbSize)
    TStringList* ScriptPanelScripts() const { return FScriptPanelScripts; }
    void SetScriptPanelScripts(TStringList* value);
    ZF_SETTING(bool, InfoThumbs)

private:
    TThumbSizeSettings* FSettings = nullptr;
    // Unlike the steps in FSettings, this and the other plain sizes are stored as given, with no
    // clamping.
    int32_t FScaleFactor = 100;
    int32_t FToolbarIconSize = 24;
    bool FToolbarVisible = true;
    bool FStatusbarVisible = true;
    bool FShellMultiMode = true;
    bool FCleanThumbs = false;
    int32_t FVersionThumbSize = 80;
    // Null only until the constructor's initialiser list has run; the setter relies on the object
    // being there.
    TStringList* FScriptPanelScripts = nullptr;
    bool FInfoThumbs = false;
};

#undef ZF_SETTING

// Keeps the last filter and its script as two independent values: setting one does not touch the
// other.
class TCollectionFilterObject : public TCVAObject {
    ZF_CLASS(TCollectionFilterObject, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    TCollectionFilters LastFilter() const { return FLastFilter; }
    void SetLastFilter(TCollectionFilters value) { FLastFilter = value; }
    const std::string& LastFilterScript() const { return FLastFilterScript; }
    void SetLastFilterScript(const std::string& value) { FLastFilterScript = value; }

private:
    TCollectionFilters FLastFilter{cfNone};
    std::string FLastFilterScript;
};

// Wraps one filter object in a model, which creates it, owns it and frees it.
class TCollectionFilterObjectModel : public TXOMModel {
    ZF_CLASS(TCollectionFilterObjectModel, TXOMModel)
public:
    explicit TCollectionFilterObjectModel(TComponent* owner = nullptr);
    ~TCollectionFilterObjectModel() override;
    TCollectionFilterObject* FilterObject() const { return FFilterObject; }
    // Copies from value, so a pointer taken earlier from FilterObject() shows the new contents.
    void SetFilterObject(TCollectionFilterObject* value) { FFilterObject->Assign(value); }

private:
    TCollectionFilterObject* FFilterObject = nullptr;
};

} // namespace zf

#pragma once
// Editor schemas: which XMP properties the metadata editor offers, in which groups, under which captions and
// with which flags. A schema is a model of groups of items, each naming one catalogue property (prefix:name)
// and carrying a working parameter with the property's definition and the edited packet's content for it.
// Stored in ".cvxmpes" files (the model's own file format); one schema is global (MetaSchemaModel).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/xom_model.h"
#include "rtl/lists.h"
#include "rtl/object_link.h"
#include "rtl/enum_info.h"

namespace zf {

class TMacroParam;
class TMetaSchemaItemOccurences;
class TXMP;

enum TMetaSchemaItemType { mitXMP, mitMacro };
ZF_ENUM_NAMES(TMetaSchemaItemType, "mitXMP", "mitMacro")

class TMetaSchemaItem : public TXOMObject {
    ZF_CLASS(TMetaSchemaItem, TXOMObject)
public:
    explicit TMetaSchemaItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& MetaProperty() const { return FMetaProperty; }
    void SetMetaProperty(const std::string& value) { FMetaProperty = value; }
    // Its own parameter, or the one it was handed (OverrideParam) while that lives: nil once that is freed.
    TMacroParam* Param() const;
    // Copies p's content and edit state (and, without a mapped parameter, its identity); none resets.
    void SetParam(TMacroParam* p);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    // Not owned: nil once its owner frees it.
    TMacroParam* MappedParam() const;
    // Stores the catalogue entry and copies its definition into Param.
    void SetMappedParam(TMacroParam* p);
    // The reference alone, without the copy.
    void SetMappedParamQuietly(TMacroParam* p);
    // The item edits p from now on and frees its own parameter; p stays its owner's, who may free it.
    void SetOverrideParam(TMacroParam* p);
    bool IsReadOnly() const { return FIsReadOnly; }
    void SetIsReadOnly(bool value) { FIsReadOnly = value; }
    bool ControlledVocabulary() const { return FControlledVocabulary; }
    void SetControlledVocabulary(bool value) { FControlledVocabulary = value; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    TMetaSchemaItemOccurences* Occurrences() const { return FOccurrences; }
    bool InCatalogTree() const { return FInCatalogTree; }
    void SetInCatalogTree(bool value) { FInCatalogTree = value; }
    bool IsEnabled() const { return FIsEnabled; }
    void SetIsEnabled(bool value) { FIsEnabled = value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value) { FHeight = value; }
    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t value) { FLeft = value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t value) { FTop = value; }
    bool OwnsParam() const { return FOwnsParam; }
    TMetaSchemaItemType ItemType() const { return FItemType; }
    void SetItemType(TMetaSchemaItemType value) { FItemType = value; }
    const std::string& MacroName() const { return FMacroName; }
    void SetMacroName(const std::string& value) { FMacroName = value; }
    const std::string& MacroDefinition() const { return FMacroDefinition; }
    void SetMacroDefinition(const std::string& value) { FMacroDefinition = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    double RangeTo() const { return FRangeTo; }
    void SetRangeTo(double value) { FRangeTo = value; }
    double RangeFrom() const { return FRangeFrom; }
    void SetRangeFrom(double value) { FRangeFrom = value; }

private:
    std::string FMetaProperty;
    TMacroParam* FParam = nullptr; // its own, while FOwnsParam
    TObjectLink<TMacroParam> FOverride;
    std::string FCaption;
    std::string FDescription;
    TObjectLink<TMacroParam> FMappedParam;
    bool FIsReadOnly = false;
    bool FControlledVocabulary = false;
    int32_t FPhotoCount = -1;
    TMetaSchemaItemOccurences* FOccurrences = nullptr;
    bool FInCatalogTree = true;
    bool FIsEnabled = true;
    int32_t FHeight = -1, FLeft = -1, FWidth = -1, FTop = -1;
    bool FOwnsParam = true;
    TMetaSchemaItemType FItemType = mitXMP;
    std::string FMacroName;
    std::string FMacroDefinition;
    bool FVisible = true;
    double FRangeTo = 0;
    double FRangeFrom = 0;
};

class TMetaSchemaItems : public TXOMClass {
    ZF_CLASS(TMetaSchemaItems, TXOMClass)
public:
    explicit TMetaSchemaItems(TPersistent* owner = nullptr, const std::string& name = "");
    TMetaSchemaItem* Items(int index) const override { return static_cast<TMetaSchemaItem*>(TXOMClass::Items(index)); }
    // Any letter case.
    TMetaSchemaItem* FindMetaProperty(const std::string& metaProperty) const;
    // The first item's parameter (or, for a structure, its field) with that command, any letter case.
    TMacroParam* FindParamCommand(const std::string& command) const;
};

class TMetaSchemaGroup : public TXOMObject {
    ZF_CLASS(TMetaSchemaGroup, TXOMObject)
public:
    explicit TMetaSchemaGroup(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& GroupName() const { return FGroupName; }
    void SetGroupName(const std::string& value) { FGroupName = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    TMetaSchemaItems* Items() const { return FItems; }
    void SetItems(TMetaSchemaItems* value);
    bool DefaultExpanded() const { return FDefaultExpanded; }
    void SetDefaultExpanded(bool value) { FDefaultExpanded = value; }

    // Whether the packet holds a value for one of the items (editedOnly: an edited one, or a structure).
    bool HasXMPContent(TXMP* xmp, bool editedOnly) const;

private:
    std::string FGroupName;
    bool FVisible = true;
    TMetaSchemaItems* FItems = nullptr;
    bool FDefaultExpanded = true;
};

class TMetaSchemaGroups : public TXOMClass {
    ZF_CLASS(TMetaSchemaGroups, TXOMClass)
public:
    explicit TMetaSchemaGroups(TPersistent* owner = nullptr, const std::string& name = "");
    TMetaSchemaGroup* Items(int index) const override { return static_cast<TMetaSchemaGroup*>(TXOMClass::Items(index)); }
    virtual TMacroParam* FindParamCommand(const std::string& command) const;
    virtual TMetaSchemaItem* FindMetaProperty(const std::string& metaProperty) const;
    // Any letter case.
    virtual TMetaSchemaGroup* FindGroup(const std::string& groupName) const;
    virtual TMetaSchemaGroup* FindGroupOfMetaProperty(const std::string& metaProperty) const;
};

class TMetaSchemaModel : public TXOMModel {
    ZF_CLASS(TMetaSchemaModel, TXOMModel)
public:
    explicit TMetaSchemaModel(TComponent* owner = nullptr);
    ~TMetaSchemaModel() override;

    TMetaSchemaGroups* Groups() const { return FGroups; }
    void SetGroups(TMetaSchemaGroups* value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    bool ShowXMPAdvanced() const { return FShowXMPAdvanced; }
    void SetShowXMPAdvanced(bool value) { FShowXMPAdvanced = value; }
    bool XMPAdvancedExpanded() const { return FXMPAdvancedExpanded; }
    void SetXMPAdvancedExpanded(bool value) { FXMPAdvancedExpanded = value; }
    int32_t LabelsWidth() const { return FLabelsWidth; }
    // Kept within 0..1000.
    void SetLabelsWidth(int32_t value);
    // The computed items (TMetaSchemaItem, not owned), in group and item order; scripts read it too.
    TList* MacroItems() const { return FMacroItems; }
    bool ExecuteBroadcastAfterLoad() const { return FExecuteBroadcastAfterLoad; }
    void SetExecuteBroadcastAfterLoad(bool value) { FExecuteBroadcastAfterLoad = value; }

    // Also forgets the computed items, which belonged to the groups.
    void Clear() override;
    // The schema file FileName names, or the default schema when there is none or it does not read.
    void Initialize();
    // Empties the model and builds the default schema.
    void ResetAll();
    void ResetEditStates();
    void ResetMappedParams();
    TMacroParam* FindParamCommand(const std::string& command) const;
    TMetaSchemaItem* FindMetaProperty(const std::string& metaProperty) const;

    // Every load ends here: the computed items follow the schema, and listeners hear "EditSchemaChanged".
    void Changed() override;
    virtual void UpdateMacroItems();
    // Binds the items (of group, or all) to the packet's values and to the catalogue's definitions.
    virtual void MapEditsToDesign(TXMP* xmp, TMetaSchemaGroup* group);

private:
    TMetaSchemaGroups* FGroups = nullptr;
    std::string FFileName;
    bool FShowXMPAdvanced = true;
    bool FXMPAdvancedExpanded = false;
    int32_t FLabelsWidth = 130;
    TList* FMacroItems = nullptr;
    bool FExecuteBroadcastAfterLoad = true;
};

// The global editor schema, made by the XMP unit's start.
extern TMetaSchemaModel* MetaSchemaModel;

} // namespace zf

#pragma once
// The property engine: for every data class a list of property definitions (TOMProp), made from the
// class's published-property information (rtl/typinfo.h), through which values are read, written,
// converted, substituted (TSubstitutes: a stored value shown as another) and validated by name, with the
// values they offer for choice (TOptionList). PropertyRegistry() holds the definitions of every registered
// class; PropEngine() is the facade the framework calls. GetPropertiesText and DurationToText make display
// texts.

#include <functional>
#include <string>
#include <vector>

#include "framework/om_class.h"
#include "rtl/set.h"
#include "rtl/string_list.h"
#include "rtl/variant.h"

namespace zf {

class TMyHashedStringList;
class TxomCriticalSection;

enum TPropDataType {
    dtUnknown, dtAny, dtString, dtInteger, dtBoolInt, dtFloat, dtDate, dtDateTime, dtTime, dtDuration, dtSet,
    dtClass, dtChar, dtRecord, dtArray, dtEnum, dtMethod, dtPassword, dtVariant, dtInterface, dtStringList,
    dtBoolean, dtColor, dtXObject, dtXDynaObject, dtXLookupObject, dtXClass
};
ZF_ENUM_NAMES(TPropDataType, "dtUnknown", "dtAny", "dtString", "dtInteger", "dtBoolInt", "dtFloat", "dtDate",
              "dtDateTime", "dtTime", "dtDuration", "dtSet", "dtClass", "dtChar", "dtRecord", "dtArray", "dtEnum",
              "dtMethod", "dtPassword", "dtVariant", "dtInterface", "dtStringList", "dtBoolean", "dtColor",
              "dtXObject", "dtXDynaObject", "dtXLookupObject", "dtXClass")
using TPropDataTypes = Set<TPropDataType>;

// One value substitution: FromValue, as stored, is shown as ToValue.
class TSubstitute : public TOMObject {
    ZF_CLASS(TSubstitute, TOMObject)
public:
    explicit TSubstitute(TCollection* collection = nullptr);
    void Assign(TOMObject* source) override;
    using TOMObject::Assign;

    const Variant& FromValue() const { return FFromValue; }
    void SetFromValue(const Variant& value) { FFromValue = value; }
    const Variant& ToValue() const { return FToValue; }
    void SetToValue(const Variant& value) { FToValue = value; }

private:
    Variant FFromValue = Null();
    Variant FToValue = Null();
};

// The substitutions of one definition; values are compared by their texts, exactly.
class TSubstitutes : public TOMClass {
    ZF_CLASS(TSubstitutes, TOMClass)
public:
    explicit TSubstitutes(TPersistent* owner = nullptr);

    TSubstitute* Items(int index) const override { return static_cast<TSubstitute*>(TOMClass::Items(index)); }
    // Assigns value to the item at index.
    void SetItems(int index, TOMObject* value) override;
    TSubstitute* Add() override { return static_cast<TSubstitute*>(TOMClass::Add()); }

    // The first substitution whose FromValue / ToValue has the text of value; none otherwise.
    virtual TSubstitute* FindFrom(const Variant& value) const;
    virtual TSubstitute* FindTo(const Variant& value) const;
    // Follows FromValue -> ToValue (Unsubstitute: ToValue -> FromValue) up to 5 steps from value; defaultValue
    // when there is no first step. Callers pass the value itself as the default.
    virtual Variant Substitute(const Variant& value, const Variant& defaultValue) const;
    virtual Variant Unsubstitute(const Variant& value, const Variant& defaultValue) const;
};

// The values a definition offers for choice; Add skips a text that is there already (exact comparison).
class TOptionList : public TStringList {
    ZF_CLASS(TOptionList, TStringList)
public:
    TOptionList() = default;
    // -1 when the text is in the list already.
    int Add(const std::string& s) override;

    // Carried for the program; the engine does not interpret it.
    bool Flag() const { return FFlag; }
    void SetFlag(bool value) { FFlag = value; }

private:
    bool FFlag = true;
};

// Bits of DurationToText's parts.
enum : int {
    durYears = 1, durMonths = 2, durDays = 4, durHours = 8, durMinutes = 16, durSeconds = 32, durMilliseconds = 64
};

// The definition of one published property (or of a property defined on demand) of one data class.
class TOMProp : public TOMObject {
    ZF_CLASS(TOMProp, TOMObject)
public:
    explicit TOMProp(TCollection* collection = nullptr);
    ~TOMProp() override;
    void Assign(TOMObject* source) override;
    using TOMObject::Assign;

    // --- what the definition describes ---
    TClass PropClass() const { return FPropClass; }
    void SetPropClass(TClass value) { FPropClass = value; }
    const std::string& PropName() const { return FPropName; }
    void SetPropName(const std::string& value) { FPropName = value; }
    // The published-property information behind the definition; none for a definition made on demand.
    PPropInfo Info() const { return FInfo; }
    TTypeKind TypeKind() const { return FTypeKind; }
    // Sets the kind and derives BaseDataType and DataType from it.
    virtual void SetTypeKind(TTypeKind kind);
    // The kind in the classic numbering (integer 1, char 2, enumeration 3, float 4, ..., class 7, method 8).
    virtual int ClassicTypeKind() const;
    bool ReadOnly() const { return FReadOnly; }
    bool Stored() const { return FStored; }
    TClass ObjectClass() const { return FObjectClass; }
    // Names of enumeration and set values; emptied at registration, filled by whoever needs them.
    TStringList* ValueNames() const { return FValueNames; }
    TPropDataType BaseDataType() const { return FBaseDataType; }
    TPropDataType DataType() const { return FDataType; }
    void SetDataType(TPropDataType value) { FDataType = value; }

    // --- what the program sets on it ---
    std::string DisplayName() const override { return FDisplayName; }
    void SetDisplayName(const std::string& value) override { FDisplayName = value; }
    const Variant& DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const Variant& value) { FDefaultValue = value; }
    double MaxLength() const { return FMaxLength; }
    void SetMaxLength(double value) { FMaxLength = value; }
    double MinLength() const { return FMinLength; }
    void SetMinLength(double value) { FMinLength = value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    const Variant& MinValue() const { return FMinValue; }
    void SetMinValue(const Variant& value) { FMinValue = value; }
    const Variant& MaxValue() const { return FMaxValue; }
    void SetMaxValue(const Variant& value) { FMaxValue = value; }
    bool InDisplayText() const { return FInDisplayText; }
    void SetInDisplayText(bool value) { FInDisplayText = value; }
    bool EditLocked() const { return FEditLocked; }
    // Always true while ReadOnly.
    virtual void SetEditLocked(bool value);
    const std::string& StorageName() const { return FStorageName; }
    void SetStorageName(const std::string& value) { FStorageName = value; }

    // --- substitutions and offered values ---
    // None until the first AddSubstitute.
    TSubstitutes* Substitutes() const { return FSubstitutes; }
    // Sets the substitution of from (adding one when there is none) to to.
    void AddSubstitute(const Variant& from, const Variant& to);
    TOptionList* Options() const { return FOptions; }
    // Appends text unless it is offered already.
    void AddOption(const std::string& text);
    virtual bool GetOptionsFlag() const;
    virtual void SetOptionsFlag(bool value);

    // --- attributes the program carries; the engine initialises and copies them only ---
    int IntAttribute1() const { return FIntAttribute[0]; }
    void SetIntAttribute1(int value) { FIntAttribute[0] = value; }
    int IntAttribute2() const { return FIntAttribute[1]; }
    void SetIntAttribute2(int value) { FIntAttribute[1] = value; }
    int IntAttribute3() const { return FIntAttribute[2]; }
    void SetIntAttribute3(int value) { FIntAttribute[2] = value; }
    // The flag that DefineProp clears.
    bool DefinedFlag() const { return FDefinedFlag; }
    void SetDefinedFlag(bool value) { FDefinedFlag = value; }
    void* Reference() const { return FReference; }
    void SetReference(void* value) { FReference = value; }
    const std::string& TextAttribute() const { return FTextAttribute; }
    void SetTextAttribute(const std::string& value) { FTextAttribute = value; }
    const std::string& Group() const { return FGroup; }
    void SetGroup(const std::string& value) { FGroup = value; }
    const Variant& Step() const { return FStep; }
    void SetStep(const Variant& value) { FStep = value; }
    bool FlagAttribute() const { return FFlagAttribute; }
    void SetFlagAttribute(bool value) { FFlagAttribute = value; }
    const std::string& ExtraText() const { return FExtraText; }
    void SetExtraText(const std::string& value) { FExtraText = value; }

    // --- the definition of the base data class of the same name ---
    virtual bool IsBaseProperty() const;
    virtual TOMProp* BaseDefinition() const;

    // --- values ---
    // Null when instance is none; enumerations and sets as names with preferStrings.
    Variant GetValue(const TObject* instance, bool preferStrings) const;
    // Dates and times in the default formats (0 gives ""), a string list's lines, else the value's text;
    // "" for a definition outside any list.
    std::string GetValueText(const TObject* instance) const;
    // GetValueText, substituted.
    std::string GetSubstitutedText(const TObject* instance) const;
    // Writes value, unsubstituted (empty values become the kind's zero); then tells a data object.
    void SetValue(TObject* sender, TObject* instance, const Variant& value);
    // The event handler of a method property; empty for other kinds.
    std::any GetEventHandler(const TObject* instance) const;
    void SetEventHandler(TObject* instance, const std::any& handler) const;
    // Writes DefaultValue (unless Null or ReadOnly); simple kinds only when their text is empty.
    virtual void ApplyDefault(TObject* instance);
    // Required, lengths and range; the message of the last failing check remains.
    virtual bool Validate(const TObject* instance, std::string& message) const;
    virtual bool IsValid(const TObject* instance, std::string& message) const;

    // A Null number reads 0, a Null enumeration its first value name (False for a Boolean), an empty set
    // "[]"; the result (each set element) substituted.
    Variant ConvertReadValue(const Variant& value) const;
    // Empty, Null and "" become False, 0 or "" by kind.
    Variant ConvertEmptyWriteValue(const Variant& value) const;
    // An enumeration typed dtBoolean or with the value names "True", "False".
    bool IsBooleanEnum() const;

private:
    friend class TOMProps;
    friend class TPropEngine;
    Variant SubstituteValue(const Variant& value) const;

    TClass FPropClass = nullptr;
    std::string FPropName;
    PPropInfo FInfo = nullptr;
    TTypeKind FTypeKind = tkUnknown;
    bool FReadOnly = false;
    TPropDataType FBaseDataType = dtUnknown;
    std::string FDisplayName;
    bool FStored = true;
    Variant FDefaultValue = Null();
    double FMaxLength = 0;
    double FMinLength = 0;
    bool FDefinedFlag = true;
    bool FInDisplayText = false;
    TPropDataType FDataType = dtUnknown;
    bool FEditLocked = false;
    bool FRequired = false;
    Variant FMinValue = 0;
    Variant FMaxValue = -1;
    TStringList* FValueNames;
    int FIntAttribute[3] = {-1, -1, -1};
    TSubstitutes* FSubstitutes = nullptr;
    TOptionList* FOptions;
    std::string FStorageName;
    void* FReference = nullptr;
    std::string FTextAttribute;
    std::string FGroup = "Main";
    Variant FStep = 1;
    bool FFlagAttribute = true;
    std::string FExtraText;
    TClass FObjectClass = nullptr;
};

using TOMPropList = std::vector<TOMProp*>;

// A list of definitions with an index by class name of each registered class's definitions.
class TOMProps : public TOMClass {
    ZF_CLASS(TOMProps, TOMClass)
public:
    explicit TOMProps(const std::string& name);
    ~TOMProps() override;

    TOMProp* Items(int index) const override { return static_cast<TOMProp*>(TOMClass::Items(index)); }
    // Assigns value to the definition at index.
    void SetItems(int index, TOMObject* value) override;
    TOMProp* Add() override { return static_cast<TOMProp*>(TOMClass::Add()); }

    // Registers the class of instance from its published properties; false when it was registered already.
    bool RegisterClass(const TObject* instance, bool storedOnly);
    bool HasClass(TClass cls) const;
    // The definition of name (ignoring case) for exactly cls, or none.
    TOMProp* FindProp(TClass cls, const std::string& name) const;
    // True when the class had at least one definition.
    bool RemoveClass(TClass cls);
    // The class's definitions in registration order, or none; without the lock.
    const TOMPropList* GetPropList(TClass cls) const;
    int GetPropCount(TClass cls) const;
    TOMProp* GetProp(TClass cls, int index) const;
    // Raises Exception "OMPropEngine: Error requested class X does not exist in the cache list. ..." when
    // the class is not registered.
    bool CheckClass(TClass cls, const TOMPropList*& list) const;

private:
    friend class TPropEngine;
    friend class TOMProp;
    TOMPropList* EnsureClass(TClass cls);
    TMyHashedStringList* FClassIndex;
};

class TPropEngine : public TObject {
    ZF_CLASS(TPropEngine, TObject)
public:
    // The definition of name for instance's class, created on demand (not stored, data type dataType).
    TOMProp* DefineProp(const TObject* instance, const std::string& name, bool checkExisting,
                        TPropDataType dataType);
    TOMProp* FindObjectProp(const TObject* instance, const std::string& name) const;
    TOMProp* FindProp(TClass cls, const std::string& name) const;
    int PropCount(TClass cls) const;
    const TOMPropList* PropList(TClass cls) const;
    bool RemoveClass(TClass cls);
    // Copies the definitions of instance's class whose data type is in dataTypes (or all with dtAny) to the
    // front of target, in registration order.
    void CopyProps(const TObject* instance, TOMProps* target, TPropDataTypes dataTypes, bool storedOnly,
                   bool skipAnyOnly);
};

// The engine's shared objects, made on first use and kept for the program's life.
TOMProps* PropertyRegistry();
TOMProps* BasePropertyCache();
TPropEngine* PropEngine();
// The lock "OMPropEngine.CriticalProp" around every change of the registries.
TxomCriticalSection& PropEngineLock();

// The display text of instance from the definitions marked InDisplayText, joined by "; "; defaultText when
// empty.
std::string GetPropertiesText(TClass cls, const TObject* instance, const std::string& defaultText);

// A duration in days as "1 day(s), 12 hour(s)" ("1 d, 12 h" with shortNames) for the parts (dur* bits) asked
// for; with skipZero zero parts are left out and nothing left gives "(none)" ("-").
std::string DurationToText(int parts, bool skipZero, bool shortNames, double duration);

} // namespace zf

#pragma once
// The property engine: for every data class a list of property definitions (TOMProp), made from the
// class's published-property information (rtl/typinfo.h), through which values are read, written,
// converted and validated by name. PropertyRegistry() holds the definitions of every registered class;
// PropEngine() is the facade the framework calls.

#include <functional>
#include <string>
#include <vector>

#include "framework/om_class.h"
#include "rtl/set.h"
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

// The definition of one published property (or of a property defined on demand) of one data class.
class TOMProp : public TOMObject {
    ZF_CLASS(TOMProp, TOMObject)
public:
    explicit TOMProp(TCollection* collection = nullptr);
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
    // The flag that DefineProp clears; carried and copied.
    bool DefinedFlag() const { return FDefinedFlag; }

    // --- the definition of the base data class of the same name ---
    virtual bool IsBaseProperty() const;
    virtual TOMProp* BaseDefinition() const;

    // --- values ---
    // Null when instance is none; enumerations and sets as names with preferStrings.
    Variant GetValue(const TObject* instance, bool preferStrings) const;
    std::string GetValueText(const TObject* instance) const;
    // Writes value (empty values become the kind's zero); then tells a data object.
    void SetValue(TObject* sender, TObject* instance, const Variant& value);
    // The event handler of a method property; empty for other kinds.
    std::any GetEventHandler(const TObject* instance) const;
    void SetEventHandler(TObject* instance, const std::any& handler) const;
    // Writes DefaultValue (unless Null or ReadOnly); simple kinds only when their text is empty.
    virtual void ApplyDefault(TObject* instance);
    // Required, lengths and range; the message of the last failing check remains.
    virtual bool Validate(const TObject* instance, std::string& message) const;
    virtual bool IsValid(const TObject* instance, std::string& message) const;

private:
    friend class TOMProps;
    friend class TPropEngine;
    Variant ConvertReadValue(const Variant& value) const;
    Variant ConvertEmptyWriteValue(const Variant& value) const;
    bool IsBooleanEnum() const;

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

} // namespace zf

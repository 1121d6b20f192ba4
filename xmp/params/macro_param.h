#pragma once
// TMacroParam: one node of the typed parameter tree under XMP properties, the schema catalogue, recipes and
// macro templates. A node is a named, typed value (a group, a single value, a structure, an array or a
// language alternative) with five child lists made on first read, an optional condition, an edit state for
// applying one tree onto another, and two variant slots that travel as raw-data properties.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/xom_object.h"
#include "rtl/set.h"
#include "rtl/variant.h"

namespace zf {

class TMacroParams;
class TMacroParamModel;
class TStrings;

enum TMacroParamType {
    ptNone,
    ptGroup,
    ptConstant,
    ptVariable,
    ptStructure,
    ptSequence,
    ptBag,
    ptAlternative,
    ptScript,
    ptDynamicConstant
};
ZF_ENUM_NAMES(TMacroParamType, "ptNone", "ptGroup", "ptConstant", "ptVariable", "ptStructure", "ptSequence",
              "ptBag", "ptAlternative", "ptScript", "ptDynamicConstant")

// Scoped: the property engine's data types use the same value names.
enum class TMacroParamDataType { dtUnknown, dtString, dtInteger, dtFloat, dtDate, dtDateTime, dtTime, dtBoolean };
// Short form for the value names: MDT::dtString.
using MDT = TMacroParamDataType;
ZF_ENUM_NAMES(TMacroParamDataType, "dtUnknown", "dtString", "dtInteger", "dtFloat", "dtDate", "dtDateTime",
              "dtTime", "dtBoolean")

enum TMacroParamEditType {
    etDefault,
    etEdit,
    etLabel,
    etMemo,
    etCommaText,
    etSemiColonText,
    etLineSeparatedText,
    etURL,
    etURI,
    etComboBox,
    etComboBoxText,
    etSpin,
    etFloatSpin,
    etDate,
    etTime,
    etDateTime,
    etPassword,
    etRational,
    etCheckBox,
    etKeywordEditor,
    etUndefined
};
ZF_ENUM_NAMES(TMacroParamEditType, "etDefault", "etEdit", "etLabel", "etMemo", "etCommaText", "etSemiColonText",
              "etLineSeparatedText", "etURL", "etURI", "etComboBox", "etComboBoxText", "etSpin", "etFloatSpin",
              "etDate", "etTime", "etDateTime", "etPassword", "etRational", "etCheckBox", "etKeywordEditor",
              "etUndefined")

enum TMacroParamConditionType { ctPositive, ctNegative };
ZF_ENUM_NAMES(TMacroParamConditionType, "ctPositive", "ctNegative")

enum TMacroParamEditState { esNone, esReplace, esAppend, esClear, esInlineReplace };
ZF_ENUM_NAMES(TMacroParamEditState, "esNone", "esReplace", "esAppend", "esClear", "esInlineReplace")
using TMacroParamEditStates = Set<TMacroParamEditState>;

inline constexpr const char* HTMLCommentStr = "<_delete>";
inline constexpr const char* HTMLEndCommentStr = "</_delete>";
inline constexpr const char* InlineReplaceDelimiter = "~";

// The zone value that says no zone is known.
inline constexpr double NoDateTimeZone = -9999.0;

class TMacroParam;
using TMacroParamNotify = std::function<void(TMacroParam* param)>;
// A parameter and the parameters' values, which the handler may change.
using TMacroParamEvent = std::function<void(TMacroParam* AParam, Variant& AParameters)>;

// The editor that suits a data type.
TMacroParamEditType DefaultEditType(TMacroParamDataType dataType);

class TMacroParam : public TXOMObject {
    ZF_CLASS(TMacroParam, TXOMObject)
public:
    explicit TMacroParam(TCollection* collection = nullptr);
    void BeforeDestruction() override;

    // --- values ---
    const Variant& Content() const { return FContent; }
    void SetContent(const Variant& value) { FContent = value; }
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    const Variant& PreEditedContent() const { return FPreEditedContent; }
    void SetPreEditedContent(const Variant& value) { FPreEditedContent = value; }

    // --- description ---
    const std::string& VersionGUID() const { return FVersionGUID; }
    void SetVersionGUID(const std::string& value) { FVersionGUID = value; }
    const std::string& ParamName() const { return FParamName; }
    void SetParamName(const std::string& value) { FParamName = value; }
    const std::string& ParamCommand() const { return FParamCommand; }
    void SetParamCommand(const std::string& value) { FParamCommand = value; }
    TMacroParamType ParamType() const { return FParamType; }
    void SetParamType(TMacroParamType value) { FParamType = value; }
    double DateTimeZone() const { return FDateTimeZone; }
    void SetDateTimeZone(double value) { FDateTimeZone = value; }
    const std::string& Id() const { return FId; }
    void SetId(const std::string& value) { FId = value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    TMacroParamDataType DataType() const { return FDataType; }
    void SetDataType(TMacroParamDataType value) { FDataType = value; }
    TMacroParamEditType EditType() const { return FEditType; }
    void SetEditType(TMacroParamEditType value) { FEditType = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }

    // --- condition ---
    bool IsCondition() const { return FConditionParam != nullptr; }
    // True makes the condition a value-less copy of this node; false frees it.
    void SetIsCondition(bool value);
    TMacroParam* ConditionParam() const { return FConditionParam; }
    // Takes a copy; none frees the condition.
    void SetConditionParam(TMacroParam* value);
    // Replaces the condition by value, which the node then owns.
    void AdoptConditionParam(TMacroParam* value);
    bool FixedCondition() const { return FFixedCondition; }
    void SetFixedCondition(bool value) { FFixedCondition = value; }
    TMacroParamConditionType ConditionType() const { return FConditionType; }
    void SetConditionType(TMacroParamConditionType value) { FConditionType = value; }
    bool AllowConditional() const { return FAllowConditional; }
    void SetAllowConditional(bool value) { FAllowConditional = value; }

    // --- arrays and edits ---
    TMacroParamType ArrayElementParamType() const { return FArrayElementParamType; }
    // Also retypes the existing elements.
    void SetArrayElementParamType(TMacroParamType value);
    TMacroParamEditType ArrayElementEditType() const { return FArrayElementEditType; }
    void SetArrayElementEditType(TMacroParamEditType value) { FArrayElementEditType = value; }
    bool ArrayRecursive() const { return FArrayRecursive; }
    void SetArrayRecursive(bool value) { FArrayRecursive = value; }
    TMacroParamEditState EditState() const { return FEditState; }
    void SetEditState(TMacroParamEditState value) { FEditState = value; }
    bool EditStateOnlyEmpty() const { return FEditStateOnlyEmpty; }
    // Also written down the whole tree (lists that exist).
    void SetEditStateOnlyEmpty(bool value);
    bool AllowCascade() const { return FAllowCascade; }
    void SetAllowCascade(bool value) { FAllowCascade = value; }
    bool ExcludeFromWrite() const { return FExcludeFromWrite; }
    void SetExcludeFromWrite(bool value) { FExcludeFromWrite = value; }
    bool IsArrayElement() const { return FIsArrayElement; }
    void SetIsArrayElement(bool value) { FIsArrayElement = value; }

    // --- child lists: made on first read; the Has... tests do not make them ---
    TMacroParams* SubParams() const;
    TMacroParams* CustomParams() const;
    TMacroParams* ArrayContent() const;
    TMacroParams* ValidValues() const;
    TMacroParams* Qualifiers() const;
    bool HasSubParams() const { return FSubParams != nullptr; }
    bool HasCustomParams() const { return FCustomParams != nullptr; }
    bool HasArrayContent() const { return FArrayContent != nullptr; }
    bool HasValidValues() const { return FValidValues != nullptr; }
    bool HasQualifiers() const { return FQualifiers != nullptr; }
    // Copies of the items of value (the stream reader fills the lists in place).
    void SetSubParams(TMacroParams* value);
    void SetCustomParams(TMacroParams* value);
    void SetArrayContent(TMacroParams* value);
    void SetValidValues(TMacroParams* value);
    void SetQualifiers(TMacroParams* value);

    // The owner of the list that holds this node when that list is an element list; none otherwise.
    TMacroParam* ParentParam() const;
    bool IsEmpty() const;
    static bool IsArrayKind(TMacroParamType type) {
        return type == ptSequence || type == ptBag || type == ptAlternative;
    }

    // --- copies ---
    using TXOMObject::Assign;
    // The stored properties, then Content and Value.
    void Assign(TOMObject* source) override;
    // Structure and full value.
    virtual void CleanAssignParam(TMacroParam* source);
    // Structure without the value.
    virtual void NoValueAssignParam(TMacroParam* source);
    // Content merged by edit states (see the texts file).
    virtual void AssignContent(TMacroParam* source, bool useEditState, bool copyEditState);
    // Type, editor, choices and qualifiers.
    virtual void AssignEditDetails(TMacroParam* source);
    void ImportFromParam(TMacroParam* source);
    void Reset();

    // --- building ---
    // None (after telling the user) when the node is not an array.
    TMacroParam* AddArrayElement(const Variant& content);
    TMacroParam* AddCustomParam(const std::string& name, const std::string& command, const Variant& content,
                                TMacroParamType paramType, TMacroParamDataType dataType,
                                TMacroParamEditType editType);
    TMacroParam* AddQualifier(const std::string& name, const std::string& command, const Variant& content,
                              TMacroParamType paramType, TMacroParamDataType dataType,
                              TMacroParamEditType editType);
    TMacroParam* AddValidValue(const std::string& name, const std::string& command, const Variant& content,
                               TMacroParamType paramType, int reserved = 0);
    // Makes the node a language alternative with the "xml:lang" qualifier and its languages.
    void InitializeWithLanguageQualifier();

    // --- texts ---
    std::string CaptionText();
    std::string StrContent() { return SeparatedContent(","); }
    std::string DataStrContent();
    std::string SeparatedContent(const std::string& separator);
    std::string XMLContentValue();
    int EnumValidValuesToStrings(TStrings* strings, TMacroParam* compareParam = nullptr);

    // --- edit states ---
    TMacroParamEditState ToggleEditState();
    void ChangeEditState(TMacroParamEditStates states, TMacroParamEditState newState, bool onlyFilled);
    void ChangeEditStateForFilled(TMacroParamEditState state);
    bool IsStateEdited() const;
    bool ClearEditStates(const TMacroParamNotify& notify = nullptr);
    // The edit state of the matching node of model, for this node and its descendants.
    void TakeEditStates(TMacroParamModel* model);

    // --- single-node files ---
    void SaveToFile(const std::string& fileName) override;
    void LoadFromFile(const std::string& fileName) override;
    // Only a file of another version changes the node.
    void ImportFromFile(const std::string& fileName);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    TMacroParams* EnsureList(TMacroParams*& list, bool isElementList) const;
    void SetOldVarData(TStream* stream);
    // The value copy of AssignContent.
    void CopyValueFrom(TMacroParam* source);
    TMacroParams* ChoiceListForText();

    Variant FContent = Null();
    Variant FValue = Null();
    Variant FPreEditedContent = Null();
    std::string FVersionGUID;
    std::string FParamName;
    std::string FParamCommand;
    TMacroParamType FParamType = ptVariable;
    double FDateTimeZone = NoDateTimeZone;
    std::string FId;
    int32_t FTag = 0;
    TMacroParamDataType FDataType = MDT::dtString;
    TMacroParamEditType FEditType = etDefault;
    TMacroParam* FConditionParam = nullptr;
    bool FFixedCondition = false;
    TMacroParamConditionType FConditionType = ctPositive;
    std::string FDescription;
    bool FAllowConditional = false;
    TMacroParamType FArrayElementParamType = ptVariable;
    TMacroParamEditType FArrayElementEditType = etDefault;
    bool FArrayRecursive = false;
    TMacroParamEditState FEditState = esNone;
    bool FEditStateOnlyEmpty = false;
    bool FAllowCascade = true;
    bool FExcludeFromWrite = false;
    bool FIsArrayElement = false;
    mutable TMacroParams* FSubParams = nullptr;
    mutable TMacroParams* FCustomParams = nullptr;
    mutable TMacroParams* FArrayContent = nullptr;
    mutable TMacroParams* FValidValues = nullptr;
    mutable TMacroParams* FQualifiers = nullptr;
};

} // namespace zf

/*
 * Keeps one macro parameter as a node of a tree: a content and a value, the fields that describe
 * it, and child lists for groups, structures, arrays, valid values and qualifiers. The list
 * getters create a missing list, so code that must not change the node tests the field itself.
 * Streaming goes through the published properties plus binary blocks for content and value. The
 * copy methods differ in whether they carry values and whether they merge or replace child lists.
 * Reset and IsEmpty follow the parameter type to choose the list they walk.
 */
#include "xmp/params/macro_param.h"

#include <cctype>
#include <vector>

#include "framework/filer.h"
#include "framework/trace.h"
#include "framework/variant_reader_writer.h"
#include "helpers/number_texts.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_params.h"

namespace zf {

ZF_PUBLISHED(TMacroParam) {
    using T = TMacroParam;
    // Content and Value are not stored as properties because DefineProperties writes both as
    // binary blocks.
    c.Property("Content", &T::Content, &T::SetContent).Stored(false);
    c.Property("Value", &T::Value, &T::SetValue).Stored(false);
    c.Property("VersionGUID", &T::VersionGUID, &T::SetVersionGUID);
    c.Property("ParamName", &T::ParamName, &T::SetParamName).Kind(tkWString);
    c.Property("ParamCommand", &T::ParamCommand, &T::SetParamCommand).Kind(tkWString);
    c.Property("ParamType", &T::ParamType, &T::SetParamType);
    c.Property("DateTimeZone", &T::DateTimeZone, &T::SetDateTimeZone);
    c.Property("Id", &T::Id, &T::SetId).Kind(tkWString);
    c.Property("Tag", &T::Tag, &T::SetTag);
    c.Property("DataType", &T::DataType, &T::SetDataType);
    c.Property("EditType", &T::EditType, &T::SetEditType);
    c.Property("IsCondition", &T::IsCondition, &T::SetIsCondition);
    // Computed from the content and the child lists, so it has no setter.
    c.Property("IsEmpty", &T::IsEmpty).Stored(false);
    // Typed as its base: the class information of TMacroParam is still being built here.
    c.Property(
        "ConditionParam", [](const T& t) -> TPersistent* { return t.ConditionParam(); },
        [](T& t, TPersistent* v) { t.SetConditionParam(dynamic_cast<TMacroParam*>(v)); });
    c.Property("FixedCondition", &T::FixedCondition, &T::SetFixedCondition);
    c.Property("ConditionType", &T::ConditionType, &T::SetConditionType);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("AllowConditional", &T::AllowConditional, &T::SetAllowConditional);
    c.Property("ArrayElementParamType", &T::ArrayElementParamType, &T::SetArrayElementParamType);
    c.Property("ArrayElementEditType", &T::ArrayElementEditType, &T::SetArrayElementEditType);
    c.Property("ArrayRecursive", &T::ArrayRecursive, &T::SetArrayRecursive);
    c.Property("EditState", &T::EditState, &T::SetEditState);
    c.Property("EditStateOnlyEmpty", &T::EditStateOnlyEmpty, &T::SetEditStateOnlyEmpty);
    c.Property("AllowCascade", &T::AllowCascade, &T::SetAllowCascade);
    c.Property("SubParams", &T::SubParams, &T::SetSubParams);
    c.Property("CustomParams", &T::CustomParams, &T::SetCustomParams);
    c.Property("ArrayContent", &T::ArrayContent, &T::SetArrayContent);
    c.Property("ValidValues", &T::ValidValues, &T::SetValidValues);
    c.Property("Qualifiers", &T::Qualifiers, &T::SetQualifiers);
    c.Property("PreEditedContent", &T::PreEditedContent, &T::SetPreEditedContent).Stored(false);
}

TMacroParamEditType DefaultEditType(TMacroParamDataType dataType) {
    switch (dataType) {
    case MDT::dtInteger: return etSpin;
    case MDT::dtFloat: return etFloatSpin;
    case MDT::dtDate: return etDate;
    case MDT::dtDateTime: return etDateTime;
    case MDT::dtTime: return etTime;
    case MDT::dtBoolean: return etCheckBox;
    case MDT::dtUnknown:
    case MDT::dtString: return etEdit;
    }
    // Reached for a value that none of the cases names.
    return etDefault;
}

namespace {

// One entry of the old two-variant blob: type, length, text.
bool ReadOldVariant(TStream* stream, Variant& value) {
    // False means that the stream ended too early, and the caller stops there. A text that does
    // not convert still returns true with Null: its bytes have been consumed, so the next entry
    // can be read.
    uint16_t type = 0;
    uint32_t length = 0;
    if (stream->Read(&type, 2) != 2 || stream->Read(&length, 4) != 4) return false;
    // Tested before the string is allocated, so a damaged length cannot ask for more memory than
    // the stream has bytes.
    if (length > stream->Size() - stream->Position()) return false;
    std::string text(length, '\0');
    if (length && stream->Read(text.data(), length) != static_cast<int64_t>(length)) return false;
    try {
        switch (type) {
        case varNull: value = Null(); break;
        case varSmallint:
        case varInteger:
        case varShortInt: value = StrToInt(text); break;
        case varSingle:
        case varDouble:
        case varCurrency:
        // The number is parsed with the ISO settings, independent of the user's locale, and then
        // cast to the recorded type, so a date comes back as a date and not as a plain double.
        case varDate: value = VarAsType(Variant(StrToFloat(text, ISOFormatSettings())), type); break;
        case varInt64: value = StrToInt64(text); break;
        default: value = VarAsType(Variant(text), type); break;
        }
    } catch (const Exception&) {
        value = Null();
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which SetOldVarData uses to tell hex
// text from raw bytes.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

} // namespace

TMacroParam::TMacroParam(TCollection* collection) : TXOMObject(collection) {}

// The parameter owns its five lists and its condition parameter. Lists that were never asked for
// are still null here, and the pointers are cleared so that nothing later in the destruction
// reaches a freed object.
void TMacroParam::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FSubParams);
    FreeAndNil(FCustomParams);
    FreeAndNil(FArrayContent);
    FreeAndNil(FValidValues);
    FreeAndNil(FQualifiers);
    FreeAndNil(FConditionParam);
}

void TMacroParam::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // Reads and writes the fields directly, past SetContent and SetValue, so loading does not run
    // the setters.
    filer->DefineBinaryProperty(
        "ParamContent", [this](TStream* s) { TXOMVariantReaderWriter::ReadVariant(s, FContent); },
        [this](TStream* s) { TXOMVariantReaderWriter::WriteVariant(s, FContent); }, true);
    filer->DefineBinaryProperty(
        "ParamValue", [this](TStream* s) { TXOMVariantReaderWriter::ReadVariant(s, FValue); },
        [this](TStream* s) { TXOMVariantReaderWriter::WriteVariant(s, FValue); }, true);
    // Read for old data but not written: the writer is empty and the last argument says there is
    // nothing to store. What it reads lands in the same two fields as the blocks above.
    filer->DefineBinaryProperty("VarData", [this](TStream* s) { SetOldVarData(s); }, [](TStream*) {}, false);
}

void TMacroParam::SetOldVarData(TStream* stream) {
    std::string raw(static_cast<size_t>(stream->Size() - stream->Position()), '\0');
    // An empty blob leaves content and value as they are.
    if (raw.empty()) return;
    stream->Read(raw.data(), static_cast<int64_t>(raw.size()));
    // The blob is a text of hex digits; bytes that are not are taken as they stand.
    bool hex = raw.size() % 2 == 0;
    for (char c : raw) hex = hex && HexValue(c) >= 0;
    TMemoryStream bytes;
    if (hex) {
        for (size_t i = 0; i < raw.size(); i += 2) {
            // Two digits make one byte: "3A" gives 3 * 16 + 10 = 58.
            auto b = static_cast<uint8_t>(HexValue(raw[i]) * 16 + HexValue(raw[i + 1]));
            bytes.Write(&b, 1);
        }
    } else {
        bytes.Write(raw.data(), static_cast<int64_t>(raw.size()));
    }
    // Writing left the position at the end, so without this the reads below would find nothing.
    bytes.SetPosition(0);
    Variant content = Null(), value = Null();
    // The first entry is the content, the second the value. The second is tried only after a
    // complete first one, since its start is unknown otherwise; whatever is not read stays Null.
    if (ReadOldVariant(&bytes, content)) ReadOldVariant(&bytes, value);
    FContent = content;
    FValue = value;
}

// --- lists ---------------------------------------------------------------------------------------

TMacroParams* TMacroParam::EnsureList(TMacroParams*& list, bool isElementList) const {
    // The pointer comes by reference, so the new list is stored in the member even when a const
    // getter asks. Asking is therefore not neutral: IsEmpty treats a sequence without a list as
    // not empty, but one with an empty list as empty.
    if (!list) {
        list = Create<TMacroParams>();
        // Of the lists made here only the element list gets this parameter as its parent;
        // ParentParam of an element relies on it.
        if (isElementList) list->SetParentQuietly(const_cast<TMacroParam*>(this));
    }
    return list;
}

TMacroParams* TMacroParam::SubParams() const { return EnsureList(FSubParams, false); }
TMacroParams* TMacroParam::CustomParams() const { return EnsureList(FCustomParams, false); }
TMacroParams* TMacroParam::ArrayContent() const { return EnsureList(FArrayContent, true); }
TMacroParams* TMacroParam::ValidValues() const { return EnsureList(FValidValues, false); }
TMacroParams* TMacroParam::Qualifiers() const { return EnsureList(FQualifiers, false); }

// Fills this parameter's own list and does not keep the pointer, so the caller still owns value.
// Null changes nothing, and the list itself is skipped so that it is not copied onto itself. The
// four setters below follow the same rules.
void TMacroParam::SetSubParams(TMacroParams* value) {
    if (value && value != FSubParams) SubParams()->CopyItemsFrom(value);
}
void TMacroParam::SetCustomParams(TMacroParams* value) {
    if (value && value != FCustomParams) CustomParams()->CopyItemsFrom(value);
}
void TMacroParam::SetArrayContent(TMacroParams* value) {
    if (value && value != FArrayContent) ArrayContent()->CopyItemsFrom(value);
}
void TMacroParam::SetValidValues(TMacroParams* value) {
    if (value && value != FValidValues) ValidValues()->CopyItemsFrom(value);
}
void TMacroParam::SetQualifiers(TMacroParams* value) {
    if (value && value != FQualifiers) Qualifiers()->CopyItemsFrom(value);
}

// --- plain setters with effects ------------------------------------------------------------------

void TMacroParam::SetIsCondition(bool value) {
    // An existing condition parameter is kept when the flag is set again. A new one starts as a
    // copy of this parameter.
    if (value && !FConditionParam) {
        FConditionParam = Create<TMacroParam>();
        FConditionParam->CleanAssignParam(this);
        // The copy brought the content along; a condition starts without one.
        FConditionParam->SetContent(Null());
    } else if (!value) {
        FreeAndNil(FConditionParam);
    }
}

// Copies value into an object of its own, made on demand, so the caller keeps value; null removes
// the condition. Use AdoptConditionParam to hand over the object itself.
void TMacroParam::SetConditionParam(TMacroParam* value) {
    if (value == FConditionParam) return;
    if (!value) {
        FreeAndNil(FConditionParam);
        return;
    }
    if (!FConditionParam) FConditionParam = Create<TMacroParam>();
    FConditionParam->Assign(value);
}

// Takes ownership of value without copying, so the caller must not free it. The test for the same
// pointer keeps the object from being freed and then stored again.
void TMacroParam::AdoptConditionParam(TMacroParam* value) {
    if (value == FConditionParam) return;
    FreeAndNil(FConditionParam);
    FConditionParam = value;
}

void TMacroParam::SetArrayElementParamType(TMacroParamType value) {
    FArrayElementParamType = value;
    // Elements that already exist get the new type too. The field is tested, not the getter, so
    // that no empty list comes into being.
    if (FArrayContent)
        for (int i = 0; i < FArrayContent->Count(); ++i) FArrayContent->Items(i)->SetParamType(value);
}

void TMacroParam::SetEditStateOnlyEmpty(bool value) {
    FEditStateOnlyEmpty = value;
    // Goes down the tree, as each child's setter does the same for its own lists. Valid values and
    // qualifiers are left out.
    for (TMacroParams* list : {FSubParams, FArrayContent, FCustomParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i) list->Items(i)->SetEditStateOnlyEmpty(value);
}

// --- copies --------------------------------------------------------------------------------------

void TMacroParam::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    // A source of another class gets just the inherited copy, as it has no content or value to
    // take.
    if (auto* from = dynamic_cast<TMacroParam*>(source); from && from != this) {
        FContent = from->FContent;
        FValue = from->FValue;
    }
}

// Copies the description first, then value, content and array elements. The condition parameter is
// not copied, which SetIsCondition relies on when it fills a new one from its owner.
void TMacroParam::CleanAssignParam(TMacroParam* source) {
    if (!source || source == this) return;
    NoValueAssignParam(source);
    FValue = source->FValue;
    FContent = source->FContent;
    // Where the source has no element list, old elements are removed so that they do not remain
    // beside the new content.
    if (source->FArrayContent) ArrayContent()->CopyItemsFrom(source->FArrayContent);
    else if (FArrayContent) FArrayContent->Clear();
}

// Takes over the description but neither content nor value. Child lists are merged, not replaced:
// custom parameters match by command, valid values and qualifiers by content, and entries that the
// source lacks stay.
void TMacroParam::NoValueAssignParam(TMacroParam* source) {
    if (!source || source == this) return;
    SetGUID(source->GUID());
    FParamName = source->FParamName;
    FParamCommand = source->FParamCommand;
    FParamType = source->FParamType;
    FFixedCondition = source->FFixedCondition;
    FId = source->FId;
    FTag = source->FTag;
    FDataType = source->FDataType;
    FEditType = source->FEditType;
    FDescription = source->FDescription;
    FArrayElementParamType = source->FArrayElementParamType;
    FArrayElementEditType = source->FArrayElementEditType;
    FArrayRecursive = source->FArrayRecursive;

    // Sub-parameters with no custom parameter of the same command move over before the list is
    // cleared at the end, so their values are not lost. The loop runs backwards because moving an
    // entry out shifts those after it.
    if (source->FParamType == ptStructure && FSubParams && FCustomParams) {
        for (int i = FSubParams->Count() - 1; i >= 0; --i) {
            TMacroParam* sub = FSubParams->Items(i);
            if (!FCustomParams->FindCommand(sub->ParamCommand(), false)) sub->MoveTo(FCustomParams, true);
        }
    }
    if (source->FCustomParams) {
        TMacroParams* own = CustomParams();
        for (int i = 0; i < source->FCustomParams->Count(); ++i) {
            TMacroParam* entry = source->FCustomParams->Items(i);
            // A matching entry keeps its own content and takes only the description; a new one is
            // copied.
            if (TMacroParam* match = own->FindCommand(entry->ParamCommand(), false))
                match->NoValueAssignParam(entry);
            else
                own->AddCopy(entry);
        }
    }
    auto byContent = [](TMacroParams* sourceList, TMacroParams* own) {
        for (int i = 0; i < sourceList->Count(); ++i) {
            TMacroParam* entry = sourceList->Items(i);
            if (TMacroParam* match = own->FindContent(entry->Content(), false)) match->NoValueAssignParam(entry);
            else own->AddCopy(entry);
        }
    };
    if (source->FValidValues) byContent(source->FValidValues, ValidValues());
    if (source->FQualifiers) byContent(source->FQualifiers, Qualifiers());
    // Must stay after the move to the custom parameters above, which still needs these entries.
    if (FSubParams) FSubParams->Clear();
}

// Unlike NoValueAssignParam this replaces the valid values and qualifiers, so they end up empty
// when the source has none. Name, command, content and value stay.
void TMacroParam::AssignEditDetails(TMacroParam* source) {
    if (!source || source == this) return;
    FParamType = source->FParamType;
    FTag = source->FTag;
    FId = source->FId;
    FDataType = source->FDataType;
    FEditType = source->FEditType;
    FArrayElementParamType = source->FArrayElementParamType;
    FArrayElementEditType = source->FArrayElementEditType;
    if (FValidValues) FValidValues->Clear();
    if (source->FValidValues)
        for (int i = 0; i < source->FValidValues->Count(); ++i) ValidValues()->AddCopy(source->FValidValues->Items(i));
    if (FQualifiers) FQualifiers->Clear();
    if (source->FQualifiers)
        for (int i = 0; i < source->FQualifiers->Count(); ++i) Qualifiers()->AddCopy(source->FQualifiers->Items(i));
}

void TMacroParam::ImportFromParam(TMacroParam* source) {
    if (!source || source == this) return;
    // Clears first, so that old values do not mix with the imported ones.
    Reset();
    BaseAssign(source, true);
    AssignContent(source, false, false);
    if (source->FSubParams) {
        for (int i = 0; i < source->FSubParams->Count(); ++i) {
            TMacroParam* entry = source->FSubParams->Items(i);
            // An entry with the same command is overwritten in place and others are added; own
            // entries that the source lacks stay.
            if (TMacroParam* own = SubParams()->FindCommand(entry->ParamCommand(), false)) own->Assign(entry);
            else SubParams()->AddCopy(entry);
        }
    }
}

void TMacroParam::Reset() {
    FValue = Null();
    // For a structure, or an array of structures, the content holds the definition that
    // AddArrayElement hands to new elements, so it must survive a reset.
    if (FParamType != ptStructure && FArrayElementParamType != ptStructure) FContent = Null();
    switch (FParamType) {
    case ptGroup:
        if (FSubParams)
            for (int i = 0; i < FSubParams->Count(); ++i) FSubParams->Items(i)->Reset();
        break;
    case ptStructure:
        if (FCustomParams)
            for (int i = 0; i < FCustomParams->Count(); ++i) FCustomParams->Items(i)->Reset();
        break;
    // Elements of these arrays are data and go away altogether, while groups and structures keep
    // their entries and reset each one.
    case ptSequence:
    case ptBag:
        if (FArrayContent) FArrayContent->Clear();
        break;
    case ptAlternative:
        // Cuts an alternative down to one reset element: of three, numbers 2 and 1 are freed and
        // number 0 is reset. The loop runs backwards because freeing an element takes it out of
        // the list. An empty list gets a new Null element.
        if (FArrayContent) {
            for (int i = FArrayContent->Count() - 1; i >= 1; --i) FArrayContent->Items(i)->Free();
            if (FArrayContent->Count() == 0) AddArrayElement(Null());
            if (FArrayContent->Count() > 0) FArrayContent->Items(0)->Reset();
        }
        break;
    default: break;
    }
}

// --- building ------------------------------------------------------------------------------------

TMacroParam* TMacroParam::AddArrayElement(const Variant& content) {
    // Returns null for a parameter that is no array, so callers that are not sure of the type must
    // test the result.
    if (!IsArrayKind(FParamType)) {
        DebugLog("TMacroParam", "only array types can contain array elements", 1);
        return nullptr;
    }
    TMacroParam* e = ArrayContent()->Add();
    // The element starts from the array's own fields, written directly so that no setter runs. The
    // name and the description are not passed on. Type and edit type are adjusted below.
    e->FIsArrayElement = true;
    e->FVersionGUID = FVersionGUID;
    e->FParamCommand = FParamCommand;
    e->FParamType = FParamType;
    e->FDateTimeZone = FDateTimeZone;
    e->FId = FId;
    e->FTag = FTag;
    e->FDataType = FDataType;
    e->FEditType = FEditType;
    e->FArrayElementParamType = FArrayElementParamType;
    e->FArrayElementEditType = FArrayElementEditType;
    e->FArrayRecursive = FArrayRecursive;
    e->FEditState = FEditState;
    e->FEditStateOnlyEmpty = FEditStateOnlyEmpty;
    e->FAllowCascade = FAllowCascade;

    Variant stored = content;
    // Elements of an alternative are plain variables whatever the element type says; other arrays
    // use the declared element type.
    e->FParamType = FParamType == ptAlternative ? ptVariable : FArrayElementParamType;
    // For a structure the content passed in is ignored, and the element gets the array's own
    // content, the structure definition.
    if (e->FParamType == ptStructure) stored = FContent;
    if (FArrayElementEditType != etDefault) e->FEditType = FArrayElementEditType;

    // The parameter whose element list holds this array, or null at the top. It supplies the shape
    // for recursive arrays below.
    TMacroParam* p = ParentParam();
    // Structure elements do not take their shape from the parent, and clearing the flag ends the
    // recursion at this element.
    if (p && e->FParamType == ptStructure) {
        p = nullptr;
        e->FArrayRecursive = false;
    }
    // Copies a custom parameter's shape into list, taking over the content of structure definitions.
    auto takeOrAdd = [](TMacroParams* into, TMacroParam* c) {
        // An entry with the same command is reused, so calling this twice for one command does not
        // add a duplicate.
        TMacroParam* taken = into->FindCommand(c->ParamCommand(), false);
        if (!taken) {
            taken = into->Add();
            taken->NoValueAssignParam(c);
        }
        // NoValueAssignParam leaves the content out, but for structures the content is the
        // definition and has to be carried over.
        if (c->ParamType() == ptStructure || c->ArrayElementParamType() == ptStructure) taken->SetContent(c->Content());
        return taken;
    };
    // A nested array whose shape repeats that of its parent: types, qualifiers, custom parameters
    // and valid values come from the parent, not from this array.
    if (FArrayRecursive && p) {
        e->FParamType = p->FArrayElementParamType;
        e->FArrayElementParamType = p->FArrayElementParamType;
        if (p->FArrayElementEditType != etDefault) e->FArrayElementEditType = p->FArrayElementEditType;
        // The flag is passed on just while the element is an array itself, so nesting ends at the
        // first plain element.
        if (IsArrayKind(e->FParamType)) e->FArrayRecursive = p->FArrayRecursive;
        if (p->FQualifiers) e->Qualifiers()->CopyItemsFrom(p->FQualifiers);
        else e->Qualifiers()->Clear();
        // The getter also creates the list, which the loop below then uses through the field.
        e->CustomParams()->Clear();
        if (p->FCustomParams)
            for (int i = 0; i < p->FCustomParams->Count(); ++i) e->FCustomParams->Add()->NoValueAssignParam(p->FCustomParams->Items(i));
        if (p->FValidValues) e->ValidValues()->CopyItemsFrom(p->FValidValues);
        else e->ValidValues()->Clear();
    } else {
        if (FQualifiers) e->Qualifiers()->CopyItemsFrom(FQualifiers);
        if (FCustomParams) {
            e->CustomParams()->Clear();
            for (int i = 0; i < FCustomParams->Count(); ++i) {
                TMacroParam* c = FCustomParams->Items(i);
                TMacroParam* taken = takeOrAdd(e->FCustomParams, c);
                // A recursive entry receives this array's custom parameters as its own, one level
                // deep, so the copying ends. The test on i is needed because a repeated command
                // adds no entry, which can leave the element's list shorter than this one.
                if (e->FArrayElementParamType == ptStructure && i < e->FCustomParams->Count() &&
                    e->FCustomParams->Items(i)->ArrayRecursive()) {
                    for (int j = 0; j < FCustomParams->Count(); ++j) takeOrAdd(taken->CustomParams(), FCustomParams->Items(j));
                }
            }
        }
        if (FValidValues) e->ValidValues()->CopyItemsFrom(FValidValues);
    }
    e->FContent = stored;
    return e;
}

// The new entry takes over this parameter's Id, so set the Id before adding; the same holds for
// qualifiers and valid values.
TMacroParam* TMacroParam::AddCustomParam(const std::string& name, const std::string& command,
                                         const Variant& content, TMacroParamType paramType,
                                         TMacroParamDataType dataType, TMacroParamEditType editType) {
    return CustomParams()->AddParam(name, command, content, paramType, FId, dataType, editType);
}

TMacroParam* TMacroParam::AddQualifier(const std::string& name, const std::string& command, const Variant& content,
                                       TMacroParamType paramType, TMacroParamDataType dataType,
                                       TMacroParamEditType editType) {
    return Qualifiers()->AddParam(name, command, content, paramType, FId, dataType, editType);
}

// Data type and edit type come from this parameter and must be set before the first valid value is
// added. The last argument is ignored.
TMacroParam* TMacroParam::AddValidValue(const std::string& name, const std::string& command,
                                        const Variant& content, TMacroParamType paramType, int) {
    return ValidValues()->AddParam(name, command, content, paramType, FId, FDataType, FEditType);
}

void TMacroParam::InitializeWithLanguageQualifier() {
    static const char* const languages[][2] = {
        {"Default", "x-default"}, {"Danish", "da-dk"},  {"Dutch", "nl-nl"},     {"English UK", "en-uk"},
        {"English US", "en-us"},  {"French", "fr-fr"},  {"German", "de-de"},    {"Italian", "it-it"},
        {"Spanish", "es-es"},     {"Portuguese", "pt-pt"}, {"Russian", "ru-ru"}};
    // Makes this a language alternative. The qualifier starts at "x-default", and each pair of the
    // table becomes a constant valid value with a shown name and a language code.
    FParamType = ptAlternative;
    TMacroParam* q = AddQualifier("Language", "xml:lang", "x-default", ptVariable, MDT::dtString, etComboBox);
    for (const auto& language : languages) q->AddValidValue(language[0], "xml:lang", language[1], ptConstant);
}

// --- state ---------------------------------------------------------------------------------------

TMacroParam* TMacroParam::ParentParam() const {
    // Null when the parameter stands alone or its list has no parent.
    auto* list = dynamic_cast<TMacroParams*>(Collection());
    return list ? list->Parent() : nullptr;
}

bool TMacroParam::IsEmpty() const {
    // A parameter marked for clearing counts as filled, although it may have no content.
    if (FEditState == esClear) return false;
    // A label being replaced counts as filled too, even with an empty text.
    if (FEditState == esReplace && SameText(FParamCommand, "xap:Label")) return false;
    // A missing list or one without entries gives false, so a group or structure without entries
    // is not reported as empty.
    auto allEmpty = [](const TMacroParams* list) {
        if (!list || list->Count() == 0) return false;
        for (int i = 0; i < list->Count(); ++i)
            if (!list->Items(i)->IsEmpty()) return false;
        return true;
    };
    switch (FParamType) {
    case ptGroup: return allEmpty(FSubParams);
    case ptStructure: return allEmpty(FCustomParams);
    // Only the number of elements counts: one element with no content already makes the array not
    // empty. The field is tested because the getter would create the list and change the answer.
    case ptSequence:
    case ptBag: return FArrayContent && FArrayContent->Count() == 0;
    case ptAlternative:
        if (!FArrayContent) return false;
        // An alternative is also empty when each of its elements is, which covers the single blank
        // element that Reset leaves behind.
        return FArrayContent->Count() == 0 || allEmpty(FArrayContent);
    default:
        if (VarIsNull(FContent) || VarIsEmpty(FContent)) return true;
        try {
            // The text decides, so the number 0 is not empty: its text is "0".
            return VarToStr(FContent).empty();
        } catch (const Exception&) {
            // A content that cannot be turned into text is still a content.
            return false;
        }
    }
}

} // namespace zf

// The texts a parameter node makes of its content, and the merge of one tree onto another by edit states.

#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "helpers/time_zones.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_param_model.h"

namespace zf {

namespace {

bool IsDateOrFloat(const Variant& v) {
    TVarType t = VarType(v);
    return t == varDate || t == varSingle || t == varDouble || t == varCurrency;
}

bool IsFloatOrCurrency(const Variant& v) {
    TVarType t = VarType(v);
    return t == varSingle || t == varDouble || t == varCurrency;
}

Variant NullAsZero(const Variant& v) { return VarIsNull(v) || VarIsEmpty(v) ? Variant(0) : v; }

std::string TwoDigits(int value, int width) { return Format("%.*d", {width, value}); }

// "yyyymmdd hh:nn:ss:zzz" with the parts the data type keeps.
std::string SortableDate(TDateTime value, TMacroParamDataType dataType) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    std::string date = TwoDigits(y, 4) + TwoDigits(mo, 2) + TwoDigits(d, 2);
    std::string time = TwoDigits(h, 2) + ":" + TwoDigits(mi, 2) + ":" + TwoDigits(s, 2) + ":" + TwoDigits(ms, 3);
    if (dataType == MDT::dtDate) return date + " 00:00:00:000";
    if (dataType == MDT::dtTime) return "00000000 " + time;
    return date + " " + time;
}

// Splits an inline replacement "old~new": quoted parts may hold anything; blanks also end a part.
std::vector<std::string> SplitInlineReplace(const std::string& text) {
    TStringList parts;
    parts.SetDelimiter(InlineReplaceDelimiter[0]);
    parts.SetQuoteChar('"');
    parts.SetStrictDelimiter(false);
    parts.SetDelimitedText(text);
    std::vector<std::string> result;
    for (int i = 0; i < parts.Count(); ++i) result.push_back(parts.Strings(i));
    return result;
}

std::string ReplaceAllExact(const std::string& text, const std::string& find, const std::string& replacement) {
    if (find.empty()) return text;
    return StringReplace(text, find, replacement, TReplaceFlags{rfReplaceAll});
}

} // namespace

// --- texts ---------------------------------------------------------------------------------------

std::string TMacroParam::CaptionText() {
    std::string caption = FParamName;
    if (FParamType == ptConstant || FParamType == ptVariable || FParamType == ptDynamicConstant)
        caption += ": \"" + StrContent() + "\"";
    if (!FId.empty()) caption += " (" + FId + ")";
    if (IsArrayKind(FParamType))
        caption += " [" + std::to_string(FArrayContent ? FArrayContent->Count() : 0) + "]";
    return caption;
}

TMacroParams* TMacroParam::ChoiceListForText() {
    TMacroParam* definition = nullptr;
    if (XMPModel) {
        definition = XMPModel->FindCommand(FParamCommand, false);
        if (!definition)
            if (TMacroParam* parent = ParentParam())
                if (TMacroParam* outer = XMPModel->FindCommand(parent->ParamCommand(), true))
                    if (outer->HasCustomParams()) definition = outer->CustomParams()->FindCommand(FParamCommand, false);
    }
    if (definition && definition->HasValidValues()) return definition->ValidValues();
    if (FValidValues && FValidValues->Count() > 0) return FValidValues;
    return nullptr;
}

std::string TMacroParam::SeparatedContent(const std::string& separator) {
    try {
        switch (FParamType) {
        case ptStructure: {
            TStringList byCommand;
            if (FCustomParams)
                for (int i = 0; i < FCustomParams->Count(); ++i) {
                    TMacroParam* c = FCustomParams->Items(i);
                    std::string t = c->SeparatedContent(separator);
                    if (!t.empty()) byCommand.SetValues(c->ParamCommand(), t);
                }
            byCommand.Sort();
            std::string joined;
            for (int i = 0; i < byCommand.Count(); ++i) {
                if (i > 0) joined += separator;
                joined += byCommand.ValueFromIndex(i);
            }
            return "[" + joined + "]";
        }
        case ptSequence:
        case ptBag: return FArrayContent ? FArrayContent->SeparatedList(separator) : std::string();
        case ptAlternative: {
            if (!FArrayContent || FArrayContent->Count() == 0) return std::string();
            if (TMacroParam* element = FArrayContent->FindQualifiedContent("x-default", true)) {
                element->SetParamType(ptVariable);
                return element->SeparatedContent(separator);
            }
            return FArrayContent->Items(0)->SeparatedContent(separator);
        }
        default: break;
        }
        if (TMacroParams* choices = ChoiceListForText())
            if (TMacroParam* choice = choices->FindContent(FContent, true)) return choice->ParamName();
        if ((FDataType == MDT::dtDate || FDataType == MDT::dtDateTime) && VarIsStr(FContent)) {
            double zone = NoDateTimeZone;
            try {
                TDateTime value = ISODateStringToDateTime(VarToStr(FContent), zone);
                FContent = VarFromDateTime(value);
                FDateTimeZone = zone;
            } catch (const Exception&) {
                FContent = 0;
            }
        }
        switch (FDataType) {
        case MDT::dtInteger:
        case MDT::dtFloat: return VarToStr(NullAsZero(FContent));
        case MDT::dtDate:
        case MDT::dtTime: {
            TDateTime value = NullAsZero(FContent).AsDouble();
            if (value == 0) return std::string();
            return DateTimeToISODateString(value, FDateTimeZone, FDataType == MDT::dtDate ? isoDate : isoTime);
        }
        case MDT::dtDateTime: {
            TDateTime value = NullAsZero(FContent).AsDouble();
            if (value == 0) return std::string();
            double zone = FDateTimeZone == NoDateTimeZone ? GMTOffsetForDate(value) : FDateTimeZone;
            return DateTimeToISODateString(value, zone, isoDateTime);
        }
        case MDT::dtBoolean:
            return !VarIsNull(FContent) && !VarIsEmpty(FContent) && FContent.AsBoolean() ? "Yes" : "No";
        default: return VarToStr(FContent);
        }
    } catch (const Exception&) {
        return std::string();
    }
}

std::string TMacroParam::DataStrContent() {
    try {
        switch (FParamType) {
        case ptStructure: {
            std::string joined;
            if (FCustomParams)
                for (int i = 0; i < FCustomParams->Count(); ++i) {
                    if (!joined.empty()) joined += ",";
                    joined += FCustomParams->Items(i)->DataStrContent();
                }
            return "[" + joined + "]";
        }
        case ptSequence:
        case ptBag: return FArrayContent ? FArrayContent->SeparatedList(",") : std::string();
        case ptAlternative:
            if (FQualifiers && FArrayContent && FQualifiers->Count() > 0 && FArrayContent->Count() > 0) {
                TMacroParam* element = FArrayContent->FindQualifiedContent(FQualifiers->Items(0)->Content(), true);
                return (element ? element : FArrayContent->Items(0))->DataStrContent();
            }
            return FArrayContent ? FArrayContent->SeparatedList(",") : std::string();
        default: break;
        }
        if (FValidValues && FValidValues->Count() > 0)
            if (TMacroParam* choice = FValidValues->FindContent(FContent, true)) return choice->ParamName();
        switch (FDataType) {
        case MDT::dtInteger:
        case MDT::dtFloat: return AddLeadingChars(VarToStr(NullAsZero(FContent)), "0", 12, false);
        case MDT::dtDate:
        case MDT::dtDateTime:
        case MDT::dtTime: {
            TDateTime value;
            if (IsDateOrFloat(FContent)) {
                value = FContent.AsDouble();
            } else {
                double zone = NoDateTimeZone;
                value = ISODateStringToDateTime(VarToStr(NullAsZero(FContent)), zone);
                FDateTimeZone = zone;
            }
            return SortableDate(value, FDataType);
        }
        case MDT::dtBoolean:
            return !VarIsNull(FContent) && !VarIsEmpty(FContent) && FContent.AsBoolean() ? "Yes" : "No";
        default: return VarToStr(FContent);
        }
    } catch (const Exception&) {
        return std::string();
    }
}

std::string TMacroParam::XMLContentValue() {
    switch (FDataType) {
    case MDT::dtFloat:
        if (IsFloatOrCurrency(FContent)) return FloatToISOFloatString(FContent.AsDouble());
        if (VarIsNull(FContent) || VarIsEmpty(FContent)) return FloatToISOFloatString(0);
        return VarToStr(FContent);
    case MDT::dtDate:
    case MDT::dtDateTime:
    case MDT::dtTime:
        if (IsDateOrFloat(FContent)) return DateTimeToISODateString(FContent.AsDouble(), FDateTimeZone, isoDateTime);
        if (VarIsNull(FContent) || VarIsEmpty(FContent)) return DateTimeToISODateString(0, FDateTimeZone, isoDateTime);
        return VarToStr(FContent);
    default:
        if (VarType(FContent) == varDate) return DateTimeToISODateString(FContent.AsDouble(), FDateTimeZone, isoDateTime);
        if (IsFloatOrCurrency(FContent)) return FloatToISOFloatString(FContent.AsDouble());
        if (!IsArrayKind(FParamType)) return VarToStr(FContent);
        return FArrayContent ? FArrayContent->ParamString() : std::string();
    }
}

int TMacroParam::EnumValidValuesToStrings(TStrings* strings, TMacroParam* compareParam) {
    if (!compareParam) compareParam = this;
    int result = -1;
    strings->BeginUpdate();
    try {
        if (XMPModel)
            if (TMacroParam* definition = XMPModel->FindCommand(FParamCommand, false))
                ValidValues()->CopyItemsFrom(definition->ValidValues());
        TMacroParams* choices = ValidValues();
        auto sameContents = [](TMacroParams* a, TMacroParams* b) {
            if (a->Count() != b->Count()) return false;
            for (int i = 0; i < a->Count(); ++i)
                if (!(a->Items(i)->Content() == b->Items(i)->Content())) return false;
            return true;
        };
        for (int i = 0; i < choices->Count(); ++i) {
            TMacroParam* v = choices->Items(i);
            try {
                if (result == -1) {
                    bool match;
                    if (v->ParamType() == ptStructure) match = sameContents(v->CustomParams(), compareParam->CustomParams());
                    else if (IsArrayKind(v->ParamType())) match = sameContents(v->ArrayContent(), compareParam->ArrayContent());
                    else match = v->Content() == compareParam->Content();
                    if (match) result = i;
                }
                strings->AddObject(v->ParamName(), v);
            } catch (const Exception&) {
                // A choice that cannot be compared is left out.
            }
        }
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
    return result;
}

// --- the merge -----------------------------------------------------------------------------------

void TMacroParam::CopyValueFrom(TMacroParam* source) {
    if (source->FEditStateOnlyEmpty && !IsEmpty()) return;
    if (source->FDataType != MDT::dtString && source->FDataType != FDataType) FDataType = source->FDataType;
    if (VarIsStr(source->FContent)) {
        std::string text = VarToStr(source->FContent);
        if (FDataType == MDT::dtFloat) {
            FContent = ISOFloatStringToFloat(text);
        } else if (FDataType == MDT::dtDate || FDataType == MDT::dtDateTime || FDataType == MDT::dtTime) {
            double zone = NoDateTimeZone;
            FContent = VarFromDateTime(ISODateStringToDateTime(text, zone));
            FDateTimeZone = zone;
        } else {
            FContent = text;
        }
    } else {
        FContent = source->FContent;
        FDateTimeZone = source->FDateTimeZone;
    }
}

void TMacroParam::AssignContent(TMacroParam* source, bool useEditState, bool copyEditState) {
    if (!source) return;
    auto copyState = [copyEditState](TMacroParam* from, TMacroParam* onto) {
        if (!copyEditState) return;
        onto->FEditState = from->FEditState;
        onto->SetEditStateOnlyEmpty(from->FEditStateOnlyEmpty);
    };
    TMacroParamEditState state = source->FEditState;

    if (FParamType == ptStructure) {
        if (source->FCustomParams)
            for (int i = 0; i < source->FCustomParams->Count(); ++i) {
                TMacroParam* c = source->FCustomParams->Items(i);
                if (TMacroParam* own = CustomParams()->FindCommand(c->ParamCommand(), false)) {
                    own->AssignContent(c, useEditState, copyEditState);
                } else {
                    TMacroParam* copy = CustomParams()->AddCopy(c);
                    copyState(c, copy);
                }
            }
        return;
    }

    if (IsArrayKind(FParamType) && (FParamType != ptAlternative || !useEditState)) {
        if (useEditState && state == esClear && FArrayContent) FArrayContent->Clear();
        if (!useEditState || (state != esNone && state != esClear)) {
            if (state == esInlineReplace) {
                if (FArrayContent)
                    for (int i = 0; i < FArrayContent->Count(); ++i) {
                        TMacroParam* e = FArrayContent->Items(i);
                        e->AssignContent(source, useEditState, copyEditState);
                        copyState(source, e);
                    }
            } else {
                int sourceCount = 0;
                if (source->FArrayContent) {
                    sourceCount = source->FArrayContent->Count();
                    for (int i = 0; i < sourceCount; ++i) {
                        TMacroParam* s = source->FArrayContent->Items(i);
                        TMacroParam* e;
                        if (i >= ArrayContent()->Count() || state == esAppend) {
                            if ((FArrayElementParamType == ptVariable || FArrayElementParamType == ptStructure) &&
                                FArrayContent->FindStrContent(s->StrContent(), false))
                                continue;
                            e = AddArrayElement(Null());
                        } else {
                            e = FArrayContent->Items(i);
                        }
                        if (s->FEditState == esNone) s->FEditState = state;
                        e->AssignContent(s, useEditState, copyEditState);
                        if (FParamType == ptAlternative) e->Qualifiers()->CopyItemsFrom(s->Qualifiers());
                        copyState(s, e);
                    }
                }
                if (state == esAppend) {
                    copyState(source, this);
                    return;
                }
                if (FArrayContent) {
                    int keep = FParamType == ptAlternative ? std::max(sourceCount, 1) : sourceCount;
                    for (int i = FArrayContent->Count() - 1; i >= keep; --i) FArrayContent->Items(i)->Free();
                }
                if (FParamType == ptAlternative) {
                    if (FArrayContent && FArrayContent->Count() == 0) AddArrayElement(std::string());
                    if (sourceCount == 0 && FArrayContent && FArrayContent->Count() > 0)
                        FArrayContent->Items(0)->SetContent(std::string());
                }
            }
        }
    } else if (FParamType == ptAlternative && useEditState) {
        if (source->FArrayContent)
            for (int i = 0; i < source->FArrayContent->Count(); ++i) {
                TMacroParam* s = source->FArrayContent->Items(i);
                TMacroParam* e = i < ArrayContent()->Count() ? FArrayContent->Items(i) : AddArrayElement(Null());
                if (!e) continue;
                if (s->FEditState == esNone) s->FEditState = state;
                e->AssignContent(s, useEditState, copyEditState);
                e->Qualifiers()->CopyItemsFrom(s->Qualifiers());
                copyState(s, e);
            }
    } else if (!useEditState || state != esNone) {
        if (!useEditState || state == esReplace || VarIsNull(FContent)) {
            CopyValueFrom(source);
        } else if (state == esAppend) {
            Variant old = FContent;
            try {
                CopyValueFrom(source);
                if (!VarIsNull(FContent) && !VarIsNull(old)) FContent = old + FContent;
            } catch (const Exception&) {
                FContent = old;
                CopyValueFrom(source);
            }
        } else if (state == esClear) {
            FContent = Null();
        } else if (state == esInlineReplace) {
            std::string from = VarIsNull(source->FContent) ? std::string() : VarToStr(source->FContent);
            std::vector<std::string> parts = SplitInlineReplace(from);
            if (parts.size() == 2) {
                std::string own = VarIsNull(FContent) ? std::string() : VarToStr(FContent);
                FContent = ReplaceAllExact(own, parts[0], parts[1]);
            }
        }
    }
    copyState(source, this);
}

// --- edit states ---------------------------------------------------------------------------------

TMacroParamEditState TMacroParam::ToggleEditState() {
    switch (FEditState) {
    case esNone: FEditState = esReplace; break;
    case esReplace:
    case esInlineReplace: FEditState = esAppend; break;
    case esAppend: FEditState = esClear; break;
    case esClear: FEditState = esNone; break;
    }
    return FEditState;
}

void TMacroParam::ChangeEditState(TMacroParamEditStates states, TMacroParamEditState newState, bool onlyFilled) {
    if (FParamType != ptGroup && states.Contains(FEditState) && !(onlyFilled && IsEmpty())) FEditState = newState;
    for (TMacroParams* list : {FArrayContent, FQualifiers, FCustomParams, FSubParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i) list->Items(i)->ChangeEditState(states, newState, onlyFilled);
}

void TMacroParam::ChangeEditStateForFilled(TMacroParamEditState state) {
    if (!IsEmpty()) FEditState = state;
    for (TMacroParams* list : {FArrayContent, FCustomParams, FSubParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i) list->Items(i)->ChangeEditStateForFilled(state);
}

bool TMacroParam::IsStateEdited() const {
    if (FEditState != esNone) return true;
    for (TMacroParams* list : {FSubParams, FArrayContent, FCustomParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i)
                if (list->Items(i)->IsStateEdited()) return true;
    return false;
}

bool TMacroParam::ClearEditStates(const TMacroParamNotify& notify) {
    bool result = FEditState != esNone;
    for (TMacroParams* list : {FArrayContent, FQualifiers, FCustomParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i) result = list->Items(i)->ClearEditStates(nullptr) || result;
    if (notify && FEditState != esNone) notify(this);
    FEditState = esNone;
    SetEditStateOnlyEmpty(false);
    FPreEditedContent = Null();
    if (FSubParams)
        for (int i = 0; i < FSubParams->Count(); ++i) result = FSubParams->Items(i)->ClearEditStates(nullptr) || result;
    return result;
}

} // namespace zf

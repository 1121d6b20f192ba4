#include "xmp/params/macro_param_model.h"

#include <random>

#include "framework/filer.h"
#include "framework/hashed_string_list.h"
#include "framework/translation.h"
#include "framework/variant_reader_writer.h"
#include "helpers/guids.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

TMacroParamModel* XMPModel = nullptr;

ZF_PUBLISHED(TMacroParamFunction) {
    using T = TMacroParamFunction;
    c.Property("FunctionName", &T::FunctionName, &T::SetFunctionName).Kind(tkWString);
    // The component stream writes no string lists: the lines travel as raw data "ScriptLines".
    c.Property("Script", &T::Script, &T::SetScript).Stored(false);
    // Parameters travels as raw data of the same name, so it is no published property.
}
ZF_IMPLEMENT_CLASS(TMacroParamFunctions)
ZF_IMPLEMENT_CLASS(TMacroParamValue)
ZF_IMPLEMENT_CLASS(TMacroParamValues)
ZF_PUBLISHED(TMacroParamModel) {
    using T = TMacroParamModel;
    c.Property("VersionGUID", &T::VersionGUID, &T::SetVersionGUID);
    c.Property("ModelName", &T::ModelName, &T::SetModelName).Kind(tkWString);
    c.Property("Params", &T::Params, &T::SetParams);
    c.Property("Functions", &T::Functions, &T::SetFunctions);
    c.Property("HashIndex", &T::HashIndex).Stored(false);
}

// --- functions and values ------------------------------------------------------------------------

TMacroParamFunction::TMacroParamFunction(TCollection* collection) : TXOMObject(collection) {}

void TMacroParamFunction::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FScript = Create<TStringList>();
}

void TMacroParamFunction::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FScript);
}

void TMacroParamFunction::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* from = dynamic_cast<TMacroParamFunction*>(source); from && from != this) {
        FParameters = from->FParameters;
        FScript->Assign(from->FScript);
    }
}

void TMacroParamFunction::SetScript(TStringList* value) {
    if (value && value != FScript) FScript->Assign(value);
}

std::string TMacroParamFunction::ParameterText() const {
    try {
        return VarToStr(FParameters);
    } catch (const Exception&) {
        return "[...]";
    }
}

void TMacroParamFunction::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "Parameters", [this](TStream* s) { TXOMVariantReaderWriter::ReadVariant(s, FParameters); },
        [this](TStream* s) { TXOMVariantReaderWriter::WriteVariant(s, FParameters); }, true);
    filer->DefineBinaryProperty(
        "ScriptLines",
        [this](TStream* s) {
            std::string text(static_cast<size_t>(s->Size() - s->Position()), '\0');
            s->Read(text.data(), static_cast<int64_t>(text.size()));
            FScript->SetText(text);
        },
        [this](TStream* s) {
            std::string text = FScript->Text();
            s->Write(text.data(), static_cast<int64_t>(text.size()));
        },
        FScript->Count() > 0);
}

TMacroParamFunctions::TMacroParamFunctions(TPersistent* owner, const std::string& name)
    : TXOMClass(TMacroParamFunction::StaticClass(), owner, name) {}

TMacroParamFunction* TMacroParamFunctions::AddFunction(const std::string& name) {
    auto* f = static_cast<TMacroParamFunction*>(Add());
    f->SetFunctionName(name);
    return f;
}

TMacroParamValues::TMacroParamValues(TPersistent* owner, const std::string& name)
    : TXOMClass(TMacroParamValue::StaticClass(), owner, name) {}

// --- the model -----------------------------------------------------------------------------------

TMacroParamModel::TMacroParamModel(TComponent* owner)
    : TXOMModel(owner), FVersionGUID(NewGUID(true)), FModelName(TranslateText("My Workflow")) {
    FParams = Create<TMacroParams>(TMacroParam::StaticClass(), "", nullptr, this);
    FFunctions = Create<TMacroParamFunctions>(this);
    FParams->SetGUID("");
    FFunctions->SetGUID("");
}

TMacroParamModel::~TMacroParamModel() {
    FreeAndNil(FIndex);
    FreeAndNil(FParams);
    FreeAndNil(FFunctions);
}

void TMacroParamModel::BeforeDestruction() {
    KillIndex();
    TXOMModel::BeforeDestruction();
}

void TMacroParamModel::SetParams(TMacroParams* value) {
    if (value && value != FParams) FParams->CopyItemsFrom(value);
}

void TMacroParamModel::SetFunctions(TMacroParamFunctions* value) {
    if (value && value != FFunctions) FFunctions->Assign(value);
}

void TMacroParamModel::Clear() {
    KillIndex();
    TXOMModel::Clear();
    FParams->Clear();
}

TMacroParam* TMacroParamModel::FindCommand(const std::string& command, bool recursive) {
    size_t colon = command.find(':');
    if (colon != std::string::npos) return FindIdCommand(command.substr(0, colon), command, recursive);
    return FParams->FindCommand(command, recursive);
}

TMacroParam* TMacroParamModel::FindIdCommand(const std::string& id, const std::string& command, bool recursive) {
    if (FIndex) {
        try {
            int i = FIndex->IndexOf(command);
            return i >= 0 ? static_cast<TMacroParam*>(FIndex->Objects(i)) : nullptr;
        } catch (const Exception&) {
            // The tree search below answers instead.
        }
    }
    TMacroParam* group = FParams->FindID(id, false);
    if (!group) return nullptr;
    if (group->ParamCommand() == command) return group;
    return group->HasSubParams() ? group->SubParams()->FindCommand(command, recursive) : nullptr;
}

bool TMacroParamModel::EnumTaggedParams(TMacroParams* target, bool checkTarget) {
    bool result = FParams->ENumTaggedParams(target);
    return checkTarget ? target->Count() > 0 : result;
}

void TMacroParamModel::Sort() {
    const std::vector<std::string> key{"ParamCommand"};
    FParams->Sort(key);
    auto walk = [&key](auto&& self, TMacroParams* list) -> void {
        for (int i = 0; i < list->Count(); ++i) {
            TMacroParam* p = list->Items(i);
            if (p->HasSubParams()) {
                p->SubParams()->Sort(key);
                self(self, p->SubParams());
            }
            if (p->HasCustomParams()) {
                p->CustomParams()->Sort(key);
                self(self, p->CustomParams());
            }
        }
    };
    walk(walk, FParams);
}

bool TMacroParamModel::IsIdentical(TMacroParamModel* other) {
    auto matches = [other](auto&& self, TMacroParam* p) -> bool {
        TMacroParam* q = other->FindIdCommand(p->Id(), p->ParamCommand(), true);
        if (!q || q->XMLContentValue() != p->XMLContentValue()) return false;
        if (p->HasSubParams())
            for (int i = 0; i < p->SubParams()->Count(); ++i)
                if (!self(self, p->SubParams()->Items(i))) return false;
        return true;
    };
    for (int i = 0; i < FParams->Count(); ++i)
        if (!matches(matches, FParams->Items(i))) return false;
    return true;
}

void TMacroParam::TakeEditStates(TMacroParamModel* model) {
    if (!model) return;
    if (!IsEmpty())
        if (TMacroParam* match = model->FindIdCommand(Id(), ParamCommand(), true)) SetEditState(match->EditState());
    for (TMacroParams* list : {FArrayContent, FCustomParams, FSubParams})
        if (list)
            for (int i = 0; i < list->Count(); ++i) list->Items(i)->TakeEditStates(model);
}

bool TMacroParamModel::TakeEditStates(TMacroParamModel* other) {
    for (int i = 0; i < FParams->Count(); ++i) FParams->Items(i)->TakeEditStates(other);
    return false;
}

void TMacroParamModel::RemoveNonEdited() {
    for (int i = FParams->Count() - 1; i >= 0; --i) {
        TMacroParam* top = FParams->Items(i);
        if (top->HasSubParams()) {
            TMacroParams* subs = top->SubParams();
            for (int j = subs->Count() - 1; j >= 0; --j)
                if (!subs->Items(j)->IsStateEdited()) subs->Items(j)->Free();
        }
        if (!top->HasSubParams() || top->SubParams()->Count() == 0) top->Free();
    }
}

bool TMacroParamModel::EnumNonCascadableParams(TStrings* strings) {
    int before = strings->Count();
    auto walk = [strings](auto&& self, TMacroParams* list) -> void {
        for (int i = 0; i < list->Count(); ++i) {
            TMacroParam* p = list->Items(i);
            if (!p->AllowCascade()) strings->Add(p->ParamCommand());
            if (p->HasSubParams()) self(self, p->SubParams());
            if (p->HasCustomParams()) self(self, p->CustomParams());
        }
    };
    walk(walk, FParams);
    return strings->Count() > before;
}

void TMacroParamModel::_ResetForStorage(const std::string& listGUID) {
    FParams->SetGUID(listGUID);
    FFunctions->SetGUID("");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> draw(0, 9999);
    auto walk = [&](auto&& self, TMacroParams* list) -> void {
        for (int i = 0; i < list->Count(); ++i) {
            TMacroParam* p = list->Items(i);
            p->SetGUID(std::to_string(draw(random)) + std::to_string(i));
            TMacroParams* lists[] = {p->HasSubParams() ? p->SubParams() : nullptr,
                                     p->HasCustomParams() ? p->CustomParams() : nullptr,
                                     p->HasArrayContent() ? p->ArrayContent() : nullptr,
                                     p->HasValidValues() ? p->ValidValues() : nullptr,
                                     p->HasQualifiers() ? p->Qualifiers() : nullptr};
            for (TMacroParams* child : lists)
                if (child) {
                    child->SetGUID("");
                    self(self, child);
                }
        }
    };
    walk(walk, FParams);
}

void TMacroParamModel::BuildSearchIndex(TStrings* strings) {
    if (!strings) return;
    strings->Clear();
    auto walk = [strings](auto&& self, TMacroParams* list) -> void {
        for (int i = 0; i < list->Count(); ++i) {
            TMacroParam* p = list->Items(i);
            strings->AddObject(p->ParamCommand(), p);
            if (p->HasCustomParams()) self(self, p->CustomParams());
            if (p->HasSubParams()) self(self, p->SubParams());
        }
    };
    walk(walk, FParams);
}

void TMacroParamModel::BuildIndex() {
    KillIndex();
    FIndex = Create<TBaseHashedStringList>(1024, static_cast<uint8_t>(hfTextIndex | hfNameIndex), true);
    TStringList entries;
    BuildSearchIndex(&entries);
    // The hash index answers with the last entry of a text, and the first node of a command must win.
    FIndex->SetHashed(false);
    for (int i = entries.Count() - 1; i >= 0; --i) FIndex->AddObject(entries.Strings(i), entries.Objects(i));
    FIndex->SetHashed(true);
}

void TMacroParamModel::KillIndex() { FreeAndNil(FIndex); }

// --- single-node files ---------------------------------------------------------------------------

void TMacroParam::SaveToFile(const std::string& fileName) {
    auto model = MakeOwned<TMacroParamModel>();
    model->Params()->AddCopy(this);
    model->Save(fileName, true);
}

void TMacroParam::LoadFromFile(const std::string& fileName) {
    auto model = MakeOwned<TMacroParamModel>();
    model->Load(fileName, true);
    if (model->Params()->Count() > 0) Assign(model->Params()->Items(0));
}

void TMacroParam::ImportFromFile(const std::string& fileName) {
    auto model = MakeOwned<TMacroParamModel>();
    model->Load(fileName, true);
    if (model->VersionGUID() == VersionGUID() || model->Params()->Count() == 0) return;
    ImportFromParam(model->Params()->Items(0));
    SetVersionGUID(model->VersionGUID());
}

} // namespace zf

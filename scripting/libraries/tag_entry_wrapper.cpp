#include "scripting/libraries/tag_entry_wrapper.h"

#include <utility>
#include <vector>

#include "platform/script/script_errors.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTagEntryWrapper)

namespace {

using TFields = std::vector<std::pair<std::string, Variant>>;

TFields FieldsOf(const TTagEntry& e) {
    return {{"Tag", static_cast<int32_t>(e.Tag)},   {"Name", std::string(e.Name)},
            {"Desc", std::string(e.Desc)},          {"Code", std::string(e.Code)},
            {"FormatS", std::string(e.FormatS)},    {"TID", e.TID},
            {"TType", static_cast<int32_t>(e.TType)}, {"ICode", static_cast<int32_t>(e.ICode)},
            {"Data", std::string(e.Data)},          {"Raw", std::string(e.Raw)},
            {"PRaw", e.PRaw},                       {"Size", e.Size}};
}

} // namespace

TTagEntryWrapper::TTagEntryWrapper() { SetFields(FieldsOf(TTagEntry{})); }

Variant TTagEntryWrapper::CreateFromRecord(const TTagEntry& entry) {
    return Make(Create<TTagEntryWrapper>(), FieldsOf(entry));
}

TTagEntryCopy::TTagEntryCopy(const Variant& wrapper) {
    if (!ValueAsObject(wrapper, static_cast<TClass>(nullptr), true))
        RaiseScriptError("A tag entry wrapper is expected, not nil");
    TatRecordWrapper& w = TatRecordWrapper::Of(wrapper);
    auto word = [&](const char* name) { return static_cast<uint16_t>(ValueAsInteger(w[name])); };
    Entry.Tag = word("Tag");
    FName = VarToStr(w["Name"]);
    FDesc = VarToStr(w["Desc"]);
    FCode = VarToStr(w["Code"]);
    FFormatS = VarToStr(w["FormatS"]);
    FData = VarToStr(w["Data"]);
    FRaw = VarToStr(w["Raw"]);
    Entry.Name = FName.c_str();
    Entry.Desc = FDesc.c_str();
    Entry.Code = FCode.c_str();
    Entry.FormatS = FFormatS.c_str();
    Entry.Data = FData.c_str();
    Entry.Raw = FRaw.c_str();
    Entry.TID = ValueAsInteger(w["TID"]);
    Entry.TType = word("TType");
    Entry.ICode = word("ICode");
    Entry.PRaw = ValueAsInteger(w["PRaw"]);
    Entry.Size = ValueAsInteger(w["Size"]);
}

} // namespace zf

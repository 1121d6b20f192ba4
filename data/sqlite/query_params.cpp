/*
 * Gives access to a query's parameters by index or name. Both ways end in Kept with the query's
 * own spelling of the name, and values are read and written through the query under it.
 */
#include "data/sqlite/query_params.h"

#include "data/sqlite/sql_query.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TQueryParam)
ZF_IMPLEMENT_CLASS(TQueryParams)

Variant TQueryParam::Value() const { return FQuery->ParamByName(FName).Value; }

void TQueryParam::SetValue(const Variant& value) { FQuery->ParamByName(FName).Value = value; }

int TQueryParams::Count() const { return static_cast<int>(FQuery->Params().size()); }

TQueryParam* TQueryParams::Items(int index) {
    if (index < 0 || index >= Count())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    return Kept(FQuery->Params()[static_cast<size_t>(index)].Name);
}

TQueryParam* TQueryParams::ParamByName(const std::string& name) {
    return Kept(FQuery->ParamByName(name).Name);
}

TQueryParam* TQueryParams::FindParam(const std::string& name) {
    for (const TParam& param : FQuery->Params())
        if (AnsiSameText(param.Name, name)) return Kept(param.Name);
    return nullptr;
}

// The exact comparison suffices because callers pass the query's spelling. Entries are not
// removed, and growing the vector moves only the owning pointers, so objects handed out earlier
// stay valid.
TQueryParam* TQueryParams::Kept(const std::string& name) {
    for (const auto& param : FKept)
        if (param->Name() == name) return param.get();
    FKept.push_back(std::make_unique<TQueryParam>(FQuery, name));
    return FKept.back().get();
}

} // namespace zf

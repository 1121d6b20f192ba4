#pragma once
// A query's parameters as objects, for callers that hold objects rather than the query's own list (scripts):
// each parameter is found by name in the query when it is read or written, so a new SQL text that drops the
// name makes it an error instead of a stale value.

#include <memory>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "rtl/variant.h"

namespace zf {

class TSQLQuery;

class TQueryParam : public TPersistent {
    ZF_CLASS(TQueryParam, TPersistent)
public:
    TQueryParam(TSQLQuery* query, std::string name) : FQuery(query), FName(std::move(name)) {}
    const std::string& Name() const { return FName; }
    // Raise EDatabaseError 'Parameter "name" not found' once the query's text has no such parameter.
    Variant Value() const;
    void SetValue(const Variant& value);

private:
    TSQLQuery* FQuery;
    std::string FName;
};

// Owned by its query; the parameter objects it hands out live as long as it does.
class TQueryParams : public TPersistent {
    ZF_CLASS(TQueryParams, TPersistent)
public:
    explicit TQueryParams(TSQLQuery* query) : FQuery(query) {}
    int Count() const;
    // The parameter at index (0-based) of the query's present text; EListError out of range.
    TQueryParam* Items(int index);
    // Raises EDatabaseError 'Parameter "name" not found' for an unknown name (letter case ignored).
    TQueryParam* ParamByName(const std::string& name);
    // None for an unknown name.
    TQueryParam* FindParam(const std::string& name);

private:
    TQueryParam* Kept(const std::string& name);

    TSQLQuery* FQuery;
    std::vector<std::unique_ptr<TQueryParam>> FKept;
};

} // namespace zf

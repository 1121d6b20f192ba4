#pragma once
// A query's connection as an object, for callers that hold objects (scripts): the connection itself is no
// object of the class tree. It reads the query's connection at each call, so it never outlives it.

#include <string>

#include "rtl/persistent.h"

namespace zf {

class TSQLQuery;

// Owned by its query.
class TQueryConnection : public TPersistent {
    ZF_CLASS(TQueryConnection, TPersistent)
public:
    explicit TQueryConnection(const TSQLQuery* query) : FQuery(query) {}
    bool Connected() const;
    std::string DatabaseName() const;

private:
    const TSQLQuery* FQuery;
};

} // namespace zf

/*
 * Answers from the query's current database at each call, giving false or an empty name when there
 * is none.
 */
#include "data/sqlite/query_connection.h"

#include "data/sqlite/sql_query.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TQueryConnection)

bool TQueryConnection::Connected() const {
    return FQuery->Database() && FQuery->Database()->Connected();
}

std::string TQueryConnection::DatabaseName() const {
    return FQuery->Database() ? FQuery->Database()->DatabaseName() : std::string();
}

} // namespace zf

#pragma once
// The small helpers the store's statement files share: named parameters and the store's broadcasts.

#include <cstdint>
#include <string>
#include <utility>

#include "data/sqlite/sqlite3_connection.h"
#include "framework/notifier_public.h"

namespace zf::store_sql {

inline TSqlParam P(const char* name, TSqlValue value) { return {name, std::move(value)}; }
inline TSqlParam PText(const char* name, const std::string& value) { return P(name, TSqlValue::Text(value)); }
inline TSqlParam PInt(const char* name, int64_t value) { return P(name, TSqlValue::Integer(value)); }
// The store's messages have no sender object.
inline void Notify(const std::string& command, const std::string& text) { PublicBroadcastText(nullptr, command, text); }

} // namespace zf::store_sql

#pragma once
// The catalog database's schema: one step per version (a script, and for some a change of the rows), run in
// order inside one transaction, with the version kept in PRAGMA user_version.

#include <string>

namespace zf {

class TSQLite3Connection;

// The schema version this program writes.
inline constexpr int cCatalogSchemaVersion = 3;

// Brings an open catalog file up to cCatalogSchemaVersion; a file of a newer version raises EDatabaseError
// and is left as it is.
void ApplyCatalogSchema(TSQLite3Connection& connection);
// The version the file records (0 for a new file).
int CatalogSchemaVersion(TSQLite3Connection& connection);

} // namespace zf

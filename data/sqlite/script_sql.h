#pragma once
// SQL that a script hands to a connection. The program's connection is the user's catalog, so the text is
// outside input: it may read, it writes only where its caller allows, and it never reaches past the rows:
// no other database files, no extensions, no schema changes, no writes to the schema table, no pragma that
// changes a setting, no transaction control (the query's own transaction serves).

#include <functional>
#include <string>

namespace zf {

class TSQLite3Connection;

class TScriptSqlGuard {
public:
    // Opens the connection when it is closed, takes the global database lock, and until the guard ends puts
    // the script's authorizer in front of the connection's own and interrupts a statement once `stopped`
    // answers true.
    TScriptSqlGuard(TSQLite3Connection& connection, std::function<bool()> stopped);
    // Gives the connection back its own authorizer, on every path.
    ~TScriptSqlGuard();
    TScriptSqlGuard(const TScriptSqlGuard&) = delete;
    TScriptSqlGuard& operator=(const TScriptSqlGuard&) = delete;

    // Prepares the text without running it. Raises EDatabaseError naming what is refused, or for a text that
    // holds more than one statement (none of it runs); else answers whether the statement only reads.
    bool Vet(const std::string& sql);

private:
    int Authorize(int action, const char* text1, const char* text2);

    TSQLite3Connection& FConnection;
    std::function<bool()> FStopped;
    std::function<int(int, const char*, const char*, const char*, const char*)> FOwnAuthorizer;
    TScriptSqlGuard* FOuter; // the guard of the same thread this one runs inside
    int FWasDefensive = 0;
    bool FVetting = false;
    std::string FRefusal; // the first thing the authorizer refused while vetting
};

} // namespace zf

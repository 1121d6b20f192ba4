#pragma once
// The scalar SQL functions every connection of the program gets right after it opens: string, number and
// sound-similarity operations that SQLite lacks. They never answer NULL: arguments of the wrong storage
// class give 0.0 or the empty text. Positions and lengths count characters (code points), from 1.

struct sqlite3;

namespace zf {

// Registers all thirteen functions: strtoint, instr, strlen, leftstr, rightstr, midstr, concatstr, upper
// (replacing SQLite's own), difference, extractstr, initcap, and through the two routines below l_xor and
// isnumeric. A nil handle does nothing.
void RegisterSQLFunctions(sqlite3* db);
// l_xor(a, b): bitwise exclusive or of two INTEGER values as 32-bit integers.
void RegisterSQLXor(sqlite3* db);
// isnumeric(text): 1.0 when IsValidNumberString accepts the text, else 0.0.
void RegisterSQLIsNumeric(sqlite3* db);

} // namespace zf

#pragma once
// The tag dictionary: every TIFF/EXIF/DNG, GPS and IPTC tag and the maker-note tags of a dozen camera makers,
// with its name, description and how its value becomes display text. Tables 0..26 are indexed by number and
// by name (descriptions count as names); where a number or a name occurs twice, the later row wins.

#include <string>

#include "metadata/tag_table_rows.h"
#include "rtl/set.h"

namespace zf {

class TStrings;
class TxomCriticalSection;

// Directory kinds; as a set they are the flags 1, 2, 4, 8, 16, 32 by which lookups choose tables.
enum TIFDType { itBase, itExif, itIPTC, itInterExif, itGps, itMakerNotes };
using TIFDTypes = Set<TIFDType>;
constexpr int AllIFDKindFlags = 63;
TIFDTypes IFDTypesFromFlags(int flags);

// Separator between the parts of a multi-part value, between a label and its value, and one kept for scripts.
extern std::string DexifDataSep;
extern std::string DexifDelim;
extern std::string DexifDecodeSep;

// Creates the lock and indexes tables 0..26; does nothing once built.
void BuildTagTables();
// Frees the indexes and the lock.
void DoneTagTables();
// "uIPTCTable.IPTCCritical": held while a row's code list is picked.
TxomCriticalSection* IPTCCritical();

// Table 0 for itBase/itExif/itInterExif, 1 for itGps, 2 for itIPTC, then 3..14 for itMakerNotes; the first
// table that knows the number wins. False and an empty row when none does.
bool FindTagEntry(int tag, TIFDTypes kinds, TTagEntry& entry);
bool FindExifTagEntry(int tag, TTagEntry& entry);
bool FindIptcTagEntry(int dataset, TTagEntry& entry);
bool FindExifTag(const std::string& name, TTagEntry& entry);
bool FindIptcTag(const std::string& name, TTagEntry& entry);
// The row's description, or the name itself when no row or no description.
std::string FindExifDesc(const std::string& name);
std::string FindIPTCDesc(const std::string& name);
bool FindTableEntry(int tableNumber, int tag, TTagEntry& entry);
bool FindTableEntryByName(int tableNumber, const std::string& name, TTagEntry& entry);
// The rows of one table (registered or sub-table); nullptr and 0 for an unknown number.
const TTagEntry* TagTableRows(int tableNumber, int& count);
// Adds every row's name, in table order, to list (nothing when list is nullptr).
void EnumTagTable(int tableNumber, TStrings* list);
void EnumExifTagTable(TStrings* list);
void EnumGpsTagTable(TStrings* list);
void EnumIptcTagTable(TStrings* list);

} // namespace zf

// uIPTCTable: the built-in EXIF, IPTC and GPS tag tables for scripts: look-ups that hand the row back in
// a TTagEntryWrapper, the name lists, a few value-text routines, the unit's variables and constants.

#include "framework/named_lock.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_tags.h"
#include "metadata/value_texts.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tag_entry_wrapper.h"

namespace zf {
namespace u_iptc_table_library {

using namespace model_binding;

namespace {

// Look-up(key, var Entry): the script's wrapper is read first (it must be one), the row goes back in a new
// wrapper whether it was found or not.
template <class Key, bool (*Find)(Key, TTagEntry&)>
void EntryLookUp(TatLibrary& lib, const char* name) {
    lib.BindMethod(name, 2, true, [](VM& vm) {
        TTagEntryCopy entry(vm.ArgValue(1));
        const auto key = FromScript<Key>(vm.ArgValue(0));
        vm.SetResult(Variant(Find(key, entry.Entry)));
        vm.WriteBackArg(1, TTagEntryWrapper::CreateFromRecord(entry.Entry));
    }).SetByRefArgs({1});
}

std::string CanonLensTypes() {
    std::string text;
    CanonLensTypeValues(text);
    return text;
}

// The set crosses as its first 32 elements; a script's write leaves elements 32 to 255 as they were.
int32_t MultiTagsMask() {
    return static_cast<int32_t>(IPTCMultiTags().ToBits() & 0xFFFFFFFFu);
}
void SetMultiTagsMask(int32_t mask) {
    Set<uint8_t>& tags = IPTCMultiTags();
    for (int bit = 0; bit < 32; ++bit) {
        if (static_cast<uint32_t>(mask) & (1u << bit))
            tags.Include(static_cast<uint8_t>(bit));
        else
            tags.Exclude(static_cast<uint8_t>(bit));
    }
}

TxomCriticalSection* TableLock() {
    BuildTagTables();
    return IPTCCritical();
}

void InitUIPTCTable(TatLibrary& lib) {
    // A script makes the wrapper its look-ups fill.
    Constructor<TTagEntryWrapper>(lib.BindClass("TTagEntryWrapper", nullptr, TTagEntryWrapper::StaticClass()));
    Routine<&DateTimeToExif>(lib, "DateTimeToExif");
    Routine<&siif>(lib, "siif");
    Routine<&CvtIrrational>(lib, "CvtIrrational");
    Routine<&CanonLensTypes>(lib, "CanonLensTypeValues");
    Routine<&EnumExifTagTable>(lib, "EnumExifTagTable");
    Routine<&EnumIptcTagTable>(lib, "EnumIptcTagTable");
    Routine<&EnumGpsTagTable>(lib, "EnumGpsTagTable");
    Routine<&FindExifDesc>(lib, "FindExifDesc");
    Routine<&FindIPTCDesc>(lib, "FindIPTCDesc");
    EntryLookUp<const std::string&, &FindExifTag>(lib, "FindExifTag");
    EntryLookUp<const std::string&, &FindIptcTag>(lib, "FindIptcTag");
    EntryLookUp<int, &FindExifTagEntry>(lib, "FindExifTagEntry");
    EntryLookUp<int, &FindIptcTagEntry>(lib, "FindIptcTagEntry");
    ProgramObjectVariable<TxomCriticalSection>(lib, "IPTCCritical", &TableLock);
    Variable<&MultiTagsMask, &SetMultiTagsMask>(lib, "IPTCMultiTags");
    TextVariable(lib, "DexifDataSep", DexifDataSep);
    TextVariable(lib, "DexifDelim", DexifDelim);
    TextVariable(lib, "DexifDecodeSep", DexifDecodeSep);
    lib.BindConstant("gf_DD", 0);
    lib.BindConstant("gf_DM", 1);
    lib.BindConstant("gf_DMS", 2);
    lib.BindConstant("gf_DMS_DD", 3);
    lib.BindConstant("GPSCnt", 30);
    lib.BindConstant("ExifTagCnt", 329);
    lib.BindConstant("IPTCTAGCNT", 77);
    lib.BindConstant("InlineMarker", std::string("INLINE;"));
}

} // namespace
} // namespace u_iptc_table_library

void RegisterUIPTCTableLibrary() {
    RegisterBindingLibrary("uIPTCTable", &u_iptc_table_library::InitUIPTCTable);
}

} // namespace zf

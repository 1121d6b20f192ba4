// ucvTif: the metadata container for scripts. The classes are bound by group (ucv_tif_parts.h); here are
// the unit's routines, its two variables and its constants.

#include "framework/cache.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/picture_metadata.h"
#include "metadata/exif_dates.h"
#include "metadata/jpg_markers.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "metadata/value_texts.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tag_entry_wrapper.h"
#include "scripting/libraries/ucv_tif_parts.h"

namespace zf {
namespace ucv_tif {

using namespace model_binding;

namespace {

// Exists for its result type: the program's routine returns a plain date value, which is wrapped
// here as a date variant. Scripts still call it ExifDateToDateTime.
Variant ExifDateToDate(const std::string& text) {
    return VarFromDateTime(ExifDateToDateTime(text));
}

bool SaveMaxSize(TvxBitmap32Gr* graphic, const std::string& fileName, int32_t maxSize, TTif* tif) {
    return JPGSaveMaxSize(Needed(graphic, "A picture"), fileName, static_cast<uint32_t>(maxSize), tif);
}

void BindRoutines(TatLibrary& lib) {
    Routine<&ExifDateToDate>(lib, "ExifDateToDateTime");
    Routine<&DateTimeToExifDate>(lib, "DateTimeToExifDate");
    Routine<&SaveMaxSize>(lib, "JPGSaveMaxSize");
    // The row comes from the script's wrapper, so it has no value decoder: the value text is the tag's own.
    lib.BindMethod("TranslateExifValue", 2, true, [](VM& vm) {
        auto* tag = static_cast<TTifTag*>(ValueAsObject(vm.ArgValue(0), TTifTag::StaticClass()));
        // A native copy of the script's record, living for this call. Nothing is written back, so
        // the script's row stays as it was, unlike in FindTagEntry.
        TTagEntryCopy entry(vm.ArgValue(1));
        std::string text;
        TranslateExifValue(tag, entry.Entry, text);
        vm.SetResult(Variant(text));
    });
    Routine<&CleanExifCacheFor>(lib, "CleanExifCacheFor");
    lib.BindMethod("FindTagEntry", 3, true, [](VM& vm) {
        TTagEntryCopy entry(vm.ArgValue(1));
        const int32_t tag = ValueAsInteger(vm.ArgValue(0));
        // The same masking as in the container's lookups, after which the bits become a set of
        // directory kinds: 9 is 1 + 8, so itBase and itInterExif are searched.
        const int kinds = ValueAsInteger(vm.ArgValue(2)) & AllIFDKindFlags;
        vm.SetResult(Variant(FindTagEntry(tag, IFDTypesFromFlags(kinds), entry.Entry)));
        // The row goes back in a new wrapper whether or not a tag was found, so the script must
        // test the result before using it. The index has to match the one given to SetByRefArgs.
        vm.WriteBackArg(1, TTagEntryWrapper::CreateFromRecord(entry.Entry));
    }).SetByRefArgs({1});
}

void BindVariables(TatLibrary& lib) {
    ProgramObjectVariable<TCache>(lib, "ExifCache", &TifCache);
    // Reading gives the current setting, while writing goes through the setter function and does
    // not touch the settings record. The value is narrowed to a byte on the way.
    lib.AddVariable("MetaDataEncoding", [] { return Variant(static_cast<int32_t>(TifSettings().MetaDataEncoding)); },
                    [](const Variant& v) { SetMetaDataEncoding(static_cast<uint8_t>(ValueAsInteger(v))); });
}

void BindConstants(TatLibrary& lib) {
    // The names come without values, so their order here has to follow the enumeration's: a name
    // inserted or moved shifts the ones after it.
    EnumConstants(lib, {"jaJfifApp", "jaJfxxApp", "jaExifApp", "jaXmpApp", "jaIccApp", "jaMetaApp", "jaPictureApp",
                        "jaDuckyApp", "jaIptcApp", "jaAdobeApp", "jaCommentApp"});
    EnumConstants(lib, {"tboUnknown", "tboIntel", "tboMotorola", "tboDerived"});
    EnumConstants(lib, {"tidtStriped", "tidtTiled"});
    EnumConstants(lib, {"tdfUnknown", "tdfUnsignedByte", "tdfAsciiString", "tdfUnsignedShort", "tdfUnsignedLong",
                        "tdfUnsignedRational", "tdfSignedByte", "tdfUndefined", "tdfSignedShort", "tdfSignedLong",
                        "tdfSignedRational", "tdfSingleFloat", "tdfDoubleFloat", "tdfIFD"});
    // These positions are also the bit numbers of the directory sets: itGps is the fifth name,
    // value 4, so a set holding it alone is 16.
    EnumConstants(lib, {"itBase", "itExif", "itIPTC", "itInterExif", "itGps", "itMakerNotes"});
    // As bits these are 1 and 2, so 3 switches on both in the container's UseCache, which keeps
    // just those two bits.
    EnumConstants(lib, {"tcLoad", "tcSave"});
    EnumConstants(lib, {"memAnsi", "memUTF8", "memUnicode"});
    // Unlike the lists above, these are tag numbers as they stand in a TIFF directory (34665 is
    // hexadecimal 8769), ready to be passed to FindTag or RemoveTag.
    lib.BindConstant("cExifTag", 34665);
    lib.BindConstant("cIptcTag", 33723);
    lib.BindConstant("cICCTag", 34675);
    lib.BindConstant("cXMPTag", 700);
    lib.BindConstant("cGpsTag", 34853);
}

void InitUcvTif(TatLibrary& lib) {
    BindTagClasses(lib);
    BindContainerClasses(lib);
    BindRoutines(lib);
    BindVariables(lib);
    BindConstants(lib);
}

} // namespace
} // namespace ucv_tif

void RegisterUcvTifLibrary() {
    RegisterBindingLibrary("ucvTif", &ucv_tif::InitUcvTif);
}

} // namespace zf

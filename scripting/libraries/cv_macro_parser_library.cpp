// cvMacroParser: the picture macro parser and its four value tables for scripts. The tables belong to the
// macro unit, which frees them at the end: a script that writes one copies its table into the unit's own.

#include <string>

#include "macros/picture_macro_parser.h"
#include "model/image_item.h"
#include "platform/script/library.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace cv_macro_parser_library {

using namespace model_binding;
using P = TcvMacroParser;

// Takes the address of the unit's pointer, not the pointer itself. The closures look at it again
// on each access, so a table set up or exchanged after Init is still the one scripts see.
void ValueTable(TatLibrary& lib, const std::string& name, TMacroValues** table) {
    lib.AddVariable(
        name, [table] { return VarFromObject(*table); },
        [table, name](const Variant& v) {
            auto* source = static_cast<TMacroValues*>(ValueAsObject(v, TMacroValues::StaticClass()));
            // There must be a table to copy into, so a write before set-up is an error that names
            // the variable. A read in the same state has no such test and wraps the null pointer.
            if (!*table) RaiseScriptError(name + " is not set up");
            // ImageValues := ImageValues gives the same object on both sides. It is skipped, since
            // an Assign that empties its target first would lose the entries it is about to copy.
            if (source != *table) (*table)->Assign(source);
        });
}

void Init(TatLibrary& lib) {
    // Loaded before the lookup below, which needs the script class of TMacroParser as the parent
    // of TcvMacroParser.
    LoadScripterLibrary("XOM");
    // The lookup returns a const class while BindClass takes a mutable parent, hence the
    // const_cast.
    TatClass* cls = lib.BindClass("TcvMacroParser", const_cast<TatClass*>(FindScripterClass(TMacroParser::StaticClass())),
                                  P::StaticClass());
    Method(cls, "ParseScript", [](P* self, std::string text, TObject* a, TObject* b, TObject* c, bool d) {
        return self->ParseScript(text, a, b, c, d);
    });
    Method(cls, "ParseProgramScript", [](P* self, std::string text, TObject* a, TObject* b, TObject* c, bool d) {
        return self->ParseProgramScript(text, a, b, c, d);
    });
    Method<&P::ParseAskValues>(cls, "ParseAskValues");
    Method<&P::ParseUserValues>(cls, "ParseUserValues");
    Method(cls, "ParseImageValues", [](P* self, TImageItem* item, TObject* options, std::string text, std::string number) {
        return self->ParseImageValues(item, options, text, number);
    });
    Method(cls, "ParseXMPValues",
           [](P* self, std::string text, TImageItem* item, TObject* options, std::string lineBreak, bool asHTML) {
               return self->ParseXMPValues(text, item, options, lineBreak, asHTML);
           });
    Method<&P::ParseExifTagValues>(cls, "ParseExifTagValues");
    Method<&P::ParseExifMakerNoteValues>(cls, "ParseExifMakerNoteValues");
    Method<&P::ParseExifToolValues>(cls, "ParseExifToolValues");
    Property<&P::Scripter, &P::SetScripter>(cls, "Scripter");

    // A free routine of the library, called without a parser object.
    Routine<&ResetImageHandlerXMPForUID>(lib, "ResetImageHandlerXMPForUID");
    // The four variables are passed by address because ValueTable must follow the pointers over
    // time.
    ValueTable(lib, "ImageValues", &ImageValues);
    ValueTable(lib, "DateValues", &DateValues);
    ValueTable(lib, "OptionsValues", &OptionsValues);
    ValueTable(lib, "CustomValues", &CustomValues);
}

} // namespace cv_macro_parser_library

void RegisterCvMacroParserLibrary() {
    RegisterBindingLibrary("cvMacroParser", &cv_macro_parser_library::Init);
}

} // namespace zf

// uMacroParser: typed parameter trees, the table of named macros with script handlers, the parser's stack,
// the rename counters and the unit's text routines and enumerations. A script routine given as a macro's
// handler returns the macro's text: what it returns is what the macro expands to.

#include "framework/element_tree.h"
#include "framework/hashed_string_list.h"
#include "framework/named_lock.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/library.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "xmp/editor/param_editor_frame.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_values.h"

namespace zf {
namespace u_macro_parser_library {

using namespace model_binding;

namespace {

using P = TMacroParam;
using L = TMacroParams;

template <class Ls, class I>
TatClass* ListClass(TatLibrary& lib, const char* name) {
    return BindList<Ls, I>(lib, name, bindlib::ClassOfLibrary("XOM", "TXOMClass"));
}

// Binds the parameter editor form and the small classes that describe macro functions and listed
// values. The form takes its parent from the Forms library, the others from XOM.
void BindFrameAndFunctions(TatLibrary& lib) {
    using F = TMacroParamEditorFrame;
    TatClass* frame = lib.BindClass("TMacroParamEditorFrame", bindlib::ClassOfLibrary("Forms", "TForm"), F::StaticClass());
    // The frame is a form, so its method and its property go through the script_gui main wrappers;
    // the data classes in the rest of the unit are bound directly.
    frame->BindMethod("RefreshContent", 0, false, script_gui::OnMain([](VM& vm) { Self<F>(vm)->RefreshContent(); }));
    frame->BindProperty("Param", script_gui::GetOnMain([](TObject* o) { return VarFromObject(static_cast<F*>(o)->Param()); }),
                        script_gui::SetOnMain([](TObject* o, const Variant& v) {
                            // static_cast checks nothing by itself. The TMacroParam class passed
                            // to ValueAsObject is what makes the downcast valid, so the two types
                            // must be changed together.
                            static_cast<F*>(o)->SetParam(static_cast<P*>(ValueAsObject(v, P::StaticClass(), true)));
                        }));
    using Fn = TMacroParamFunction;
    TatClass* function = lib.BindClass("TMacroParamFunction", bindlib::ClassOfLibrary("XOM", "TXOMObject"), Fn::StaticClass());
    Property<&Fn::CaptionText>(function, "CaptionText");
    Property<&Fn::ParameterText>(function, "ParameterText");
    TatClass* functions = ListClass<TMacroParamFunctions, Fn>(lib, "TMacroParamFunctions");
    Method<&TMacroParamFunctions::AddFunction>(functions, "AddFunction");
    // No members are added here, so a script gets what TXOMObject offers; the binding gives the
    // items of TMacroParamValues a class of their own.
    lib.BindClass("TMacroParamValue", bindlib::ClassOfLibrary("XOM", "TXOMObject"), TMacroParamValue::StaticClass());
    ListClass<TMacroParamValues, TMacroParamValue>(lib, "TMacroParamValues");
}

// Binds one node of the parameter tree. Methods that fit the script call as they stand are bound
// by member pointer; a lambda stands in where an argument has to be converted or checked first.
void BindParam(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TMacroParam", bindlib::ClassOfLibrary("XOM", "TXOMObject"), P::StaticClass());
    // These properties are given by name alone, with no member pointer, so the compiler does not
    // catch a misspelt or renamed one.
    BindOrdinals(c, {"ParamType", "DataType", "EditType", "ConditionType", "ArrayElementParamType",
                     "ArrayElementEditType", "EditState"});
    // NotNil marks the methods that need a real object as argument: the check is made in the
    // binding, before the method runs. A new method that uses its object argument without testing
    // it belongs in the same wrapper.
    Method(c, "CleanAssignParam", NotNil<&P::CleanAssignParam>());
    Method(c, "NoValueAssignParam", NotNil<&P::NoValueAssignParam>());
    Method(c, "AssignContent", NotNil<&P::AssignContent>());
    Method(c, "AssignEditDetails", NotNil<&P::AssignEditDetails>());
    Method<&P::Reset>(c, "Reset");
    Method<&P::IsStateEdited>(c, "IsStateEdited");
    // The states to change cross as a bit mask: bit n for the state of ordinal n.
    Method(c, "ChangeEditState", [](P* o, int32_t states, TMacroParamEditState state, bool onlyFilled) {
        // The cast to unsigned and the 0xFF keep bits 0 to 7 and drop the rest: a script's -1
        // becomes 255, all eight bits, while 256 becomes 0 and names no state.
        o->ChangeEditState(TMacroParamEditStates::FromBits(static_cast<uint32_t>(states) & 0xFFu), state, onlyFilled);
    });
    Method<&P::ChangeEditStateForFilled>(c, "ChangeEditStateForFilled");
    // The lambda takes no further argument and returns nothing, so a script can neither pass one
    // nor read a result.
    Method(c, "ToggleEditState", [](P* o) { o->ToggleEditState(); });
    Method<&P::XMLContentValue>(c, "XMLContentValue");
    // Only the string list goes through Needed, since it receives the values; compare is handed on
    // as the script gave it.
    Method(c, "EnumValidValuesToStrings", [](P* o, TStrings* strings, P* compare) {
        return o->EnumValidValuesToStrings(Needed(strings), compare);
    });
    Method<&P::InitializeWithLanguageQualifier>(c, "InitializeWithLanguageQualifier");
    Method<&P::AddCustomParam>(c, "AddCustomParam");
    Method<&P::AddArrayElement>(c, "AddArrayElement");
    Method<&P::AddValidValue>(c, "AddValidValue");
    Method<&P::AddQualifier>(c, "AddQualifier");
    Method<&P::SaveToFile>(c, "SaveToFile");
    Method<&P::LoadFromFile>(c, "LoadFromFile");
    Method<&P::ImportFromFile>(c, "ImportFromFile");
    Method(c, "ImportFromParam", NotNil<&P::ImportFromParam>());
    // With a getter alone, this property and the next three can be read but not assigned;
    // PreEditedContent names a setter as well.
    Property<&P::CaptionText>(c, "CaptionText");
    Property<&P::StrContent>(c, "StrContent");
    Property<&P::DataStrContent>(c, "DataStrContent");
    Property<&P::ParentParam>(c, "ParentParam");
    Property<&P::PreEditedContent, &P::SetPreEditedContent>(c, "PreEditedContent");
}

// Binds the list that holds sibling parameters: its searches, its text forms and its indexed
// access.
void BindParams(TatLibrary& lib) {
    TatClass* c = ListClass<L, P>(lib, "TMacroParams");
    Method<&L::ParamString>(c, "ParamString");
    Method<&L::FindCommand>(c, "FindCommand");
    Method<&L::FindContent>(c, "FindContent");
    Method<&L::FindQualifiedContent>(c, "FindQualifiedContent");
    Method<&L::FindID>(c, "FindID");
    Method<&L::FindTag>(c, "FindTag");
    Method(c, "ENumTaggedParams", NotNil<&L::ENumTaggedParams>());
    Method<&L::AddParam>(c, "AddParam");
    Method<&L::AddCondition>(c, "AddCondition");
    Method<&L::CommaText>(c, "CommaText");
    Method<&L::SeparatedList>(c, "SeparatedList");
    // SeparatedListToStrings is called on the class, so the list object a script calls it on plays
    // no part; the output goes to the strings argument, which must be there.
    Method(c, "SeparatedListToStrings", [](L*, const std::string& text, const std::string& separator, TStrings* strings) {
        L::SeparatedListToStrings(text, separator, Needed(strings));
    });
    // Both indexed properties have a setter, so a script can write through them as well as read.
    Indexed<&L::Values, &L::SetValues>(c, "Values");
    Indexed<&L::Param, &L::SetParam>(c, "Param");
    // The container is the caller's; the list only keeps the reference.
    PropOf<L>(c, "Container", [](L* o) { return VarFromObject(o->Container()); },
              [](L* o, const Variant& v) { o->SetContainer(ValueAsObject(v, static_cast<TClass>(nullptr), true)); });
    Property<&L::Parent, &L::SetParent>(c, "Parent");
}

// Binds the whole-tree model. Several searches carry the same names as those of TMacroParams, but
// they are separate methods of the model, so a change to one class's binding does not reach the
// other.
void BindModel(TatLibrary& lib) {
    using M = TMacroParamModel;
    TatClass* c = lib.BindClass("TMacroParamModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), M::StaticClass());
    Method(c, "BuildSearchIndex", NotNil<&M::BuildSearchIndex>());
    Method<&M::BuildIndex>(c, "BuildIndex");
    Method<&M::KillIndex>(c, "KillIndex");
    Method<&M::FindCommand>(c, "FindCommand");
    Method<&M::FindIdCommand>(c, "FindIdCommand");
    Method<&M::FindContent>(c, "FindContent");
    Method<&M::FindID>(c, "FindID");
    Method<&M::FindTag>(c, "FindTag");
    Method(c, "EnumTaggedParams", NotNil<&M::EnumTaggedParams>());
    Method(c, "EnumNonCascadableParams", NotNil<&M::EnumNonCascadableParams>());
    Method<&M::RemoveNonEdited>(c, "RemoveNonEdited");
    Method<&M::_ResetForStorage>(c, "_ResetForStorage");
    Method(c, "IsIdentical", NotNil<&M::IsIdentical>());
    Method<&M::Sort>(c, "Sort");
}

// The script routine answers with the macro's text; a routine that answers nothing leaves the text as the
// handler before it left it.
struct TatuMacroParserDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatuMacroParserDispatcher";
    // The text so far is not among the four arguments, so a script cannot read it, only replace
    // it. The order macro, value, command, parameters is what script handlers are written against;
    // changing it breaks them.
    static void RunRoutine(const TScriptRoutineRef& routine, TMacroValue* macro, const Variant& value,
                           const std::string& command, const std::string& parameters, std::string& text) {
        std::vector<Variant> args{VarFromObject(macro), value, Variant(command), Variant(parameters)};
        Variant result;
        // The result is looked at only if the run succeeded, and text is assigned only if there is
        // a value. A routine that returns the number 42 makes the text "42".
        if (routine.RunRoutineWithArgs(args, &result) && !VarIsEmpty(result)) text = VarToStr(result);
    }
};

// Binds the macro table and what works with it: the macros with their handler event, the list that
// finds them, the handler and parser objects, and the rename stack.
void BindMacroTable(TatLibrary& lib) {
    TatClass* macro = lib.BindClass("TMacroValue", bindlib::ClassOfLibrary("XOM", "TXOMObject"), TMacroValue::StaticClass());
    macro->DefineEvent("MacroHandler", [](TObject* o, const TScriptRoutineRef& routine) {
        auto* self = static_cast<TMacroValue*>(o);
        // The current handler is passed in with esAddEventOnBottom, so the script's routine joins
        // after it instead of taking its place. If the earlier handler gave "A" and the routine
        // returns "B", the macro expands to "B"; if it returns nothing, "A" stays.
        self->SetMacroHandler(EventFor<TMacroValueMethod, TatuMacroParserDispatcher>(routine, self->MacroHandler(),
                                                                                     esAddEventOnBottom));
    });
    using V = TMacroValues;
    TatClass* values = ListClass<V, TMacroValue>(lib, "TMacroValues");
    // The binding does not pair these two calls; the script makes each of them itself.
    Method<&V::BeginIndex>(values, "BeginIndex");
    Method<&V::EndIndex>(values, "EndIndex");
    Method<&V::FindMacro>(values, "FindMacro");
    Method<&V::DeleteMacro>(values, "DeleteMacro");
    Method<&V::MustParse>(values, "MustParse");

    TatClass* handler = lib.BindClass("TMacroHandler", nullptr, TMacroHandler::StaticClass());
    Constructor<TMacroHandler>(handler);
    Method(handler, "Initialize", NotNil<&TMacroHandler::Initialize>());
    TatClass* parser = lib.BindClass("TMacroParser", nullptr, TMacroParser::StaticClass());
    Constructor<TMacroParser>(parser);
    Property<&TMacroParser::Stack>(parser, "Stack");

    // No constructor is bound here: scripts reach the program's own stack through the _RenameStack
    // variable that BindUnit adds.
    TatClass* stack = lib.BindClass("T_RenameStack", bindlib::ClassOfLibrary("ucvElements", "TcvElement"),
                                    T_RenameStack::StaticClass());
    // A release the script did not take would free another caller's hold.
    bindlib::BindScriptLock<T_RenameStack, &T_RenameStack::Lock, &T_RenameStack::Unlock>(stack, "Lock", "Unlock");
    Method<&T_RenameStack::Reset>(stack, "Reset");
}

// Binds what belongs to the unit and not to a class: text routines, shared variables, enumeration
// names and marker strings.
void BindUnit(TatLibrary& lib) {
    Routine<&MustParseString>(lib, "MustParseString");
    Routine<&ExtractNumbers>(lib, "ExtractNumbers");
    Routine(lib, "ExtractMacrosFromText", [](const std::string& text, TStrings* strings) {
        return ExtractMacrosFromText(text, Needed(strings));
    });
    Routine<&WidthFromDim>(lib, "WidthFromDim");
    Routine<&HeightFromDim>(lib, "HeightFromDim");
    Routine<&DefaultEditType>(lib, "DefaultEditType");
    // Both lambdas work on the program's own flag at the time of the access, so a script's write
    // takes effect for the program too, and a later change by the program is seen by scripts.
    lib.AddVariable("UseParserLock", [] { return Variant(UseParserLock); },
                    [](const Variant& v) { UseParserLock = v.AsBoolean(); });
    // The pointer is read inside the lambda on each access, not copied while binding, so scripts
    // get the stack that is current then.
    ProgramObjectVariable<T_RenameStack>(lib, "_RenameStack", [] { return _RenameStack; });
    ProgramObjectVariable<TxomCriticalSection>(lib, "ParserCritical", &ParserCritical);
    // The lists carry names without numbers, so a constant's value follows from its place. Each
    // list must keep the order of its C++ enumeration; a name put in the middle shifts all those
    // after it.
    EnumConstants(lib, {"ptNone", "ptGroup", "ptConstant", "ptVariable", "ptStructure", "ptSequence", "ptBag",
                        "ptAlternative", "ptScript", "ptDynamicConstant"});
    EnumConstants(lib, {"dtUnknown", "dtString", "dtInteger", "dtFloat", "dtDate", "dtDateTime", "dtTime", "dtBoolean"});
    EnumConstants(lib, {"etDefault", "etEdit", "etLabel", "etMemo", "etCommaText", "etSemiColonText",
                        "etLineSeparatedText", "etURL", "etURI", "etComboBox", "etComboBoxText", "etSpin",
                        "etFloatSpin", "etDate", "etTime", "etDateTime", "etPassword", "etRational", "etCheckBox",
                        "etKeywordEditor", "etUndefined"});
    EnumConstants(lib, {"ctPositive", "ctNegative"});
    // These ordinals are also the bit numbers for ChangeEditState: counting from zero, esReplace
    // is 1 and esAppend is 2, so the mask for both is 2 + 4 = 6.
    EnumConstants(lib, {"esNone", "esReplace", "esAppend", "esClear", "esInlineReplace"});
    // The three strings are taken from the C++ constants instead of being typed again, so scripts
    // and parser cannot drift apart.
    lib.BindConstant("HTMLCommentStr", std::string(HTMLCommentStr));
    lib.BindConstant("HTMLEndCommentStr", std::string(HTMLEndCommentStr));
    lib.BindConstant("InlineReplaceDelimiter", std::string(InlineReplaceDelimiter));
}

// Fills the library in steps: classes, then the three event types, then the unit's routines and
// values. The event types share one dispatcher, so a change there affects each of them.
void InitUMacroParser(TatLibrary& lib) {
    BindFrameAndFunctions(lib);
    BindParam(lib);
    BindParams(lib);
    BindModel(lib);
    BindMacroTable(lib);
    BindEventType<TMacroParamEvent, TatuMacroParserDispatcher>(lib, "TMacroParamEvent");
    BindEventType<TMacroValueMethod, TatuMacroParserDispatcher>(lib, "TMacroValueMethod");
    BindEventType<TMacroValueParamHandler, TatuMacroParserDispatcher>(lib, "TMacroValueParamHandler");
    BindUnit(lib);
}

} // namespace
} // namespace u_macro_parser_library

// InitUMacroParser sits in an unnamed namespace and cannot be named from other source files; this
// function is their way to it.
void RegisterUMacroParserLibrary() {
    RegisterBindingLibrary("uMacroParser", &u_macro_parser_library::InitUMacroParser);
}

} // namespace zf

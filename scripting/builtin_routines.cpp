#include "scripting/builtin_routines.h"

#include <cmath>
#include <mutex>
#include <random>
#include <vector>

#include "data/registry/registry_service.h"
#include "framework/translation.h"
#include "helpers/colors.h"
#include "helpers/files/file_times.h"
#include "helpers/number_texts.h"
#include "helpers/processes.h"
#include "helpers/string_routines.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/screen.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "rtl/date_format.h"
#include "rtl/format.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "rtl/tick.h"
#include "rtl/utf8.h"
#include "scripting/script_value_stack.h"

namespace zf {

namespace {

using VM = TatVirtualMachine;

std::string Text(VM& vm, int i) { return VarToStr(vm.ArgValue(i)); }
int32_t Int(VM& vm, int i) { return ValueAsInteger(vm.ArgValue(i)); }
bool Flag(VM& vm, int i) { return vm.ArgValue(i).AsBoolean(); }

constexpr TMsgDlgButtons kYesNo{mbYes, mbNo};

// The keys held now, as script flags.
int KeyboardMask() { return ShiftStateToScriptMask(KeyboardShiftState()); }

TVarRec FormatArgument(const Variant& v) {
    switch (v.VType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
        return TVarRec(v.AsInteger());
    case varLongWord:
    case varInt64:
        return TVarRec(v.AsInt64());
    case varSingle:
    case varDouble:
    case varDate:
        return TVarRec(v.AsDouble());
    case varCurrency:
        return TVarRec(v.AsCurrency());
    case varBoolean:
        return TVarRec(v.AsBoolean());
    case varOleStr:
    case varString:
    case varUString:
        return TVarRec(v.AsString());
    default:
        RaiseScriptError("Illegal argument to Format function");
    }
}

int Ask(VM& vm, int texts) {
    std::string sub = texts > 1 ? Text(vm, 1) : "";
    std::string details = texts > 2 ? Text(vm, 2) : "";
    return AskMessageDlgEx(vm.ArgValue(0), sub, details, kYesNo, mtConfirmation);
}

void Say(VM& vm, int texts) {
    std::string sub = texts > 1 ? Text(vm, 1) : "";
    std::string details = texts > 2 ? Text(vm, 2) : "";
    ShowTaskMessage(TranslateText("Information"), vm.ArgValue(0), sub, details, TMsgDlgButtons{mbOK}, mtInformation);
}

void AskCustom(VM& vm) {
    auto* lines = static_cast<TStrings*>(ValueAsObject(vm.ArgValue(5), TStrings::StaticClass()));
    TomCustomButtons buttons;
    for (int i = 0; i < lines->Count(); ++i) {
        TomCustomButton b;
        b.Caption = lines->Strings(i);
        b.ModalResult = 100 + i;
        if (b.Caption.starts_with("*")) {
            b.IsDefault = true;
            b.Caption.erase(0, 1);
        }
        buttons.push_back(std::move(b));
    }
    bool checked = Flag(vm, 4);
    TomCustomButtons checkedRows;
    int answer = AskTaskMessage(TranslateText("Info"), vm.ArgValue(0), Text(vm, 1), Text(vm, 2), Text(vm, 3), checked,
                                buttons, checkedRows, TMsgDlgButtons{}, mtConfirmation);
    vm.WriteBackArg(4, checked);
    vm.SetResult(answer == mrCancel ? -1 : answer - 100);
}

int RandomBelow(int range) {
    if (range <= 1) return 0;
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, range - 1)(engine);
}

void Register(TatLibrary& lib) {
    auto routine = [&lib](const char* name, int args, bool result, TScriptMethod m) -> TScriptMethodInfo& {
        return lib.BindMethod(name, args, result, std::move(m));
    };
    // The value stack shared by every script.
    routine("PushToStack", 2, true, [](VM& vm) {
        vm.SetResult(VarFromObject(ScriptStack()->Push(Text(vm, 0), vm.ArgValue(1))));
    });
    routine("PopFromStack", 1, true, [](VM& vm) { vm.SetResult(ScriptStack()->Peek(Text(vm, 0))); });
    routine("RemoveFromStack", 1, true, [](VM& vm) { vm.SetResult(ScriptStack()->Remove(Text(vm, 0))); });
    routine("PullFromStack", 1, true, [](VM& vm) { vm.SetResult(ScriptStack()->Pull(Text(vm, 0))); });
    routine("ClearStack", 0, false, [](VM&) { ScriptStack()->ClearAll(); });

    // The system the script runs on; scripts written for the program on other systems test these.
    routine("OperatingSystem", 0, true, [](VM& vm) { vm.SetResult(3); });
    routine("IsMacOSX", 0, true, [](VM& vm) { vm.SetResult(false); });
    routine("IsWindows", 0, true, [](VM& vm) { vm.SetResult(false); });
    routine("IsLinux", 0, true, [](VM& vm) { vm.SetResult(true); });

    routine("StrTran", 3, true, [](VM& vm) { vm.SetResult(WideReplaceAll(Text(vm, 0), Text(vm, 1), Text(vm, 2))); });
    routine("iif", 3, true, [](VM& vm) { vm.SetResult(iif(Flag(vm, 0), vm.ArgValue(1), vm.ArgValue(2))); });
    routine("FileCreated", 1, true, [](VM& vm) { vm.SetResult(VarFromDateTime(FileCreated(Text(vm, 0), true))); });
    routine("FileModified", 1, true, [](VM& vm) { vm.SetResult(VarFromDateTime(FileModified(Text(vm, 0), true))); });
    routine("FileLastAccessed", 1, true,
            [](VM& vm) { vm.SetResult(VarFromDateTime(FileLastAccessed(Text(vm, 0), true))); });
    routine("ToWideString", 1, true, [](VM& vm) { vm.SetResult(Variant::FromText(Text(vm, 0), varOleStr)); });
    routine("ToInteger", 1, true, [](VM& vm) { vm.SetResult(vm.ArgValue(0).AsInteger()); });
    routine("ToInt64", 1, true, [](VM& vm) { vm.SetResult(vm.ArgValue(0).AsInt64()); });
    routine("Int64ToStr", 1, true, [](VM& vm) { vm.SetResult(std::to_string(vm.ArgValue(0).AsInt64())); });

    // Messages and questions: shown on the main thread whatever thread the script runs on.
    routine("Ask", 1, true, [](VM& vm) { vm.SetResult(Ask(vm, 1) == mrYes); });
    routine("Ask2", 2, true, [](VM& vm) { vm.SetResult(Ask(vm, 2) == mrYes); });
    routine("Ask3", 3, true, [](VM& vm) { vm.SetResult(Ask(vm, 3) == mrYes); });
    routine("Say", 1, false, [](VM& vm) { Say(vm, 1); });
    routine("Say2", 2, false, [](VM& vm) { Say(vm, 2); });
    routine("Say3", 3, false, [](VM& vm) { Say(vm, 3); });
    routine("AskChecked", 5, true, [](VM& vm) {
        bool checked = Flag(vm, 4);
        int answer = AskMessageDlgChecked(vm.ArgValue(0), Text(vm, 1), Text(vm, 2), Text(vm, 3), checked, kYesNo);
        vm.WriteBackArg(4, checked);
        vm.SetResult(answer == mrYes);
    }).SetByRefArgs({4}); // the check box's state comes back in the script's variable
    routine("AskCustom", 6, true, AskCustom).SetByRefArgs({4});

    routine("ClassNameOf", 1, true, [](VM& vm) {
        TObject* obj = ValueAsObject(vm.ArgValue(0), TObject::StaticClass(), true);
        vm.SetResult(obj ? obj->ClassName() : std::string());
    });
    routine("KeyboardStateToShiftState", 0, true, [](VM& vm) { vm.SetResult(KeyboardMask()); });
    routine("InShiftState", 2, true, [](VM& vm) { vm.SetResult(InShiftState(Int(vm, 0), Int(vm, 1))); });
    routine("ExtractTextWord", 2, true, [](VM& vm) { vm.SetResult(ExtractWord(Text(vm, 0), Int(vm, 1), " ")); });
    routine("GetRValue", 1, true, [](VM& vm) { vm.SetResult(Int(vm, 0) & 0xFF); });
    routine("GetGValue", 1, true, [](VM& vm) { vm.SetResult((Int(vm, 0) >> 8) & 0xFF); });
    routine("GetBValue", 1, true, [](VM& vm) { vm.SetResult((Int(vm, 0) >> 16) & 0xFF); });
    routine("RGB", 3, true, [](VM& vm) {
        vm.SetResult((Int(vm, 0) & 0xFF) | ((Int(vm, 1) & 0xFF) << 8) | ((Int(vm, 2) & 0xFF) << 16));
    });
    routine("WrapTextCols", 2, true, [](VM& vm) { vm.SetResult(WrapTextCols(Text(vm, 0), Int(vm, 1))); });
    routine("Max", 2, true, [](VM& vm) { vm.SetResult(std::max(Int(vm, 0), Int(vm, 1))); });
    routine("Min", 2, true, [](VM& vm) { vm.SetResult(std::min(Int(vm, 0), Int(vm, 1))); });
    routine("IsNan", 1, true, [](VM& vm) { vm.SetResult(std::isnan(vm.ArgValue(0).AsDouble())); });
    routine("ColorSchemeColor", 2, true, [](VM& vm) {
        TColor color = Int(vm, 0);
        if (color < 0) color = ColorFromSysColor(color);
        TColorScheme scheme;
        ColorThroughHSV(color, scheme);
        vm.SetResult(scheme[static_cast<size_t>(std::clamp(Int(vm, 1), 0, 5))]);
    });
    routine("Translate", 1, true, [](VM& vm) { vm.SetResult(TranslateText(Text(vm, 0))); });
    routine("RandomNumber", 1, true, [](VM& vm) { vm.SetResult(RandomBelow(Int(vm, 0))); });
    routine("MulDiv", 3, true, [](VM& vm) { vm.SetResult(MulDiv(Int(vm, 0), Int(vm, 1), Int(vm, 2))); });
    routine("FormattedDateTime", 2, true,
            [](VM& vm) { vm.SetResult(FormatDateTime(Text(vm, 0), VarToDateTime(vm.ArgValue(1)))); });
    routine("ShellExecute", 2, false, [](VM& vm) {
        std::string verb = Text(vm, 1);
        ShellDoExecuteOperation(0, Text(vm, 0), verb.empty() ? "open" : verb);
    });
    routine("RunAppAndWait", 2, false, [](VM& vm) { RunAppAndWait(Text(vm, 0), Flag(vm, 1)); });
    routine("EnumParams", 1, false, [](VM& vm) {
        auto* list = static_cast<TStrings*>(ValueAsObject(vm.ArgValue(0), TStrings::StaticClass()));
        TRegistryCommandLine line = TRegistryCommandLine::FromProcess();
        list->Add(line.ProgramFile);
        for (const std::string& p : line.Params) list->Add(p);
    });
    routine("WideFormat", 2, true, [](VM& vm) { vm.SetResult(WideFormatValues(Text(vm, 0), vm.ArgValue(1))); });
    routine("IsMetaPressed", 0, true, [](VM& vm) { vm.SetResult(KeyboardShiftState().Contains(lcl::ssSuper)); });
    routine("IsCtrlPressed", 0, true, [](VM& vm) { vm.SetResult(KeyboardShiftState().Contains(lcl::ssCtrl)); });
    routine("IsShiftPressed", 0, true, [](VM& vm) { vm.SetResult(KeyboardShiftState().Contains(lcl::ssShift)); });
    routine("IsAltPressed", 0, true, [](VM& vm) { vm.SetResult(KeyboardShiftState().Contains(lcl::ssAlt)); });
    routine("GetTickCount", 0, true, [](VM& vm) { vm.SetResult(static_cast<int64_t>(GetTickCount64())); });
    routine("VarTypeAsString", 1, true, [](VM& vm) { vm.SetResult(VarTypeAsText(vm.ArgValue(0).VType())); });
}

} // namespace

int ShiftStateToScriptMask(lcl::TShiftState state) {
    int mask = 0;
    if (state.Contains(lcl::ssShift)) mask |= 1;
    if (state.Contains(lcl::ssAlt)) mask |= 2;
    if (state.Contains(lcl::ssCtrl)) mask |= 4;
    if (state.Contains(lcl::ssSuper)) mask |= 128;
    return mask ? mask : kNoShiftState;
}

bool InShiftState(int state, int value) { return value != kNoShiftState && (state & value) == state; }

std::string WideFormatValues(const std::string& format, const Variant& values) {
    if (!VarIsArray(values) || VarArrayDimCount(values) != 1)
        RaiseScriptError("Format function expects second argument as a variant vector");
    std::vector<TVarRec> args;
    for (int i = VarArrayLowBound(values, 1); i <= VarArrayHighBound(values, 1); ++i)
        args.push_back(FormatArgument(VarArrayGet(values, {i})));
    return Format(format, std::span<const TVarRec>(args));
}

std::string WrapTextCols(const std::string& text, int cols) {
    std::u32string all = Utf8ToUtf32(text);
    std::u32string out, line;
    size_t lastBreak = std::u32string::npos; // in line: the character after which it may break
    auto isBreak = [](char32_t c) { return c == U' ' || c == U'-' || c == U'\t'; };
    for (char32_t c : all) {
        if (c == U'\r' || c == U'\n') {
            out += line + (c == U'\n' ? U"\r\n" : U"");
            line.clear();
            lastBreak = std::u32string::npos;
            continue;
        }
        line += c;
        if (isBreak(c)) lastBreak = line.size();
        if (cols > 0 && line.size() > static_cast<size_t>(cols) && lastBreak != std::u32string::npos &&
            lastBreak < line.size()) {
            std::u32string head = line.substr(0, lastBreak);
            while (!head.empty() && head.back() == U' ') head.pop_back();
            out += head + U"\r\n";
            line.erase(0, lastBreak);
            lastBreak = std::u32string::npos;
            for (size_t i = 0; i < line.size(); ++i)
                if (isBreak(line[i])) lastBreak = i + 1;
        }
    }
    out += line;
    return Utf32ToUtf8(out);
}

void RegisterBuiltInLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterBindingLibrary(kBuiltInLibraryName, Register); });
}

} // namespace zf

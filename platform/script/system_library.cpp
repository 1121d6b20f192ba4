// System: the routines every script has without a uses clause.
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/script/operators.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_arrays.h"
#include "platform/script/script_text.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

using namespace rtlib;

namespace {

// The object's class or one of its ancestors has the name (the engine gives a class as its name).
bool ObjectIsA(TObject* obj, const std::string& className) {
    // Walks from the object's own class to the root and compares names without regard to letter
    // case. A null object has no class to start from and gives false.
    for (TClass c = obj ? obj->ClassType() : nullptr; c; c = c->ClassParent)
        if (SameText(c->ClassName, className)) return true;
    return false;
}

} // namespace

// Registers the root class first, then the routines and constants. Arguments are read by index
// from 0, and optional ones are tested with Has so that each body chooses its own default.
// SetByRefArgs must name every index that the body passes to WriteBackArg.
void InitSystemLibrary(TatLibrary& lib) {
    // The root class: scripts declare variables of it, make plain objects, and test and cast against it.
    TatClass* root = lib.BindClass("TObject", nullptr, TObject::StaticClass());
    // Reached through a class without a constructor of its own, it makes that class (its nearest runtime
    // class), not a plain object the script did not name.
    root->DefineConstructor("Create", 0, [](VM& vm) {
        TClass cls = nullptr;
        // Goes up from the class the script named and stops at the first one that has a runtime
        // class. If that is TObject itself, or none is found, a plain object is made.
        for (const TatClass* c = vm.MachineClass(); c && !cls; c = c->Ancestor()) cls = c->RtlClass();
        vm.SetResult(VarFromObject(cls && cls != TObject::StaticClass() ? CreateInstance(cls) : Create<TObject>()));
    });
    // The operators is and as; nil is no instance of any class, and casts to every class.
    Fn(lib, "is", 2, [](VM& vm) { vm.SetResult(ObjectIsA(VarToObject(vm.ArgValue(0)), Str(vm, 1))); });
    Fn(lib, "as", 2, [](VM& vm) {
        TObject* obj = VarToObject(vm.ArgValue(0));
        // Nil skips the check and comes back as nil.
        if (obj && !ObjectIsA(obj, Str(vm, 1))) throw EInvalidCast("Invalid type cast");
        vm.SetResult(VarFromObject(obj));
    });
    Fn(lib, "Copy", 3, [](VM& vm) {
        // Arrays and texts have different defaults: an array is copied from index 0, a text from
        // character 1. Without a count, INT64_MAX stands for everything up to the end.
        if (VarIsArray(vm.ArgValue(0)))
            return vm.SetResult(script::ArrayCopy(vm.ArgValue(0), Has(vm, 1) ? I64(vm, 1) : 0, Has(vm, 2) ? I64(vm, 2) : INT64_MAX));
        vm.SetResult(Text(Copy(Str(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1, Has(vm, 2) ? I64(vm, 2) : INT64_MAX)));
    }, 1);
    Fn(lib, "Pos", 3, [](VM& vm) {
        // A start below 1 is raised to 1 before it becomes unsigned.
        vm.SetResult(static_cast<int32_t>(Pos(Str(vm, 0), Str(vm, 1), Has(vm, 2) ? static_cast<size_t>(std::max<int64_t>(1, I64(vm, 2))) : 1)));
    }, 2);
    Proc(lib, "Delete", 3, [](VM& vm) {
        std::string s = Str(vm, 0);
        int64_t index = I64(vm, 1), count = I64(vm, 2);
        int64_t len = script::TextLength(s);
        // Index counts characters, as TextLength does. A position outside the text or a count
        // below 1 changes nothing, and the same text is written back. 'abcdef' with index 2 and
        // count 3 joins 'a' and 'ef'.
        if (index >= 1 && index <= len && count > 0)
            s = Copy(s, 1, index - 1) + Copy(s, index + count);
        vm.WriteBackArg(0, Text(s));
    }).SetByRefArgs({0});
    Proc(lib, "Insert", 3, [](VM& vm) {
        std::string s = Str(vm, 1);
        // A position before the text counts as 1, and one past its end appends, as the second Copy
        // then yields nothing. Inserting 'X' into 'abc' at 2 gives 'aXbc'. The target is argument
        // 1, not argument 0.
        int64_t index = std::max<int64_t>(1, I64(vm, 2));
        vm.WriteBackArg(1, Text(Copy(s, 1, index - 1) + Str(vm, 0) + Copy(s, index)));
    }).SetByRefArgs({1});
    Fn(lib, "Concat", 8, [](VM& vm) {
        std::string r;
        // Joins only the arguments really passed, of which there may be fewer than the 8 allowed.
        for (int i = 0; i < vm.InputArgCount(); ++i) r += Str(vm, i);
        vm.SetResult(Text(r));
    }, 1);
    Fn(lib, "StringOfChar", 2, [](VM& vm) {
        std::string c = Str(vm, 0);
        int64_t n = I64(vm, 1);
        // The limit is checked before the text is built, and it counts repetitions, not bytes.
        if (n > (int64_t(1) << 28)) throw EOutOfMemory("Out of memory");
        vm.SetResult(Text(c.empty() ? std::string() : DupeString(std::string(script::TextCharAt(c, 1)), n)));
    });
    Fn(lib, "UpCase", 1, [](VM& vm) { vm.SetResult(Text(UpperCase(Str(vm, 0)))); });
    Fn(lib, "Abs", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        // Integer and Int64 keep their own type, so the result can be used where a whole number is
        // needed; every other value goes through a double.
        if (v.VType() == varInteger || v.VType() == varInt64) {
            int64_t x = v.AsInt64();
            vm.SetResult(v.VType() == varInteger ? Variant(static_cast<int32_t>(x < 0 ? -x : x)) : Variant(x < 0 ? -x : x));
        } else {
            vm.SetResult(std::fabs(v.AsDouble()));
        }
    });
    Fn(lib, "Sqr", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        if (v.VType() == varInteger || v.VType() == varInt64) vm.SetResult(v * v);
        else vm.SetResult(v.AsDouble() * v.AsDouble());
    });
    Fn(lib, "Sqrt", 1, [](VM& vm) { vm.SetResult(std::sqrt(Dbl(vm, 0))); });
    Fn(lib, "Sin", 1, [](VM& vm) { vm.SetResult(std::sin(Dbl(vm, 0))); });
    Fn(lib, "Cos", 1, [](VM& vm) { vm.SetResult(std::cos(Dbl(vm, 0))); });
    Fn(lib, "ArcTan", 1, [](VM& vm) { vm.SetResult(std::atan(Dbl(vm, 0))); });
    Fn(lib, "Exp", 1, [](VM& vm) { vm.SetResult(std::exp(Dbl(vm, 0))); });
    Fn(lib, "Ln", 1, [](VM& vm) { vm.SetResult(std::log(Dbl(vm, 0))); });
    Fn(lib, "Pi", 0, [](VM& vm) { vm.SetResult(M_PI); });
    Fn(lib, "Trunc", 1, [](VM& vm) { vm.SetResult(Trunc(Dbl(vm, 0))); });
    Fn(lib, "Round", 1, [](VM& vm) { vm.SetResult(Round(Dbl(vm, 0))); });
    Fn(lib, "Frac", 1, [](VM& vm) { vm.SetResult(Frac(Dbl(vm, 0))); });
    Fn(lib, "Int", 1, [](VM& vm) { vm.SetResult(zf::Int(Dbl(vm, 0))); });
    Fn(lib, "Odd", 1, [](VM& vm) { vm.SetResult((I64(vm, 0) & 1) != 0); });
    Fn(lib, "Random", 1, [](VM& vm) {
        if (Has(vm, 0)) {
            int64_t n = I64(vm, 0);
            // Gives 0 to n - 1. A limit of zero or less gives 0 without asking the distribution,
            // whose upper bound must not lie below its lower one.
            vm.SetResult(static_cast<int32_t>(n <= 0 ? 0 : std::uniform_int_distribution<int64_t>(0, n - 1)(Rng())));
        } else {
            // Without an argument the result is a real number from 0 up to, but not including, 1.
            vm.SetResult(std::uniform_real_distribution<double>(0.0, 1.0)(Rng()));
        }
    }, 0);
    // Reseeds the generator that Random draws from.
    Proc(lib, "Randomize", 0, [](VM&) { Rng().seed(std::random_device()()); });
    Proc(lib, "Include", 2, [](VM& vm) {
        // The element is wrapped in an array of one so that the script's own plus operator gets
        // two arrays; Exclude does the same with minus. The outcome replaces the first argument.
        vm.WriteBackArg(0, script::BinaryOp(script::TTok::Plus, vm.ArgValue(0), VarArrayOf({vm.ArgValue(1)})));
    }).SetByRefArgs({0});
    Proc(lib, "Exclude", 2, [](VM& vm) {
        vm.WriteBackArg(0, script::BinaryOp(script::TTok::Minus, vm.ArgValue(0), VarArrayOf({vm.ArgValue(1)})));
    }).SetByRefArgs({0});

    lib.BindConstant("MaxInt", INT32_MAX);
    lib.BindConstant("MaxLongint", INT32_MAX);
    lib.BindConstant("MaxSmallint", 32767);
    lib.BindConstant("MaxShortint", 127);
    lib.BindConstant("LineEnding", "\n");
    lib.BindConstant("sLineBreak", "\n");
    lib.BindConstant("DirectorySeparator", "/");
    lib.BindConstant("PathSeparator", ":");
    Fn(lib, "LowerCase", 1, [](VM& vm) { vm.SetResult(Text(LowerCase(Str(vm, 0)))); });
    Fn(lib, "Space", 1, [](VM& vm) {
        int64_t n = I64(vm, 0);
        if (n > (int64_t(1) << 28)) throw EOutOfMemory("Out of memory");
        vm.SetResult(Text(n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string()));
    });
    // Digits of the value's low bits, as many as asked for (BinStr, OctStr, HexStr).
    auto digitsOf = [](VM& vm, int bitsPerDigit) {
        uint64_t v = static_cast<uint64_t>(I64(vm, 0));
        // At most 64 digits are made, and a negative count gives an empty text.
        int64_t n = std::clamp<int64_t>(I64(vm, 1), 0, 64);
        std::string r(static_cast<size_t>(n), '0');
        // Takes the lowest digit each turn and fills from the right; higher bits that find no room
        // are dropped. 255 as HexStr gives '00FF' with 4 digits and 'F' with 1. The value is
        // unsigned, so the shift brings in zeros.
        for (int64_t i = n - 1; i >= 0; --i, v >>= bitsPerDigit)
            r[static_cast<size_t>(i)] = "0123456789ABCDEF"[v & ((1u << bitsPerDigit) - 1)];
        vm.SetResult(Text(r));
    };
    Fn(lib, "BinStr", 2, [digitsOf](VM& vm) { digitsOf(vm, 1); });
    Fn(lib, "OctStr", 2, [digitsOf](VM& vm) { digitsOf(vm, 3); });
    Fn(lib, "HexStr", 2, [digitsOf](VM& vm) { digitsOf(vm, 4); });
    Fn(lib, "Hi", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        uint64_t x = static_cast<uint64_t>(v.AsInt64());
        // The argument's type decides, not its size: a 64-bit value is split into 32-bit halves,
        // any other gives its second-lowest byte. Hi of an Integer $1234 is $12; Lo, by the same
        // rule, gives $34.
        bool wide = v.VType() == varInt64 || v.VType() == varQWord;
        vm.SetResult(wide ? static_cast<int64_t>(x >> 32) : static_cast<int64_t>((x >> 8) & 0xff));
    });
    Fn(lib, "Lo", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        uint64_t x = static_cast<uint64_t>(v.AsInt64());
        bool wide = v.VType() == varInt64 || v.VType() == varQWord;
        vm.SetResult(wide ? static_cast<int64_t>(x & 0xffffffffu) : static_cast<int64_t>(x & 0xff));
    });
    Fn(lib, "PopCnt", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(std::popcount(static_cast<uint64_t>(I64(vm, 0))))); });
    Fn(lib, "BsfDWord", 1, [](VM& vm) {
        uint32_t x = static_cast<uint32_t>(I64(vm, 0));
        // Zero has no set bit and is reported as 255, in all four scans. The Bsf routines count up
        // from the lowest bit, so 8 gives 3.
        vm.SetResult(static_cast<int64_t>(x == 0 ? 255 : std::countr_zero(x)));
    });
    Fn(lib, "BsrDWord", 1, [](VM& vm) {
        uint32_t x = static_cast<uint32_t>(I64(vm, 0));
        // The highest set bit is 31 minus the leading zeros: 10 has 28 of them and gives 3. The
        // 64-bit variant counts from 63.
        vm.SetResult(static_cast<int64_t>(x == 0 ? 255 : 31 - std::countl_zero(x)));
    });
    Fn(lib, "BsfQWord", 1, [](VM& vm) {
        uint64_t x = static_cast<uint64_t>(I64(vm, 0));
        vm.SetResult(static_cast<int64_t>(x == 0 ? 255 : std::countr_zero(x)));
    });
    Fn(lib, "BsrQWord", 1, [](VM& vm) {
        uint64_t x = static_cast<uint64_t>(I64(vm, 0));
        vm.SetResult(static_cast<int64_t>(x == 0 ? 255 : 63 - std::countl_zero(x)));
    });
    Fn(lib, "RolDWord", 2, [](VM& vm) {
        // The distance is reduced to 0 to 31 and is 1 when left out. The 32-bit result is widened
        // from unsigned, so a set top bit does not make it negative: $80000001 turned by 1 gives
        // 3.
        vm.SetResult(static_cast<int64_t>(std::rotl(static_cast<uint32_t>(I64(vm, 0)), static_cast<int>(Has(vm, 1) ? I64(vm, 1) & 31 : 1))));
    }, 1);
    Fn(lib, "RorDWord", 2, [](VM& vm) {
        vm.SetResult(static_cast<int64_t>(std::rotr(static_cast<uint32_t>(I64(vm, 0)), static_cast<int>(Has(vm, 1) ? I64(vm, 1) & 31 : 1))));
    }, 1);
    Fn(lib, "SarLongint", 2, [](VM& vm) {
        // Shifting the signed value keeps its sign, so -8 by 1 gives -4. The mask keeps the
        // distance below the width of the type, as a larger one would be undefined in C++;
        // SarInt64 uses 63 for the same reason.
        vm.SetResult(static_cast<int32_t>(static_cast<int32_t>(I64(vm, 0)) >> (Has(vm, 1) ? I64(vm, 1) & 31 : 1)));
    }, 1);
    Fn(lib, "SarInt64", 2, [](VM& vm) { vm.SetResult(I64(vm, 0) >> (Has(vm, 1) ? I64(vm, 1) & 63 : 1)); }, 1);
    Fn(lib, "SwapEndian", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        // The argument's type sets how many bytes are turned round: eight for a 64-bit value,
        // otherwise the low four, so an Integer 1 becomes $01000000.
        if (v.VType() == varInt64 || v.VType() == varQWord) vm.SetResult(static_cast<int64_t>(__builtin_bswap64(static_cast<uint64_t>(v.AsInt64()))));
        else vm.SetResult(static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v.AsInt64()))));
    });
    Fn(lib, "UTF8Encode", 1, [](VM& vm) { vm.SetResult(Text(Str(vm, 0))); });
    Fn(lib, "UTF8Decode", 1, [](VM& vm) { vm.SetResult(Text(Str(vm, 0))); });
    Fn(lib, "UTF8ToString", 1, [](VM& vm) { vm.SetResult(Text(Str(vm, 0))); });
    Fn(lib, "GetProcessID", 0, [](VM& vm) { vm.SetResult(static_cast<int64_t>(::getpid())); });
    // hardware_concurrency may answer 0 when the number is not known; scripts then get 1.
    Fn(lib, "GetCPUCount", 0, [](VM& vm) { vm.SetResult(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()))); });
    // Folders: failures raise EInOutError with the system's error number, as {$I+} code does.
    // (ChDir reports a missing folder as an invalid name, as the runtime does.)
    auto ioCheck = [](bool ok, const char* missing) {
        // Reads errno, so the system call must be the last one made before this check. ENOENT
        // gives the caller's own wording, EACCES the access message, and everything else, such as
        // removing a folder that is not empty, 'Disk write error'.
        if (!ok) throw EInOutError(std::string(errno == ENOENT ? missing : errno == EACCES ? "File access denied" : "Disk write error"));
    };
    // The mode is a maximum; the process's umask takes its bits away.
    Proc(lib, "MkDir", 1, [ioCheck](VM& vm) { ioCheck(::mkdir(Str(vm, 0).c_str(), 0777) == 0, "File not found"); });
    Proc(lib, "RmDir", 1, [ioCheck](VM& vm) { ioCheck(::rmdir(Str(vm, 0).c_str()) == 0, "File not found"); });
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // outside the script as well.
    Proc(lib, "ChDir", 1, [ioCheck](VM& vm) { ioCheck(::chdir(Str(vm, 0).c_str()) == 0, "Invalid filename"); });
    Proc(lib, "GetDir", 2, [](VM& vm) {
        std::error_code ec;
        // With an error code, current_path does not throw; on failure the path is empty, and so is
        // the text written back. The first argument is not read.
        vm.WriteBackArg(1, Text(std::filesystem::current_path(ec).string()));
    }).SetByRefArgs({1});
}

} // namespace zf

#pragma once
// The engine's own errors: compile errors carry the line and column of the offending text; run-time errors
// raised by the engine say "SCRIPT RUNTIME ERROR", a line break and the text of the error.

#include <string>

#include "rtl/exceptions.h"

namespace zf {

class EScriptCompileError : public Exception {
public:
    EScriptCompileError(const std::string& text, int line, int col);
    const char* ClassName() const override { return "EScriptCompileError"; }
    // The error without its position.
    const std::string& ErrorText() const { return FText; }
    int Line() const { return FLine; }
    int Col() const { return FCol; }

private:
    std::string FText;
    int FLine;
    int FCol;
};

class EatScripterRuntime : public Exception {
public:
    // `text` is the error; the message gets the engine's prefix.
    explicit EatScripterRuntime(const std::string& text, int line = 0, int col = 0);
    const char* ClassName() const override { return "EatScripterRuntime"; }
    const std::string& ErrorText() const { return FText; }
    int Line() const { return FLine; }
    int Col() const { return FCol; }
    void SetPosition(int line, int col) {
        FLine = line;
        FCol = col;
    }

private:
    std::string FText;
    int FLine;
    int FCol;
};

// A run stopped from outside (the user's Cancel, the program ending): "Script <name> was stopped". Handlers
// in the script may run but cannot keep it: the run ends.
class EScriptStopped : public EatScripterRuntime {
public:
    explicit EScriptStopped(const std::string& scriptName);
    const char* ClassName() const override { return "EScriptStopped"; }
};

// Halt: ends the run at once (no handler or finally block of the script runs); not an Exception, so
// scripts cannot catch it. The scripter stops it and keeps the code.
class EScriptHalt {
public:
    explicit EScriptHalt(int code) : FCode(code) {}
    int Code() const { return FCode; }

private:
    int FCode;
};

// Fails the running script with an engine run-time error: the prefix, a line break and `message` (the
// statement running gives the position).
[[noreturn]] void RaiseScriptError(const std::string& message);

inline constexpr char kScriptRuntimeErrorPrefix[] = "SCRIPT RUNTIME ERROR\r\n";

// The text for a method called with `given` arguments where it takes `least` to `most` (`most` < 0: no
// upper bound); empty when the count fits. The compile-time check of early-bound calls and the run-time
// check of late-bound ones say the same.
std::string ArgumentCountError(const std::string& method, int given, int least, int most);

} // namespace zf

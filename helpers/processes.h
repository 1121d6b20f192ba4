#pragma once
// Starting other programs (with or without waiting, optionally collecting their output), finding running
// processes by name, opening files and web addresses with the desktop's default program, and the
// elevation link.
//
// Command lines are split into an argument vector as a string list splits blank-delimited text (double
// quotes group, a doubled quote inside stands for one) and the program is started directly, never through
// a shell, so ";", "|", "$" and the like reach it unchanged. Opening with the default program goes through
// xdg-open. Linux has no elevation link library: programs that need more rights are started through
// pkexec by their callers, and ElevateStart and ElevateStop answer as when the library is missing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"

namespace zf {

// A program that could not be started.
ZF_DECLARE_EXCEPTION(EProcess, Exception)

class TStrings;

// The shell's results: above 32 is success.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// Where RunApp and RunAppAndWait report a program that could not be started; standard error unless set.
using TProcessFailureReport = std::function<void(const std::string& message)>;
void SetProcessFailureReport(TProcessFailureReport report);

// Runs an operation on a file or address with its default program ("" and "open" and "explore" open it;
// other operations have no program here). 42 when started, SE_ERR_FNF for a missing local file,
// SE_ERR_NOASSOC when nothing could be started. handle is not used.
int ShellDoExecuteOperation(intptr_t handle, std::string_view fileName, std::string_view operation);
int ShellDoExecute(intptr_t handle, std::string_view fileName);
// "http://" is put in front of an address without "://". SE_ERR_NOASSOC, and nothing started, when the
// desktop has no browser for it (no default handler for its scheme, no $BROWSER, no x-www-browser or
// www-browser).
int OpenHTTPAddress(intptr_t handle, std::string_view address);
// Starts nothing.
bool ExecuteWaitFile(std::string_view fileName, std::string_view parameters);
// Whether the system has a network connection with a route out (any kind).
bool InternetConnected();
// The default web browser's command line with the maker's home page as its address; "" without one.
std::string GetDefaultBrowser();
// The address GetDefaultBrowser opens.
extern std::string MakerHomePage;
bool ElevateStart();
bool ElevateStop();

// The argument vector of a blank-delimited command line.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// Starts executable with the blank-delimited parameters without waiting. environment: comma-delimited
// "NAME=value" entries that make the whole environment of the program; empty inherits ours. A failure to
// start is reported ("Error: ...") and not raised. output is not used.
void RunApp(std::string_view executable, TStrings* output, std::string_view parameters,
            std::string_view environment = {});
// Starts arguments[0] with exactly these arguments (no shell, no splitting at blanks), in a process group of
// its own, without waiting; standard output and error go to outputFd when it is not -1. The process id, or
// -1 when it could not start.
int SpawnProgram(const std::vector<std::string>& arguments, int outputFd = -1);
// Runs the command line in a process group of its own and waits; its exit code (128 + the signal for a
// program killed by one), 0 when it could not start ("Could not launch <command line>!" is reported).
int RunAppAndWait(std::string_view commandLine, bool showConsole);
// Runs the command line with standard output and standard error into one pipe and collects all of it,
// also what was written just before the end. With output the lines go there and the result is empty;
// without, the result is the text (each line ending in a line break). A program that cannot start raises
// EProcess.
std::string RunAppAndWaitForOutput(std::string_view commandLine, TStrings* output, bool showConsole);

// Running processes by executable name: the name is reduced to its file-name part and compared as a whole
// without regard to case with each process's program file name, its first argument's file name and its
// kernel name.
bool ProcessExists(std::string_view fileName);
bool FindProcessByName(std::string_view exeName);
// The program file name of every process (its kernel name where the program cannot be read).
void GetProcesses(TStrings* list);
void ListProcessNames(TStrings* list);
// Returns when no process of that name runs (checking every 50 ms, without time-out).
void WaitWhileProcessExists(std::string_view fileName);
void WaitForProcessEnd(std::string_view exeName);

// What a click on a link of a text hot spot does: "www." gets "http://" in front; web addresses open in
// the browser and "mailto:" links in the mail program; true when the link was one of these.
bool OpenHotspotLinkText(std::string_view link);

} // namespace zf

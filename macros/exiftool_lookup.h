#pragma once
// Runs the outside ExifTool program on one file and collects "Tag: value" lines. The program is started with
// an argument vector (never a shell): its path, "-S", "-charset", "UTF8", one "-TAG" per asked tag, "--" and
// the file. Tags are checked first; output and running time are bounded.

#include <string>

namespace zf {

class TStrings;

// The program ("" switches the "%exiftool:" family off): setting "ExifToolFileName", else "exiftool" found
// on PATH. Set by InitMacroUnit.
extern std::string ExifToolPath;
// Seconds a run may take before the program is killed (setting "ExifToolTimeout", default 10).
extern double ExifToolTimeoutSeconds;
// Bytes of output read at most; the rest is cut and the program stopped.
inline constexpr size_t ExifToolMaxOutput = 1u << 20;

// Whether name may go on the command line as "-name": a tag name ("Model", "XMP-dc:Title",
// "Composite:ImageSize") and not one of the program's own options.
bool IsExifToolTagName(const std::string& name);

// Fills values with "Name=Value" for each output line of the run on fileName asked for tags (tag names, one
// a line; refused names are left out). A run without tags on the file of the last run reuses its answer.
// Runs are serialised. A program that is missing, fails, runs too long or prints nothing leaves values empty.
void RunExifTool(const std::string& fileName, TStrings* values, TStrings* tags);

// Forget the last run's answer.
void ClearExifToolCache();

} // namespace zf

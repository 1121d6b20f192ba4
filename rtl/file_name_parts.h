#pragma once
// File name parts as the runtime takes them apart: '/' and '\' both separate folders, no drive letters,
// and a dot that starts a name (".profile") is no extension.

#include <string>
#include <string_view>

namespace zf {

bool IsPathDelimiter(std::string_view path, int64_t index); // 1-based
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
std::string ExtractFilePath(std::string_view fileName); // with the trailing delimiter
std::string ExtractFileDir(std::string_view fileName);  // without it
std::string ExtractFileDrive(std::string_view fileName); // "//server/share" only
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string IncludeLeadingPathDelimiter(std::string_view path);
std::string ExcludeLeadingPathDelimiter(std::string_view path);
bool FileExists(const std::string& fileName);      // a file, not a folder
bool DirectoryExists(const std::string& directory);

} // namespace zf

#include "helpers/files/file_names.h"

#include <array>
#include <mutex>
#include <string_view>

#include "framework/local_file.h"
#include "framework/wide_file.h"
#include "helpers/files/drives.h"
#include "helpers/string_routines.h"
#include "helpers/text_search.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

bool IsDelimiter(char c) {
    return c == '/' || c == '\\';
}

bool BeginsWithTwoDelimiters(std::string_view name) {
    return name.size() >= 2 && IsDelimiter(name[0]) && IsDelimiter(name[1]);
}

bool HasDoubledDelimiter(std::string_view name) {
    for (size_t i = 1; i < name.size(); ++i)
        if (IsDelimiter(name[i - 1]) && IsDelimiter(name[i])) return true;
    return false;
}

std::string ReplaceAllExactly(std::string_view text, std::string_view find, std::string_view replacement) {
    return StringReplace(text, find, replacement, TReplaceFlags{rfReplaceAll});
}

// The name of the entry of folder that name stands for, as the file system spells it: the entry of exactly
// that name, else one that differs only in case; empty when the folder lists none. The search pattern is the
// name itself, so a name with "*" or "?" in it may bring others first.
std::string EntryName(const std::string& folder, const std::string& name) {
    TXOMSearchRec rec;
    std::string found;
    for (int error = WideFindFirst(WideIncludeTrailingBackslash(folder) + name, faAnyFile, rec); error == 0;
         error = WideFindNext(rec)) {
        if (rec.Name == name) {
            found = rec.Name;
            break;
        }
        if (found.empty() && AnsiSameText(rec.Name, name)) found = rec.Name;
    }
    WideFindClose(rec);
    return found;
}

// path: absolute, without a trailing delimiter (unless it is the root).
std::string LongForm(const std::string& path) {
    const std::string folder = WideExtractFileDir(path);
    if (AnsiSameText(folder, path)) return path; // the root
    const std::string name = WideExtractFileName(path);
    const std::string entry = EntryName(folder, name);
    // An entry the search cannot see keeps its name as given rather than vanishing from the path.
    return WideIncludeTrailingBackslash(LongForm(folder)) + (entry.empty() ? name : entry);
}

// The old counter of a name that ends in preSeparator digits postSeparator, or -1.
int64_t OldCounter(std::string_view text) {
    if (text.empty() || text.size() > 18) return -1; // 18 digits always fit
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool NameTaken(const std::string& name) {
    return WideFileExists(name) || WideDirectoryExists(name);
}

// Serialises UniqueFileName.
std::mutex UniqueNameLock;

// A private stand-in for "%/" while CleanFileNameText works on delimiters (U+E000, private use).
constexpr std::string_view KeptPercentSlash = "\xEE\x80\x80";

struct TTransliteration {
    std::string_view From;
    std::string_view To;
};

// Applied in this order; every occurrence, exactly as written. Ç becomes a small c; other capitals keep
// their case.
// clang-format off
constexpr std::array<TTransliteration, 39> Transliterations = {{
    {"é", "e"}, {"ê", "e"}, {"ë", "e"}, {"è", "e"},
    {"ï", "i"}, {"î", "i"}, {"ì", "i"}, {"í", "i"},
    {"Ç", "c"}, {"ç", "c"}, {"¢", "c"},
    {"ü", "u"}, {"û", "u"}, {"ù", "u"}, {"ú", "u"},
    {"â", "a"}, {"ä", "a"}, {"à", "a"}, {"å", "a"}, {"ª", "a"}, {"á", "a"},
    {"ô", "o"}, {"ö", "o"}, {"ò", "o"}, {"º", "o"}, {"ó", "o"},
    {"Ä", "A"}, {"Å", "A"},
    {"É", "E"},
    {"æ", "ae"},
    {"Æ", "AE"},
    {"ÿ", "y"},
    {"Ö", "O"},
    {"Ü", "U"},
    {"£", "L"},
    {"¥", "Y"},
    {"ñ", "n"},
    {"Ñ", "N"},
    {"\xC2\x83", "f"}, // U+0083, where old code pages kept the florin sign
}};
// clang-format on

bool IsStrictlyReplaced(char32_t c) {
    static constexpr std::u32string_view strict = U" '\"^&?*#!$,;|+`:><%@{}[]¿()/\\";
    return strict.find(c) != std::u32string_view::npos;
}

bool IsReplaced(char32_t c) {
    static constexpr std::u32string_view forbidden = U"\"*:<>?\\/|";
    return c < 32 || forbidden.find(c) != std::u32string_view::npos;
}

bool IsValidNameByte(unsigned char c) {
    if (c >= 128) return true;
    if (c < 32 || c == 127) return false;
    static constexpr std::string_view forbidden = "\"*/:<>?\\|";
    return forbidden.find(static_cast<char>(c)) == std::string_view::npos;
}

} // namespace

std::string ShortFileName(const std::string& fileName, int maxLength) {
    if (!fileName.empty() && fileName[0] == '/') return fileName;
    if (static_cast<int64_t>(Utf8Length(WideExtractFileName(fileName))) <= maxLength) return fileName;
    std::string result = WideExtractShortPathName(fileName);
    return result.empty() ? fileName : result;
}

std::string LongFileName(const std::string& fileName) {
    if (!fileName.empty() && fileName[0] == '/') return fileName;
    if (fileName.find('~') == std::string::npos) return fileName;
    try {
        std::string result = GetLongFilename(fileName);
        return result.empty() ? fileName : result;
    } catch (const std::exception&) {
        return fileName;
    }
}

std::string GetLongFilename(const std::string& fileName) {
    if (HasDoubledDelimiter(fileName) || !NameTaken(fileName)) return fileName;
    std::string full = WideExpandFileName(fileName);
    const bool trailing = full.size() > 1 && IsDelimiter(full.back());
    if (trailing) full = WideExcludeTrailingBackslash(full);
    const std::string result = LongForm(full);
    return trailing ? WideIncludeTrailingBackslash(result) : result;
}

std::string UNCToLocalFileName(const std::string& fileName) {
    if (!BeginsWithTwoDelimiters(fileName)) return fileName;
    return UNCToLocalFileName(fileName, ReadMountTable());
}

std::string UNCToLocalFileName(const std::string& fileName, const std::vector<TMountEntry>& mounts) {
    if (!BeginsWithTwoDelimiters(fileName)) return fileName;
    std::string name = fileName;
    for (char& c : name)
        if (c == '\\') c = '/';
    for (const TMountEntry& mount : mounts) {
        const std::string root = MountUNCRoot(mount);
        if (root.empty()) continue;
        // The share itself, written without its trailing delimiter, is the mount point as well.
        if (AnsiSameText(name, std::string_view(root).substr(0, root.size() - 1))) return mount.MountPoint;
        if (WideTextPos(root, name) != 1) continue;
        const std::string rest = name.substr(Utf8ByteOffset(name, Utf8Length(root)));
        return WideIncludeTrailingBackslash(mount.MountPoint) + rest;
    }
    return fileName;
}

bool MatchesMultiMask(const std::string& fileName, const std::string& masks) {
    static constexpr std::string_view escapedComma = "/,";
    static constexpr std::string_view placeholder = "\x08\x01";
    const std::string list = Trim(masks);
    if (list.empty()) return false;
    TStringList items;
    Tokenize(ReplaceAllExactly(list, escapedComma, placeholder), ",", &items);
    const std::string name = WideExtractFileName(fileName);
    for (int i = 0; i < items.Count(); ++i) {
        // The comma goes back before trimming: the placeholder's characters would fall to the trim.
        const std::string mask = Trim(ReplaceAllExactly(items.Strings(i), placeholder, ","));
        if (!mask.empty() && WideMatchesMask(name, mask)) return true;
    }
    return false;
}

bool IsValidFileName(const std::string& fileName) {
    if (fileName.empty()) return false;
    const std::string base = WideChangeFileExt(WideExtractFileName(fileName), "");
    if (base.empty()) return false;
    for (char c : base)
        if (!IsValidNameByte(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string CleanFileNameText(const std::string& text) {
    std::string work;
    for (char c : text)
        if (c != '\r' && c != '\n') work += c;
    // "%/" is part of a name template, not a delimiter; it sits out every step.
    work = Trim(ReplaceAllExactly(work, "%/", KeptPercentSlash));
    for (char& c : work)
        if (c == '\\') c = '/';
    work = WideExcludeTrailingBackslash(work);
    if (work.find(" /") != std::string::npos || work.find("/ ") != std::string::npos) {
        TStringList parts;
        Tokenize(work, "/", &parts);
        work.clear();
        for (int i = 0; i < parts.Count(); ++i)
            work += (i > 0 ? "/" : "") + Trim(parts.Strings(i));
    }
    const size_t kept = work.compare(0, 2, "//") == 0 ? 1 : 0; // of a UNC name's leading pair
    work = work.substr(0, kept) + WideReplaceAll(std::string_view(work).substr(kept), "//", "/");
    return ReplaceAllExactly(work, KeptPercentSlash, "%/");
}

std::string BuildValidFileName(const std::string& fileName, bool strict) {
    std::string work = WideChangeFileExt(fileName, "");
    for (const TTransliteration& t : Transliterations)
        work = ReplaceAllExactly(work, t.From, t.To);
    std::string replaced;
    for (char32_t c : Utf8CodePoints(work))
        Utf8Append(replaced, (strict ? IsStrictlyReplaced(c) : IsReplaced(c)) ? U'_' : c);
    if (strict) replaced = Utf8Copy(replaced, 1, 64);
    return CleanFileNameText(replaced) + WideExtractFileExt(fileName);
}

std::string UniqueFileName(const std::string& fileName, int numberLength, const std::string& preSeparator,
                           const std::string& postSeparator, TMultiDottedExtensionType extType) {
    std::lock_guard<std::mutex> guard(UniqueNameLock);
    if (!NameTaken(fileName)) return fileName;

    const std::string folder = WideExtractFilePath(fileName);
    const std::string name = WideExtractFileName(fileName);
    const size_t dot = extType == mdetAllParts ? name.find('.') : name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string base = name.substr(0, dot == std::string::npos ? name.size() : dot);

    int64_t counter = 0;
    if (!preSeparator.empty() && !postSeparator.empty() && base.size() > postSeparator.size() &&
        EndsStr(postSeparator, base)) {
        const std::string_view head = std::string_view(base).substr(0, base.size() - postSeparator.size());
        const size_t pre = head.rfind(preSeparator);
        if (pre != std::string_view::npos) {
            const int64_t old = OldCounter(head.substr(pre + preSeparator.size()));
            if (old >= 0) {
                counter = old;
                base.resize(pre);
            }
        }
    }

    for (;;) {
        ++counter;
        std::string number = std::to_string(counter);
        const bool widened = numberLength >= 2 && static_cast<int64_t>(number.size()) > numberLength;
        if (numberLength >= 2) number = AddLeadingChars(number, "0", numberLength, false);
        const std::string result = folder + base + preSeparator + number + postSeparator + extension;
        if (!NameTaken(result)) return result;
        if (widened)
            throw EFCreateError("Unable to create file \"" + fileName + "\": no free numbered name up to \"" +
                                result + "\"");
    }
}

} // namespace zf

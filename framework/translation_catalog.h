#pragma once
// One compiled gettext catalogue (a .mo file as msgfmt writes it), read into memory. Reading the file
// ourselves keeps the language a property of the catalogue: no process locale, no LANGUAGE variable and
// no installed system locale decide what a look-up returns, and look-ups are safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zf {

class TTranslationCatalogue {
public:
    // Parses the bytes of a .mo file (either byte order). False, leaving the catalogue empty, when they are
    // not a well-formed catalogue.
    bool Load(std::string_view bytes);
    // Load on the file's content; false when it cannot be read.
    bool LoadFromFile(const std::string& fileName);

    // The translation of msgid (the first form of a plural entry); nullptr when the catalogue has none or
    // an empty one. Entries with a context are not found by their bare msgid.
    const std::string* Find(const std::string& msgid) const;
    int Count() const { return static_cast<int>(FTexts.size()); }

private:
    std::unordered_map<std::string, std::string> FTexts;
};

} // namespace zf

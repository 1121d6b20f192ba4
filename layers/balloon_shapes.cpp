#include "layers/balloon_shapes.h"

#include <fontconfig/fontconfig.h>

namespace zf {

const char* const kBuiltInBalloonPath =
    "M 50,0 C 77.6,0 100,17.9 100,40 C 100,62.1 77.6,80 50,80 C 45.5,80 41,79.5 36.8,78.6 "
    "L 14,100 L 23,75 C 9.3,68.1 0,55 0,40 C 0,17.9 22.4,0 50,0 Z";

namespace {

// The family fontconfig matches for the name; empty when it finds none. With exact, only a face whose
// family is the name itself counts.
std::string MatchFamily(const char* name, bool exact) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string found;
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        found = reinterpret_cast<const char*>(family);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (exact && found != name) return {};
    return found;
}

} // namespace

const std::string& BalloonFontFamily() {
    static const std::string family = [] {
        for (const char* name : {kBalloonFamilyWanted, "Comic Neue"})
            if (std::string found = MatchFamily(name, true); !found.empty()) return found;
        std::string found = MatchFamily("cursive", false);
        return found.empty() ? std::string("Sans") : found;
    }();
    return family;
}

const std::string& TextFontFamily() {
    static const std::string family = [] {
        // "Tahoma": the family a kit font starts with.
        const std::string found = MatchFamily("Tahoma", false);
        return found.empty() ? std::string("Sans") : found;
    }();
    return family;
}

} // namespace zf

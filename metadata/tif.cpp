#include "metadata/tif.h"

#include <array>
#include <string_view>

#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TTif) {
    c.Property("FileName", &TTif::FileName, &TTif::SetFileName).Kind(tkWString);
}

namespace {

std::string ExtensionOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fileName.substr(dot);
}

template <size_t N>
bool HasExtension(const std::string& fileName, const std::array<std::string_view, N>& extensions) {
    const std::string ext = ExtensionOf(fileName);
    for (std::string_view e : extensions)
        if (SameText(ext, e)) return true;
    return false;
}

constexpr std::array<std::string_view, 2> TifExtensions{".tif", ".tiff"};
constexpr std::array<std::string_view, 26> RawExtensions{
    ".crw", ".cr2", ".fff", ".3fr", ".arw", ".iiq", ".sr2", ".mos", ".rw2", ".rwl", ".erf", ".raf", ".nef",
    ".nrw", ".orf", ".ord", ".srf", ".srw", ".dng", ".pef", ".raw", ".mrw", ".x3f", ".dcr", ".kdc", ".thm"};

} // namespace

TTif::TTif(TCollection* collection) : TXOMObject(collection) {}

bool TTif::IsTif() const { return HasExtension(FFileName, TifExtensions); }
bool TTif::IsDng() const { return SameText(ExtensionOf(FFileName), ".dng"); }
bool TTif::IsRaw() const { return HasExtension(FFileName, RawExtensions); }

} // namespace zf

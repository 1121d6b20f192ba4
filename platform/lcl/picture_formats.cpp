/*
 * Keeps one program-wide list that links file extensions to graphic classes; each access holds the
 * list's lock, and Key brings extensions to one form both when they are stored and when they are
 * looked up.
 */
#include "platform/lcl/picture_formats.h"

#include <algorithm>
#include <mutex>

#include "rtl/string_utils.h"

namespace zf {

namespace {

struct TFormatList {
    std::mutex Lock;
    std::vector<TPicFileFormat> Items;
};

// Built on first use, so formats can be registered even from the initialisers of other static
// objects.
TFormatList& Formats() {
    static TFormatList list;
    return list;
}

// Drops one leading dot and lowers the case: ".PNG" and "png" both give "png".
std::string Key(const std::string& extension) {
    std::string key = extension;
    if (!key.empty() && key.front() == '.') key.erase(0, 1);
    return LowerCase(key);
}

} // namespace

void TPicture::RegisterFileFormat(const std::string& AnExtension, const std::string& ADescription,
                                  TGraphicClass AGraphicClass) {
    TFormatList& list = Formats();
    std::lock_guard guard(list.Lock);
    const std::string key = Key(AnExtension);
    // Registering an extension again replaces its entry, so there is at most one per key.
    std::erase_if(list.Items, [&](const TPicFileFormat& f) { return f.Extension == key; });
    list.Items.push_back({key, ADescription, AGraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass AClass) {
    TFormatList& list = Formats();
    std::lock_guard guard(list.Lock);
    std::erase_if(list.Items, [&](const TPicFileFormat& f) { return f.GraphicClass == AClass; });
}

std::vector<TPicFileFormat> TPicture::FileFormats() {
    TFormatList& list = Formats();
    std::lock_guard guard(list.Lock);
    // The copy is made while the lock is still held, so callers can walk it without locking.
    return list.Items;
}

TGraphicClass GetGraphicClassForFileExtension(const std::string& FileExt) {
    TFormatList& list = Formats();
    std::lock_guard guard(list.Lock);
    const std::string key = Key(FileExt);
    for (const TPicFileFormat& f : list.Items)
        if (f.Extension == key) return f.GraphicClass;
    return nullptr;
}

} // namespace zf

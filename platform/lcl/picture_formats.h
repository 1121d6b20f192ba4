#pragma once
// The picture class's list of file formats: which graphic class reads files of an extension, with the text
// the open dialogs show for it. Extensions are kept without their dot and compared ignoring case.

#include <string>
#include <vector>

#include "rtl/object.h"

namespace zf {

// A class reference to a graphic class.
using TGraphicClass = TClass;

struct TPicFileFormat {
    std::string Extension;
    std::string Description;
    TGraphicClass GraphicClass = nullptr;
};

class TPicture {
public:
    // Adds the extension (a leading dot is dropped); an extension registered before is replaced.
    static void RegisterFileFormat(const std::string& AnExtension, const std::string& ADescription,
                                   TGraphicClass AGraphicClass);
    // Removes every extension of the class.
    static void UnregisterGraphicClass(TGraphicClass AClass);
    // The formats in the order they were registered.
    static std::vector<TPicFileFormat> FileFormats();
};

// The graphic class registered for the extension (with or without its dot); nullptr when none is.
TGraphicClass GetGraphicClassForFileExtension(const std::string& FileExt);

} // namespace zf

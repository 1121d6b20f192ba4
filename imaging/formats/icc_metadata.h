#pragma once
// What colour management reads of a picture file's metadata to choose its input profile: the DNG preview
// colour space (tag 50970), the embedded ICC profile, the camera maker and the EXIF colour space.
//
// By default the metadata container (TTif) reads the file; for picture kinds it does not read, the picture
// is decoded through the format plug-ins to keep the ICC profile their readers hand over (format_init.h).
// Tests install other containers (SetICSMetadataFactory).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zf {

class TStream;

class TICSMetadata {
public:
    virtual ~TICSMetadata() = default;
    // Reads FileName's metadata. ReadLimit 0 is the reader's default; Tags (empty: all) names the tags whose
    // data must be kept. AllKinds and SecondOption are the reader's two loading options.
    virtual void Load(const std::string& FileName, int ReadLimit, bool AllKinds, bool SecondOption,
                      const std::vector<int>& Tags) = 0;
    // The tag's value as text (numbers in decimal) from any directory; nothing when absent.
    virtual std::optional<std::string> TagValue(int Tag) = 0;
    virtual bool HasEmbeddedColorProfile() = 0;
    // Writes the embedded ICC profile's bytes.
    virtual void ExtractEmbeddedColorProfile(TStream* Target) = 0;
    // Tag 271; "" when absent.
    virtual std::string CameraMake() = 0;
    // "sRGB", "AdobeRGB", "sBW" or the EXIF number as text ("1", "2", "65535"); "" when the file names none.
    virtual std::string ColorSpace() = 0;
};

// A new, empty container for each read.
using TICSMetadataFactory = std::function<std::unique_ptr<TICSMetadata>()>;
// An empty factory brings back the metadata container.
void SetICSMetadataFactory(TICSMetadataFactory Factory);
std::unique_ptr<TICSMetadata> NewICSMetadata();

// Lets the picture reader of our own hear the profiles of the pictures it decodes; InitColorManagement
// calls it. Pictures loaded elsewhere are not affected.
void InstallEmbeddedProfileCapture();

} // namespace zf

#pragma once
// What colour management reads of a picture file's metadata to choose its input profile: the DNG preview
// colour space (tag 50970), the embedded ICC profile, the camera maker and the EXIF colour space.
//
// The metadata readers install a factory of containers over their own (SetICSMetadataFactory). Until they
// do, a small reader of our own serves: it decodes the picture through the format plug-ins and keeps the
// ICC profile that the JPEG, TIFF and PNG readers hand over (format_init.h); it knows no tags, no camera
// maker and no colour space.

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
// An empty factory brings back the picture reader of our own.
void SetICSMetadataFactory(TICSMetadataFactory Factory);
std::unique_ptr<TICSMetadata> NewICSMetadata();

// Lets the picture reader of our own hear the profiles of the pictures it decodes; InitColorManagement
// calls it. Pictures loaded elsewhere are not affected.
void InstallEmbeddedProfileCapture();

} // namespace zf

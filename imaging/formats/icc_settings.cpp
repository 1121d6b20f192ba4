/*
 * Publishes the colour-management settings as named properties and works out which input profile
 * suits a picture file. The search starts from the configured source profile and stops at the
 * first mark that decides: a preview colour space if asked for, an embedded profile, then the EXIF
 * colour space. An embedded profile is handed back as a file on disk, under a name chosen before
 * the picture is looked at. A new metadata reader serves each load, so no tags carry over.
 */
#include "imaging/formats/icc_settings.h"

#include "framework/wide_file.h"
#include "imaging/formats/icc_metadata.h"
#include "imaging/formats/icc_profiles.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TICSSettings) {
    using T = TICSSettings;
    c.Property("TargetICSFile", &T::TargetICSFile, &T::SetTargetICSFile).Kind(tkWString);
    c.Property("SourceICSFile", &T::SourceICSFile, &T::SetSourceICSFile).Kind(tkWString);
    c.Property("ProofICSFile", &T::ProofICSFile, &T::SetProofICSFile).Kind(tkWString);
    // From here on the defaults repeat the member initialisers in the class; change both together.
    c.Property("NoTransForm", &T::NoTransForm, &T::SetNoTransForm).Default(false);
    c.Property("WBCompensation", &T::WBCompensation, &T::SetWBCompensation).Default(true);
    c.Property("Intent", &T::Intent, &T::SetIntent).Default(iiPerceptual);
    c.Property("ProofIntent", &T::ProofIntent, &T::SetProofIntent).Default(iiAbsolute);
    c.Property("Precalculation", &T::Precalculation, &T::SetPrecalculation).Default(pcNormal);
    c.Property("AutoInputProfile", &T::AutoInputProfile, &T::SetAutoInputProfile).Default(true);
    c.Property("SoftProofing", &T::SoftProofing, &T::SetSoftProofing).Default(TICSSoftProofings{});
}

namespace {

constexpr int kDNGPreviewColorSpaceTag = 50970;

// The first of "Corvanta Embedded Profile.icm", "...Profile1.icm" ... "...Profile255.icm" that is free or
// can be made free; "" when the private folder cannot be made.
std::string EmbeddedProfileFile() {
    try {
        std::string folder = EmbeddedProfileFolder();
        std::string file = folder + "Corvanta Embedded Profile.icm";
        // A name is taken when no such file exists or the old one could be deleted. With the plain
        // name locked and "...Profile1.icm" absent, the loop steps once and stops at
        // "...Profile1.icm".
        for (int i = 1; i <= 255 && WideFileExists(file) && !WideDeleteFile(file); ++i)
            file = folder + "Corvanta Embedded Profile" + std::to_string(i) + ".icm";
        return file;
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TICSSettings::TICSSettings(TCollection* collection)
    : TXOMObject(collection), FTargetICSFile(sRGBProfile), FSourceICSFile(sRGBProfile), FProofICSFile(sRGBProfile) {}

void TICSSettings::InputProfileFor(const std::string& FileName, bool UsePreviewColorSpace,
                                   std::string& ProfileFile) {
    // This answer stands whenever a later step returns early or recognises nothing.
    ProfileFile = FSourceICSFile;
    if (!FAutoInputProfile) return;
    // Choosing the name deletes a leftover profile file, so the file named by an earlier call may
    // be gone after this one.
    std::string embeddedFile = EmbeddedProfileFile();
    if (FileName.empty()) return;

    std::vector<int> tags = {50833, 50831, 34675};
    if (UsePreviewColorSpace) tags.push_back(kDNGPreviewColorSpaceTag);
    std::unique_ptr<TICSMetadata> metadata = NewICSMetadata();
    metadata->Load(FileName, 0, true, false, tags);
    if (UsePreviewColorSpace) {
        if (std::optional<std::string> value = metadata->TagValue(kDNGPreviewColorSpaceTag)) {
            if (*value == "0" || *value == "1" || *value == "2" || *value == "4") {
                ProfileFile = sRGBProfile;
                return;
            }
            if (*value == "3") {
                ProfileFile = AdobeRGBProfile;
                return;
            }
            // An unknown preview colour space tells nothing; the file's other marks decide.
        }
    }
    if (metadata->HasEmbeddedColorProfile()) {
        Owned<TFileStream> file = MakeOwned<TFileStream>(embeddedFile, fmCreate, 0600);
        metadata->ExtractEmbeddedColorProfile(file.get());
        // Set after the extraction, so an exception while creating or writing the file leaves the
        // source profile as the answer.
        ProfileFile = embeddedFile;
        return;
    }

    metadata = NewICSMetadata();
    metadata->Load(FileName, 512, true, true, {});
    // For this make the second load, which differs in its last flag, replaces the first one
    // entirely.
    if (StartsText("NIKON", metadata->CameraMake())) {
        metadata = NewICSMetadata();
        metadata->Load(FileName, 512, true, false, {});
    }
    // The value is compared as text, in words or digits; anything else keeps the source profile.
    std::string colorSpace = metadata->ColorSpace();
    if (colorSpace == "sBW" || colorSpace == "0" || colorSpace == "sRGB" || colorSpace == "1")
        ProfileFile = sRGBProfile;
    else if (colorSpace == "AdobeRGB" || colorSpace == "2" || colorSpace == "65535")
        ProfileFile = AdobeRGBProfile;
}

} // namespace zf

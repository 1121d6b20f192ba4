#pragma once
// TICSSettings: the persistent colour-management choices (profiles, intents, flags), and the choice of the
// input profile for a picture file: the profile embedded in the file, the preview colour space of a DNG
// file, or the standard sRGB or Adobe RGB profile by the file's EXIF colour space.

#include <string>

#include "framework/xom_object.h"
#include "imaging/formats/icc_lcms.h"

namespace zf {

class TICSSettings : public TXOMObject {
    ZF_CLASS(TICSSettings, TXOMObject)
public:
    // The three profile files are sRGBProfile (icc_profiles.h); WBCompensation and AutoInputProfile on.
    explicit TICSSettings(TCollection* collection = nullptr);

    // ProfileFile := SourceICSFile, unless AutoInputProfile finds better in FileName's metadata
    // (icc_metadata.h): with UsePreviewColorSpace, a DNG preview colour space (tag 50970) 0, 1, 2 or 4 gives
    // sRGBProfile and 3 AdobeRGBProfile (other values are passed over); an embedded profile is written to
    // "Corvanta Embedded Profile.icm" in EmbeddedProfileFolder() ("...Profile1.icm" up to "...255.icm" when
    // an earlier one cannot be deleted) and that file is the answer; else an EXIF colour space "sRGB", "1",
    // "sBW" or "0" gives sRGBProfile, "AdobeRGB", "2" or "65535" AdobeRGBProfile.
    void InputProfileFor(const std::string& FileName, bool UsePreviewColorSpace, std::string& ProfileFile);
    void InputProfileForFile(const std::string& FileName, std::string& ProfileFile) {
        InputProfileFor(FileName, false, ProfileFile);
    }

    const std::string& TargetICSFile() const { return FTargetICSFile; }
    void SetTargetICSFile(const std::string& value) { FTargetICSFile = value; }
    const std::string& SourceICSFile() const { return FSourceICSFile; }
    void SetSourceICSFile(const std::string& value) { FSourceICSFile = value; }
    const std::string& ProofICSFile() const { return FProofICSFile; }
    void SetProofICSFile(const std::string& value) { FProofICSFile = value; }
    bool NoTransForm() const { return FNoTransForm; }
    void SetNoTransForm(bool value) { FNoTransForm = value; }
    bool WBCompensation() const { return FWBCompensation; }
    void SetWBCompensation(bool value) { FWBCompensation = value; }
    TICSIntent Intent() const { return FIntent; }
    void SetIntent(TICSIntent value) { FIntent = value; }
    TICSIntent ProofIntent() const { return FProofIntent; }
    void SetProofIntent(TICSIntent value) { FProofIntent = value; }
    TICSPrecalculation Precalculation() const { return FPrecalculation; }
    void SetPrecalculation(TICSPrecalculation value) { FPrecalculation = value; }
    bool AutoInputProfile() const { return FAutoInputProfile; }
    void SetAutoInputProfile(bool value) { FAutoInputProfile = value; }
    TICSSoftProofings SoftProofing() const { return FSoftProofing; }
    void SetSoftProofing(TICSSoftProofings value) { FSoftProofing = value; }

private:
    std::string FTargetICSFile;
    std::string FSourceICSFile;
    std::string FProofICSFile;
    bool FNoTransForm = false;
    bool FWBCompensation = true;
    TICSIntent FIntent = iiPerceptual;
    TICSIntent FProofIntent = iiAbsolute;
    TICSPrecalculation FPrecalculation = pcNormal;
    bool FAutoInputProfile = true;
    TICSSoftProofings FSoftProofing;
};

} // namespace zf

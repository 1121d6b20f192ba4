#pragma once
// TcvLCMS: converts a bitmap in place from an input ICC profile to an output profile, optionally proofing
// through a third, with Little CMS (its version-1 calls, platform/lcms1). Writing a profile file name opens
// that profile, which stays open until the name is written again or the object is freed; a transform lives
// within one call. Pixels are converted as 8-bit blue, green, red plus the alpha byte, which stays as it is.
//
// Used by one thread at a time; callers that share the bitmap hold its lock while it is converted.

#include <string>

#include "platform/lcms1/lcms1.h"
#include "rtl/enum_info.h"
#include "rtl/object.h"
#include "rtl/set.h"

namespace zf {

class TStream;
class TvxBitmap;
class TvxBitmap32;

// The Little CMS intents 0 to 3.
enum TICSIntent { iiPerceptual, iiRelative, iiSaturation, iiAbsolute };
ZF_ENUM_NAMES(TICSIntent, "iiPerceptual", "iiRelative", "iiSaturation", "iiAbsolute")
enum TICSPrecalculation { pcNone, pcNormal, pcHighRes, pcLowRes };
ZF_ENUM_NAMES(TICSPrecalculation, "pcNone", "pcNormal", "pcHighRes", "pcLowRes")
enum TICSSoftProofing { spSoftProofing, spGamutWarning };
ZF_ENUM_NAMES(TICSSoftProofing, "spSoftProofing", "spGamutWarning")
using TICSSoftProofings = Set<TICSSoftProofing>;

class TcvLCMS : public TObject {
    ZF_CLASS(TcvLCMS, TObject)
public:
    // ProfileFolder is SystemColorFolder (icc_profiles.h).
    TcvLCMS();
    // Closes the three profiles.
    ~TcvLCMS() override;

    // Little CMS transform flags from WBCompensation, NoTransForm, Precalculation and SoftProofing.
    virtual DWORD GetFlags();
    // Row by row, Width pixels each; leaves TransformFailed alone. Answers as TransformBitmap.
    virtual bool TransformBitmap32(TvxBitmap32* Bitmap);
    // False (bitmap untouched) unless Enabled, the bitmap has pixels and NeedsTransform. Otherwise true, also
    // when the library made no transform (TransformFailed is then set and the pixels stay); the bitmap's
    // Changed is called either way.
    virtual bool TransformBitmap(TvxBitmap* Bitmap);
    // Whether the open profiles make a conversion worth doing; names are compared ignoring case.
    virtual bool NeedsTransform();
    // The whole stream (a memory stream as it is, any other through a copy; its position is kept) as a
    // profile; nullptr when it holds none.
    virtual cmsHPROFILE OpenProfileFromStream(TStream* Stream);
    // Opens the file for reading, denying writes to others. Raises EFOpenError when it cannot be opened.
    virtual cmsHPROFILE OpenProfileFromFile(const std::string& FileName);
    // Clears Handle once the library closed it.
    virtual void CloseProfile(cmsHPROFILE& Handle);

    // The description of the profile file (tried in ProfileFolder by its name part when it does not exist);
    // its name part when the profile has no description; "" when no file was found; "error in name" when the
    // file cannot be opened.
    std::string GetProfileName(const std::string& FileName);
    // For an RGB profile of a monitor, printer, scanner, colour space or abstract class: its description,
    // or "No profile name". "" for other profiles; "error in name" when it cannot be read.
    std::string ProfileDescription(cmsHPROFILE Handle);

    bool TransformFailed() const { return FTransformFailed; }
    cmsHPROFILE InputProfile() const { return FInputProfile; }
    cmsHPROFILE OutputProfile() const { return FOutputProfile; }
    cmsHPROFILE ProofProfile() const { return FProofProfile; }
    // Writing closes the profile, stores the name (with ProfileFolder before a name without a folder) and
    // opens the file when it exists. An input profile that is not RGB is closed again at once.
    const std::string& SourceICSFile() const { return FSourceICSFile; }
    void SetSourceICSFile(const std::string& value);
    const std::string& TargetICSFile() const { return FTargetICSFile; }
    void SetTargetICSFile(const std::string& value);
    const std::string& ProofICSFile() const { return FProofICSFile; }
    void SetProofICSFile(const std::string& value);
    const std::string& ProfileFolder() const { return FProfileFolder; }
    void SetProfileFolder(const std::string& value) { FProfileFolder = value; }
    bool WBCompensation() const { return FWBCompensation; }
    void SetWBCompensation(bool value) { FWBCompensation = value; }
    TICSIntent ProofIntent() const { return FProofIntent; }
    void SetProofIntent(TICSIntent value) { FProofIntent = value; }
    TICSIntent Intent() const { return FIntent; }
    void SetIntent(TICSIntent value) { FIntent = value; }
    bool NoTransForm() const { return FNoTransForm; }
    void SetNoTransForm(bool value) { FNoTransForm = value; }
    TICSPrecalculation Precalculation() const { return FPrecalculation; }
    void SetPrecalculation(TICSPrecalculation value) { FPrecalculation = value; }
    TICSSoftProofings SoftProofing() const { return FSoftProofing; }
    void SetSoftProofing(TICSSoftProofings value) { FSoftProofing = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

private:
    // Closes handle, stores the name in file and opens it when it exists.
    void SetProfileFile(cmsHPROFILE& handle, std::string& file, const std::string& value);
    // nullptr when the library made none.
    cmsHTRANSFORM CreateTransform();

    bool FTransformFailed = false;
    cmsHPROFILE FInputProfile = nullptr;
    cmsHPROFILE FOutputProfile = nullptr;
    cmsHPROFILE FProofProfile = nullptr;
    std::string FTargetICSFile;
    std::string FSourceICSFile;
    std::string FProofICSFile;
    std::string FProfileFolder;
    bool FWBCompensation = false;
    TICSIntent FProofIntent = iiAbsolute;
    TICSIntent FIntent = iiPerceptual;
    bool FNoTransForm = false;
    TICSPrecalculation FPrecalculation = pcNormal;
    TICSSoftProofings FSoftProofing;
    bool FEnabled = true;
};

} // namespace zf

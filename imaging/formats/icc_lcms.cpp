/*
 * Converts bitmap pixels from one ICC profile to another through Little CMS. The three file
 * setters open the profiles and keep the handles; a transform call then asks NeedsTransform,
 * builds a transform from those handles and the options as they stand, runs the pixels through
 * TransformPixels and deletes the transform. Option changes therefore take effect at the next
 * call, with nothing to rebuild. ProfileFolder must be set before a bare file name is written,
 * because the setter joins the two at once.
 */
#include "imaging/formats/icc_lcms.h"

#include <algorithm>

#include "framework/wide_file.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/icc_profiles.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "vector/core/color.h"

namespace zf {

// The defaults repeat the member initialisers in the header, so change both together.
ZF_PUBLISHED(TcvLCMS) {
    using T = TcvLCMS;
    c.Property("TargetICSFile", &T::TargetICSFile, &T::SetTargetICSFile).Kind(tkWString);
    c.Property("SourceICSFile", &T::SourceICSFile, &T::SetSourceICSFile).Kind(tkWString);
    c.Property("ProofICSFile", &T::ProofICSFile, &T::SetProofICSFile).Kind(tkWString);
    c.Property("WBCompensation", &T::WBCompensation, &T::SetWBCompensation).Default(false);
    c.Property("ProofIntent", &T::ProofIntent, &T::SetProofIntent).Default(iiAbsolute);
    c.Property("Intent", &T::Intent, &T::SetIntent).Default(iiPerceptual);
    c.Property("NoTransForm", &T::NoTransForm, &T::SetNoTransForm).Default(false);
    c.Property("Precalculation", &T::Precalculation, &T::SetPrecalculation).Default(pcNormal);
    c.Property("SoftProofing", &T::SoftProofing, &T::SetSoftProofing).Default(TICSSoftProofings{});
    c.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
}

namespace {

// Doubles as a marker: ProfileDescription returns it and GetProfileName compares against it to
// fall back to the file name.
constexpr const char* kNoProfileName = "No profile name";

// The profiles describe straight colours: each pixel is un-premultiplied once, transformed and premultiplied
// once (the library's own premultiplied mode rounds half-transparent greys off their hue). Opaque and
// fully transparent pixels need no conversion.
void TransformPixels(cmsHTRANSFORM transform, TvxColor* pixels, int64_t count) {
    // Bounds the stack buffer whatever the bitmap size: 10000 pixels go through as 4096, 4096 and
    // 1808.
    constexpr int64_t chunk = 4096;
    TvxColor straight[chunk];
    while (count > 0) {
        int n = int(std::min(count, chunk));
        for (int i = 0; i < n; ++i) straight[i] = vxStraightColor(pixels[i]);
        cmsDoTransform(transform, straight, straight, unsigned(n));
        for (int i = 0; i < n; ++i) {
            // The alpha is read from the source pixel, not yet overwritten. An opaque pixel is
            // stored whole, which relies on the in-place transform leaving the fourth byte alone.
            uint32_t alpha = pixels[i] >> 24;
            pixels[i] = alpha == 255 ? straight[i] : vxPremultyAlpha((straight[i] & 0xFFFFFF) | (alpha << 24));
        }
        pixels += n;
        count -= n;
    }
}

bool IsAcceptedDeviceClass(icProfileClassSignature deviceClass) {
    return deviceClass == icSigDisplayClass || deviceClass == icSigOutputClass || deviceClass == icSigInputClass ||
           deviceClass == icSigColorSpaceClass || deviceClass == icSigAbstractClass;
}

} // namespace

// Copies the folder as it is now, so an object made before InitColorManagement does not see the
// value set there.
TcvLCMS::TcvLCMS() : FProfileFolder(SystemColorFolder) {}

TcvLCMS::~TcvLCMS() {
    CloseProfile(FInputProfile);
    CloseProfile(FOutputProfile);
    CloseProfile(FProofProfile);
}

DWORD TcvLCMS::GetFlags() {
    DWORD flags = 0;
    if (FWBCompensation) flags |= cmsFLAGS_WHITEBLACKCOMPENSATION;
    if (FNoTransForm) flags |= cmsFLAGS_NULLTRANSFORM;
    switch (FPrecalculation) {
    case pcNone: flags |= cmsFLAGS_NOTPRECALC; break;
    case pcHighRes: flags |= cmsFLAGS_HIGHRESPRECALC; break;
    case pcLowRes: flags |= cmsFLAGS_LOWRESPRECALC; break;
    case pcNormal: break;
    }
    if (FSoftProofing.Contains(spSoftProofing)) flags |= cmsFLAGS_SOFTPROOFING;
    if (FSoftProofing.Contains(spGamutWarning)) flags |= cmsFLAGS_GAMUTCHECK;
    return flags;
}

cmsHTRANSFORM TcvLCMS::CreateTransform() {
    // Tests the name, not the handle: NeedsTransform has already refused any proofing option
    // without an open proof profile, so it must run first.
    if (!FProofICSFile.empty() && FSoftProofing.Contains(spSoftProofing))
        return cmsCreateProofingTransform(FInputProfile, TYPE_BGRA_8, FOutputProfile, TYPE_BGRA_8, FProofProfile,
                                          int(FIntent), int(FProofIntent), GetFlags());
    return cmsCreateTransform(FInputProfile, TYPE_BGRA_8, FOutputProfile, TYPE_BGRA_8, int(FIntent), GetFlags());
}

bool TcvLCMS::TransformBitmap32(TvxBitmap32* Bitmap) {
    if (!FEnabled || !Bitmap || Bitmap->IsEmpty() || !NeedsTransform()) return false;
    if (cmsHTRANSFORM transform = CreateTransform()) {
        for (int y = 0; y < Bitmap->Height(); ++y) {
            TransformPixels(transform, Bitmap->Scanline(y), Bitmap->Width());
        }
        cmsDeleteTransform(transform);
    }
    Bitmap->Changed();
    return true;
}

bool TcvLCMS::TransformBitmap(TvxBitmap* Bitmap) {
    if (!FEnabled || !Bitmap || Bitmap->IsEmpty() || !NeedsTransform()) return false;
    cmsHTRANSFORM transform = CreateTransform();
    FTransformFailed = !transform;
    if (transform) {
        // Treats the rows as one run. Width is widened first because 50000 x 50000 is 2500000000,
        // more than a 32-bit int holds.
        TransformPixels(transform, Bitmap->Bits(), int64_t(Bitmap->Width()) * Bitmap->Height());
        cmsDeleteTransform(transform);
    }
    Bitmap->Changed();
    return true;
}

// Runs from cheap to costly: open handles, then stored names, then the descriptions inside the
// files. An early answer spares opening both files again.
bool TcvLCMS::NeedsTransform() {
    if (!FInputProfile || !FOutputProfile) return false;
    bool noProof = FProofICSFile.empty();
    bool sameSourceTarget = AnsiSameText(FSourceICSFile, FTargetICSFile);
    if (noProof && sameSourceTarget) return false;
    if (!noProof && sameSourceTarget && AnsiSameText(FSourceICSFile, FProofICSFile)) return false;
    if (!FSoftProofing.Empty() && !FProofProfile) return false;
    if (!noProof && !FSoftProofing.Empty()) return true;
    if (FSourceICSFile.empty() || FTargetICSFile.empty()) return true;

    // Two files may carry the same profile, so their descriptions decide. Two empty names do not
    // count as equal. The names are folded to upper case, which the literals below depend on.
    std::string source = AnsiUpperCase(GetProfileName(FSourceICSFile));
    std::string target = AnsiUpperCase(GetProfileName(FTargetICSFile));
    if (!source.empty() && source == target) return false;
    // Nikon's sRGB profile describes the same colour space as the standard one.
    if (ContainsStr(source, "NIKON SRGB ") && StartsStr("SRGB", target)) return false;
    return true;
}

cmsHPROFILE TcvLCMS::OpenProfileFromStream(TStream* Stream) {
    auto* memory = dynamic_cast<TMemoryStream*>(Stream);
    Owned<TMemoryStream> copy;
    if (!memory) {
        copy = MakeOwned<TMemoryStream>();
        int64_t position = Stream->Position();
        copy->LoadFromStream(Stream);
        Stream->SetPosition(position);
        memory = copy.get();
    }
    memory->SetPosition(0);
    return cmsOpenProfileFromMem(memory->Memory(), DWORD(memory->Size()));
}

cmsHPROFILE TcvLCMS::OpenProfileFromFile(const std::string& FileName) {
    Owned<TFileStream> file = MakeOwned<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    return OpenProfileFromStream(file.get());
}

// A null handle is skipped, so the setters and the destructor may call this for a profile never
// opened.
void TcvLCMS::CloseProfile(cmsHPROFILE& Handle) {
    if (Handle && cmsCloseProfile(Handle)) Handle = nullptr;
}

void TcvLCMS::SetProfileFile(cmsHPROFILE& handle, std::string& file, const std::string& value) {
    CloseProfile(handle);
    file = value;
    // With the default folder, "sRGB.icc" is stored as "/usr/share/color/icc/sRGB.icc". An empty
    // value stays empty and just closes the profile.
    if (!file.empty() && WideExtractFilePath(file).empty())
        file = WideIncludeTrailingPathDelimiter(FProfileFolder) + file;
    // A missing file raises nothing: the name stays and no profile is opened. A file that exists
    // but cannot be opened raises after the name was stored.
    if (!file.empty() && WideFileExists(file)) handle = OpenProfileFromFile(file);
}

void TcvLCMS::SetSourceICSFile(const std::string& value) {
    SetProfileFile(FInputProfile, FSourceICSFile, value);
    // The pixels go in as BGRA, so a profile of another colour space cannot serve as input. The
    // name stays, and without the handle NeedsTransform answers false.
    if (FInputProfile && cmsGetColorSpace(FInputProfile) != icSigRgbData) CloseProfile(FInputProfile);
}

void TcvLCMS::SetTargetICSFile(const std::string& value) {
    SetProfileFile(FOutputProfile, FTargetICSFile, value);
}

void TcvLCMS::SetProofICSFile(const std::string& value) {
    SetProfileFile(FProofProfile, FProofICSFile, value);
}

std::string TcvLCMS::GetProfileName(const std::string& FileName) {
    std::string file = FileName;
    if (!WideFileExists(file)) file = WideIncludeTrailingPathDelimiter(FProfileFolder) + WideExtractFileName(file);
    if (!WideFileExists(file)) return {};
    cmsHPROFILE profile = nullptr;
    try {
        profile = OpenProfileFromFile(file);
    } catch (const EStreamError&) {
        return ProfileDescription(nullptr); // a file that cannot be opened has a name that cannot be read
    }
    // A null profile, from a file the library could not read, becomes "error in name" here, and
    // closing it below does nothing.
    std::string name = ProfileDescription(profile);
    if (name == kNoProfileName) name = WideExtractFileName(file);
    CloseProfile(profile);
    return name;
}

std::string TcvLCMS::ProfileDescription(cmsHPROFILE Handle) {
    if (!Handle) return "error in name";
    if (cmsGetColorSpace(Handle) != icSigRgbData || !IsAcceptedDeviceClass(cmsGetDeviceClass(Handle))) return {};
    std::string description = cmsTakeProductDesc(Handle);
    return description.empty() ? kNoProfileName : description;
}

} // namespace zf

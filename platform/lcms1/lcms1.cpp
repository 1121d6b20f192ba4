// lcms2.h defines the version-1 constant names as macros: its values are taken down and the macros
// dropped before our header declares the same names.
#include <lcms2.h>

#include <cstdint>

namespace {
// The macro values are read while lcms2's macros still exist, so they outlive the #undef lines and
// can be compared with the header's constants of the same names.
constexpr uint32_t kLcms2BGRA8 = TYPE_BGRA_8;
constexpr uint32_t kLcms2RGB8 = TYPE_RGB_8;
// The order matters: the static_assert on the flags below pairs these entries with the header's
// constants by position.
constexpr uint32_t kLcms2Flags[] = {cmsFLAGS_NOOPTIMIZE, cmsFLAGS_NULLTRANSFORM, cmsFLAGS_HIGHRESPRECALC,
                                    cmsFLAGS_LOWRESPRECALC, cmsFLAGS_GAMUTCHECK, cmsFLAGS_BLACKPOINTCOMPENSATION,
                                    cmsFLAGS_SOFTPROOFING};
// Listed in the order 0 to 3 of the header's INTENT_ constants, which are compared by index.
constexpr int kLcms2Intents[] = {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION,
                                 INTENT_ABSOLUTE_COLORIMETRIC};
} // namespace
#undef TYPE_BGRA_8
#undef TYPE_RGB_8
#undef INTENT_PERCEPTUAL
#undef INTENT_RELATIVE_COLORIMETRIC
#undef INTENT_SATURATION
#undef INTENT_ABSOLUTE_COLORIMETRIC
#undef cmsFLAGS_NULLTRANSFORM
#undef cmsFLAGS_HIGHRESPRECALC
#undef cmsFLAGS_LOWRESPRECALC
#undef cmsFLAGS_GAMUTCHECK
#undef cmsFLAGS_SOFTPROOFING

#include "platform/lcms1/lcms1.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace zf {

// The version-1 values the callers use are lcms2's own; the calls pass them through unchanged.
static_assert(TYPE_BGRA_8 == kLcms2BGRA8 && TYPE_RGB_8 == kLcms2RGB8);
// Entries 0 and 5 pair constants whose names differ: NOTPRECALC stands against lcms2's NOOPTIMIZE,
// and WHITEBLACKCOMPENSATION against BLACKPOINTCOMPENSATION. A value that differed would stop the
// build here instead of silently selecting another option at run time.
static_assert(cmsFLAGS_NOTPRECALC == kLcms2Flags[0] && cmsFLAGS_NULLTRANSFORM == kLcms2Flags[1] &&
              cmsFLAGS_HIGHRESPRECALC == kLcms2Flags[2] && cmsFLAGS_LOWRESPRECALC == kLcms2Flags[3] &&
              cmsFLAGS_GAMUTCHECK == kLcms2Flags[4] && cmsFLAGS_WHITEBLACKCOMPENSATION == kLcms2Flags[5] &&
              cmsFLAGS_SOFTPROOFING == kLcms2Flags[6]);
static_assert(INTENT_PERCEPTUAL == kLcms2Intents[0] && INTENT_RELATIVE_COLORIMETRIC == kLcms2Intents[1] &&
              INTENT_SATURATION == kLcms2Intents[2] && INTENT_ABSOLUTE_COLORIMETRIC == kLcms2Intents[3]);
// lcms2 declares its signatures as enumerators, hence the casts before comparing with the header's
// plain 32-bit constants.
static_assert(icSigRgbData == DWORD(::cmsSigRgbData) && icSigCmykData == DWORD(::cmsSigCmykData) &&
              icSigGrayData == DWORD(::cmsSigGrayData) && icSigLabData == DWORD(::cmsSigLabData) &&
              icSigDisplayClass == DWORD(::cmsSigDisplayClass) && icSigOutputClass == DWORD(::cmsSigOutputClass) &&
              icSigInputClass == DWORD(::cmsSigInputClass) && icSigAbstractClass == DWORD(::cmsSigAbstractClass) &&
              icSigColorSpaceClass == DWORD(::cmsSigColorSpaceClass) && icSigLinkClass == DWORD(::cmsSigLinkClass));

namespace {

// Process-wide, and atomic because an error may be reported on one thread while another changes
// the handler. Null means no handler.
std::atomic<cmsErrorHandlerFunction> ErrorHandler{nullptr};
// Only LCMS_ERROR_IGNORE changes what LogError does; the other two actions both print.
std::atomic<int> ErrorActionValue{LCMS_ERROR_ABORT};

// Version 1 worded the colour-space mismatch of a transform differently; callers look for its words.
const char* Version1Text(cmsUInt32Number errorCode, const char* text) {
    // A null text becomes an empty string, so strcmp, the handler and fprintf get a valid pointer.
    if (!text) return "";
    // Both the code and the exact lcms2 wording must match; any other message passes through
    // unchanged.
    if (errorCode == cmsERROR_COLORSPACE_CHECK) {
        if (std::strcmp(text, "Wrong input color space on transform") == 0)
            return "Input profile is operating on wrong colorspace";
        if (std::strcmp(text, "Wrong output color space on transform") == 0)
            return "Output profile is operating on wrong colorspace";
    }
    return text;
}

// The handler is asked first, whatever the error action is. Only an error it declines by answering
// 0, or one raised with no handler set, goes on to standard error.
void LogError(cmsContext, cmsUInt32Number errorCode, const char* text) {
    text = Version1Text(errorCode, text);
    // Loaded once, so the pointer tested is the pointer called even if the handler is removed in
    // between.
    cmsErrorHandlerFunction handler = ErrorHandler.load();
    if (handler && handler(int(errorCode), text)) return;
    if (ErrorActionValue.load() != LCMS_ERROR_IGNORE) std::fprintf(stderr, "lcms: %s\n", text);
}

// lcms2 reports through its log handler; installed on first use of any call that can fail.
void InstallLogHandler() {
    // A local static is initialized exactly once, even when several threads arrive together, so
    // later calls cost only a check.
    static const bool installed = [] {
        ::cmsSetLogErrorHandler(&LogError);
        return true;
    }();
    (void)installed;
}

// Asks lcms2 twice: with no buffer for the size, which counts the terminating null, then again to
// fill a string of that size.
std::string ProfileInfo(cmsHPROFILE profile, cmsInfoType info) {
    cmsUInt32Number size = ::cmsGetProfileInfoASCII(profile, info, "en", "US", nullptr, 0);
    // A size of 1 is the terminator alone and 0 is no text at all.
    if (size <= 1) return {};
    std::string text(size, '\0');
    ::cmsGetProfileInfoASCII(profile, info, "en", "US", text.data(), size);
    // Drops the terminator from the string's length: "sRGB" is reported as 5 bytes and ends up 4
    // long.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

} // namespace

cmsHPROFILE cmsOpenProfileFromMem(const void* MemPtr, DWORD dwSize) {
    InstallLogHandler();
    // Refused before lcms2 sees it, so the error handler hears nothing about a null or empty
    // buffer.
    if (!MemPtr || dwSize == 0) return nullptr;
    return ::cmsOpenProfileFromMem(MemPtr, dwSize);
}

LCMSBOOL cmsCloseProfile(cmsHPROFILE hProfile) {
    if (!hProfile) return false;
    // The leading :: is essential here and in the other wrappers: without it the name would
    // resolve to this function, which would call itself.
    return ::cmsCloseProfile(hProfile);
}

icColorSpaceSignature cmsGetColorSpace(cmsHPROFILE hProfile) {
    // 0 for a null handle, which equals none of the header's signatures.
    return hProfile ? icColorSpaceSignature(::cmsGetColorSpace(hProfile)) : 0;
}

icProfileClassSignature cmsGetDeviceClass(cmsHPROFILE hProfile) {
    return hProfile ? icProfileClassSignature(::cmsGetDeviceClass(hProfile)) : 0;
}

std::string cmsTakeProductDesc(cmsHPROFILE hProfile) {
    if (!hProfile) return {};
    std::string description = ProfileInfo(hProfile, cmsInfoDescription);
    if (!description.empty()) return description;
    std::string manufacturer = ProfileInfo(hProfile, cmsInfoManufacturer);
    std::string model = ProfileInfo(hProfile, cmsInfoModel);
    // With one part missing, the sum is just the other part, or empty, without a stray space.
    if (manufacturer.empty() || model.empty()) return manufacturer + model;
    return manufacturer + " " + model;
}

cmsHTRANSFORM cmsCreateTransform(cmsHPROFILE Input, DWORD InputFormat, cmsHPROFILE Output, DWORD OutputFormat,
                                 int Intent, DWORD dwFlags) {
    InstallLogHandler();
    if (!Input || !Output) return nullptr;
    return ::cmsCreateTransform(Input, InputFormat, Output, OutputFormat, cmsUInt32Number(Intent), dwFlags);
}

cmsHTRANSFORM cmsCreateProofingTransform(cmsHPROFILE Input, DWORD InputFormat, cmsHPROFILE Output,
                                         DWORD OutputFormat, cmsHPROFILE Proofing, int Intent,
                                         int ProofingIntent, DWORD dwFlags) {
    InstallLogHandler();
    if (!Input || !Output) return nullptr;
    // lcms2 takes Proofing into account only when dwFlags holds cmsFLAGS_SOFTPROOFING or
    // cmsFLAGS_GAMUTCHECK; with neither, the result is an ordinary transform from Input to Output.
    return ::cmsCreateProofingTransform(Input, InputFormat, Output, OutputFormat, Proofing,
                                        cmsUInt32Number(Intent), cmsUInt32Number(ProofingIntent), dwFlags);
}

void cmsDoTransform(cmsHTRANSFORM Transform, const void* InputBuffer, void* OutputBuffer, unsigned int Size) {
    // A null transform or zero pixels leaves OutputBuffer untouched.
    if (Transform && Size) ::cmsDoTransform(Transform, InputBuffer, OutputBuffer, Size);
}

void cmsDeleteTransform(cmsHTRANSFORM hTransform) {
    if (hTransform) ::cmsDeleteTransform(hTransform);
}

int cmsErrorAction(int nAction) {
    InstallLogHandler();
    // The exchange stores the new action and reads the old one in a single step, so a caller can
    // restore exactly what it replaced.
    return ErrorActionValue.exchange(nAction);
}

void cmsSetErrorHandler(cmsErrorHandlerFunction Fn) {
    InstallLogHandler();
    ErrorHandler.store(Fn);
}

} // namespace zf

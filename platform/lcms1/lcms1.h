#pragma once
// The Little CMS version-1 calls that colour management makes, with their version-1 names, constants and
// meaning, carried out by lcms2. lcms2.h stays out of this header: the names below live in namespace zf,
// so they never meet lcms2's own functions of the same names.
//
// Differences from version 1, all on the safe side:
// - cmsTakeProductDesc answers a std::string instead of a pointer into a static buffer.
// - The colour-space mismatch of a transform is reported in version 1's words ("Input profile is operating
//   on wrong colorspace", "Output profile is operating on wrong colorspace").
// - Error action LCMS_ERROR_ABORT does not end the process; like LCMS_ERROR_SHOW, an error that no
//   handler takes is written to standard error.

#include <cstdint>
#include <string>

namespace zf {

using DWORD = uint32_t;
using LCMSBOOL = int;
using cmsHPROFILE = void*;
using cmsHTRANSFORM = void*;
using icColorSpaceSignature = uint32_t;
using icProfileClassSignature = uint32_t;

// Colour spaces and device classes (ICC signatures).
inline constexpr icColorSpaceSignature icSigRgbData = 0x52474220;  // 'RGB '
inline constexpr icColorSpaceSignature icSigGrayData = 0x47524159; // 'GRAY'
inline constexpr icColorSpaceSignature icSigCmykData = 0x434D594B; // 'CMYK'
inline constexpr icColorSpaceSignature icSigLabData = 0x4C616220;  // 'Lab '
inline constexpr icProfileClassSignature icSigInputClass = 0x73636E72;      // 'scnr'
inline constexpr icProfileClassSignature icSigDisplayClass = 0x6D6E7472;    // 'mntr'
inline constexpr icProfileClassSignature icSigOutputClass = 0x70727472;     // 'prtr'
inline constexpr icProfileClassSignature icSigLinkClass = 0x6C696E6B;       // 'link'
inline constexpr icProfileClassSignature icSigAbstractClass = 0x61627374;   // 'abst'
inline constexpr icProfileClassSignature icSigColorSpaceClass = 0x73706163; // 'spac'

// Pixel formats: 8-bit blue, green, red and one extra byte, as a little-endian ARGB word.
inline constexpr DWORD TYPE_BGRA_8 = 0x44499; // COLORSPACE(RGB) | EXTRA(1) | CHANNELS(3) | BYTES(1) | DOSWAP
inline constexpr DWORD TYPE_RGB_8 = 0x40019;

inline constexpr int INTENT_PERCEPTUAL = 0;
inline constexpr int INTENT_RELATIVE_COLORIMETRIC = 1;
inline constexpr int INTENT_SATURATION = 2;
inline constexpr int INTENT_ABSOLUTE_COLORIMETRIC = 3;

inline constexpr DWORD cmsFLAGS_NOTPRECALC = 0x0100;
inline constexpr DWORD cmsFLAGS_NULLTRANSFORM = 0x0200;
inline constexpr DWORD cmsFLAGS_HIGHRESPRECALC = 0x0400;
inline constexpr DWORD cmsFLAGS_LOWRESPRECALC = 0x0800;
inline constexpr DWORD cmsFLAGS_GAMUTCHECK = 0x1000;
inline constexpr DWORD cmsFLAGS_WHITEBLACKCOMPENSATION = 0x2000;
inline constexpr DWORD cmsFLAGS_SOFTPROOFING = 0x4000;

inline constexpr int LCMS_ERROR_ABORT = 0;
inline constexpr int LCMS_ERROR_SHOW = 1;
inline constexpr int LCMS_ERROR_IGNORE = 2;

// Answers nonzero when it took care of the error. Called on the thread where the error happened.
using cmsErrorHandlerFunction = int (*)(int ErrorCode, const char* ErrorText);

// Nullptr for a buffer that holds no valid profile (the error handler hears why).
cmsHPROFILE cmsOpenProfileFromMem(const void* MemPtr, DWORD dwSize);
// False for a null handle.
LCMSBOOL cmsCloseProfile(cmsHPROFILE hProfile);
icColorSpaceSignature cmsGetColorSpace(cmsHPROFILE hProfile);
icProfileClassSignature cmsGetDeviceClass(cmsHPROFILE hProfile);
// The profile description; without one, the manufacturer and model; empty when it has neither.
std::string cmsTakeProductDesc(cmsHPROFILE hProfile);

// Nullptr when the profiles cannot be joined (the error handler hears why).
cmsHTRANSFORM cmsCreateTransform(cmsHPROFILE Input, DWORD InputFormat, cmsHPROFILE Output, DWORD OutputFormat,
                                 int Intent, DWORD dwFlags);
cmsHTRANSFORM cmsCreateProofingTransform(cmsHPROFILE Input, DWORD InputFormat, cmsHPROFILE Output,
                                         DWORD OutputFormat, cmsHPROFILE Proofing, int Intent,
                                         int ProofingIntent, DWORD dwFlags);
// Size pixels; InputBuffer may equal OutputBuffer (the extra byte is then left as it was).
void cmsDoTransform(cmsHTRANSFORM Transform, const void* InputBuffer, void* OutputBuffer, unsigned int Size);
void cmsDeleteTransform(cmsHTRANSFORM hTransform);

// Answers the previous action.
int cmsErrorAction(int nAction);
// Nullptr removes the handler.
void cmsSetErrorHandler(cmsErrorHandlerFunction Fn);

} // namespace zf

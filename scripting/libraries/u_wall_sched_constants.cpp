// uWallSched: the image model's enumeration values and typed constants, by name. Three values have no name
// for scripts (efDetectFaces 68, efGEOLookupAltitude 71, csSimilarity 18); scripts use their numbers.

#include "effects/effect_kinds.h"
#include "model/users.h"
#include "rtl/enum_info.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

void BindEffects(TatLibrary& lib) {
    const TEnumTypeInfo& names = EnumTypeInfo(TEffect{});
    for (int e = 0; e < EffectCount; ++e)
        if (e != efDetectFaces && e != efGEOLookupAltitude) lib.BindConstant(names.Names[e], e);
}

} // namespace

void BindUnitConstants(TatLibrary& lib) {
    Ordinals(lib, {"cvcsDBXmp", "cvcsCatLabels", "cvcsVersions"});
    Ordinals(lib, {"csAsIs", "csUpperCase", "csLowerCase", "csInitCap"});
    Ordinals(lib, {"dteBase", "dteOriginal", "dteDigitized", "dteFile"});
    Ordinals(lib, {"fuPixels", "fuPercent"});
    Ordinals(lib, {"frFit", "frAdditive"});
    Ordinals(lib, {"fmNormal", "fmRatio"});
    Ordinals(lib, {"fsRectangle", "fsRoundedRectangle", "fsSquare", "fsRoundedSquare", "fsCircle", "fsEllipse",
                   "fsRedMask", "fsOverlayMask", "fsCustomMask"});
    Ordinals(lib, {"ftsTile", "ftsStretch"});
    Ordinals(lib, {"cmAdvanced", "cmSimple"});
    Ordinals(lib, {"ffsSolid", "ffsTexture", "ffsEffect", "ffsGradient"});
    Ordinals(lib, {"cmcsNone", "cmcsRatingsLabels", "cmcsRatings", "cmcsLabels", "cmcsAllMeta"});
    Ordinals(lib, {"tulLow", "tulNormal", "tulHigh"});
    Ordinals(lib, {"csSingle", "csShifted", "csFileDate", "csNoDateChange"});
    Ordinals(lib, {"rfNone", "rfAvi", "rfGif", "rfSelfRunning"});
    Ordinals(lib, {"teNone", "teOne", "teOneRandom", "teRandom"});
    Ordinals(lib, {"ctFileName", "ctCaption", "ctDescription", "ctCaptionDesc", "ctXMPTitle", "ctXMPHeadline",
                   "ctXMPDescription", "ctExif", "ctAll", "ctNone"});
    Ordinals(lib, {"mmPop3", "mmImap4"});
    Ordinals(lib, {"tmMAPI", "tmSMTP", "tmExternal", "tmFTP", "tmFolder", "tmFlickr", "tmSmugMug", "tmZenfolio",
                   "tmPicasa", "tmFacebook", "tmSkyvessa", "tmChoose"});
    Ordinals(lib, {"tsStopped", "tsPaused", "tsPlaying"});
    Ordinals(lib, {"ttSlide", "ttMusic", "ttAudioComment", "ttTitle"});
    Ordinals(lib, {"rsAuto", "rsWidth", "rsHeight"});
    Ordinals(lib, {"suInch", "suCm", "suPixel", "suPercentage"});
    Ordinals(lib, {"csNone", "csIgnore", "csImageName", "csDate", "csSize", "csImageSize", "csLocation", "csPhotoDate",
                   "csRating", "csLabel", "csCataloged", "csInSync", "csFileExtension", "csFileName", "csRandom",
                   "csScript", "csMacro", "csAssignments"});
    Ordinals(lib, {"cfNone", "cfScript", "cfCatLabel", "cfCatGroup", "cfJPGFile", "cfTIFFile", "cfRAWFile",
                   "cfOtherFile", "cfNoLabel", "cfAnyLabel", "cfRedLabel", "cfYellowLabel", "cfGreenLabel",
                   "cfBlueLabel", "cfPurpleLabel", "cfNoRating", "cfAnyRating", "cf1Rating", "cf2Rating", "cf3Rating",
                   "cf4Rating", "cf5Rating", "cfXMPSynced", "cfNotXMPSynced", "cfBookmarked", "cfNotBookmarked",
                   "cfOnline", "cfOffline", "cfCataloged", "cfNotCataloged"});
    Ordinals(lib, {"auOwner", "auRead", "auWrite", "auDelete"});
    Ordinals(lib, {"tcfFileName", "tcfImageName", "tcfCustom", "tcfNone"});
    BindEffects(lib);
    Ordinals(lib, {"egNone", "egCrop", "egScale", "egRotate", "egStraighten", "egFlip", "egFrame", "egCaptions",
                   "egTitle", "egWatermarks", "egLuminance", "egColors", "egToneCurve", "egSharpen", "egNoise",
                   "egHealing", "egEffects", "egPresets", "egRedEye"});
    Ordinals(lib, {"eoSize", "eoSpeed"});
    Ordinals(lib, {"ksNone", "ksMerge", "ksReplace"});
    Ordinals(lib, {"glNone", "glCountry", "glState", "glCity", "glLocation"});
    Ordinals(lib, {"puPixel", "puMegaPixel"});
    Ordinals(lib, {"utAdmin", "utUser"});
    Ordinals(lib, {"aphmFirstVersion", "aphmFirstJPG", "aphmFirstRAW", "aphmFirstJPG_then_RAW", "aphmFirstRAW_then_JPG",
                   "aphmCustomMask", "aphmNone"});
    Ordinals(lib, {"ivtEmbedded", "ivtFloating", "ivtSecondMonitor"});
    Ordinals(lib, {"xrsSmall", "xrsAll"});
    Ordinals(lib, {"csbpInline", "csbpLeft"});
    Ordinals(lib, {"xfmNone", "xfmAuto", "xfmSidecar"});

    // The built-in administrator is the one the catalog's users know.
    lib.BindConstant("AdminID", std::string(MainAdminGUID));
    lib.BindConstant("cUninitializedRating", -1);
    lib.BindConstant("SmallImageWidth", 480);
    lib.BindConstant("DownloaderThumbSize", 120);
    lib.BindConstant("FTPModelFileName", std::string("imb_ftpmodel.imbftp"));
    lib.BindConstant("cDefaultExt", std::string(".jpg"));
    lib.BindConstant("cmdCopy", std::string("C"));
    lib.BindConstant("cmdCut", std::string("X"));
    lib.BindConstant("DefaultTemplateGUID", std::string("{370BE59A-281B-44CA-B57C-00BCD2B7EFC5}"));
    lib.BindConstant("cmdInDelete", std::string("InDel"));
    lib.BindConstant("EmptySyncCatString", std::string("none"));
}

} // namespace zf::wall_sched

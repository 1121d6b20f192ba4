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

// Takes the effect names from the enumeration's own type information, so a new effect gets its
// script name without an edit here. The loop counter is both the index of the name and the value
// bound, so leaving two out does not shift the rest: after the gap at 68 the next effect is still
// 69.
void BindEffects(TatLibrary& lib) {
    // The empty TEffect only selects which enumeration's information is wanted.
    const TEnumTypeInfo& names = EnumTypeInfo(TEffect{});
    for (int e = 0; e < EffectCount; ++e)
        if (e != efDetectFaces && e != efGEOLookupAltitude) lib.BindConstant(names.Names[e], e);
}

} // namespace

// Each list gives names without numbers, so the order of the names carries their values, counted
// from 0. Adding, removing or moving a name inside a list changes what later names mean to
// scripts. The lists share one set of names in the library: several use the prefix cs for
// different enumerations, so a new name must differ from those in the other lists too.
void BindUnitConstants(TatLibrary& lib) {
    EnumConstants(lib, {"cvcsDBXmp", "cvcsCatLabels", "cvcsVersions"});
    EnumConstants(lib, {"csAsIs", "csUpperCase", "csLowerCase", "csInitCap"});
    EnumConstants(lib, {"dteBase", "dteOriginal", "dteDigitized", "dteFile"});
    EnumConstants(lib, {"fuPixels", "fuPercent"});
    EnumConstants(lib, {"frFit", "frAdditive"});
    // These two are the framing methods that the framers accept from scripts; a number outside
    // them raises an error there.
    EnumConstants(lib, {"fmNormal", "fmRatio"});
    EnumConstants(lib, {"fsRectangle", "fsRoundedRectangle", "fsSquare", "fsRoundedSquare", "fsCircle", "fsEllipse",
                   "fsRedMask", "fsOverlayMask", "fsCustomMask"});
    EnumConstants(lib, {"ftsTile", "ftsStretch"});
    EnumConstants(lib, {"cmAdvanced", "cmSimple"});
    EnumConstants(lib, {"ffsSolid", "ffsTexture", "ffsEffect", "ffsGradient"});
    EnumConstants(lib, {"cmcsNone", "cmcsRatingsLabels", "cmcsRatings", "cmcsLabels", "cmcsAllMeta"});
    EnumConstants(lib, {"tulLow", "tulNormal", "tulHigh"});
    EnumConstants(lib, {"csSingle", "csShifted", "csFileDate", "csNoDateChange"});
    EnumConstants(lib, {"rfNone", "rfAvi", "rfGif", "rfSelfRunning"});
    EnumConstants(lib, {"teNone", "teOne", "teOneRandom", "teRandom"});
    // ctNone stands last here and is 9, so 0 means ctFileName; in lists such as rfNone or teNone
    // the value 0 is the none.
    EnumConstants(lib, {"ctFileName", "ctCaption", "ctDescription", "ctCaptionDesc", "ctXMPTitle", "ctXMPHeadline",
                   "ctXMPDescription", "ctExif", "ctAll", "ctNone"});
    EnumConstants(lib, {"mmPop3", "mmImap4"});
    EnumConstants(lib, {"tmMAPI", "tmSMTP", "tmExternal", "tmFTP", "tmFolder", "tmFlickr", "tmSmugMug", "tmZenfolio",
                   "tmPicasa", "tmFacebook", "tmSkyvessa", "tmChoose"});
    EnumConstants(lib, {"tsStopped", "tsPaused", "tsPlaying"});
    EnumConstants(lib, {"ttSlide", "ttMusic", "ttAudioComment", "ttTitle"});
    EnumConstants(lib, {"rsAuto", "rsWidth", "rsHeight"});
    EnumConstants(lib, {"suInch", "suCm", "suPixel", "suPercentage"});
    // csNone is 0 and csAssignments, the eighteenth name, is 17. The nameless csSimilarity follows
    // as 18, so a name added at the end of this list would take its number.
    EnumConstants(lib, {"csNone", "csIgnore", "csImageName", "csDate", "csSize", "csImageSize", "csLocation", "csPhotoDate",
                   "csRating", "csLabel", "csCataloged", "csInSync", "csFileExtension", "csFileName", "csRandom",
                   "csScript", "csMacro", "csAssignments"});
    // The digit in a rating's name is not its value: cfAnyRating is 16, cf1Rating is 17 and
    // cf5Rating is 21, so rating n is 16 + n.
    EnumConstants(lib, {"cfNone", "cfScript", "cfCatLabel", "cfCatGroup", "cfJPGFile", "cfTIFFile", "cfRAWFile",
                   "cfOtherFile", "cfNoLabel", "cfAnyLabel", "cfRedLabel", "cfYellowLabel", "cfGreenLabel",
                   "cfBlueLabel", "cfPurpleLabel", "cfNoRating", "cfAnyRating", "cf1Rating", "cf2Rating", "cf3Rating",
                   "cf4Rating", "cf5Rating", "cfXMPSynced", "cfNotXMPSynced", "cfBookmarked", "cfNotBookmarked",
                   "cfOnline", "cfOffline", "cfCataloged", "cfNotCataloged"});
    EnumConstants(lib, {"auOwner", "auRead", "auWrite", "auDelete"});
    EnumConstants(lib, {"tcfFileName", "tcfImageName", "tcfCustom", "tcfNone"});
    BindEffects(lib);
    EnumConstants(lib, {"egNone", "egCrop", "egScale", "egRotate", "egStraighten", "egFlip", "egFrame", "egCaptions",
                   "egTitle", "egWatermarks", "egLuminance", "egColors", "egToneCurve", "egSharpen", "egNoise",
                   "egHealing", "egEffects", "egPresets", "egRedEye"});
    EnumConstants(lib, {"eoSize", "eoSpeed"});
    EnumConstants(lib, {"ksNone", "ksMerge", "ksReplace"});
    EnumConstants(lib, {"glNone", "glCountry", "glState", "glCity", "glLocation"});
    EnumConstants(lib, {"puPixel", "puMegaPixel"});
    EnumConstants(lib, {"utAdmin", "utUser"});
    // aphmNone is the last value, 6, and 0 is aphmFirstVersion.
    EnumConstants(lib, {"aphmFirstVersion", "aphmFirstJPG", "aphmFirstRAW", "aphmFirstJPG_then_RAW", "aphmFirstRAW_then_JPG",
                   "aphmCustomMask", "aphmNone"});
    EnumConstants(lib, {"ivtEmbedded", "ivtFloating", "ivtSecondMonitor"});
    EnumConstants(lib, {"xrsSmall", "xrsAll"});
    EnumConstants(lib, {"csbpInline", "csbpLeft"});
    EnumConstants(lib, {"xfmNone", "xfmAuto", "xfmSidecar"});

    // The built-in administrator is the one the catalog's users know.
    lib.BindConstant("AdminID", std::string(MainAdminGUID));
    // Negative, so it cannot be mistaken for a rating of 0 or more.
    lib.BindConstant("cUninitializedRating", -1);
    lib.BindConstant("SmallImageWidth", 480);
    lib.BindConstant("DownloaderThumbSize", 120);
    // The text constants are built as std::string on purpose. A bare literal is a pointer to char,
    // and C++ prefers turning a pointer into a bool over building a string when it chooses between
    // overloads.
    lib.BindConstant("FTPModelFileName", std::string("imb_ftpmodel.imbftp"));
    // The dot is part of the value, so a script appends it to a bare name as it is.
    lib.BindConstant("cDefaultExt", std::string(".jpg"));
    lib.BindConstant("cmdCopy", std::string("C"));
    lib.BindConstant("cmdCut", std::string("X"));
    // The braces belong to the text; a comparison with a GUID written without them fails.
    lib.BindConstant("DefaultTemplateGUID", std::string("{370BE59A-281B-44CA-B57C-00BCD2B7EFC5}"));
    lib.BindConstant("cmdInDelete", std::string("InDel"));
    // The value is the word none and not an empty text, so a script must compare with this
    // constant rather than test for emptiness.
    lib.BindConstant("EmptySyncCatString", std::string("none"));
}

} // namespace zf::wall_sched

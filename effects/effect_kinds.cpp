/*
 * Keeps the fixed tables of effect kinds and groups and answers lookups from them. The kind and
 * group tables are read by enum value, so their rows must stand in the order of the enums in the
 * header. InitEffectCaptions translates the table texts into the global caption arrays and then
 * builds AllEffects from the listed kinds; DoneEffectCaptions frees that list again. A recipe item
 * takes another path: EffectForRecipeItem tries the ordered RecipeRules on its name and children,
 * and GroupForRecipeItem passes the kind found on to GroupForEffect.
 */
#include "effects/effect_kinds.h"

#include "effects/effect_object.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

// Holds empty strings until InitEffectCaptions has run. Steps read their name from here at each
// call instead of keeping a copy, so a new translation shows at once.
std::string EffectCaptions[EffectCount];
std::string EffectGroupCaptions[EffectGroupCount];
// Null before InitEffectCaptions and again after DoneEffectCaptions, so code that may run outside
// that span has to check it.
TEffectObjects* AllEffects = nullptr;

namespace {

// One row of the kind table; the kind itself is not stored, as the row's position stands for it.
struct TEffectKind {
    // Handed out by EnumTypeInfo as the value's name. Streams and scripts use that name, so
    // changing it cuts off what was stored under the old one.
    const char* Name;
    // The untranslated text; TranslateText gets it as its input, so a changed wording also needs
    // its translations to follow.
    const char* Caption;
    TEffectGroup Group;
    bool Listed;
    // Copied into a step by TEffectObject::SetEffect, where EnumImageEffects later uses it to
    // split a list in two.
    bool Adjustment;
};

// A new kind needs its row at the same position as in TEffect: EffectKinds[2] is read for
// efContrast. Too many rows do not compile, but a missing one does: the last row is then filled
// with null pointers, from which EnumTypeInfo cannot make a name, and the rows after the gap
// describe the wrong kinds.
constexpr TEffectKind EffectKinds[EffectCount] = {
    {"efNone", "none", egNone, false, false},
    {"efBrightness", "Brightness", egLuminance, true, true},
    {"efContrast", "Contrast", egLuminance, true, true},
    {"efTones", "Tones", egToneCurve, true, true},
    {"efGamma", "Gamma Correction", egColors, true, true},
    {"efHue", "Hue", egColors, false, true},
    {"efLighten", "Lighten", egLuminance, true, true},
    {"efFillFlash", "Fill Flash", egLuminance, true, true},
    {"efDarkenBackground", "Darken Background", egLuminance, true, true},
    {"efAutoColorCorrection", "Auto Color Correction", egEffects, true, true},
    {"efEnrichShadow", "Shadow Enriching", egLuminance, true, true},
    {"efHighKey", "High Key Filter", egLuminance, true, true},
    {"efGlamour", "Glamour Filter", egPresets, true, true},
    {"efEnhContrast", "Auto Contrast", egLuminance, true, true},
    {"efRotateRight", "Rotate Right", egRotate, true, false},
    {"efRotateLeft", "Rotate Left", egRotate, true, false},
    {"efRotateFree", "Rotate Free", egRotate, true, false},
    {"efStraighten", "Straighten", egStraighten, true, false},
    {"efQuickRotateLeft", "Quick Rotate Left", egRotate, true, false},
    {"efQuickRotateRight", "Quick Rotate Right", egRotate, true, false},
    {"efScript", "Run Script", egNone, true, false},
    {"efFlipHorizontal", "Flip Horizontal", egFlip, true, false},
    {"efFlipVertical", "Flip Vertical", egFlip, true, false},
    {"efCrop", "Crop", egCrop, false, false},
    {"efResize", "Resize", egScale, true, false},
    {"efSharpen", "Sharpen", egSharpen, true, true},
    {"efDynamicSharpen", "Dynamic Sharpen", egSharpen, true, true},
    {"efAdvancedSharpen", "Advanced Sharpen", egSharpen, true, false},
    {"efOilPainting", "Oil Painting", egPresets, false, false},
    {"efCanvasSize", "Canvas Size", egScale, true, true},
    {"efCanvasSizeRelative", "Relative Canvas Size", egScale, false, true},
    {"efResizeRelative", "Relative Resize", egScale, false, false},
    {"efSmooth", "Smooth", egSharpen, true, true},
    {"efGaussianBlur", "Gaussian Blur", egSharpen, true, true},
    {"efGray", "Gray Scale", egPresets, true, true},
    {"efSepia", "Sepia", egPresets, true, true},
    {"efBW", "Black/White", egPresets, true, true},
    {"efHighlightShadow", "Highlights/Shadows", egLuminance, true, true},
    {"efSpotHealing", "Spot Healing", egHealing, false, false},
    {"efRecipe", "Recipe", egNone, true, true},
    {"efRecipeFile", "Recipe File", egNone, true, true},
    {"efFlattenRecipe", "Recipe Flattening", egNone, true, true},
    {"efWhiteBalance", "White Balance", egColors, false, true},
    {"efDuotone", "Duotone", egPresets, true, true},
    {"efColorCorrection", "Color Correction", egColors, true, true},
    {"efICSColors", "Color Profile Conversion (ICC/ICM)", egColors, true, false},
    {"efFrame", "Frame", egFrame, true, false},
    {"efCaption", "Caption Title", egCaptions, true, false},
    {"efTitle", "Image Title", egTitle, true, false},
    {"efWatermark", "Watermark", egWatermarks, true, false},
    {"efRedEye", "Red Eye Reduction", egRedEye, false, false},
    {"efCropToRatio", "Crop to Ratio", egCrop, true, false},
    {"efCropToRatio2_3", "Crop to 2:3", egCrop, true, false},
    {"efCropToRatio3_4", "Crop to 3:4", egCrop, true, false},
    {"efCropToRatio9_16", "Crop to 9:16", egCrop, true, false},
    {"efCropToRatio1_1", "Crop to 1:1 (square)", egCrop, true, false},
    {"efCropToRatio4_5", "Crop to 4:5", egCrop, true, false},
    {"efCropToRatio5_7", "Crop to 5:7", egCrop, true, false},
    {"efCropToRatioISO", "Crop to ISO Ratio", egCrop, true, false},
    {"efCropToExistingRatio", "Crop to Existing Ratio", egCrop, false, false},
    {"efSaturate", "Saturation", egColors, true, true},
    {"efAutoFix", "Auto Fix-Up", egEffects, true, true},
    {"efEmboss", "Emboss", egPresets, true, true},
    {"efPolarize", "Polarize", egPresets, true, true},
    {"efNegative", "Negative", egPresets, true, true},
    {"efAutoLevels", "Auto Levels", egEffects, true, true},
    {"efRename", "Rename File", egNone, true, false},
    {"efRedate", "Date Image", egNone, true, false},
    {"efDetectFaces", "Face Area Detection", egNone, true, false},
    {"efGEOTag", "GEO Tag Image", egNone, true, false},
    {"efGEOReverseLookup", "GEO Reverse Lookup", egNone, true, false},
    {"efGEOLookupAltitude", "GEO Lookup Altitude", egNone, true, false},
    {"efGEORemove", "GEO Remove", egNone, true, false},
    {"efGEOGPXTag", "GEO Tag from GPX File", egNone, true, false},
    {"efIPTC", "Image Details", egNone, true, false},
    {"efImportXMP", "Import XMP File", egNone, true, false},
    {"efExportXMP", "Export XMP to File", egNone, true, false},
    {"efRemoveExif", "Remove Exif Info", egNone, true, false},
    {"efUpdateExifThumb", "Update Exif Thumbnail", egNone, true, false},
    {"efConvertFile", "File Format Conversion", egNone, true, false},
    {"efSave", "Save Image", egNone, true, false},
    {"efLoad", "Reload Image", egNone, true, false},
    {"efDynamicRange", "Dynamic Range", egLuminance, false, false},
    {"efSoftFocus", "Soft Focus", egSharpen, true, false},
    {"efAddNoise", "Add Noise", egNoise, true, true},
    {"efFilmGrain", "Film Grain", egNoise, true, true},
    {"efColorFilter", "Color Filter", egColors, true, true},
    {"efHueMixer", "Hue Mixer", egColors, true, true},
    {"efApplyAreas", "Apply Areas", egNone, true, true},
    {"efClarity", "Clarity", egLuminance, true, true},
    {"efExposure", "Exposure", egLuminance, true, true},
    {"efHSL", "HSL", egColors, false, true},};

// Shares its order with TEffectGroup and with GroupCaptions below, so a new group goes into all
// three at the same place.
constexpr const char* GroupNames[EffectGroupCount] = {
    "egNone",      "egCrop",     "egScale",     "egRotate",   "egStraighten", "egFlip",      "egFrame",
    "egCaptions",  "egTitle",    "egWatermarks", "egLuminance", "egColors",   "egToneCurve", "egSharpen",
    "egNoise",     "egHealing",  "egEffects",   "egPresets",  "egRedEye"};
// Empty captions stay empty: egNone has none, egTitle and egRedEye are not shown.
constexpr const char* GroupCaptions[EffectGroupCount] = {
    "", "Crop", "Scale", "Rotate", "Straighten", "Flip", "Frame", "Captions", "", "Watermark", "Luminance", "Colors",
    "Tone Curve", "Sharpen", "Noise", "Healing", "Effects", "Presets", ""};

// How a recipe item is told apart besides its name.
enum TRecipeTest { rtName, rtChild, rtChildIsOne };

// Child is null for rtName rules, which do not look at it. Several rules may share a Name, so a
// rule that tests a child must stand before the rtName rule of the same name, or it would not be
// reached.
struct TRecipeRule {
    const char* Name;
    TRecipeTest Test;
    const char* Child;
    TEffect Effect;
};

// Tried in this order; the first that holds wins.
constexpr TRecipeRule RecipeRules[] = {
    {"AutoEffects", rtChildIsOne, "AutoColor", efAutoColorCorrection},
    {"AutoEffects", rtChildIsOne, "AutoLevels", efAutoLevels},
    {"BW", rtName, nullptr, efBW},
    {"CanvasSize", rtName, nullptr, efCanvasSizeRelative},
    {"Captions", rtName, nullptr, efCaption},
    {"Title", rtName, nullptr, efTitle},
    {"ColorBalance", rtName, nullptr, efColorCorrection},
    {"ColorFilter", rtName, nullptr, efColorFilter},
    {"Crop", rtName, nullptr, efCrop},
    {"Duotone", rtName, nullptr, efDuotone},
    {"DynamicRange", rtName, nullptr, efDynamicRange},
    {"Sharpness", rtChild, "DynaSharpen", efDynamicSharpen},
    {"Filter", rtChild, "Emboss", efEmboss},
    {"AutoEffects", rtChild, "AutoContrast", efEnhContrast},
    {"Filter", rtChild, "Enrich", efEnrichShadow},
    {"Rotate", rtChild, "FlipHorizontal", efFlipHorizontal},
    {"Rotate", rtChild, "FlipVertical", efFlipVertical},
    {"Light", rtChild, "Brightness", efBrightness},
    {"Light", rtChild, "Contrast", efContrast},
    {"Light", rtChild, "FillFlash", efFillFlash},
    {"Light", rtChild, "Saturation", efSaturate},
    {"Light", rtChild, "Clarity", efClarity},
    {"Light", rtChild, "Exposure", efExposure},
    {"Frame", rtName, nullptr, efFrame},
    {"Sharpness", rtChild, "Blur", efGaussianBlur},
    {"Glamour", rtName, nullptr, efGlamour},
    {"Filter", rtChild, "High", efHighKey},
    {"HighShadow", rtName, nullptr, efHighlightShadow},
    {"Filter", rtChild, "Negative", efNegative},
    {"RecipeFile", rtName, nullptr, efRecipeFile},
    {"Polarize", rtName, nullptr, efPolarize},
    {"Recipe", rtName, nullptr, efRecipe},
    {"Resize", rtName, nullptr, efResizeRelative},
    {"ResizeFixed", rtName, nullptr, efResize},
    {"Rotate", rtName, nullptr, efRotateFree},
    {"Straighten", rtName, nullptr, efStraighten},
    {"Sepia", rtName, nullptr, efSepia},
    {"Sharpness", rtChild, "Sharpen", efSharpen},
    {"Sharpness", rtChild, "Smooth", efSmooth},
    {"SpotHealing", rtName, nullptr, efSpotHealing},
    {"RedEyes", rtName, nullptr, efRedEye},
    {"ToneCurve", rtName, nullptr, efTones},
    {"HueMixer", rtName, nullptr, efHueMixer},
    {"Watermarks", rtName, nullptr, efWatermark},
    {"WhiteBalance", rtName, nullptr, efWhiteBalance},
    {"Luminance", rtChild, "Brightness", efBrightness},
    {"Luminance", rtChild, "Contrast", efContrast},
    {"Luminance", rtChild, "FillFlash", efFillFlash},
    {"Luminance", rtChild, "DynamicRange", efDynamicRange},
    {"Luminance", rtChild, "Shadows", efHighlightShadow},
    {"Colors", rtChild, "Temperature", efWhiteBalance},
    {"Colors", rtChild, "Red", efColorCorrection},
    {"Colors", rtChild, "FilterColor", efColorFilter},
    {"Colors", rtChild, "Saturation", efSaturate},
    {"Colors", rtChild, "Clarity", efClarity},
    {"Colors", rtChild, "Exposure", efExposure},
    {"Flip", rtChild, "FlipHorizontal", efFlipHorizontal},
    {"Flip", rtChild, "FlipVertical", efFlipVertical},
};

// The child element of that literal name, none when absent.
TcvElement* ChildNamed(TcvElement* item, const char* name) {
    // An item without children is answered here, before its element list is asked for.
    if (item->Count() == 0) return nullptr;
    return item->Elements()->FindNamed(name);
}

// Checks the part of a rule beyond the name; the caller has already compared the name.
bool RuleHolds(const TRecipeRule& rule, TcvElement* item) {
    switch (rule.Test) {
    case rtName: return true;
    // The child merely has to exist; its value is not looked at, so a FlipHorizontal child of 0
    // counts as well.
    case rtChild: return ChildNamed(item, rule.Child) != nullptr;
    case rtChildIsOne: {
        TcvElement* child = ChildNamed(item, rule.Child);
        // A child that exists but has no value does not count as set, and is sorted out before the
        // comparison.
        if (!child || VarIsEmpty(child->Value()) || VarIsNull(child->Value())) return false;
        // Comparing a text with the number 1 can raise. Caught here, it makes this one rule fail
        // and lets the search go on with the next.
        try {
            return child->Value() == Variant(1);
        } catch (const Exception&) {
            return false; // a text that is no number is not the flag
        }
    }
    }
    // Reached only with a Test value outside the enum; such a rule does not match.
    return false;
}

} // namespace

// The parameter has no name because it only selects the overload. The list is built on the first
// call and shared afterwards, so the returned reference stays valid while the program runs.
const TEnumTypeInfo& EnumTypeInfo(TEffect) {
    static const TEnumTypeInfo info = [] {
        TEnumTypeInfo made{"TEffect", {}, 0};
        // Names are added in table order, which makes a name's index equal to its enum value.
        for (const TEffectKind& kind : EffectKinds) made.Names.emplace_back(kind.Name);
        return made;
    }();
    return info;
}

const TEnumTypeInfo& EnumTypeInfo(TEffectGroup) {
    static const TEnumTypeInfo info{"TEffectGroup", {std::begin(GroupNames), std::end(GroupNames)}, 0};
    return info;
}

// TEffect is stored in an unsigned byte, so a variable can hold a number above the last kind. The
// bound is tested first, since && then skips the table access; a lower bound is not needed.
bool IsAdjustmentEffect(TEffect effect) { return effect < EffectCount && EffectKinds[effect].Adjustment; }

bool IsListedEffect(TEffect effect) { return effect < EffectCount && EffectKinds[effect].Listed; }

// Gives one kind per item, although a batch may make several steps from it. AutoEffects with
// AutoColor and AutoLevels both 1 gives efAutoColorCorrection, the earlier rule, while the batch
// makes two steps.
TEffect EffectForRecipeItem(TcvElement* item) {
    if (!item) return efNone;
    const Variant nameValue = item->GetAttr("Name");
    // A missing name becomes an empty text. No rule has an empty name, so such an item ends at
    // efNone.
    const std::string name = VarIsEmpty(nameValue) || VarIsNull(nameValue) ? std::string() : nameValue.AsString();
    // Names match regardless of case. A Rotate item with a FlipHorizontal child stops at that rule
    // and gives efFlipHorizontal; with only an Angle it passes both flip rules and reaches the
    // plain Rotate rule, efRotateFree. A Light item with none of the listed children matches
    // nothing.
    for (const TRecipeRule& rule : RecipeRules)
        if (SameText(name, rule.Name) && RuleHolds(rule, item)) return rule.Effect;
    return efNone;
}

// Takes an int, so unlike the two checks above it must also turn away negative numbers: -1 and 92
// both give egNone, and 91, efHSL, is the last value looked up.
TEffectGroup GroupForEffect(int effect) {
    return effect <= efNone || effect >= EffectCount ? egNone : EffectKinds[effect].Group;
}

// A null or unknown item becomes efNone first and therefore ends in egNone.
TEffectGroup GroupForRecipeItem(TcvElement* item) { return GroupForEffect(EffectForRecipeItem(item)); }

// The captions have to be filled before the catalogue is built, because the sort at the end reads
// them through _EffectName.
void InitEffectCaptions() {
    for (int i = 0; i < EffectCount; ++i) EffectCaptions[i] = TranslateText(EffectKinds[i].Caption);
    for (int i = 0; i < EffectGroupCount; ++i) EffectGroupCaptions[i] = TranslateText(GroupCaptions[i]);
    // Drops the catalogue of an earlier call, so calling this again does not leak it. Pointers
    // into the old list are dead from here on.
    DoneEffectCaptions();
    AllEffects = Create<TEffectObjects>();
    for (int i = 0; i < EffectCount; ++i) {
        if (!EffectKinds[i].Listed) continue;
        // The cast holds because TEffectObjects names TEffectObject as its item class. SetEffect
        // is used so that the step's adjustment flag is set along with the kind.
        static_cast<TEffectObject*>(AllEffects->Add())->SetEffect(static_cast<TEffect>(i));
    }
    // Sorts by the published property of that name, so the order depends on the translation. A
    // position in AllEffects is therefore not an effect number; ask the step for its Effect().
    AllEffects->Sort({"_EffectName"});
}

// Also leaves the pointer null, which is why a repeated call or one before the first
// InitEffectCaptions does nothing.
void DoneEffectCaptions() { FreeAndNil(AllEffects); }

} // namespace zf

#pragma once
// The vocabulary of the effect pipeline: the 92 effect kinds with their captions and groups, the map from a
// recipe item to its kind, and the catalogue of steps the user picks from (AllEffects).

#include <cstdint>
#include <string>

#include "rtl/enum_info.h"

namespace zf {

class TcvElement;
class TEffectObjects;

enum TEffect : uint8_t {
    efNone, efBrightness, efContrast, efTones, efGamma, efHue, efLighten, efFillFlash, efDarkenBackground,
    efAutoColorCorrection, efEnrichShadow, efHighKey, efGlamour, efEnhContrast, efRotateRight, efRotateLeft,
    efRotateFree, efStraighten, efQuickRotateLeft, efQuickRotateRight, efScript, efFlipHorizontal, efFlipVertical,
    efCrop, efResize, efSharpen, efDynamicSharpen, efAdvancedSharpen, efOilPainting, efCanvasSize,
    efCanvasSizeRelative, efResizeRelative, efSmooth, efGaussianBlur, efGray, efSepia, efBW, efHighlightShadow,
    efSpotHealing, efRecipe, efRecipeFile, efFlattenRecipe, efWhiteBalance, efDuotone, efColorCorrection,
    efICSColors, efFrame, efCaption, efTitle, efWatermark, efRedEye, efCropToRatio, efCropToRatio2_3,
    efCropToRatio3_4, efCropToRatio9_16, efCropToRatio1_1, efCropToRatio4_5, efCropToRatio5_7, efCropToRatioISO,
    efCropToExistingRatio, efSaturate, efAutoFix, efEmboss, efPolarize, efNegative, efAutoLevels, efRename,
    efRedate, efDetectFaces, efGEOTag, efGEOReverseLookup, efGEOLookupAltitude, efGEORemove, efGEOGPXTag, efIPTC,
    efImportXMP, efExportXMP, efRemoveExif, efUpdateExifThumb, efConvertFile, efSave, efLoad, efDynamicRange,
    efSoftFocus, efAddNoise, efFilmGrain, efColorFilter, efHueMixer, efApplyAreas, efClarity, efExposure, efHSL
};
inline constexpr int EffectCount = efHSL + 1;

enum TEffectGroup : uint8_t {
    egNone, egCrop, egScale, egRotate, egStraighten, egFlip, egFrame, egCaptions, egTitle, egWatermarks,
    egLuminance, egColors, egToneCurve, egSharpen, egNoise, egHealing, egEffects, egPresets, egRedEye
};
inline constexpr int EffectGroupCount = egRedEye + 1;

// The value names, for streams and scripts.
const TEnumTypeInfo& EnumTypeInfo(TEffect);
const TEnumTypeInfo& EnumTypeInfo(TEffectGroup);

// Translated captions, filled by InitEffectCaptions; the entries of egTitle and egRedEye stay empty.
extern std::string EffectCaptions[EffectCount];
extern std::string EffectGroupCaptions[EffectGroupCount];
// One step of every listed kind, sorted by caption; made by InitEffectCaptions, freed by DoneEffectCaptions.
extern TEffectObjects* AllEffects;

// Whether a step of the kind adjusts the picture's tones, colours or detail (or is a recipe or canvas kind).
bool IsAdjustmentEffect(TEffect effect);
// The kind's name in the program's table ("efBrightness"); empty above the last kind.
std::string EffectKindName(int effect);
// Whether the kind has a step in AllEffects.
bool IsListedEffect(TEffect effect);
// The kind a recipe item stands for, by its "Name" attribute and its children; efNone when none matches.
TEffect EffectForRecipeItem(TcvElement* item);
// egNone for efNone and any value above the last kind.
TEffectGroup GroupForEffect(int effect);
TEffectGroup GroupForRecipeItem(TcvElement* item);

// Fills the captions and builds AllEffects; call once when the translation service is ready.
void InitEffectCaptions();
void DoneEffectCaptions();

} // namespace zf

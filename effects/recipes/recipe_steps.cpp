/*
 * Turns an editing step into the element form a recipe stores, and looks up a step's kind in a
 * recipe. StoreToRecipeItem picks the names and child properties by the step's effect, with small
 * helpers for captions, colour levels, curve blocks and Base64 streams. FindInRecipe stores the
 * step into a throwaway item to learn its name, takes the recipe's first item of that name and
 * then tests for a child that marks the kind. The two switches therefore belong together: a name
 * or key changed in the store must still match what the search asks for and what saved recipes
 * already hold.
 */
#include "effects/recipes/recipe_steps.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/image_title.h"
#include "effects/overlays/step_overlays.h"
#include "effects/overlays/watermark.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/step_recipe.h"
#include "effects/resize_settings.h"
#include "framework/translation.h"
#include "helpers/base64.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "layout/collage/image_caption.h"
#include "rtl/memory_stream.h"
#include "rtl/variant.h"

namespace zf {

namespace {

// Flags are 8-bit integers holding 1 or 0, never Booleans: older readers compare them with the number 1.
Variant Flag(bool on) { return Variant(int8_t(on ? 1 : 0)); }

// Name is the fixed key that searches compare. FriendlyName is translated as it is written, so the
// stored caption depends on the language at that moment and is no use for lookups.
void SetNames(TRecipeItem* item, const char* name, const std::string& friendlyEnglish) {
    item->SetAttr("Name", Variant(std::string(name)));
    item->SetAttr("FriendlyName", Variant(TranslateText(friendlyEnglish)));
}

// Writes all three children whatever the step holds. A colour with an entry gives its level as a
// 32-bit integer, one without gives an 8-bit 0: with green alone at 12 the item gets Red=0,
// Green=12 and Blue=0, and the two zeros differ in type from the 12.
void Levels(TEffectObject* step, TRecipeItem* item) {
    // Both arrays share the index i, so their order must stay the same.
    const char* keys[] = {"Red", "Green", "Blue"};
    const TAutoLevelColor colors[] = {alcRed, alcGreen, alcBlue};
    for (int i = 0; i < 3; ++i) {
        TAutoLevelColorValue* value = step->AutoLevelColors() ? step->AutoLevelColors()->FindColor(colors[i]) : nullptr;
        item->SetProp(keys[i], value ? Variant(int32_t(value->Level())) : Flag(false));
    }
}

// The array reference accepts exactly four names, which the loops count on. Their order matters:
// index c is at once the place in channels, the TToneCurveChannel asked for and the number stored
// as the channel's value. Without a curve the flags are 0 and the channel children are written
// without points.
void CurveBlock(TEffectObject* step, TRecipeItem* item, const char* const (&channels)[4]) {
    TToneCurve* curve = step->EffectToneCurve();
    for (int c = 0; c < 4; ++c)
        item->SetProp(std::string("UseChannel") + channels[c],
                      Flag(curve && curve->Channels().Contains(static_cast<TToneCurveChannel>(c))));
    for (int c = 0; c < 4; ++c) {
        // The child is sought and made under its bare number and gets its lasting name below: "0"
        // ends up as "ChannelRGB" or "ChannelHSL", with the number kept as its value.
        TcvElement* channel = item->FindProp(std::to_string(c));
        if (!channel) channel = item->AddProp(std::to_string(c), Variant(std::string()));
        channel->Clear();
        channel->SetName(std::string("Channel") + channels[c]);
        channel->SetValue(Variant(int32_t(c)));
        // A channel without a curve keeps its empty child, so its name and number are stored even
        // when there are no points.
        TToneCurve* points = curve ? curve->ChannelCurve(c) : nullptr;
        if (!points) continue;
        for (int p = 0; p < points->Points()->Count(); ++p) {
            TTonePoint* point = points->Points()->Items(p);
            // Point names count from 1 while the list counts from 0. The points (0, 10), (128,
            // 140) and (255, 250) become Point1 to Point3; the element itself gets no value, the
            // coordinates lie in its X and Y children.
            TcvElement* e = channel->AddProp("Point" + std::to_string(p + 1), Variant());
            e->SetProp("X", Variant(int32_t(point->X())));
            e->SetProp("Y", Variant(int32_t(point->Y())));
        }
    }
}

std::string StreamText(TMemoryStream* stream) {
    // Writing leaves the position behind the last byte, so it goes back to 0 for the encoding to
    // take in the whole stream.
    stream->SetPosition(0);
    return Base64EncodeStream(stream);
}

// The Base64 text of what write puts into a fresh memory stream.
template <class Write>
Variant StreamValue(Write write) {
    // The stream lives for this call alone and the Variant carries its text out. If write raises,
    // the caller's SetProp has not run yet, so the child is not touched.
    auto stream = MakeOwned<TMemoryStream>();
    write(stream.get());
    return Variant(StreamText(stream.get()));
}

// Drops the folder and the last extension: "/r/Evening.cvrcp" gives "Evening" and "a.b.cvrcp"
// gives "a.b". A name whose one dot comes first, like ".cvrcp", stays whole, as cutting there
// would leave nothing. A path ending in a slash gives an empty title.
std::string FileTitle(const std::string& fileName) {
    size_t slash = fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

// Writes the two common children first, then those of the effect. Kinds that share a name use
// different keys, so storing several such steps into one item gathers their settings there;
// opacity and blend mode are then those of the last step stored.
void StoreToRecipeItem(TEffectObject* step, TRecipeItem* item) {
    if (!step || !item) return;
    // Anything above 255 is stored as 255, so an opacity of 300 comes out as 255.
    item->SetProp("Opacity", Variant(int32_t(std::min<uint32_t>(step->Opacity(), 255))));
    item->SetProp("BlendMode", Variant(int32_t(step->BlendMode())));
    // Numeric parameters go in as doubles even when they are whole: a contrast of -12 is a double,
    // unlike the integer Opacity. On/off children go through Flag instead.
    auto value = [&](const char* key, double v) { item->SetProp(key, Variant(v)); };
    switch (step->Effect()) {
    // The three automatic corrections share one name and have no strength to store; the flag that
    // is present tells which of them is meant.
    case efAutoColorCorrection:
        SetNames(item, "AutoEffects", "AUTO");
        item->SetProp("AutoColor", Flag(true));
        break;
    case efAutoLevels:
        SetNames(item, "AutoEffects", "AUTO");
        item->SetProp("AutoLevels", Flag(true));
        break;
    case efEnhContrast:
        SetNames(item, "AutoEffects", "AUTO");
        item->SetProp("AutoContrast", Flag(true));
        break;
    // The kinds from here to efHighlightShadow all write the name Luminance, so the child key
    // alone tells them apart, and that key is what FindInRecipe asks for.
    case efBrightness:
        SetNames(item, "Luminance", "LUMINANCE");
        value("Brightness", step->EffectValue());
        break;
    case efContrast:
        SetNames(item, "Luminance", "LUMINANCE");
        value("Contrast", step->EffectValue());
        break;
    case efFillFlash:
        SetNames(item, "Luminance", "LUMINANCE");
        value("FillFlash", step->EffectValue());
        break;
    case efDynamicRange:
        SetNames(item, "Luminance", "LUMINANCE");
        value("DynamicRange", step->EffectValue());
        break;
    case efClarity:
        SetNames(item, "Luminance", "LUMINANCE");
        value("Clarity", step->EffectValue());
        break;
    case efExposure:
        SetNames(item, "Luminance", "LUMINANCE");
        value("Exposure", step->EffectValue());
        value("ExposureBrightness", step->EffectValue2());
        break;
    // Which numbered value goes under which key is part of the stored format: Shadows is the first
    // and Blacks the fifth. Swapping two would exchange the settings of recipes already saved.
    case efHighlightShadow:
        SetNames(item, "Luminance", "LUMINANCE");
        value("Shadows", step->EffectValue());
        value("Mids", step->EffectValue2());
        value("Highlights", step->EffectValue3());
        value("Whites", step->EffectValue4());
        value("Blacks", step->EffectValue5());
        break;
    case efSaturate:
        SetNames(item, "Colors", "COLORS");
        value("Saturation", step->EffectValue());
        break;
    case efHue:
        SetNames(item, "Colors", "COLORS");
        value("Hue", step->EffectValue());
        break;
    case efHSL:
        SetNames(item, "Colors", "COLORS");
        value("HSLHue", step->EffectValue());
        value("HSLSat", step->EffectValue2());
        value("HSLLum", step->EffectValue3());
        break;
    case efWhiteBalance:
        SetNames(item, "Colors", "COLORS");
        value("Temperature", step->EffectValue());
        value("Tint", step->EffectValue2());
        value("WhitePoint", step->EffectValue3());
        break;
    // Shares the name Colors with the kinds above, while efDuotone writes the same three children
    // under a name of its own.
    case efColorCorrection:
        SetNames(item, "Colors", "COLORS");
        Levels(step, item);
        break;
    case efDuotone:
        SetNames(item, "Duotone", "DUOTONE");
        Levels(step, item);
        break;
    case efColorFilter:
        SetNames(item, "ColorFilter", "COLOR FILTER");
        value("Level", step->EffectValue());
        // Text here, whereas the FilterColor child of efBW is a double, so a reader must know the
        // item's name before it interprets this key.
        item->SetProp("FilterColor", Variant(step->EffectStrValue()));
        // This value and the next go in as the step holds them, not through Flag; a true Mono
        // reads back as "True" and not as "1".
        item->SetProp("Mono", Variant(step->EffectBoolValue()));
        item->SetProp("PSMode", Variant(step->EffectBoolValue2()));
        break;
    case efBW:
        SetNames(item, "BW", "B/W");
        value("Filter", step->EffectValue());
        value("FilterColor", step->EffectValue2());
        value("GrayScale", step->EffectValue3());
        value("FilmGrain", step->EffectValue4());
        break;
    case efGray:
        SetNames(item, "GrayScale", "GRAYSCALE");
        value("OpacityScale", step->EffectValue());
        break;
    case efSepia:
        SetNames(item, "Sepia", "SEPIA");
        value("Percent", step->EffectValue());
        value("Temperature", step->EffectValue2());
        break;
    case efGlamour:
        SetNames(item, "Glamour", "GLAMOUR");
        value("Percent", step->EffectValue());
        value("SoftFocus", step->EffectValue2());
        value("Saturation", step->EffectValue3());
        value("MaskValue", step->EffectValue4());
        break;
    case efSharpen:
        SetNames(item, "Sharpness", "SHARPNESS");
        value("Sharpen", step->EffectValue());
        break;
    case efDynamicSharpen:
        SetNames(item, "Sharpness", "SHARPNESS");
        value("DynaSharpen", step->EffectValue());
        break;
    case efSmooth:
        SetNames(item, "Sharpness", "SHARPNESS");
        value("Smooth", step->EffectValue());
        break;
    case efGaussianBlur:
        SetNames(item, "Sharpness", "SHARPNESS");
        // Stored at five times the step's value: 2.5 is written as 12.5, so whoever turns Blur
        // back into a step value has to divide by 5.
        value("Blur", 5 * step->EffectValue());
        break;
    case efEnrichShadow:
        SetNames(item, "Filter", "EFFECTS");
        value("Enrich", step->EffectValue());
        break;
    case efHighKey:
        SetNames(item, "Filter", "EFFECTS");
        value("High", step->EffectValue());
        break;
    case efEmboss:
        SetNames(item, "Filter", "EFFECTS");
        item->SetProp("Emboss", Flag(true));
        break;
    case efNegative:
        SetNames(item, "Filter", "EFFECTS");
        item->SetProp("Negative", Flag(true));
        break;
    // The caption is the one the Filter kinds use, but the name differs, so a search by name keeps
    // this kind apart from them.
    case efPolarize:
        SetNames(item, "Polarize", "EFFECTS");
        value("Value", step->EffectValue());
        break;
    case efFlipHorizontal:
        SetNames(item, "Flip", "FLIP");
        item->SetProp("FlipHorizontal", Flag(true));
        break;
    case efFlipVertical:
        SetNames(item, "Flip", "FLIP");
        item->SetProp("FlipVertical", Flag(true));
        break;
    // Both kinds have the same children and differ in their names alone; as the search goes by
    // name, a Rotate item is not taken for a Straighten one.
    case efRotateFree:
    case efStraighten:
        if (step->Effect() == efRotateFree)
            SetNames(item, "Rotate", "ROTATE");
        else
            SetNames(item, "Straighten", "STRAIGHTEN");
        value("Angle", step->EffectValue());
        item->SetProp("Crop", Flag(step->EffectBoolValue()));
        // The colour is stored as a signed 32-bit number: 0xFF00FF becomes 16711935.
        item->SetProp("BackgroundColor", Variant(int32_t(step->Color())));
        break;
    case efCrop:
        SetNames(item, "Crop", "CROP");
        value("Left", step->EffectFloatRectLeft());
        value("Top", step->EffectFloatRectTop());
        value("Right", step->EffectFloatRectRight());
        value("Bottom", step->EffectFloatRectBottom());
        value("CropAngle", step->EffectValue());
        value("CropRotateMethod", step->EffectValue2());
        break;
    case efResizeRelative:
    case efResize:
        // The settings object's store empties the item first: no "Opacity" or "BlendMode" remain.
        item->LoadFromObject(step->ResizeSettings());
        // Names and factors are written after the load, because the load would drop children set
        // before it. The fixed kind has no factors; for the relative kind, values of 0.5 and 0.25
        // become WidthFactor and HeightFactor beside the settings' own properties.
        if (step->Effect() == efResize) {
            SetNames(item, "ResizeFixed", "FIXED RESIZE");
        } else {
            SetNames(item, "Resize", "RESIZE");
            value("WidthFactor", step->EffectValue());
            value("HeightFactor", step->EffectValue2());
        }
        break;
    // Unlike the resize kinds this one does not empty the item, so Opacity and BlendMode stay in
    // it.
    case efCanvasSizeRelative:
        SetNames(item, "CanvasSize", "CANVAS SIZE");
        value("WidthFactor", step->EffectValue());
        value("HeightFactor", step->EffectValue2());
        item->SetProp("Color", Variant(int32_t(step->Color())));
        item->SetProp("WindDirection", Variant(int32_t(step->WindDirection())));
        // A step without resize settings counts as not proportional, and the flag is still
        // written, as 0.
        item->SetProp("Proportional", Flag(step->ResizeSettings() && step->ResizeSettings()->Proportional()));
        break;
    case efTones: {
        static const char* const channels[4] = {"RGB", "Red", "Green", "Blue"};
        SetNames(item, "ToneCurve", "TONES");
        value("Temperature", step->EffectValue());
        CurveBlock(step, item, channels);
        break;
    }
    // The same block as for efTones under other channel names. The stored numbers are 0 to 3 in
    // both, so number 0 means RGB in a ToneCurve item and HSL in a HueMixer item.
    case efHueMixer: {
        static const char* const channels[4] = {"HSL", "Hue", "Sat", "Lum"};
        SetNames(item, "HueMixer", "HUE MIXER");
        CurveBlock(step, item, channels);
        break;
    }
    case efSpotHealing: {
        SetNames(item, "SpotHealing", "HEALING");
        auto model = MakeOwned<TcvPathModel>();
        // Without a path the model is written as it was constructed. PathStream is set either way,
        // which matters because FindInRecipe recognises the kind by that child.
        if (step->EffectPath()) model->SetPath(step->EffectPath());
        auto stream = MakeOwned<TMemoryStream>();
        model->ToStream(stream.get(), false);
        item->SetProp("PathStream", Variant(StreamText(stream.get())));
        break;
    }
    case efRedEye: {
        SetNames(item, "RedEyes", "RED EYES");
        auto stream = MakeOwned<TMemoryStream>();
        // Without settings the stream stays empty, but RedEyesStream is still set, so the item can
        // be found by it.
        if (step->EffectSettings()) step->EffectSettings()->SaveToStream(stream.get());
        item->SetProp("RedEyesStream", Variant(StreamText(stream.get())));
        break;
    }
    case efCaption: {
        SetNames(item, "Captions", "CAPTION TITLES");
        // The model writes copies of the design's captions; the step's own list stays where it is.
        item->SetProp("CaptionsStream", StreamValue([step](TMemoryStream* stream) {
                          auto model = MakeOwned<TImageCaptionModel>();
                          model->SetCaptions(EffectFrameDesignOf(step)->Captions());
                          model->ToStream(stream, false);
                      }));
        break;
    }
    case efTitle:
        SetNames(item, "Title", "IMAGE TITLES");
        item->SetProp("TitleStream",
                      StreamValue([step](TMemoryStream* stream) { EffectTitleOf(step)->SaveToStream(stream); }));
        break;
    case efFrame:
        SetNames(item, "Frame", "FRAME");
        item->SetProp("FrameStream", StreamValue([step](TMemoryStream* stream) {
                          auto model = MakeOwned<TFrameDesignModel>();
                          // Clearing first makes sure the stream holds one design, the step's,
                          // whatever a new model starts with.
                          model->FrameDesigns()->Clear();
                          model->FrameDesigns()->Add()->Assign(EffectFrameDesignOf(step));
                          model->ToStream(stream, false);
                      }));
        break;
    // The watermarks lie in the step's frame design, the object that efCaption and efFrame read as
    // well; each kind writes the part it needs under its own key.
    case efWatermark:
        SetNames(item, "Watermarks", "WATERMARKS");
        item->SetProp("WatermarksStream", StreamValue([step](TMemoryStream* stream) {
                          auto model = MakeOwned<TImageWatermarkModel>();
                          model->SetWatermarks(EffectFrameDesignOf(step)->Watermarks());
                          model->ToStream(stream, false);
                      }));
        break;
    // EffectRecipeOf raises EClassNotFound for a step that holds no registered recipe. The names
    // are already set by then, RecipeStream is not. FindInRecipe can raise the same way, since it
    // stores the step too.
    case efRecipe:
        SetNames(item, "Recipe", "Stored Recipe");
        item->SetProp("RecipeStream",
                      StreamValue([step](TMemoryStream* stream) { EffectRecipeOf(step)->SaveToStream(stream); }));
        break;
    case efRecipeFile:
        // SetNames is bypassed because the caption is put together: the word "Recipe" is
        // translated and the file's title added as it is, so "/r/Evening.cvrcp" gives "Recipe
        // Evening" in English.
        item->SetAttr("Name", Variant(std::string("RecipeFile")));
        item->SetAttr("FriendlyName",
                      Variant(TranslateText("Recipe") + " " + FileTitle(step->EffectWideStrValue())));
        item->SetProp("FileName", Variant(step->EffectWideStrValue()));
        break;
    default:
        // Kinds without an item form of their own write only opacity and blend mode.
        break;
    }
}

TRecipeItem* FindInRecipe(TEffectObject* step, TRecipe* recipe) {
    if (!step || !recipe) return nullptr;
    std::string name;
    {
        // Storing into a probe keeps the names in one place, the store's switch. The price is a
        // full store for each search, Base64 streams included. The probe is freed before the
        // recipe is searched.
        auto probe = MakeOwned<TRecipeItem>();
        StoreToRecipeItem(step, probe.get());
        name = VarToStr(probe->GetAttr("Name"));
    }
    // Later items of the same name are not looked at. If the first Colors item holds Saturation
    // and a second one HSLHue, a search for efHSL ends with nullptr.
    TRecipeItem* item = recipe->FindStep(name);
    if (!item) return nullptr;
    // Presence counts, not the value: a child that holds 0 still marks its kind.
    auto has = [item](const char* child) { return item->FindProp(child) != nullptr; };
    switch (step->Effect()) {
    case efAutoColorCorrection: return has("AutoColor") ? item : nullptr;
    case efAutoLevels: return has("AutoLevels") ? item : nullptr;
    case efEnhContrast: return has("AutoContrast") ? item : nullptr;
    case efBrightness: return has("Brightness") ? item : nullptr;
    case efContrast: return has("Contrast") ? item : nullptr;
    case efFillFlash: return has("FillFlash") ? item : nullptr;
    case efDynamicRange: return has("DynamicRange") ? item : nullptr;
    case efClarity: return has("Clarity") ? item : nullptr;
    case efExposure: return has("Exposure") ? item : nullptr;
    case efHighlightShadow: return has("Shadows") ? item : nullptr;
    case efSaturate: return has("Saturation") ? item : nullptr;
    case efHue: return has("Hue") ? item : nullptr;
    case efHSL: return has("HSLHue") ? item : nullptr;
    case efWhiteBalance: return has("Temperature") ? item : nullptr;
    // One of the three levels is enough, though the store writes them all, so an item with a
    // single level is found too.
    case efColorCorrection:
    case efDuotone: return has("Red") || has("Green") || has("Blue") ? item : nullptr;
    case efColorFilter: return has("FilterColor") ? item : nullptr;
    case efBW: return has("Filter") ? item : nullptr;
    // Both kinds look for Percent; the name matched above is what keeps sepia and glamour apart.
    case efSepia:
    case efGlamour: return has("Percent") ? item : nullptr;
    case efSharpen: return has("Sharpen") ? item : nullptr;
    case efDynamicSharpen: return has("DynaSharpen") ? item : nullptr;
    case efSmooth: return has("Smooth") ? item : nullptr;
    case efGaussianBlur: return has("Blur") ? item : nullptr;
    case efEnrichShadow: return has("Enrich") ? item : nullptr;
    case efHighKey: return has("High") ? item : nullptr;
    case efEmboss: return has("Emboss") ? item : nullptr;
    case efNegative: return has("Negative") ? item : nullptr;
    case efFlipHorizontal: return has("FlipHorizontal") ? item : nullptr;
    case efFlipVertical: return has("FlipVertical") ? item : nullptr;
    case efRotateFree:
    case efStraighten: return has("Angle") ? item : nullptr;
    case efCrop: return has("Left") ? item : nullptr;
    case efResizeRelative:
    case efCanvasSizeRelative: return has("WidthFactor") ? item : nullptr;
    case efTones: return has("Temperature") ? item : nullptr;
    case efCaption: return has("CaptionsStream") ? item : nullptr;
    case efTitle: return has("TitleStream") ? item : nullptr;
    case efFrame: return has("FrameStream") ? item : nullptr;
    case efWatermark: return has("WatermarksStream") ? item : nullptr;
    case efSpotHealing: return has("PathStream") ? item : nullptr;
    case efRedEye: return has("RedEyesStream") ? item : nullptr;
    case efRecipe: return has("RecipeStream") ? item : nullptr;
    case efRecipeFile: return has("FileName") ? item : nullptr;
    // The name alone decides here: ResizeFixed and HueMixer are each written by a single kind, so
    // no child is needed to tell kinds apart.
    case efResize:
    case efHueMixer: return item;
    // Kinds without a case end here whatever the name search gave; efGamma, which writes no name,
    // is one of them.
    default: return nullptr;
    }
}

bool ExistsInRecipe(TEffectObject* step, TRecipe* recipe) { return FindInRecipe(step, recipe) != nullptr; }

} // namespace zf

// A batch's steps from a recipe's named items ("Light", "Colors", "Crop" ...): one item may become one step,
// several or none, by its name and values.

#include <functional>
#include <string>
#include <utility>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/image_title.h"
#include "effects/overlays/step_overlays.h"
#include "effects/overlays/watermark.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/step_recipe.h"
#include "effects/resize_settings.h"
#include "helpers/base64.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "layout/collage/image_caption.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

namespace {

// Stands for a missing property in IsSet. A property that really holds -999 therefore counts as
// missing too.
constexpr double NotSet = -999;

// One recipe item read by the table's rules.
struct TRecipeReader {
    // Borrowed from the recipe for one turn of the loop in LoadFromRecipe; the methods use it
    // without a null check.
    TRecipeItem* Item;

    bool Has(const char* name) const { return Item->FindProp(name) != nullptr; }
    Variant Value(const char* name) const { return Item->GetProp(name); }
    // The fallback applies only when the property is missing; one that is present is converted,
    // whatever it holds.
    double Number(const char* name, double fallback) const {
        return Has(name) ? Value(name).AsDouble() : fallback;
    }
    int32_t Integer(const char* name, int32_t fallback) const {
        return Has(name) ? Value(name).AsInteger() : fallback;
    }
    std::string Text(const char* name, const std::string& fallback = "") const {
        return Has(name) ? VarToStr(Value(name)) : fallback;
    }
    // True only for exactly 1, so a missing property and any other number both mean off.
    bool Is1(const char* name) const { return Has(name) && Value(name).AsDouble() == 1; }
    // Unlike Positive and NotZero, this accepts 0: a property set to 0 is set.
    bool IsSet(const char* name) const { return Number(name, NotSet) != NotSet; }
    bool Positive(const char* name) const { return Number(name, 0) > 0; }
    bool NotZero(const char* name) const { return Number(name, 0) != 0; }
};

// The decoded Base64 text of a stream value, rewound.
Owned<TMemoryStream> DecodedStream(const std::string& text) {
    auto stream = MakeOwned<TMemoryStream>();
    Base64DecodeStream(text, stream.get(), true);
    // Decoding leaves the position behind the data just written, while the readers need to start
    // at the beginning.
    stream->SetPosition(0);
    return stream;
}

// A model of class T read from the Base64 text of its component stream, after the stream is checked to hold
// nothing but such a model.
template <class T>
Owned<T> ReadModel(const std::string& text) {
    auto stream = DecodedStream(text);
    // The class name in the stream is checked before a model is created or anything is read into
    // it.
    CheckModelStream(stream.get(), T::StaticClass()->ClassName);
    auto model = MakeOwned<T>();
    model->FromStream(stream.get(), false);
    return model;
}

// Empties list and fills it from the list of a model read from text; an empty text changes nothing.
template <class Model, class List>
void ReplaceFromModel(const std::string& text, List* list, List* (Model::*modelList)() const) {
    // The caller has already added its step by now, so an empty text still leaves a step in the
    // batch, with its list as created.
    if (text.empty()) return;
    // Read completely before the list is cleared, so an exception while reading leaves the old
    // entries in place.
    auto model = ReadModel<Model>(text);
    list->Clear();
    list->Assign((model.get()->*modelList)());
}

// Fills the step's curves from the item's child elements: the value of a child is its channel
// number and its own children are the X and Y points. The channels in use come from the flags; if
// no flag is 1, they are the channels named by the children. With no flags and children 0 and 2,
// channels 0 and 2 are switched on.
void CurveBlock(TEffectObject* step, const TRecipeReader& r, const char* const (&flags)[4]) {
    TToneCurve* curve = step->EffectToneCurve();
    curve->Clear();
    TToneCurveChannels channels;
    for (int k = 0; k < 4; ++k)
        if (r.Is1(flags[k])) channels.Include(static_cast<TToneCurveChannel>(k));
    // Taken before the loop, because the loop itself adds channels. Asking Empty() inside it would
    // let only the first child's channel in.
    const bool noFlags = channels.Empty();
    for (int c = 0; c < r.Item->Count(); ++c) {
        TcvElement* child = r.Item->Elements()->Items(c);
        const int channel = child->Value().AsInteger();
        // Only 0 to 3 are members of the channel set, so other numbers are kept out of the cast.
        if (noFlags && channel >= 0 && channel <= 3) channels.Include(static_cast<TToneCurveChannel>(channel));
        TToneCurve* target = curve->ChannelCurve(channel);
        for (int p = 0; p < child->Count(); ++p) {
            TcvElement* point = child->Elements()->Items(p);
            target->AddPoint(point->GetProp("X").AsInteger(), point->GetProp("Y").AsInteger());
        }
    }
    // Set after the loop, when the channels of all children are known; an item without children
    // still gets the channels of its flags.
    curve->SetChannels(channels);
}

// Adds its three entries without emptying the list first, so a branch that wants nothing else in
// it clears it beforehand, as the one for "Duotone" does.
void ThreeColors(TEffectObject* step, const TRecipeReader& r) {
    step->AutoLevelColors()->AddColor(alcRed, r.Integer("Red", 0));
    step->AutoLevelColors()->AddColor(alcGreen, r.Integer("Green", 0));
    step->AutoLevelColors()->AddColor(alcBlue, r.Integer("Blue", 0));
}

// Shared by the items "WhiteBalance" and "Colors", so both use the same fallbacks and the same
// order of value slots.
void WhiteBalance(TEffectObject* s, const TRecipeReader& r) {
    s->SetEffectValue(r.Number("Temperature", 6500));
    s->SetEffectValue2(r.Number("Tint", 0));
    s->SetEffectValue3(r.Number("WhitePoint", 5504));
}

// The slots are fixed by position: shadows, mids, highlights, whites and blacks go to values one
// to five. "HighShadow" and "Luminance" both come through here.
void HighlightShadow(TEffectObject* s, const TRecipeReader& r) {
    s->SetEffectValue(r.Number("Shadows", 0));
    s->SetEffectValue2(r.Number("Mids", 0));
    s->SetEffectValue3(r.Number("Highlights", 0));
    s->SetEffectValue4(r.Number("Whites", 0));
    s->SetEffectValue5(r.Number("Blacks", 0));
}

void HSL(TEffectObject* s, const TRecipeReader& r) {
    s->SetEffectValue(r.Number("HSLHue", 0));
    s->SetEffectValue2(r.Number("HSLSat", 0));
    s->SetEffectValue3(r.Number("HSLLum", 0));
}

void Rotation(TEffectObject* s, const TRecipeReader& r) {
    s->SetEffectValue(r.Number("Angle", 0));
    // The colour is read as a signed 32-bit number and the cast keeps its bits, so -1 becomes
    // 0xFFFFFFFF.
    s->SetColor(uint32_t(r.Integer("BackgroundColor", 0)));
    s->SetEffectBoolValue(r.Is1("Crop"));
}

} // namespace

// Goes through the items in order and appends the steps each one calls for to FEffects, without
// emptying it first. The item's name picks a branch; a name that matches none adds nothing. Steps
// of one item follow each other in the order of the calls in its branch, so moving those calls
// changes the order of the steps.
void TBatchEffectProcessor::LoadFromRecipe(TRecipe* recipe) {
    // Set before the null check, so it holds even when there is no recipe.
    FIgnoreRights = true;
    if (!recipe) return;
    for (int index = 0; index < recipe->Count(); ++index) {
        TRecipeItem* item = recipe->Items(index);
        const TRecipeReader r{item};
        // Opacity and blend mode are read once per item and given to all the steps made from it; a
        // missing opacity becomes 255 and a missing blend mode 1.
        const uint32_t opacity = uint32_t(r.Integer("Opacity", 255));
        const auto blend = static_cast<TvxBlendMode>(r.Integer("BlendMode", 1));
        const std::string name = VarToStr(item->GetAttr("Name"));
        // A disabled item, or any item of a disabled recipe, still produces its steps; they are
        // only marked as disabled.
        const bool enabled = item->Enabled() && recipe->Enabled();
        // All steps of this method are created here, which is what gives them the shared settings.
        // The returned pointer is for setting further values; nothing in this method frees it.
        auto add = [&](TEffect kind) {
            TEffectObject* step = FEffects->AddEffect(kind);
            step->SetEnabled(enabled);
            step->SetOpacity(opacity);
            step->SetBlendMode(blend);
            return step;
        };
        // For the common case of a step whose first value is a single property. It returns the
        // step, so that a call can go on with the second value.
        auto value = [&](TEffect kind, const char* key, double fallback = 0) {
            TEffectObject* step = add(kind);
            step->SetEffectValue(r.Number(key, fallback));
            return step;
        };
        auto is = [&](const char* rowName) { return SameText(name, rowName); };

        if (is("Light")) {
            // Adds all six steps even if a property is missing, with 0 as its value. "Luminance"
            // below adds steps only for properties that are set.
            value(efBrightness, "Brightness");
            value(efContrast, "Contrast");
            value(efSaturate, "Saturation");
            value(efClarity, "Clarity");
            value(efExposure, "Exposure")->SetEffectValue2(r.Number("ExposureBrightness", 0));
            value(efFillFlash, "FillFlash");
        } else if (is("Duotone")) {
            TEffectObject* s = add(efDuotone);
            // Emptied first, so that the three colours added next are the only entries.
            s->AutoLevelColors()->Clear();
            ThreeColors(s, r);
        } else if (is("Sepia")) {
            value(efSepia, "Percent")->SetEffectValue2(r.Number("Temperature", 7000));
        } else if (is("BW")) {
            TEffectObject* s = value(efBW, "Filter");
            s->SetEffectValue2(r.Number("FilterColor", 255));
            s->SetEffectValue3(r.Number("GrayScale", 0));
            s->SetEffectValue4(r.Number("FilmGrain", 0));
        } else if (is("GRAYSCALE")) {
            value(efGray, "OpacityScale");
        } else if (is("Glamour")) {
            TEffectObject* s = value(efGlamour, "Percent");
            s->SetEffectValue2(r.Number("SoftFocus", 0));
            s->SetEffectValue3(r.Number("Saturation", 0));
            s->SetEffectValue4(r.Number("MaskValue", 0));
        } else if (is("AutoEffects")) {
            if (r.Is1("AutoLevels")) add(efAutoLevels);
            if (r.Is1("AutoContrast")) add(efEnhContrast);
            if (r.Is1("AutoColor")) {
                TEffectObject* s = add(efAutoColorCorrection);
                // The strength and colour are fixed here; the recipe only switches the step on.
                s->SetEffectValue(25.0);
                s->SetColor(0xFFFFFFFF);
            }
        } else if (is("HighShadow")) {
            HighlightShadow(add(efHighlightShadow), r);
        } else if (is("WhiteBalance")) {
            WhiteBalance(add(efWhiteBalance), r);
        } else if (is("ToneCurve")) {
            // The order must follow the channel numbers 0 to 3, because CurveBlock turns the index
            // of a flag into the channel.
            static const char* const flags[4] = {"UseChannelRGB", "UseChannelRed", "UseChannelGreen", "UseChannelBlue"};
            TEffectObject* s = value(efTones, "Temperature", 5003);
            CurveBlock(s, r, flags);
        } else if (is("HueMixer")) {
            static const char* const flags[4] = {"UseChannelHSL", "UseChannelHue", "UseChannelSat", "UseChannelLum"};
            CurveBlock(add(efHueMixer), r, flags);
        } else if (is("ColorBalance")) {
            ThreeColors(add(efColorCorrection), r);
        } else if (is("ColorFilter")) {
            TEffectObject* s = value(efColorFilter, "Level");
            s->SetEffectStrValue(r.Text("FilterColor", "#FFFFFFFF"));
            s->SetEffectBoolValue(r.Has("Mono") ? r.Value("Mono").AsBoolean() : false);
            // The two switches differ when missing: Mono is then off, PSMode on.
            s->SetEffectBoolValue2(r.Has("PSMode") ? r.Value("PSMode").AsBoolean() : true);
        } else if (is("Hue")) {
            value(efHue, "Hue");
        } else if (is("HSL")) {
            HSL(add(efHSL), r);
        } else if (is("Saturation")) {
            value(efSaturate, "Percent");
        } else if (is("Exposure")) {
            value(efExposure, "Level")->SetEffectValue2(r.Number("ExposureBrightness", 0));
        } else if (is("Clarity")) {
            value(efClarity, "Level");
        } else if (is("DynamicRange")) {
            value(efDynamicRange, "Level");
        } else if (is("Filter")) {
            // High and Enrich are percentages brought to the range 0 to 255, so 20 becomes 51.
            // Both steps are added even at 0, while the two below need their switch to be 1.
            add(efHighKey)->SetEffectValue(MulDiv(r.Integer("High", 0), 255, 100));
            add(efEnrichShadow)->SetEffectValue(MulDiv(r.Integer("Enrich", 0), 255, 100));
            if (r.Is1("Emboss")) add(efEmboss);
            if (r.Is1("Negative")) add(efNegative);
        } else if (is("Sharpness")) {
            // A missing, zero or negative value adds no step, so one item gives between none and
            // four steps.
            if (r.Positive("Sharpen")) value(efSharpen, "Sharpen");
            if (r.Positive("DynaSharpen")) value(efDynamicSharpen, "DynaSharpen");
            if (r.Positive("Smooth")) value(efSmooth, "Smooth");
            // The blur is stored at five times the value the step takes, so 10 becomes 2.
            if (r.Positive("Blur")) add(efGaussianBlur)->SetEffectValue(r.Number("Blur", 0) / 5);
        } else if (is("Crop")) {
            TEffectObject* s = value(efCrop, "CropAngle");
            s->SetEffectFloatRectLeft(float(r.Number("Left", 0)));
            s->SetEffectFloatRectTop(float(r.Number("Top", 0)));
            s->SetEffectFloatRectRight(float(r.Number("Right", 0)));
            s->SetEffectFloatRectBottom(float(r.Number("Bottom", 0)));
        } else if (is("Polarize")) {
            value(efPolarize, "Value");
        } else if (is("RecipeFile")) {
            add(efRecipeFile)->SetEffectWideStrValue(r.Text("FileName"));
        } else if (is("CanvasSize")) {
            // A missing factor becomes 1 rather than 0, here and for "Resize", since the size is
            // relative.
            TEffectObject* s = value(efCanvasSizeRelative, "WidthFactor", 1);
            s->SetEffectValue2(r.Number("HeightFactor", 1));
            s->SetColor(uint32_t(r.Integer("Color", 0xFFFFFF)));
            s->SetWindDirection(static_cast<TWindDirection>(r.Integer("WindDirection", 0)));
            s->ResizeSettings()->SetProportional(r.Is1("Proportional"));
        } else if (is("Resize")) {
            TEffectObject* s = add(efResizeRelative);
            // The item's properties go into the step's resize settings, while the two factors are
            // kept in the step's own values.
            item->SaveToObject(s->ResizeSettings());
            s->SetEffectValue(r.Number("WidthFactor", 1));
            s->SetEffectValue2(r.Number("HeightFactor", 1));
        } else if (is("ResizeFixed")) {
            item->SaveToObject(add(efResize)->ResizeSettings());
        } else if (is("SpotHealing")) {
            TEffectObject* s = add(efSpotHealing);
            const std::string text = r.Text("PathStream");
            // Without a path text the step is still added and keeps the path it was created with.
            if (!text.empty()) {
                auto stream = DecodedStream(text);
                CheckModelStream(stream.get(), TcvPathModel::StaticClass()->ClassName);
                auto model = MakeOwned<TcvPathModel>();
                model->FromStream(stream.get(), false);
                s->SetEffectPath(model->Path());
            }
        } else if (is("RedEyes")) {
            TEffectObject* s = add(efRedEye);
            const std::string text = r.Text("RedEyesStream");
            if (!text.empty()) {
                auto stream = DecodedStream(text);
                // The data is read into a plain element instead of a model class, so the expected
                // class name is given here directly and ReadModel is not used.
                CheckModelStream(stream.get(), "TXOMObjectStreamer");
                // Read apart first, so that a stream that does not read leaves the step's settings as they were.
                auto areas = MakeOwned<TcvElement>();
                areas->LoadFromStream(stream.get());
                s->EffectSettings()->Clear();
                s->EffectSettings()->Assign(areas.get());
            }
        } else if (is("Rotate")) {
            if (r.Is1("FlipHorizontal")) add(efFlipHorizontal);
            if (r.Is1("FlipVertical")) add(efFlipVertical);
            // The flips are added before the rotation, and the order matters: mirroring and then
            // turning by 30 degrees is not the same as turning first. With an angle of 0 no
            // rotation step is added, even if a background colour or Crop is given.
            if (r.NotZero("Angle")) Rotation(add(efRotateFree), r);
        } else if (is("Straighten")) {
            if (r.NotZero("Angle")) Rotation(add(efStraighten), r);
        } else if (is("Luminance")) {
            // Tested with IsSet, so a brightness of 0 still adds its step and only a missing
            // property leaves it out.
            if (r.IsSet("Brightness")) value(efBrightness, "Brightness");
            if (r.IsSet("Contrast")) value(efContrast, "Contrast");
            if (r.IsSet("Exposure")) value(efExposure, "Exposure")->SetEffectValue2(r.Number("ExposureBrightness", 0));
            if (r.IsSet("Clarity")) value(efClarity, "Clarity");
            if (r.IsSet("FillFlash")) value(efFillFlash, "FillFlash");
            if (r.IsSet("DynamicRange")) value(efDynamicRange, "DynamicRange");
            // Shadows alone decides whether this step is added; the other four values are read
            // only then.
            if (r.IsSet("Shadows")) HighlightShadow(add(efHighlightShadow), r);
        } else if (is("Colors")) {
            // One property decides for each group: Temperature for the white balance, Red for the
            // three colours and HSLHue for the HSL step.
            if (r.IsSet("Temperature")) WhiteBalance(add(efWhiteBalance), r);
            if (r.IsSet("Red")) ThreeColors(add(efColorCorrection), r);
            if (r.IsSet("Saturation")) value(efSaturate, "Saturation");
            if (r.IsSet("Hue")) value(efHue, "Hue");
            if (r.IsSet("HSLHue")) HSL(add(efHSL), r);
        } else if (is("Flip")) {
            if (r.Is1("FlipHorizontal")) add(efFlipHorizontal);
            if (r.Is1("FlipVertical")) add(efFlipVertical);
        } else if (is("Recipe")) {
            TEffectObject* s = add(efRecipe);
            // The recipe's own reader refuses a stream that is not a recipe file's and keeps its steps then.
            if (const std::string text = r.Text("RecipeStream"); !text.empty())
                EffectRecipeOf(s)->LoadFromStream(DecodedStream(text).get());
        } else if (is("Captions")) {
            // The step is added while the arguments are worked out, before the text is decoded, so
            // it is already in the batch if reading the stream throws.
            ReplaceFromModel(r.Text("CaptionsStream"), EffectFrameDesignOf(add(efCaption))->Captions(),
                             &TImageCaptionModel::Captions);
        } else if (is("Watermarks")) {
            ReplaceFromModel(r.Text("WatermarksStream"), EffectFrameDesignOf(add(efWatermark))->Watermarks(),
                             &TImageWatermarkModel::Watermarks);
        } else if (is("Frame")) {
            TEffectObject* s = add(efFrame);
            if (const std::string text = r.Text("FrameStream"); !text.empty()) {
                auto model = ReadModel<TFrameDesignModel>(text);
                // A stream without a design keeps the step's own empty one.
                if (model->FrameDesigns()->Count() > 0) EffectFrameDesignOf(s)->Assign(model->FrameDesigns()->Items(0));
            }
        } else if (is("Title")) {
            TEffectObject* s = add(efTitle);
            if (const std::string text = r.Text("TitleStream"); !text.empty()) {
                auto stream = DecodedStream(text);
                CheckModelStream(stream.get(), "TXOMObjectStreamer");
                // Read apart first, so that a stream that does not read leaves the step's title as it was.
                auto title = MakeOwned<TImageTitle>();
                title->LoadFromStream(stream.get());
                // Reached only after the whole title has been read; with an empty text the step
                // keeps the title it was created with.
                EffectTitleOf(s)->Assign(title.get());
            }
        }
    }
}

} // namespace zf

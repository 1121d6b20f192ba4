#pragma once
// TEffectObject: one editing step, an effect kind with every parameter a kind may need, its own opacity and
// blend mode, and the settings objects of the kinds that need more than numbers. TEffectObjects: an ordered
// list of steps (a batch's effects, the catalogue of steps, a script's steps).

#include <string>

#include "effects/effect_kinds.h"
#include "layout/graphics/drop_shadow.h"
#include "model/model_base.h"
#include "rtl/object_link.h"
#include "rtl/point_rect.h"
#include "vector/core/blend_modes.h"
#include "vector/core/types.h"

namespace zf {

class TAutoLevelColorValues;
class TcvElement;
class TcvPath;
class TICSSettings;
class TImageDetail;
class TImageItem;
class TRedateSettings;
class TRenameSettings;
class TResizeSettings;
class TSaveSettings;
class TToneCurve;

// The no-colour value of colour parameters.
inline constexpr uint32_t EffectNoColor = 0x1FFFFFFF;

// A step's title, frame design and recipe are of classes that live above this folder (a frame layer owns a
// step of its own); a step makes them by these registered class names. A step made while a class is not
// registered holds none of it, and everything that needs it raises instead of passing it over.
inline constexpr char EffectTitleClassName[] = "TImageTitle";
inline constexpr char EffectFrameDesignClassName[] = "TFrameDesign";
inline constexpr char EffectRecipeClassName[] = "TRecipe";

class TEffectObject : public TCVAObject {
    ZF_CLASS(TEffectObject, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    // The defaults, and the owned settings objects with their fixed identities.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TEffect Effect() const { return FEffect; }
    // Stores the kind; ImageEffect then tells whether it is an adjustment.
    void SetEffect(TEffect value);
    bool ImageEffect() const { return FImageEffect; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The translated caption of the kind.
    std::string _EffectName() const;
    // Whether the step needs the picture's pixels (item may be nullptr): not for the quick rotations,
    // scripts and the file and metadata commands; a lossless right-angle turn not for a JPEG.
    virtual bool NeedsLoading(TImageItem* item) const;

#define ZF_STEP_VALUE(type, name) \
    type name() const { return F##name; } \
    void Set##name(type v) { F##name = v; }
    ZF_STEP_VALUE(double, EffectValue)
    ZF_STEP_VALUE(double, EffectValue2)
    ZF_STEP_VALUE(double, EffectValue3)
    ZF_STEP_VALUE(double, EffectValue4)
    ZF_STEP_VALUE(double, EffectValue5)
    ZF_STEP_VALUE(bool, EffectBoolValue)
    ZF_STEP_VALUE(bool, EffectBoolValue2)
    ZF_STEP_VALUE(const std::string&, EffectStrValue)
    ZF_STEP_VALUE(const std::string&, EffectWideStrValue)
    ZF_STEP_VALUE(uint32_t, Color)
    ZF_STEP_VALUE(TWindDirection, WindDirection)
    ZF_STEP_VALUE(uint32_t, Opacity)
    ZF_STEP_VALUE(TvxBlendMode, BlendMode)
    ZF_STEP_VALUE(const TRect&, EffectRect)
    ZF_STEP_VALUE(const TvxRect&, EffectFloatRect)
    ZF_STEP_VALUE(int32_t, Tag)
#undef ZF_STEP_VALUE
    // Watched: nil once whoever gave it frees it.
    TObject* Catalog() const { return FCatalog.Get(); }
    void SetCatalog(TObject* v) { FCatalog = v; }
    int32_t EffectRectLeft() const { return FEffectRect.Left; }
    void SetEffectRectLeft(int32_t v) { FEffectRect.Left = v; }
    int32_t EffectRectTop() const { return FEffectRect.Top; }
    void SetEffectRectTop(int32_t v) { FEffectRect.Top = v; }
    int32_t EffectRectRight() const { return FEffectRect.Right; }
    void SetEffectRectRight(int32_t v) { FEffectRect.Right = v; }
    int32_t EffectRectBottom() const { return FEffectRect.Bottom; }
    void SetEffectRectBottom(int32_t v) { FEffectRect.Bottom = v; }
    float EffectFloatRectLeft() const { return FEffectFloatRect.Left; }
    void SetEffectFloatRectLeft(float v) { FEffectFloatRect.Left = v; }
    float EffectFloatRectTop() const { return FEffectFloatRect.Top; }
    void SetEffectFloatRectTop(float v) { FEffectFloatRect.Top = v; }
    float EffectFloatRectRight() const { return FEffectFloatRect.Right; }
    void SetEffectFloatRectRight(float v) { FEffectFloatRect.Right = v; }
    float EffectFloatRectBottom() const { return FEffectFloatRect.Bottom; }
    void SetEffectFloatRectBottom(float v) { FEffectFloatRect.Bottom = v; }

    // The owned settings objects; the setters copy into them.
    TToneCurve* EffectToneCurve() const { return FEffectToneCurve; }
    void SetEffectToneCurve(TToneCurve* value);
    TAutoLevelColorValues* AutoLevelColors() const { return FAutoLevelColors; }
    void SetAutoLevelColors(TAutoLevelColorValues* value);
    TResizeSettings* ResizeSettings() const { return FResizeSettings; }
    void SetResizeSettings(TResizeSettings* value);
    TcvPath* EffectPath() const { return FEffectPath; }
    void SetEffectPath(TcvPath* value);
    TSaveSettings* SaveSettings() const { return FSaveSettings; }
    void SetSaveSettings(TSaveSettings* value);
    TRenameSettings* RenameSettings() const { return FRenameSettings; }
    void SetRenameSettings(TRenameSettings* value);
    TRedateSettings* RedateSettings() const { return FRedateSettings; }
    void SetRedateSettings(TRedateSettings* value);
    TcvElement* GEOSettings() const { return FGEOSettings; }
    void SetGEOSettings(TcvElement* value);
    // nullptr after ResetEffect; ProvideProperties makes a fresh one.
    TImageDetail* Properties() const { return FProperties; }
    void SetProperties(TImageDetail* value);
    TImageDetail* ProvideProperties();
    TICSSettings* ICSSettings() const { return FICSSettings; }
    void SetICSSettings(TICSSettings* value);
    TcvElement* EffectSettings() const { return FEffectSettings; }
    void SetEffectSettings(TcvElement* value);
    // The title, frame design and recipe, typed by the folders that know their classes. One whose class was
    // registered only after the step was made is made on first use. While the class is not registered a
    // stand-in answers (IsUnregisteredHeld): it writes nothing and raises EClassNotFound when a stream is read
    // into it, and the typed accessors raise, so nothing the step should hold is passed over in silence.
    // The setters copy into them.
    TPersistent* EffectTitle() const { return Held(FEffectTitle, EffectTitleClassName); }
    void SetEffectTitle(TPersistent* value);
    TPersistent* EffectFrameDesign() const { return Held(FEffectFrameDesign, EffectFrameDesignClassName); }
    void SetEffectFrameDesign(TPersistent* value);
    TPersistent* EffectRecipe() const { return Held(FEffectRecipe, EffectRecipeClassName); }
    void SetEffectRecipe(TPersistent* value);

    using TCVAObject::Assign;
    // Also makes a title, frame design or recipe the source holds and this step lacks, so a copy never
    // drops one.
    void Assign(TOMObject* source) override;

private:
    friend void ResetEffect(TEffectObject* step);
    // Makes the held object of className (when registered, else leaves it nullptr) or copies value into it.
    void SetHeld(TPersistent*& field, const char* className, TPersistent* value);
    // The held object, made now when its class has been registered since; raises while it is not.
    TPersistent* Held(TPersistent*& field, const char* className) const;
    // Gives a frame design made now its fixed identities.
    static void IdentifyFrameDesign(TPersistent* design);
    TvxBlendMode FBlendMode = vxBlendNormal;
    TEffect FEffect = efNone;
    bool FEffectBoolValue2 = false;
    std::string FEffectWideStrValue;
    bool FEnabled = true;
    mutable TPersistent* FEffectTitle = nullptr;
    double FEffectValue = 0;
    double FEffectValue2 = 0;
    std::string FEffectStrValue;
    TRect FEffectRect;
    uint32_t FOpacity = 255;
    TResizeSettings* FResizeSettings = nullptr;
    mutable TPersistent* FEffectFrameDesign = nullptr;
    bool FEffectBoolValue = false;
    TAutoLevelColorValues* FAutoLevelColors = nullptr;
    TSaveSettings* FSaveSettings = nullptr;
    bool FImageEffect = true;
    TImageDetail* FProperties = nullptr;
    TICSSettings* FICSSettings = nullptr;
    TRenameSettings* FRenameSettings = nullptr;
    TRedateSettings* FRedateSettings = nullptr;
    TcvElement* FGEOSettings = nullptr;
    uint32_t FColor = EffectNoColor;
    TWindDirection FWindDirection = wdCenter;
    TObjectLink<TObject> FCatalog; // not owned
    TToneCurve* FEffectToneCurve = nullptr;
    TcvElement* FEffectSettings = nullptr;
    double FEffectValue4 = 0;
    double FEffectValue5 = 0;
    double FEffectValue3 = 0;
    TvxRect FEffectFloatRect;
    mutable TPersistent* FEffectRecipe = nullptr;
    TcvPath* FEffectPath = nullptr;
    int32_t FTag = 0;
};

class TEffectObjects : public TCVAClass {
    ZF_CLASS(TEffectObjects, TCVAClass)
public:
    explicit TEffectObjects(TPersistent* owner = nullptr, const std::string& name = "");
    // The step at index; EInvalidCast for an item of another class.
    TEffectObject* Items(int index) const override;
    // Whether an enabled step needs the picture's pixels.
    bool NeedsLoading(TImageItem* item) const;
    // A new step of the kind at the end.
    TEffectObject* AddEffect(TEffect effect);
    // The first step of the kind; nullptr when none.
    TEffectObject* FindEffect(TEffect effect) const;
    bool ContainsEffect(TEffect effect) const { return FindEffect(effect) != nullptr; }
    // The first step whose caption is caption, letter case ignored; nullptr when none.
    TEffectObject* FindEffectNamed(const std::string& caption) const;
    // Copies (CopyTo, not forced) the steps whose ImageEffect equals imageEffects into target, in order.
    void EnumImageEffects(bool imageEffects, TEffectObjects* target) const;
    // The same for the steps whose NeedsLoading(item) equals needsLoading; Enabled is not consulted.
    void EnumNeedloading(TImageItem* item, bool needsLoading, TEffectObjects* target) const;
};

// Whether a step's held title, frame design or recipe is the stand-in for an unregistered class.
bool IsUnregisteredHeld(const TPersistent* held);

// Fixed identities for a step and what it owns, so that steps built apart match in streams and copies.
// Properties is freed; the frame design and the tone curve get their own fixed identities (ResetFrameDesign,
// ResetToneCurve).
void ResetEffect(TEffectObject* step);
// The fixed identities of a frame design (a TFrameDesign), its three lists and its layers' steps; reached by
// published property names, since the design's class lives above this folder. Nothing for nullptr.
void ResetFrameDesign(TPersistent* design);
// The fixed identity a step gives its frame design, and the design's Framers and Captions lists, when made.
inline constexpr char EffectFrameDesignGUID[] = "{BA41E34B-FCE8-4F9A-A8DA-D1A8149F2266}";

} // namespace zf

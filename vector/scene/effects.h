#pragma once
// TvxEffect: the base of the effects that post-process a visual object's rendering (shadow, blur, glow,
// bevel, reflection). An effect is a non-visual child of the object. The object renders itself and its
// subtree into an off-screen bitmap, the effect processes it, and the object draws the result under itself,
// over itself (PaintOver) or in its place (DisablePaint). Each effect keeps its own processed image, so that
// several effects on one object each redraw their own picture from the cache.

#include <string>

#include "vector/scene/object.h"

namespace zf {

class TvxBitmap;
class TvxCanvas;

class TvxEffect : public TvxObject {
    ZF_CLASS(TvxEffect, TvxObject)
    friend class TvxVisualObject; // the object renders into the effect's cache
public:
    explicit TvxEffect(TComponent* AOwner = nullptr);
    ~TvxEffect() override;
    // Repaints the area the effect covered before it goes.
    void BeforeDestruction() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Conditions "Property=true;Other=false" evaluated against an instance by ApplyTrigger.
    const std::string& Trigger() const { return FTrigger; }
    void SetTrigger(const std::string& Value) { FTrigger = Value; }
    // The effect image replaces the object's own painting.
    bool DisablePaint() const { return FDisablePaint; }
    bool GetDisablePaint() const { return FDisablePaint; }
    // The effect image is drawn over the object instead of under it.
    bool PaintOver() const { return FPaintOver; }

    // Asks for a repaint of the area the effect covers; empty here.
    virtual void RecalcEffect();
    // The rectangle the effect needs for an object rectangle R (local coordinates); R here.
    virtual TvxRect GetRect(const TvxRect& R);
    // Where the object's image lies inside the effect image, in object units; (0, 0) here.
    virtual TvxPoint GetOffset();
    // Processes ABitmap (the object's image at the given scale) in place; here only RecalcEffect.
    virtual void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale);
    // Sets Enabled from Trigger when Trigger mentions ATriggerName (the last condition on an existing
    // Boolean property of AInstance decides).
    virtual void ApplyTrigger(TvxObject* AInstance, const std::string& ATriggerName);
    // Marks the parent's effect images and update rectangle stale and repaints it with the effect's margins.
    virtual void UpdateParentEffects();

    // The processed image of the last rebuild; nullptr before the first one.
    TvxBitmap* CacheBitmap() const { return FCacheBitmap; }

protected:
    bool FEnabled = true;
    std::string FTrigger;
    bool FDisablePaint = false;
    bool FPaintOver = false;

private:
    TvxBitmap* FCacheBitmap = nullptr; // owned
};

} // namespace zf

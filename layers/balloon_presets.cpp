/*
 * Carries changes of a balloon style from its parts to whoever listens on the list. The font and
 * the two text brushes call the preset's Change, and Add puts a handler on the preset that leads
 * through DoPresetChange to OnPresetChange. Handlers are connected after the parts are created, so
 * building a preset reports nothing from them.
 */
#include "layers/balloon_presets.h"

#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBalloonPreset)
ZF_IMPLEMENT_CLASS(TvxBalloonPresets)

TvxBalloonPreset::TvxBalloonPreset(TvxLayer* ALayer)
    : TvxLayerFX(ALayer), FFont(Create<TvxFont>()), FFontFill(Create<TvxBrush>(vxBrushSolid, 0xFF000000)),
      FFontStroke(Create<TvxBrush>(vxBrushNone, 0xFF000000)) {
    FFont->SetOnChanged([this](TObject*) { Change(); });
    FFontFill->SetOnChanged([this](TObject*) { Change(); });
    FFontStroke->SetOnChanged([this](TObject*) { Change(); });
}

TvxBalloonPreset::~TvxBalloonPreset() {
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
    FreeAndNil(FFontStroke);
}

void TvxBalloonPreset::SetFontStrokeThickness(float value) {
    // Setting the value it already has must not count as a change, so listeners are not called for
    // it.
    if (FFontStrokeThickness == value) return;
    FFontStrokeThickness = value;
    Change();
}

TvxBalloonPreset* TvxBalloonPresets::Items(int i) const {
    TObject* obj = TvxObjectList::Items(i);
    if (!obj) return nullptr;
    auto* preset = dynamic_cast<TvxBalloonPreset*>(obj);
    if (!preset) throw EInvalidCast("Invalid type cast");
    return preset;
}

// The handler captures this list, so the list has to outlive further changes of the preset, and it
// takes the place of a handler set on the preset before. Other objects are added without one, and
// Items throws when it meets them.
int TvxBalloonPresets::Add(TObject* Obj) {
    if (auto* preset = dynamic_cast<TvxBalloonPreset*>(Obj))
        preset->SetOnChange([this](TObject* sender) { DoPresetChange(static_cast<TvxBalloonPreset*>(sender)); });
    return TvxObjectList::Add(Obj);
}

void TvxBalloonPresets::DoPresetChange(TvxBalloonPreset* APreset) {
    if (FOnPresetChange) FOnPresetChange(APreset);
}

TvxBalloonPreset* TvxBalloonPresets::AddPreset(TvxLayer* ALayer) {
    auto* preset = Create<TvxBalloonPreset>(ALayer);
    Add(preset);
    return preset;
}

} // namespace zf

// dx_vxcore: the library scope's variables. Numbers, records and sets the kit fixes are read-only (each
// read of a record is a new wrapper); settings a script may change go straight into the kit's variable.
// The kit's editor windows, its animation clock and its built-in style are the kit's own: scripts read
// them, and an assignment, which would leave two owners of one window or clock, is refused. The class list
// and the open popups are the kit's lists of another kind: a script reads a copy of its own.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/lcl/monitors.h"
#include "platform/script/bindings.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/image_list_designer.h"
#include "vector/controls/designers/lang_designer.h"
#include "vector/controls/designers/path_data_designer.h"
#include "vector/controls/designers/style_designer.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/control.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace dx_vxcore_variables {

using namespace script_bind;

namespace {

void ReadOnly(TatLibrary& lib, const char* name, std::function<Variant()> get) {
    lib.AddVariable(name, std::move(get), nullptr);
}

// A single-precision number of the kit, as a script float.
void SingleConstant(TatLibrary& lib, const char* name, double value) {
    const double single = static_cast<double>(static_cast<float>(value));
    ReadOnly(lib, name, [single] { return Variant(single); });
}

template <class T>
void Flag(TatLibrary& lib, const char* name, T& variable) {
    lib.AddVariable(
        name, [&variable] { return ToScript(variable); },
        [&variable](const Variant& v) { variable = FromScript<T>(v); });
}

template <class T>
void KitObject(TatLibrary& lib, const char* name, T*& variable) {
    ReadOnly(lib, name, [&variable] { return VarFromObject(variable); });
}

// A list made for the reading script: it is the script's to free, and goes with it otherwise.
Variant HandedToScript(TObject* list) {
    if (!AdoptScriptObject(list)) {
        list->Free();
        return Variant();
    }
    return VarFromObject(list);
}

// One line a class, "category=class name", sorted by category as the designer's menu walks them.
Variant ObjectListCopy() {
    auto* list = new TStringList();
    for (const auto& [category, cls] : VXObjectClasses()) list->Add(category + "=" + cls->ClassName);
    return HandedToScript(list);
}

Variant OpenPopupsCopy() {
    auto* list = new TList();
    if (const std::vector<TvxVisualObject*>* open = OpenPopups())
        for (TvxVisualObject* popup : *open) list->Add(popup);
    return HandedToScript(list);
}

// The screen as the kit starts: the primary monitor's size, 0 without a display. Nothing of the kit here
// reads it back: a script's own value is kept for the script.
TvxRect& ScreenRect() {
    static TvxRect rect = [] {
        TMonitor monitor;
        if (!MonitorFromPoint({0, 0}, monitor)) return TvxRect{};
        const lcl::TRect& b = monitor.BoundsRect;
        return TvxRect{0, 0, static_cast<float>(b.Right - b.Left), static_cast<float>(b.Bottom - b.Top)};
    }();
    return rect;
}

void BindNumbers(TatLibrary& lib) {
    constexpr double pi = std::numbers::pi;
    SingleConstant(lib, "cPI", pi);
    SingleConstant(lib, "cPIdiv180", pi / 180);
    SingleConstant(lib, "c180divPI", 180 / pi);
    SingleConstant(lib, "c2PI", 2 * pi);
    SingleConstant(lib, "cPIdiv2", pi / 2);
    SingleConstant(lib, "cPIdiv4", pi / 4);
    SingleConstant(lib, "c3PIdiv4", 3 * pi / 4);
    SingleConstant(lib, "cInv2PI", 1 / (2 * pi));
    SingleConstant(lib, "cInv360", 1.0 / 360);
    SingleConstant(lib, "c180", 180);
    SingleConstant(lib, "c360", 360);
    SingleConstant(lib, "cOneHalf", 0.5);
    SingleConstant(lib, "Epsilon", 1e-40);
}

void BindRecords(TatLibrary& lib) {
    ReadOnly(lib, "IdentityMatrix", [] { return vx_records::MatrixToScript(IdentityMatrix); });
    ReadOnly(lib, "ZeroMatrix", [] {
        return vx_records::MatrixToScript(TvxMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0});
    });
    ReadOnly(lib, "NullRect", [] { return vx_records::RectToScript(TvxRect{}); });
    ReadOnly(lib, "NullPoint", [] { return vx_records::PointToScript(TvxPoint{}); });
    // All four corners, all four sides.
    ReadOnly(lib, "AllCorners", [] { return Variant(int32_t{15}); });
    ReadOnly(lib, "AllSides", [] { return Variant(int32_t{15}); });
    ReadOnly(lib, "ClosePolygon", [] { return vx_records::PointToScript(ClosePolygon); });
}

void BindKitState(TatLibrary& lib) {
    KitObject(lib, "vxDesign", vxBrushDesign);
    KitObject(lib, "vxBitmapEditor", vxBitmapEditor);
    KitObject(lib, "frmDsgnImageList", frmDsgnImageList);
    KitObject(lib, "vxLangDesigner", vxLangDesigner);
    KitObject(lib, "vxPathDataDesigner", vxPathDataDesigner);
    KitObject(lib, "vxStyleDesigner", vxStyleDesigner);
    // The count of live scenes frees the animation clock when it drops to 0: a script only reads it.
    ReadOnly(lib, "vxSceneCount", [] { return Variant(LiveSceneCount); });
    KitObject(lib, "aniThread", aniThread);
    ReadOnly(lib, "ObjectList", &ObjectListCopy);
    // The designer is a registration, not an owner: a script may put its own in place.
    lib.AddVariable(
        "vxDesigner", [] { return VarFromObject(VxDesigner()); },
        [](const Variant& v) {
            MainThreadCheck();
            SetVxDesigner(static_cast<TvxDesigner*>(ValueAsObject(v, TvxDesigner::StaticClass(), true)));
        });
    ReadOnly(lib, "DefaultStyles", [] { return VarFromObject(BuiltinStyle()); });
    lib.AddVariable(
        "ScreenRect", [] { return vx_records::RectToScript(ScreenRect()); },
        [](const Variant& v) { ScreenRect() = vx_records::RectFromScript(v); });
    Flag(lib, "CanvasHighSpeedQuality", CanvasHighSpeedQuality);
    Flag(lib, "CanvasBestQuality", CanvasBestQuality);
    ReadOnly(lib, "OpenPopupList", &OpenPopupsCopy);
    Flag(lib, "gWinPaintExtended", gWinPaintExtended);
    // The red, green and blue panes; the same with alpha.
    ReadOnly(lib, "cRGBPanes", [] { return Variant(int32_t{7}); });
    ReadOnly(lib, "cRGBAPanes", [] { return Variant(int32_t{15}); });
}

} // namespace
} // namespace dx_vxcore_variables

void RegisterVxVariables(TatLibrary& lib) {
    dx_vxcore_variables::Flag(lib, "GlobalDisableFocusEffect", GlobalDisableFocusEffect);
    dx_vxcore_variables::BindNumbers(lib);
    dx_vxcore_variables::BindRecords(lib);
    dx_vxcore_variables::BindKitState(lib);
}

} // namespace zf

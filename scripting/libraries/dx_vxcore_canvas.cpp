// dx_vxcore: TvxCanvas for scripts. A working canvas is a bitmap's or a scene's, of the drawing back end's
// class; the abstract base makes none. Rectangles the canvas measures into are written back into the
// script's variables.

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/scene/markup_text.h"

namespace zf::dx_vxcore_canvas {

using namespace dx_vxcore;
using T = TvxCanvas;

// The back end's constructors stand for the class the script named; the abstract base has none.
TvxCanvasClass BackEndFor(VM& vm) {
    // MachineClass gives the class the script wrote before Create, turned here into the native
    // class for the comparison.
    TClass named = bindlib::RtlClassOf(vm.MachineClass());
    // The null test must come first, because the second half reads through DefaultCanvasClass. The
    // match is exact: with no back end set, or with any class other than the back end's own, even
    // one derived from it, the constructor ends here.
    if (!DefaultCanvasClass || named != DefaultCanvasClass->Class) RaiseScriptError("Abstract method called");
    return DefaultCanvasClass;
}

// A device-context number: the back end draws to no device a script could name, so only 0 (none) passes.
TvxHandle DeviceArg(const Variant& v) {
    // The test is made on all 64 bits. Cut to 32 bits first, a number such as 0x100000000 would
    // become 0 and pass as "none".
    if (v.AsInt64() != 0) RaiseScriptError("Invalid device context handle");
    return 0;
}

// The markup members: the hotspots they could collect have no holder in a script, so none are made.
void PaintHTML(VM& vm, bool buffered) {
    // Serves both markup methods, which take the same seven arguments in the same places: text,
    // area, result, scale, opacity, measure-only and the hotspots. Only the drawing call and the
    // write-back differ.
    auto* self = SelfAs<T>(vm);
    std::string text = FromScript<std::string>(vm.ArgValue(0));
    // Both rectangles are local copies. Whatever the drawing call changes in them stays unseen by
    // the script until WriteBackArg stores it.
    TvxRect area = FromScript<TvxRect>(vm.ArgValue(1));
    TvxRect result = FromScript<TvxRect>(vm.ArgValue(2));
    float scale = FromScript<float>(vm.ArgValue(3)), opacity = FromScript<float>(vm.ArgValue(4));
    bool measureOnly = vm.ArgValue(5).AsBoolean();
    (void)ValueAsObject(vm.ArgValue(6), static_cast<TClass>(nullptr), true);
    // The seventh argument has been converted and dropped; both calls get nullptr in its place.
    if (buffered) {
        PaintBufferedHTMLText(self, text, area, result, scale, opacity, measureOnly, nullptr);
    } else {
        PaintHTMLText(self, text, area, result, scale, opacity, measureOnly, nullptr);
        // Only the direct form hands the area back. The position must also be in the SetByRefArgs
        // list of its binding, which is {1, 2} for PaintHTMLText and {2} for the buffered form.
        vm.WriteBackArg(1, ToScript(area));
    }
    // Done in both forms and also when only measuring, since this rectangle is how the script gets
    // the measured size.
    vm.WriteBackArg(2, ToScript(result));
}

void BindLifeAndBuffer(TatClass* c) {
    // The class is settled before the arguments are read, so naming the abstract base gives its
    // own error whatever the size.
    c->DefineConstructor("Create", 2, [](VM& vm) {
        TvxCanvasClass backEnd = BackEndFor(vm);
        int w = ValueAsInteger(vm.ArgValue(0)), h = ValueAsInteger(vm.ArgValue(1));
        // Must stay ahead of Create, so that a refused size stops the call before a canvas of that
        // size is made.
        CheckBitmapSize(w, h);
        vm.SetResult(VarFromObject(backEnd->Create(w, h)));
    });
    // The size is not an argument here, so only the class and the bitmap are checked, in that
    // order.
    c->DefineConstructor("CreateFromBitmap", 1, [](VM& vm) {
        TvxCanvasClass backEnd = BackEndFor(vm);
        vm.SetResult(VarFromObject(backEnd->CreateFromBitmap(Need<TvxBitmap>(vm, 0))));
    });
    BindDestroy(c);
    bindlib::BindSetUpTearDown(c);
    Method<&T::BeginScene>(c, "BeginScene");
    Method<&T::EndScene>(c, "EndScene");
    // Written by hand because the third argument has to pass DeviceArg. FlushBuffer(10, 20, 0)
    // reaches the canvas, while FlushBuffer(10, 20, 5) raises before the canvas is called.
    c->BindMethod("FlushBuffer", 3, false, [](VM& vm) {
        SelfAs<T>(vm)->FlushBuffer(ValueAsInteger(vm.ArgValue(0)), ValueAsInteger(vm.ArgValue(1)), DeviceArg(vm.ArgValue(2)));
    });
    c->BindMethod("FlushBufferRect", 4, false, [](VM& vm) {
        SelfAs<T>(vm)->FlushBufferRect(ValueAsInteger(vm.ArgValue(0)), ValueAsInteger(vm.ArgValue(1)),
                                       DeviceArg(vm.ArgValue(2)), FromScript<TvxRect>(vm.ArgValue(3)));
    });
    Method<&T::FreeBuffer>(c, "FreeBuffer");
    // A buffer is a picture: the one size limit holds for it too.
    Method(c, "ResizeBuffer", [](T* self, int w, int h) {
        // Checking first means that a refused size leaves the present buffer as it was.
        CheckBitmapSize(w, h);
        self->ResizeBuffer(w, h);
    });
    // A script holds a colour as a signed Integer, so opaque white, 0xFFFFFFFF, arrives as -1.
    // SignedColors turns it back into the same 32 bits for the canvas.
    Method(c, "Clear", SignedColors<&T::Clear>());
    Method(c, "ClearRect", SignedColors<&T::ClearRect>());
    // The streams, bitmaps and paths of these methods are objects a script may leave nil; NotNil
    // turns that into a script error before the native method runs.
    Method(c, "SaveToStream", NotNil<&T::SaveToStream>());
    Method(c, "SaveToBitmap", NotNil<&T::SaveToBitmap>());
    Method(c, "SaveRectToBitmap", NotNil<&T::SaveRectToBitmap>());
}

void BindStateAndDrawing(TatClass* c) {
    Method<&T::SetMatrix>(c, "SetMatrix");
    Method<&T::MultyMatrix>(c, "MultyMatrix");
    Method<&T::SaveCanvas>(c, "SaveCanvas");
    Method<&T::RestoreCanvas>(c, "RestoreCanvas");
    Method<&T::IntersectClipRect>(c, "IntersectClipRect");
    Method<&T::ExcludeClipRect>(c, "ExcludeClipRect");
    Method<&T::ResetClipRect>(c, "ResetClipRect");
    // Positions count from 0, so {2} is the third argument, the result. Change this list together
    // with the WriteBackArg calls in PaintHTML.
    c->BindMethod("PaintBufferedHTMLText", 7, false, [](VM& vm) { PaintHTML(vm, true); }).SetByRefArgs({2});
    c->BindMethod("PaintHTMLText", 7, false, [](VM& vm) { PaintHTML(vm, false); }).SetByRefArgs({1, 2});
    Method<&T::DrawLine>(c, "DrawLine");
    Method<&T::FillRect>(c, "FillRect");
    Method<&T::DrawRect>(c, "DrawRect");
    Method<&T::FillEllipse>(c, "FillEllipse");
    Method<&T::DrawEllipse>(c, "DrawEllipse");
    Method<&T::FillArc>(c, "FillArc");
    Method<&T::DrawArc>(c, "DrawArc");
    Method(c, "PtInPath", NotNil<&T::PtInPath>());
    Method(c, "FillPath", NotNil<&T::FillPath>());
    Method(c, "DrawPath", NotNil<&T::DrawPath>());
    // A lambda is needed because the native method takes the blend mode as a plain number while
    // scripts pass the enumeration. vxBlendMultiply, the fourth constant of its list, goes through
    // as 3.
    Method(c, "DrawBitmap", [](T* self, TvxBitmap* b, TvxRect src, TvxRect dst, float opacity, bool highSpeed,
                               TvxBlendMode mode) {
        RefuseNil(b);
        self->DrawBitmap(b, src, dst, opacity, highSpeed, static_cast<uint32_t>(mode));
    });
    Method(c, "DrawThumbnail", NotNil<&T::DrawThumbnail>());
    Method<&T::DrawRectSides>(c, "DrawRectSides");
    Method(c, "LoadFontFromStream", [](T* self, TStream* s) {
        RefuseNil(s);
        self->LoadFontFromStream(s);
        // The script gets True whenever the native call returns without raising.
        return true;
    });
}

void BindText(TatClass* c) {
    Method<&T::FillText>(c, "FillText");
    Method<&T::MeasureText>(c, "MeasureText");
    Method(c, "TextToPath", NotNil<&T::TextToPath>());
    Method<&T::TextWidth>(c, "TextWidth");
    Method<&T::TextHeight>(c, "TextHeight");
}

void BindProperties(TatClass* c) {
    // Stroke, and Fill and Font below, have no setter: a script changes the object it reads here
    // but cannot swap it for another.
    Property<&T::Stroke>(c, "Stroke");
    Property<&T::StrokeThickness, &T::SetStrokeThickness>(c, "StrokeThickness");
    Property<&T::StrokeCap, &T::SetStrokeCap>(c, "StrokeCap");
    Property<&T::StrokeDash, &T::SetStrokeDash>(c, "StrokeDash");
    Property<&T::StrokeJoin, &T::SetStrokeJoin>(c, "StrokeJoin");
    Property<&T::Fill>(c, "Fill");
    Property<&T::Font>(c, "Font");
    Property<&T::Matrix>(c, "Matrix");
    Property<&T::Width>(c, "Width");
    Property<&T::Height>(c, "Height");
    // Handles of the platform are no script values: they read as numbers and only 0 (none) may be stored.
    c->BindProperty(
        "Handle", [](TObject* o) { return Variant(static_cast<int64_t>(static_cast<T*>(o)->Handle())); },
        [](TObject* o, const Variant& v) { static_cast<T*>(o)->SetHandle(DeviceArg(v)); });
    // Reading widens the number to 64 bits, so no part of it is lost. Writing goes through
    // DeviceArg, so storing back a non-zero value that was just read raises an error.
    c->BindProperty(
        "Parent", [](TObject* o) { return Variant(static_cast<int64_t>(static_cast<T*>(o)->Parent())); },
        [](TObject* o, const Variant& v) { static_cast<T*>(o)->SetParent(DeviceArg(v)); });
    Property<&T::Buffered>(c, "Buffered");
}

} // namespace zf::dx_vxcore_canvas

namespace zf {

// One class receives the members of all four helpers. Its constructors still ask BackEndFor which
// class the script named, so registering TvxCanvas does not make the abstract base creatable.
void RegisterVxCanvas(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* c = KitClass(lib, TvxCanvas::StaticClass(), "tpersistent");
    dx_vxcore_canvas::BindLifeAndBuffer(c);
    dx_vxcore_canvas::BindStateAndDrawing(c);
    dx_vxcore_canvas::BindText(c);
    dx_vxcore_canvas::BindProperties(c);
}

} // namespace zf

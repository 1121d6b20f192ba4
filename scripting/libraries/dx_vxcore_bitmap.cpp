// dx_vxcore: TvxBitmap for scripts. Colours cross as signed words; pixels outside the bitmap and region
// numbers a script cannot have made are script errors.

#include "rtl/persistent.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/bitmap_resource.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/core/transformation.h"

namespace zf::dx_vxcore_bitmap {

using namespace dx_vxcore;
using T = TvxBitmap;

// The class the script named, made empty; the constructors then fill it, so a derived bitmap keeps its class.
T* NewBitmap(VM& vm) {
    // The cast relies on the machine's class being TvxBitmap or one derived from it, which holds
    // for constructors bound on this class. The result is a raw pointer, so callers wrap it in
    // Owned at once.
    return static_cast<T*>(CreateInstance(bindlib::RtlClassOf(vm.MachineClass())));
}

// Valid coordinates run from 0 to one less than the size. On a 4x3 bitmap (3, 2) passes, while (4,
// 0) and (0, -1) raise; an empty 0x0 bitmap refuses every pixel.
void CheckPixel(T* self, int x, int y) {
    if (x < 0 || y < 0 || x >= self->Width() || y >= self->Height())
        RaiseScriptError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                         std::to_string(self->Width()) + "x" + std::to_string(self->Height()) + " bitmap");
}

// A bitmap from the program's picture resources; an unknown name leaves the bitmap empty.
void LoadResource(T* self, const std::string& name) {
    // The loaded bitmap belongs to this function and is freed on return, so the target must keep
    // nothing but what Assign copied from it.
    Owned<T> loaded(vxBitmapFromResource(name));
    self->Assign(loaded.get());
}

void BindConstruction(TatClass* c) {
    c->DefineConstructor("Create", 3, [](VM& vm) {
        // The sizes are converted before the bitmap is made, so an argument that is not a number
        // fails with nothing created.
        int w = ValueAsInteger(vm.ArgValue(0)), h = ValueAsInteger(vm.ArgValue(1));
        (void)vm.ArgValue(2).AsBoolean(); // converted as the others are, used by no bitmap
        // Owned frees the bitmap if SetSize throws. Ownership is released only when the object is
        // handed to the script, and the stream constructor below follows the same pattern.
        Owned<T> b(NewBitmap(vm));
        b->SetSize(w, h);
        vm.SetResult(VarFromObject(b.release()));
    });
    c->DefineConstructor("CreateFromStream", 1, [](VM& vm) {
        auto* stream = Need<TStream>(vm, 0);
        Owned<T> b(NewBitmap(vm));
        b->LoadBmpFromStream(stream);
        vm.SetResult(VarFromObject(b.release()));
    });
    c->DefineConstructor("CreateFromBitmapAndMask", 2, [](VM& vm) {
        // The static function makes the bitmap itself, so NewBitmap and the class the script named
        // play no part here.
        vm.SetResult(VarFromObject(T::CreateFromBitmapAndMask(Need<T>(vm, 0), Need<T>(vm, 1))));
    });
    Method(c, "Assign", [](T* self, TPersistent* source) { self->Assign(source); });
    Method(c, "AssignToGraphic", [](T* self, TPersistent* dest) {
        // The check is needed because the call is made on the destination, not on the bitmap: its
        // own Assign decides how a bitmap is taken over. Assign above calls the bitmap itself and
        // passes its source on as given.
        if (!dest) RaiseScriptError("Object expected but nil found");
        dest->Assign(self);
    });
    Nothing(c, "LoadFromIntfImage", 2);
    Nothing(c, "LoadFromFPImageBitmap", 1);
    Method<&T::LoadIconForFile>(c, "LoadIconForFile");
    Method(c, "FromCanvas", NotNil<&T::FromCanvas>());
    BindDestroy(c);
    Method<&T::BeginMap>(c, "BeginMap");
    Method<&T::EndMap>(c, "EndMap");
    Method(c, "BeginScene", [](T* self) {
        // The script is told true after each call that does not raise; no result of the bitmap's
        // own method is passed on.
        self->BeginScene();
        return true;
    });
    Method<&T::EndScene>(c, "EndScene");
    Method<&T::SetSize>(c, "SetSize");
    Method<&T::Delete>(c, "Delete");
    Method<&T::DrawPath>(c, "DrawPath");
    Method(c, "Clear", SignedColors<&T::Clear>());
    Method(c, "ClearRect", SignedColors<&T::ClearRect>());
    Method<&T::BitmapChanged>(c, "BitmapChanged");
    Method<&T::IsEmpty>(c, "IsEmpty");
    Method<&T::BoundsRect>(c, "BoundsRect");
    Method<&T::InnerBoundsRect>(c, "InnerBoundsRect");
    // The text beside the name picks nothing among the program's resources.
    Method(c, "LoadFromResourceName", [](T* self, const std::string& name, const std::string&) { LoadResource(self, name); });
}

void BindDrawing(TatClass* c) {
    Method(c, "DrawBitmap", NotNil<&T::DrawBitmap>());
    Method<&T::Changed>(c, "Changed");
    Method(c, "BlendBitmap", NotNil<&T::BlendBitmap>());
    Method<&T::ExtractColorPanes>(c, "ExtractColorPanes");
    Method<&T::CopyColorPane>(c, "CopyColorPane");
    Method(c, "CopyColorPanes", NotNil<&T::CopyColorPanes>());
    // The bitmap is not used: mode and opacity come from the arguments, not from its BlendMode and
    // BlendOpacity. Colours arrive as signed words, so a script's -1 is cast to the word with all
    // bits set, and the blended colour goes back through ColorToScript.
    Method(c, "BlendColors", [](T*, TvxBlendMode mode, int32_t dest, int32_t source, float opacity) {
        return ColorToScript(BlendColors(mode, static_cast<TvxColor>(dest), static_cast<TvxColor>(source), opacity));
    });
    Method<&T::ApplyThreshold>(c, "ApplyThreshold");
    Method(c, "ApplyTransformation",
           [](T* self, TvxCustomTransformation* t) { self->ApplyTransformation(t); });
    Method<&T::Blur>(c, "Blur");
    Method(c, "FillColor", SignedColors<&T::FillColor>());
    Method(c, "FillColorRect", SignedColors<&T::FillColorRect>());
    Method<&T::FilterColors>(c, "FilterColors");
    Method<&T::FilterHue>(c, "FilterHue");
    Method<&T::FlipHorizontal>(c, "FlipHorizontal");
    Method<&T::FlipVertical>(c, "FlipVertical");
    Method<&T::GrayScale>(c, "GrayScale");
    Method<&T::LuminanceScale>(c, "LuminanceScale");
    Method<&T::MonoScale>(c, "MonoScale");
    Method(c, "ResizeCanvas", SignedColors<&T::ResizeCanvas>());
    Method<&T::Resize>(c, "Resize");
    Method<&T::ResizeLongest>(c, "ResizeLongest");
    Method<&T::ResizeShortest>(c, "ResizeShortest");
    Method<&T::ResizeScaled>(c, "ResizeScaled");
    Method(c, "Shadow", SignedColors<&T::Shadow>());
    Method<&T::SaturationPlane>(c, "SaturationPlane");
    Method<&T::Desaturate>(c, "Desaturate");
    Method<&T::Vignette>(c, "Vignette");
    Method<&T::InvertColors>(c, "InvertColors");
}

void BindAlphaAndFiles(TatClass* c) {
    // A region reaches scripts from nowhere: any number but 0 (no region) would be a forged address.
    c->BindMethod("ClipRegionToAlpha", 3, false, [](VM& vm) {
        // Only 0 gets past this line, and the call below then passes a null pointer and not the
        // script's number, so no integer from a script is ever turned into an address. A handle of
        // 5, for instance, raises before the other two arguments are converted.
        if (vm.ArgValue(0).AsInt64() != 0) RaiseScriptError("Invalid region handle");
        SelfAs<T>(vm)->ClipRegionToAlpha(nullptr, FromScript<float>(vm.ArgValue(1)), FromScript<float>(vm.ArgValue(2)));
    });
    Method<&T::RectToAlpha>(c, "RectToAlpha");
    Method<&T::InvertAlpha>(c, "InvertAlpha");
    Method<&T::ShiftAlpha>(c, "ShiftAlpha");
    Method<&T::RemoveAlpha>(c, "RemoveAlpha");
    Method<&T::ResetAlpha>(c, "ResetAlpha");
    Method(c, "ReplaceAlpha", SignedColors<&T::ReplaceAlpha>());
    Method(c, "Rotate", SignedColors<&T::Rotate>());
    Method<&T::Rotate90>(c, "Rotate90");
    Method<&T::Rotate180>(c, "Rotate180");
    Method<&T::Rotate270>(c, "Rotate270");
    Method(c, "MaskToAlpha", NotNil<&T::MaskToAlpha>());
    Method(c, "CopyAlpha", NotNil<&T::CopyAlpha>());
    // The thumbnail is a separate new bitmap, so it is returned through ScriptOwned. The bitmap it
    // was made from keeps no claim to it in this binding.
    Method(c, "CreateThumbnail", [](T* self, int w, int h) { return bindlib::ScriptOwned(self->CreateThumbnail(w, h)); });
    Method<&T::LoadFromFile>(c, "LoadFromFile");
    Method<&T::LoadThumbnailFromFile>(c, "LoadThumbnailFromFile");
    Method<&T::SaveToFile>(c, "SaveToFile");
    Method(c, "LoadBmpFromStream", NotNil<&T::LoadBmpFromStream>());
    Method(c, "SaveBmpToStream", NotNil<&T::SaveBmpToStream>());
    // Bound straight to the helper, so it behaves as LoadFromResourceName does once that one has
    // dropped its second text.
    Method(c, "LoadFromLazarusResource", &LoadResource);
}

void BindProperties(TatClass* c) {
    Property<&T::Canvas>(c, "Canvas");
    c->BindIndexedProperty(
        "Pixels", 2,
        [](TObject* o, const Variant* ix) {
            // The cast is unchecked and relies on the property being reached only through objects
            // of the class it is bound on.
            auto* self = static_cast<T*>(o);
            int x = ValueAsInteger(ix[0]), y = ValueAsInteger(ix[1]);
            // The check must come before the read, so that a coordinate outside the bitmap ends in
            // a script error and not in an access beyond its pixels.
            CheckPixel(self, x, y);
            return Variant(ColorToScript(self->Pixels(x, y)));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            auto* self = static_cast<T*>(o);
            int x = ValueAsInteger(ix[0]), y = ValueAsInteger(ix[1]);
            CheckPixel(self, x, y);
            // The colour is converted only once the position has passed, so with both wrong the
            // script hears about the position.
            self->SetPixels(x, y, ColorFromScript(v));
        });
    Property<&T::Width, &T::SetWidth>(c, "Width");
    Property<&T::Height, &T::SetHeight>(c, "Height");
    // Bound with a getter alone, so it is read-only, like Canvas and ResourceBitmap. Scripts
    // change the size through Width, Height or SetSize.
    Property<&T::LongestSideSize>(c, "LongestSideSize");
    Property<&T::Handle, &T::SetHandle>(c, "Handle");
    Property<&T::NeedUpdate, &T::SetNeedUpdate>(c, "NeedUpdate");
    Property<&T::ResourceBitmap>(c, "ResourceBitmap");
    Property<&T::BlendMode, &T::SetBlendMode>(c, "BlendMode");
    Property<&T::BlendOpacity, &T::SetBlendOpacity>(c, "BlendOpacity");
}

} // namespace zf::dx_vxcore_bitmap

namespace zf {

// The class is registered first because the four binders add their members to the one object
// returned here. They are split by subject and do not depend on each other's order.
void RegisterVxBitmap(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* c = KitClass(lib, TvxBitmap::StaticClass(), "tpersistent");
    dx_vxcore_bitmap::BindConstruction(c);
    dx_vxcore_bitmap::BindDrawing(c);
    dx_vxcore_bitmap::BindAlphaAndFiles(c);
    dx_vxcore_bitmap::BindProperties(c);
}

} // namespace zf

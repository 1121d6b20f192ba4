// cvdxGraphics: kernels, integer maps, samplers and resamplers, rasterizers and the geometric
// transformations. Create on any of these classes makes an object of the class it was called on. Objects a
// sampler or rasterizer is given (bitmap, sampler, transformation) stay their owner's; a kernel written into
// a kernel resampler is copied, since the resampler frees its kernel.

#include <initializer_list>
#include <utility>

#include "imaging/geometry/resamplers.h"
#include "imaging/geometry/transformations.h"
#include "imaging/geometry/warps.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "platform/script/exception_classes.h"
#include "vector/core/bitmap.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/model_binding_kit.h"

namespace zf::cvdx_graphics {

using namespace model_binding;

namespace {

// Create() through the class the script named, as the virtual constructor does.
void VirtualCreate(TatClass* c) {
    // The class comes from the machine at each call, not from a type fixed here, so one binding on
    // a root class serves the classes registered under it: Create called on TvxBoxKernel makes a
    // TvxBoxKernel although only TvxCustomKernel was given this constructor.
    c->DefineConstructor("Create", 0, [](VM& vm) {
        vm.SetResult(VarFromObject(CreateInstance(bindlib::RtlClassOf(vm.MachineClass()))));
    });
}

// Classes bound by name under one parent, with no members of their own.
void BindNamed(TatLibrary& lib, TatClass* parent, std::initializer_list<std::pair<const char*, TClass>> classes) {
    // The handles BindClass returns are dropped, so this suits leaf classes only; a class that
    // needs members or descendants of its own has to be bound separately and its handle kept. The
    // parent must already be bound, since its handle is passed in.
    for (const auto& [name, cls] : classes) lib.BindClass(name, parent, cls);
}

// Binds Destroy without arguments: the object to destroy is the one the script made the call on,
// taken from the machine.
void Destroy(TatClass* c) {
    bindlib::Proc(c, "Destroy", 0, [](VM& vm) { bindlib::DestroyObject(vm.MachineInstance()); });
}

// Two parents are bound on the way down, and each must exist before its descendants because
// BindClass takes the parent's handle. The seven plain kernels get their members from
// TvxCustomKernel, the window kernels from TvxWindowedSincKernel and, through it, from
// TvxCustomKernel as well.
void BindKernels(TatLibrary& lib) {
    using K = TvxCustomKernel;
    TatClass* kernel = lib.BindClass("TvxCustomKernel", nullptr, K::StaticClass());
    VirtualCreate(kernel);
    Method<&K::DoChanged>(kernel, "DoChanged");
    Method<&K::Filter>(kernel, "Filter");
    Method<&K::GetWidth>(kernel, "GetWidth");
    Field<&K::Observer>(kernel, "Observer", false);
    BindNamed(lib, kernel,
              {{"TvxBoxKernel", TvxBoxKernel::StaticClass()},
               {"TvxLinearKernel", TvxLinearKernel::StaticClass()},
               {"TvxCosineKernel", TvxCosineKernel::StaticClass()},
               {"TvxSplineKernel", TvxSplineKernel::StaticClass()},
               {"TvxMitchellKernel", TvxMitchellKernel::StaticClass()},
               {"TvxCubicKernel", TvxCubicKernel::StaticClass()},
               {"TvxHermiteKernel", TvxHermiteKernel::StaticClass()}});
    using W = TvxWindowedSincKernel;
    // Kept as a handle because six window kernels hang under it and get SetWidth and
    // WidthReciprocal from here. WidthReciprocal is given one accessor and no setter, unlike the
    // resampler's Bitmap further down.
    TatClass* sinc = lib.BindClass("TvxWindowedSincKernel", kernel, W::StaticClass());
    Method<&W::SetWidth>(sinc, "SetWidth");
    Property<&W::WidthReciprocal>(sinc, "WidthReciprocal");
    BindNamed(lib, sinc,
              {{"TvxAlbrechtKernel", TvxAlbrechtKernel::StaticClass()},
               {"TvxLanczosKernel", TvxLanczosKernel::StaticClass()},
               {"TvxGaussianKernel", TvxGaussianKernel::StaticClass()},
               {"TvxBlackmanKernel", TvxBlackmanKernel::StaticClass()},
               {"TvxHannKernel", TvxHannKernel::StaticClass()},
               {"TvxHammingKernel", TvxHammingKernel::StaticClass()}});
    // This kernel sits directly under TvxCustomKernel, not under the windowed sinc class, so it
    // does not get SetWidth from there and needs its own binding. It has no WidthReciprocal for
    // scripts.
    Method<&TvxSinshKernel::SetWidth>(lib.BindClass("TvxSinshKernel", kernel, TvxSinshKernel::StaticClass()), "SetWidth");
}

// A cell of the map; indexes outside it are the script's error.
int32_t& Cell(TvxIntegerMap* map, int32_t x, int32_t y) {
    // Valid indexes run from 0 to one less than the size: on a map 4 wide and 3 high, (3, 2) is
    // the last cell and (4, 0) is refused. A map of width or height 0 refuses every index. The
    // test stands before ValueAddress so that no address is worked out for a cell outside the map.
    if (x < 0 || y < 0 || x >= map->Width() || y >= map->Height())
        RaiseScriptError("Map index (" + std::to_string(x) + ", " + std::to_string(y) + ") out of bounds");
    // A reference is returned so that one checked path serves both the read and the write of the
    // Value property. Callers use it at once and do not keep it.
    return *map->ValueAddress(x, y);
}

// The SetSize method and the writers of Height and Width share one lambda, so the size check is
// written once. The base class carries the size members; cell access is added for the integer map
// alone, since it is the class with a known cell type here.
void BindMaps(TatLibrary& lib) {
    using M = TvxCustomMap;
    TatClass* map = lib.BindClass("TvxCustomMap", nullptr, M::StaticClass());
    VirtualCreate(map);
    Method<&M::Delete>(map, "Delete");
    Method<&M::Empty>(map, "Empty");
    Method<&M::Resized>(map, "Resized");
    Method<&M::SetSizeFrom>(map, "SetSizeFrom");
    // Maps hold a cell per pixel of a picture: they obey the picture size limit.
    auto setSize = [](M* self, int32_t width, int32_t height) {
        // Checked before the map is touched: a size refused by an exception never reaches SetSize,
        // and the map keeps its present cells.
        CheckBitmapSize(width, height);
        return self->SetSize(width, height);
    };
    Method(map, "SetSize", setSize);
    // Writing one dimension keeps the other: on a map of 10 by 20, writing Height 50 asks for 10
    // by 50. Both numbers go through the check, so a new height is judged together with the
    // present width.
    PropOf<M>(map, "Height", [](M* o) { return o->Height(); },
              [setSize](M* o, const Variant& v) { setSize(o, o->Width(), ValueAsInteger(v)); });
    // Writing Width and then Height resizes twice, with a size in between: from 10 by 20 to 30 by
    // 40 the map passes through 30 by 20. SetSize does it in one step and also returns its result
    // to the script, which these writers drop.
    PropOf<M>(map, "Width", [](M* o) { return o->Width(); },
              [setSize](M* o, const Variant& v) { setSize(o, ValueAsInteger(v), o->Height()); });

    using I = TvxIntegerMap;
    TatClass* integers = lib.BindClass("TvxIntegerMap", map, I::StaticClass());
    Destroy(integers);
    Method<&I::Empty>(integers, "Empty");
    Method<&I::Clear>(integers, "Clear");
    // Two indexes, x first and then y, both turned into integers before Cell compares them with
    // the width and the height. The casts to the integer map rely on the property being bound on
    // this class and not on the parent.
    integers->BindIndexedProperty(
        "Value", 2,
        [](TObject* o, const Variant* ix) {
            return Variant(Cell(static_cast<I*>(o), ValueAsInteger(ix[0]), ValueAsInteger(ix[1])));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            // The right side of an assignment is evaluated first since C++17, so a value that
            // cannot be converted fails before the indexes are even checked, and the cell stays
            // unchanged in either case.
            Cell(static_cast<I*>(o), ValueAsInteger(ix[0]), ValueAsInteger(ix[1])) = ValueAsInteger(v);
        });
}

// The members are wrapped in lambdas instead of being bound directly because a script makes each
// call on its own and may do anything between two of them. They are put on TvxCustomSampler only;
// the resamplers and the transformation sampler get them through their parent.
template <class S>
void BindSamplerMembers(TatClass* c) {
    // The script may have freed a source since its PrepareSampling: each call takes them again first.
    Method(c, "GetSampleInt", [](S* self, int32_t x, int32_t y) {
        // Has to come before the sample is read: the sampler may still hold a source from an
        // earlier call that no longer exists.
        self->RetakeSources();
        // The 32-bit colour word crosses as a signed integer, so 0xFF000000 reaches the script as
        // -16777216. The bits are unchanged.
        return static_cast<int32_t>(self->GetSampleInt(x, y));
    });
    Method(c, "GetSampleFloat", [](S* self, float x, float y) {
        self->RetakeSources();
        return static_cast<int32_t>(self->GetSampleFloat(x, y));
    });
    // Bound without retaking the sources first, unlike the other members here: the retaking covers
    // what a script may have done after this call.
    Method(c, "PrepareSampling", [](S* self) { self->PrepareSampling(); });
    Method(c, "FinalizeSampling", [](S* self) {
        // Ending the sampling needs the sources taken again too, since a script may free one
        // between its last sample and this call.
        self->RetakeSources();
        self->FinalizeSampling();
    });
    Method(c, "HasBounds", [](S* self) {
        self->RetakeSources();
        return self->HasBounds();
    });
    Method(c, "GetSampleBounds", [](S* self) {
        self->RetakeSources();
        return self->GetSampleBounds();
    });
}

// The resampler frees its kernel: it gets a kernel of the same class with the script's kernel's settings.
void SetKernelCopy(TvxKernelResampler* self, const Variant& v) {
    // Order matters here: refuse nil, skip the resampler's own kernel, fill the copy completely,
    // and only then hand it over. A failure at any step before the last leaves the resampler with
    // the kernel it had.
    auto* kernel = FromScript<TvxCustomKernel*>(v);
    RefuseNil(kernel);
    // Writing back the kernel just read from the same resampler is a no-op, so the object a script
    // already holds stays the one in use.
    if (kernel == self->Kernel()) return;
    // The copy is made from the kernel's run-time class: a TvxLanczosKernel gives another
    // TvxLanczosKernel, not a bare TvxCustomKernel. Until SetKernel takes it, this function is its
    // only owner.
    auto* copy = static_cast<TvxCustomKernel*>(CreateInstance(kernel->ClassType()));
    try {
        copy->Assign(kernel);
    } catch (...) {
        // Nothing else refers to the half-filled copy, so it is freed here before the error goes
        // on to the caller.
        copy->Free();
        throw;
    }
    // Ownership passes to the resampler at this point; the copy must not be freed here afterwards.
    // The script's kernel stays with the script, and later changes to it do not reach the
    // resampler.
    self->SetKernel(copy);
}

// Binds two separate trees: the samplers, with the resamplers and the transformation sampler below
// TvxCustomSampler, and the rasterizers, which have a root of their own and therefore need their
// own Create.
void BindSamplers(TatLibrary& lib) {
    TatClass* sampler = lib.BindClass("TvxCustomSampler", nullptr, TvxCustomSampler::StaticClass());
    VirtualCreate(sampler);
    BindSamplerMembers<TvxCustomSampler>(sampler);
    using R = TvxCustomResampler;
    TatClass* resampler = lib.BindClass("TvxCustomResampler", sampler, R::StaticClass());
    Property<&R::Bitmap, &R::SetBitmap>(resampler, "Bitmap");
    Property<&R::GetWidth>(resampler, "Width");
    lib.BindClass("TvxNearestResampler", resampler, TvxNearestResampler::StaticClass());
    Destroy(lib.BindClass("TvxLinearResampler", resampler, TvxLinearResampler::StaticClass()));
    using K = TvxKernelResampler;
    TatClass* kernels = lib.BindClass("TvxKernelResampler", resampler, K::StaticClass());
    Destroy(kernels);
    // Reading and writing differ: a read hands out the resampler's own kernel, so changes made
    // through it act on the resampler, while a write stores a copy.
    PropOf<K>(kernels, "Kernel", [](K* o) { return VarFromObject(o->Kernel()); }, &SetKernelCopy);

    using Ra = TvxRasterizer;
    TatClass* rasterizer = lib.BindClass("TvxRasterizer", nullptr, Ra::StaticClass());
    VirtualCreate(rasterizer);
    Method(rasterizer, "Assign", [](Ra* self, TPersistent* source) { self->Assign(source); });
    lib.BindClass("TvxRegularRasterizer", rasterizer, TvxRegularRasterizer::StaticClass());
    lib.BindClass("TvxProgressiveRasterizer", rasterizer, TvxProgressiveRasterizer::StaticClass());

    lib.BindClass("ESamplerException");
    // Besides the class name, scripts need a way to raise the error: the function given here
    // throws the C++ type with the script's message, so native handlers for ESamplerException
    // match it.
    script::RegisterScriptExceptionClass("ESamplerException", "Exception",
                                         [](const std::string& m) { throw ESamplerException(m); });
    using TS = TvxTransformationSampler;
    TatClass* transformed = lib.BindClass("TvxTransformationSampler", sampler, TS::StaticClass());
    // Both arguments stay their owners'; the sampler only reads through them.
    transformed->DefineConstructor("Create", 2, [](VM& vm) {
        // Unlike the Create of the parent, which takes nothing, this one needs both sources at
        // once: the sampler to read from as the first argument and the transformation as the
        // second.
        auto* made = Create<TS>(ObjectArg<TvxCustomSampler>(vm, 0), ObjectArg<TvxTransformation>(vm, 1));
        vm.SetResult(VarFromObject(made));
    });
}

// Bound class by class and not on TvxTransformation, because just four of the classes below are
// given it: perspective, affine, twirl and disturbance. T has to be the class itself so that its
// own member is called.
template <class T>
void TransformedBounds(TatClass* c) {
    Method(c, "GetTransformedBounds", [](T* self, TvxRect source) { return self->GetTransformedBounds(source); });
}

void BindTransformations(TatLibrary& lib) {
    lib.BindClass("ETransformationNotImplemented");
    script::RegisterScriptExceptionClass("ETransformationNotImplemented", "Exception",
                                         [](const std::string& m) { throw ETransformationNotImplemented(m); });
    using T = TvxTransformation;
    TatClass* base = lib.BindClass("TvxTransformation", nullptr, T::StaticClass());
    VirtualCreate(base);
    bindlib::BindSetUpTearDown(base);
    Method<&T::HasTransformedBounds>(base, "HasTransformedBounds");
    // Bound by name and parent alone, without a C++ class behind it.
    lib.BindClass("TvxTransformationAccess", base);

    using P = TvxPerspectiveTransformation;
    TatClass* perspective = lib.BindClass("TvxPerspectiveTransformation", base, P::StaticClass());
    TransformedBounds<P>(perspective);
    Property<&P::P0, &P::SetP0>(perspective, "P0");
    Property<&P::P1, &P::SetP1>(perspective, "P1");
    Property<&P::P2, &P::SetP2>(perspective, "P2");
    Property<&P::P3, &P::SetP3>(perspective, "P3");

    using A = TvxAffineTransformation;
    TatClass* affine = lib.BindClass("TvxAffineTransformation", base, A::StaticClass());
    TransformedBounds<A>(affine);
    Method<&A::Clear>(affine, "Clear");
    Method<&A::Skew>(affine, "Skew");
    Method<&A::Translate>(affine, "Translate");

    TransformedBounds<TvxTwirlTransformation>(lib.BindClass("TvxTwirlTransformation", base, TvxTwirlTransformation::StaticClass()));
    // Gets no GetTransformedBounds, yet a script can still ask HasTransformedBounds, which comes
    // from the base. The same goes for the fish eye and the warps.
    lib.BindClass("TvxBloatTransformation", base, TvxBloatTransformation::StaticClass());
    TransformedBounds<TvxDisturbanceTransformation>(
        lib.BindClass("TvxDisturbanceTransformation", base, TvxDisturbanceTransformation::StaticClass()));
    lib.BindClass("TvxFishEyeTransformation", base, TvxFishEyeTransformation::StaticClass());
    // The handle is kept as the parent of the eleven warps, which have no members of their own;
    // Create, HasTransformedBounds and the rest come down from TvxTransformation.
    TatClass* warp = lib.BindClass("TvxCustomWarpTransformation", base, TvxCustomWarpTransformation::StaticClass());
    BindNamed(lib, warp,
              {{"TvxSqrRadialWarpTransformation", TvxSqrRadialWarpTransformation::StaticClass()},
               {"TvxInvSinRadialWarpTransformation", TvxInvSinRadialWarpTransformation::StaticClass()},
               {"TvxSinRadialWarpTransformation", TvxSinRadialWarpTransformation::StaticClass()},
               {"TvxPowerWarpTransformation", TvxPowerWarpTransformation::StaticClass()},
               {"TvxSinWarpTransformation", TvxSinWarpTransformation::StaticClass()},
               {"TvxSquareWarpTransformation", TvxSquareWarpTransformation::StaticClass()},
               {"TvxInvSinCartesianWarpTransformation", TvxInvSinCartesianWarpTransformation::StaticClass()},
               {"TvxModestLensWarpTransformation", TvxModestLensWarpTransformation::StaticClass()},
               {"TvxWideLensWarpTransformation", TvxWideLensWarpTransformation::StaticClass()},
               {"TvxCylindricalHWarpTransformation", TvxCylindricalHWarpTransformation::StaticClass()},
               {"TvxCylindricalVWarpTransformation", TvxCylindricalVWarpTransformation::StaticClass()}});
}

} // namespace

// Each group keeps its class handles to itself, so a new class has to be added in the same
// function as its parent, and below it.
void BindSampling(TatLibrary& lib) {
    BindKernels(lib);
    BindMaps(lib);
    BindSamplers(lib);
    BindTransformations(lib);
}

} // namespace zf::cvdx_graphics

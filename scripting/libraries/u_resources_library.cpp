// uResources: named binary resources (a template's pictures) for scripts. A resource's owned data stays
// its own: a script reads it but cannot hand the resource an object that something else frees too.

#include "model/html_resources.h"
#include "platform/script/library.h"
#include "platform/script/typed_adapters.h"
#include "rtl/memory_stream.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

namespace u_resources_library {

using namespace model_binding;

// Takes the script parent from the C++ class's own ClassParent, so the two hierarchies agree
// without naming the parent here. cls must not be null, and the parent should be bound already.
// The const_cast is there because the look-up's result is const while BindClass takes a plain
// pointer.
TatClass* BindUnder(TatLibrary& lib, const char* name, TClass cls) {
    return lib.BindClass(name, const_cast<TatClass*>(FindScripterClass(cls->ClassParent)), cls);
}

void Init(TatLibrary& lib) {
    // Must come before the first BindUnder, whose parent look-up can then find the classes XOM
    // binds.
    LoadScripterLibrary("XOM");
    TatClass* res = BindUnder(lib, "THTMLResource", THTMLResource::StaticClass());
    // This name and the next are bound only to raise an error, so a script cannot run a lifetime
    // step on a live object.
    Method(res, "AfterConstruction", [](THTMLResource*) { RaiseScriptError("AfterConstruction runs only when the object is made"); });
    Method(res, "BeforeDestruction", [](THTMLResource*) { RaiseScriptError("BeforeDestruction runs only when the object is freed"); });
    // The C++ method hands the file name back through its third argument; the script gets it as
    // the result.
    Method(res, "Store", [](THTMLResource* self, std::string folder, std::string prefix) {
        std::string fileName;
        self->Store(folder, prefix, fileName);
        return fileName;
    });
    Method<&THTMLResource::Load>(res, "Load");
    Method<&THTMLResource::Save>(res, "Save");
    Method<&THTMLResource::Paste>(res, "Paste");
    // Nil is refused before anything else, and assigning a resource to itself does nothing.
    Method(res, "Assign", [](THTMLResource* self, THTMLResource* source) {
        RefuseNil(source);
        if (source != self) self->Assign(source);
    });
    Method(res, "EnumPicture", NotNil<&THTMLResource::EnumPicture>());
    Property<&THTMLResource::Stream>(res, "ResourceStream");
    Property<&THTMLResource::Data, &THTMLResource::SetData>(res, "Data");
    PropOf<THTMLResource>(
        res, "OwnedData", [](THTMLResource* r) { return VarFromObject(r->OwnedData()); },
        [](THTMLResource* r, const Variant& v) {
            // Nothing is ever stored here: writing back the object already held passes without
            // effect, and another object raises the error.
            if (ValueAsObject(v, TObject::StaticClass(), true) != r->OwnedData())
                RaiseScriptError("OwnedData belongs to the resource");
        });
    Property<&THTMLResource::StringValue>(res, "StringValue");

    TatClass* list = BindUnder(lib, "THTMLResources", THTMLResources::StaticClass());
    // The list's Store takes just the folder and returns nothing to the script, unlike the single
    // resource's.
    Method(list, "Store", [](THTMLResources* self, std::string folder) { self->Store(folder); });
    Method<&THTMLResources::FindResource>(list, "FindResource");
    BindItems<THTMLResources, THTMLResource>(list);
}

} // namespace u_resources_library

void RegisterUResourcesLibrary() {
    RegisterBindingLibrary("uResources", &u_resources_library::Init);
}

} // namespace zf

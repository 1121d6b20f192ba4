// dx_widestr: the vector kit's wide-character constants and its text lists. Scripts make no lists here;
// they use the ones members hand them (a memo's lines) through these methods, on any descendant.
#include <string>

#include "platform/script/typed_adapters.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/wide_strings.h"

namespace zf {

namespace dx_widestr_library {

using namespace script_bind;

namespace {

using L = TvxWideStrings;

// The kit ignores an index outside the list; a script's mistake is reported instead of lost.
void CheckIndex(const L* list, int index, bool endAllowed = false) {
    int count = list->GetCount();
    if (index < 0 || index > count || (index == count && !endAllowed))
        RaiseScriptError("List index out of bounds (" + std::to_string(index) + ")");
}

void BindConstants(TatLibrary& lib) {
    lib.BindConstant("vxWideNull", static_cast<int32_t>(vxWideNull));
    lib.BindConstant("vxWideTabulator", static_cast<int32_t>(vxWideTabulator));
    lib.BindConstant("vxWideSpace", static_cast<int32_t>(vxWideSpace));
    lib.BindConstant("vxWideCarriageReturn", static_cast<int32_t>(vxWideCarriageReturn));
    lib.BindConstant("vxWideLineFeed", static_cast<int32_t>(vxWideLineFeed));
    lib.BindConstant("vxWideVerticalTab", static_cast<int32_t>(vxWideVerticalTab));
    lib.BindConstant("vxWideFormFeed", static_cast<int32_t>(vxWideFormFeed));
    lib.BindConstant("vxWideLineSeparator", static_cast<int32_t>(vxWideLineSeparator));
    lib.BindConstant("vxWideParagraphSeparator", static_cast<int32_t>(vxWideParagraphSeparator));
    lib.BindConstant("BOM_LSB_FIRST", static_cast<int32_t>(BOM_LSB_FIRST));
    lib.BindConstant("BOM_MSB_FIRST", static_cast<int32_t>(BOM_MSB_FIRST));
}

void BindWideStrings(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TvxWideStrings", nullptr, L::StaticClass());
    BindDestroy(c);
    Method<&L::Add>(c, "Add");
    Method<&L::AddObject>(c, "AddObject");
    Method<&L::Append>(c, "Append");
    Method<&L::Assign>(c, "Assign");
    Method<&L::BeginUpdate>(c, "BeginUpdate");
    Method<&L::Clear>(c, "Clear");
    Method(c, "Delete", [](L* self, int32_t index) {
        CheckIndex(self, index);
        self->Delete(index);
    });
    Method<&L::EndUpdate>(c, "EndUpdate");
    Method<&L::Equals>(c, "Equals");
    Method(c, "Exchange", [](L* self, int32_t index1, int32_t index2) {
        CheckIndex(self, index1);
        CheckIndex(self, index2);
        self->Exchange(index1, index2);
    });
    Method<&L::IndexOf>(c, "IndexOf");
    Method<&L::IndexOfName>(c, "IndexOfName");
    Method<&L::IndexOfValue>(c, "IndexOfValue");
    Method<&L::IndexOfObject>(c, "IndexOfObject");
    Method(c, "Insert", [](L* self, int32_t index, const std::string& s) {
        CheckIndex(self, index, true);
        self->Insert(index, s);
    });
    Method(c, "InsertObject", [](L* self, int32_t index, const std::string& s, TObject* object) {
        CheckIndex(self, index, true);
        self->InsertObject(index, s, object);
    });
    Method<&L::LoadFromFile>(c, "LoadFromFile");
    Method(c, "LoadFromStream", model_binding::NotNil<&L::LoadFromStream>());
    Method(c, "Move", [](L* self, int32_t curIndex, int32_t newIndex) {
        CheckIndex(self, curIndex);
        CheckIndex(self, newIndex);
        self->Move(curIndex, newIndex);
    });
    Method<&L::SaveToFile>(c, "SaveToFile");
    Method(c, "SaveToStream", model_binding::NotNil<&L::SaveToStream>());
}

void Init(TatLibrary& lib) {
    BindConstants(lib);
    BindWideStrings(lib);
}

} // namespace
} // namespace dx_widestr_library

void RegisterDxWidestrLibrary() {
    RegisterBindingLibrary("dx_widestr", dx_widestr_library::Init);
}

} // namespace zf

// dx_vxcore: the multi-line editor, its HUD look and its stack of edit actions, on the main thread only.
// Caret positions cross as TCaretPosition wrappers; the options of InsertAfter and DeleteFrom are one-byte
// sets (5 is {ioSelected, ioCanUndo}; bits above the first byte are dropped). A stack a script makes for a
// memo forgets the memo when the memo is freed, and then undoes nothing.

#include <string>

#include "rtl/utf8.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/memo.h"
#include "vector/core/brush.h"

namespace zf::dx_vxcore_memo {

using namespace dx_vxcore;
using M = TvxMemo;
using S = TEdtActionStack;

void BindActionStack(TatLibrary& lib) {
    TatClass* c = KitClass(lib, S::StaticClass(), "tobject");
    MainThreadOnly(c->DefineConstructor("Create", 1, [](VM& vm) {
        auto* memo = static_cast<M*>(ValueAsObject(vm.ArgValue(0), M::StaticClass(), true));
        auto* stack = Create<S>(memo);
        if (memo) {
            // The stack may go first: it is reached through its handle, which never names another object.
            const int64_t handle = ObjectHandle(stack);
            memo->AddFreeNotify(stack, [handle](TvxObject*) {
                try {
                    static_cast<S*>(ObjectFromHandle(handle))->ForgetOwner();
                } catch (const EInvalidCast&) {
                }
            });
        }
        vm.SetResult(VarFromObject(stack));
    }));
    MainThreadOnly(BindDestroy(c));
    MainThreadOnly(Method(c, "FragmentInserted", [](S* self, int32_t position, int32_t length, bool paired) {
        self->FragmentInserted(position, length, paired);
    }));
    MainThreadOnly(Method(c, "FragmentDeleted", [](S* self, int32_t position, const std::string& fragment) {
        self->FragmentDeleted(position, Utf8ToUtf32(fragment));
    }));
    MainThreadOnly(Method<&S::CaretMovedBy>(c, "CaretMovedBy"));
    MainThreadOnly(Method<&S::RollBackAction>(c, "RollBackAction"));
}

void BindMemo(TatClass* c) {
    bindlib::BindTearDown(c);
    MainThreadOnly(Method<&M::CopyToClipboard>(c, "CopyToClipboard"));
    MainThreadOnly(Method<&M::PasteFromClipboard>(c, "PasteFromClipboard"));
    MainThreadOnly(Method<&M::CutToClipboard>(c, "CutToClipboard"));
    MainThreadOnly(Method<&M::ClearSelection>(c, "ClearSelection"));
    MainThreadOnly(Method<&M::SelectAll>(c, "SelectAll"));
    MainThreadOnly(Method<&M::GoToTextEnd>(c, "GoToTextEnd"));
    MainThreadOnly(Method<&M::GoToTextBegin>(c, "GoToTextBegin"));
    MainThreadOnly(Method<&M::GotoLineEnd>(c, "GotoLineEnd"));
    MainThreadOnly(Method<&M::GoToLineBegin>(c, "GoToLineBegin"));
    MainThreadOnly(Method<&M::GetPositionPoint>(c, "GetPositionPoint"));
    MainThreadOnly(Method<&M::UnDo>(c, "UnDo"));
    MainThreadOnly(Method<&M::InsertAfter>(c, "InsertAfter"));
    MainThreadOnly(Method<&M::DeleteFrom>(c, "DeleteFrom"));
    MainThreadOnly(Method<&M::TextPosToPos>(c, "TextPosToPos"));
    MainThreadOnly(Method<&M::PosToTextPos>(c, "PosToTextPos"));
    MainThreadOnly(Property<&M::SelStart, &M::SetSelStart>(c, "SelStart"));
    MainThreadOnly(Property<&M::SelLength, &M::SetSelLength>(c, "SelLength"));
    MainThreadOnly(Property<&M::SelText>(c, "SelText"));
    MainThreadOnly(Property<&M::CaretPosition, &M::SetCaretPosition>(c, "CaretPosition"));
    MainThreadOnly(c->BindIndexedProperty(
        "LineWidth", 1,
        [](TObject* o, const Variant* index) {
            auto* self = dynamic_cast<M*>(o);
            const int line = ValueAsInteger(index[0]);
            if (line < 0 || line >= self->LineCount())
                RaiseScriptError("List index out of bounds (" + std::to_string(line) + ")");
            return Variant(double(self->LineWidth(line)));
        },
        nullptr));
    c->BindProperty("UnwrapLines", [](TObject*) { return Variant(); }, nullptr);
    MainThreadOnly(Property<&M::FontFill>(c, "FontFill"));
    MainThreadOnly(Property<&M::SelectionFill>(c, "SelectionFill"));
    BindVxEvent<&M::SetOnChange>(c, "OnChange");
    BindVxEvent<&M::SetOnChangeTracking>(c, "OnChangeTracking");
}

} // namespace zf::dx_vxcore_memo

namespace zf {

void RegisterVxMemo(TatLibrary& lib) {
    using namespace dx_vxcore;
    dx_vxcore_memo::BindActionStack(lib);
    dx_vxcore_memo::BindMemo(SceneClass(lib, TvxMemo::StaticClass(), "tvxscrollbox"));
    KitClass(lib, TvxHudMemo::StaticClass(), "tvxmemo");
}

} // namespace zf

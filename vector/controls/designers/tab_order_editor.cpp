/*
 * Shows a modal window that lists the siblings of a selected object in tab order and moves one of
 * them up or down. SetObjects stores the parent and fills the list; the buttons call MoveChosen,
 * which changes the tab order on the object itself and then refills the list from the parent. The
 * list items hold plain pointers to the objects, so the list is emptied when the parent is
 * destroyed.
 */
#include "vector/controls/designers/tab_order_editor.h"

#include "platform/lcl/application.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/list_box.h"
#include "vector/controls/windows.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxTabOrderEditor)

TvxTabOrderEditor::TvxTabOrderEditor(TComponent* AOwner) : TForm(AOwner) {}

void TvxTabOrderEditor::AfterConstruction() {
    TForm::AfterConstruction();
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 400, 300);
    SetPosition(poScreenCenter);
    FRoot = MakeDesignScene(this, FScene, true);
    FHud = DesignPart<TvxHudWindow>(this, FRoot, vaClient, 400, 300);
    FHud->SetText("TabOrder Editor");
    FHud->SetShowSizeGrip(true);
    const auto button = [this](const char* caption, float top, int delta) {
        auto* b = DesignPart<TvxHudButton>(this, FHud, vaNone, 60, 22);
        b->SetBounds(400 - 26 - 60, top, 60, 22);
        b->SetAnchors(TvxAnchors{vxAnchorTop, vxAnchorRight});
        b->SetText(caption);
        b->SetOnClick([this, delta](TObject*) { MoveChosen(delta); });
        return b;
    };
    FUp = button("Up", 45, -1);
    FDown = button("Down", 75, 1);
    FList = DesignPart<TvxHudListBox>(this, FHud, vaClient, 288, 222);
    // Leaves 400 - 26 - 86 = 288 by 300 - 45 - 33 = 222 for the list. Its right edge at 314 is the
    // buttons' left edge, 400 - 26 - 60, so a changed margin or button width needs the other
    // changed too.
    FList->Margins()->SetRect({26, 45, 86, 33});
    FList->SetItemHeight(20);
}

void TvxTabOrderEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && FParentObject && static_cast<TComponent*>(FParentObject) == AComponent) {
        // Cleared before Fill, which then only empties the list and returns instead of asking a
        // dying parent for its children.
        FParentObject = nullptr;
        Fill(nullptr);
    }
}

void TvxTabOrderEditor::SetObjects(TvxVisualObject* AParent, TvxVisualObject* ASelected) {
    if (FParentObject) FParentObject->RemoveFreeNotification(this);
    FParentObject = AParent;
    if (FParentObject) FParentObject->FreeNotification(this);
    Fill(ASelected);
}

void TvxTabOrderEditor::Fill(TvxVisualObject* AChosen) {
    FList->Clear();
    if (!FParentObject) return;
    std::vector<TvxVisualObject*> order;
    FParentObject->GetTabOrderList(order, false);
    int chosen = -1;
    for (TvxVisualObject* o : order) {
        auto* item = Create<TvxListBoxItem>(this);
        FList->AddObject(item);
        item->SetHeight(20);
        item->SetText(o->Name().empty() ? o->ClassName() : o->Name());
        item->SetTagObject(o);
        if (o == AChosen) chosen = FList->Count() - 1;
    }
    // Still -1 when AChosen is null or not among the children; ListedObject then yields nullptr
    // and MoveChosen does nothing.
    FList->SetItemIndex(chosen);
}

TvxVisualObject* TvxTabOrderEditor::ListedObject(int Index) const {
    if (Index < 0 || Index >= FList->Count()) return nullptr;
    return dynamic_cast<TvxVisualObject*>(FList->ItemByIndex(Index)->TagObject());
}

void TvxTabOrderEditor::MoveChosen(int ADelta) {
    TvxVisualObject* chosen = ListedObject(FList->ItemIndex());
    if (!chosen) return;
    const int order = chosen->TabOrder() + ADelta;
    // With three items, Up at 0 gives -1 and Down at 2 gives 3; both are ignored, so the order
    // does not wrap.
    if (order < 0 || order >= FList->Count()) return;
    chosen->SetTabOrder(order);
    Fill(chosen);
}

void vxShowTabOrderEditor(TvxVisualObject* ASelected) {
    TvxVisualObject* parent = ASelected && ASelected->Parent() ? ASelected->Parent()->Visual() : nullptr;
    if (!parent) return;
    Owned<TvxTabOrderEditor> form(Create<TvxTabOrderEditor>(Application));
    form->SetObjects(parent, ASelected);
    form->ShowModal();
}

} // namespace zf

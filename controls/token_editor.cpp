/*
 * Shows a list of token data objects as controls that flow in rows behind an add button. FItems
 * holds the data and FEdits the controls; CreateItem ties one control to one data object, and
 * RefreshContent rebuilds all controls from the data. ArrangeItems is the single place that
 * positions tokens, run by Realign and after changes. Tokens report clicks, drags and deletion
 * through the editor, which passes them on as its own events. Controls point at data objects they
 * do not own, so they must go first whenever both are dropped.
 */
#include "controls/token_editor.h"

#include "controls/mac_path.h"
#include "controls/small_icons.h"
#include "rtl/string_list.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/positions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxArrayEditorItems)
ZF_PUBLISHED(TvxArrayEditor) {
    using C = TvxArrayEditor;
    c.Property("AllowDrag", &C::AllowDrag, &C::SetAllowDrag).Default(false);
    c.Property("AutoSizeItems", &C::AutoSizeItems, &C::SetAutoSizeItems).Default(true);
    // Minus one means no fixed width. The code tests for greater than -1, so 0 counts as a fixed
    // width.
    c.Property("ItemWidth", &C::ItemWidth, &C::SetItemWidth).Default(-1.0f);
    c.Property("ShowAddButton", &C::ShowAddButton, &C::SetShowAddButton).Default(true);
    c.Property("ShowDeleteButtonForItems", &C::ShowDeleteButtonForItems, &C::SetShowDeleteButtonForItems)
        .Default(true);
    c.Property("ShowFrame", &C::ShowFrame, &C::SetShowFrame).Default(true);
    c.Property("Spacing", &C::Spacing, &C::SetSpacing);
    c.Property("WrapMode", &C::WrapMode, &C::SetWrapMode).Default(awmAuto);
    c.Property("OnCanAddItem", &C::OnCanAddItem, &C::SetOnCanAddItem);
    c.Property("OnItemAdded", &C::OnItemAdded, &C::SetOnItemAdded);
    c.Property("OnItemClick", &C::OnItemClick, &C::SetOnItemClick);
    c.Property("OnItemDblClick", &C::OnItemDblClick, &C::SetOnItemDblClick);
    c.Property("OnItemDelete", &C::OnItemDelete, &C::SetOnItemDelete);
    c.Property("OnItemDragDrop", &C::OnItemDragDrop, &C::SetOnItemDragDrop);
    c.Property("OnItemDragEnd", &C::OnItemDragEnd, &C::SetOnItemDragEnd);
    c.Property("OnItemDragEnter", &C::OnItemDragEnter, &C::SetOnItemDragEnter);
    c.Property("OnItemDragLeave", &C::OnItemDragLeave, &C::SetOnItemDragLeave);
    c.Property("OnItemDragOver", &C::OnItemDragOver, &C::SetOnItemDragOver);
    c.Property("OnItemDropDown", &C::OnItemDropDown, &C::SetOnItemDropDown);
    c.Property("OnItemMiddleClick", &C::OnItemMiddleClick, &C::SetOnItemMiddleClick);
    c.Property("OnItemPathClick", &C::OnItemPathClick, &C::SetOnItemPathClick);
    c.Property("OnItemRightClick", &C::OnItemRightClick, &C::SetOnItemRightClick);
    c.Property("OnItemStateChanged", &C::OnItemStateChanged, &C::SetOnItemStateChanged);
}

TvxArrayEditor::TvxArrayEditor(TComponent* AOwner) : TvxMacScrollBox(AOwner) {}

void TvxArrayEditor::AfterConstruction() {
    TvxMacScrollBox::AfterConstruction();
    // ArrangeItems returns early while FEdits or FSpacing is null, so a Realign that comes before
    // these lines arranges nothing.
    FItems = Create<TcvArrayClass>();
    FEdits = Create<TvxArrayEditorItems>();
    // X is the gap between tokens and the left margin, Y the gap between rows and the top margin.
    FSpacing = Create<TvxPosition>(TvxPoint{2, 2});
    SetCanFocused(true);
    SetDisableFocusEffect(true);
    SetClipChildren(true);
    FAddButton = Create<TvxMacPath>(this);
    // The button is created anew for every editor, so it must not be saved along with it.
    FAddButton->SetStored(false);
    FAddButton->SetCanFocused(false);
    FAddButton->SetDisableFocusEffect(true);
    // ArrangeItems shows this shape turned by 45 degrees.
    FAddButton->Data()->SetData(cPathRoundClose);
    FAddButton->Fill()->SetStyle(vxBrushSolid);
    FAddButton->Fill()->SetColor("#80808080");
    FAddButton->Stroke()->SetStyle(vxBrushNone);
    // ArrangeItems later replaces Y but keeps this X, which also counts towards where the first
    // token starts.
    FAddButton->Position()->SetPoint({2, 2});
    FAddButton->SetVisible(FShowAddButton);
    FAddButton->SetOnClick([this](TObject* S) { AddButtonClick(S); });
    FAddButton->SetOnMouseEnter([this](TObject*) { FAddButton->Fill()->SetColor("#FF808080"); });
    // Must repeat the colour set at creation, or the button would not return to its resting look.
    FAddButton->SetOnMouseLeave([this](TObject*) { FAddButton->Fill()->SetColor("#80808080"); });
    AddObject(FAddButton);
    SetWidth(300);
    SetHeight(122);
}

void TvxArrayEditor::BeforeDestruction() {
    // Set before anything is removed, so that a Realign during the teardown does not arrange
    // tokens.
    FDestroying = true;
    // Frees the controls while their data objects still exist; FItems follows further down.
    ClearContent();
    if (FAddButton) {
        RemoveObject(FAddButton);
        FreeAndNil(FAddButton);
    }
    TvxMacScrollBox::BeforeDestruction();
    FreeAndNil(FItems);
    FreeAndNil(FEdits);
    FreeAndNil(FSpacing);
}

void TvxArrayEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TvxMacScrollBox::Notification(AComponent, Operation);
    // Forgets the active token when it is destroyed elsewhere, so the pointer cannot dangle. The
    // cast makes both sides component pointers before they are compared.
    if (Operation == opRemove && FActiveItem && AComponent == static_cast<TComponent*>(FActiveItem))
        FActiveItem = nullptr;
}

// --- setters ------------------------------------------------------------------------------------------------------

void TvxArrayEditor::SetAllowDrag(bool Value) {
    if (FAllowDrag == Value) return;
    FAllowDrag = Value;
    // Updates the tokens that exist; later ones pick the value up in CreateItem.
    for (int i = 0; i < FEdits->Count(); ++i) FEdits->Items(i)->SetAllowDrag(Value);
}

void TvxArrayEditor::SetAutoSizeItems(bool Value) {
    if (FAutoSizeItems == Value) return;
    FAutoSizeItems = Value;
    for (int i = 0; i < FEdits->Count(); ++i) FEdits->Items(i)->SetAutoSize(Value);
}

void TvxArrayEditor::SetShowDeleteButtonForItems(bool Value) {
    if (FShowDeleteButtonForItems == Value) return;
    FShowDeleteButtonForItems = Value;
    for (int i = 0; i < FEdits->Count(); ++i) FEdits->Items(i)->SetShowDeleteButton(Value);
}

void TvxArrayEditor::SetShowAddButton(bool Value) {
    if (FShowAddButton == Value) return;
    FShowAddButton = Value;
    // The button is null before AfterConstruction and after teardown.
    if (FAddButton) FAddButton->SetVisible(Value);
}

void TvxArrayEditor::SetSpacing(TvxPosition* Value) {
    // Copies the values; the editor keeps its own position object and the caller keeps theirs.
    FSpacing->Assign(Value);
}

void TvxArrayEditor::SetWrapMode(TvxArrayEditorWrapMode Value) {
    if (FWrapMode == Value) return;
    FWrapMode = Value;
    ArrangeItems();
}

// --- tokens -------------------------------------------------------------------------------------------------------

TvxArrayEditorItem* TvxArrayEditor::CreateItem(TcvArrayObject* Obj) {
    auto* item = Create<TvxArrayEditorItem>(this);
    item->SetEditor(this);
    item->SetAutoSize(FAutoSizeItems);
    // Obj may be null, and then the editor's setting alone decides.
    item->SetShowDeleteButton(FShowDeleteButtonForItems && (!Obj || Obj->AllowDelete()));
    if (FItemWidth > -1) item->SetWidth(FItemWidth);
    item->SetStored(false);
    item->SetAllowDrag(FAllowDrag);
    // The drag wrappers read the editor's handler when the event fires, so a handler assigned
    // later also reaches existing tokens. With no handler, A keeps the value it came in with.
    item->SetOnDragOver([this](TObject* S, const TvxDragObject& D, const TvxPoint& P, bool& A) {
        if (FOnItemDragOver) FOnItemDragOver(S, D, P, A);
    });
    item->SetOnDragDrop([this](TObject* S, const TvxDragObject& D, const TvxPoint& P) {
        if (FOnItemDragDrop) FOnItemDragDrop(S, D, P);
    });
    item->SetOnDragEnter([this](TObject* S, const TvxDragObject& D, const TvxPoint& P) {
        if (FOnItemDragEnter) FOnItemDragEnter(S, D, P);
    });
    item->SetOnDragEnd([this](TObject* S) { Raise(FOnItemDragEnd, S); });
    item->SetOnDragLeave([this](TObject* S) { Raise(FOnItemDragLeave, S); });
    AddObject(item);
    item->SetData(Obj);
    // Hands the token its own state once more, so that the setter runs with the data attached.
    item->SetItemState(item->ItemState());
    // Listed last, so a layout pass set off by the calls above does not see a half-built token.
    FEdits->Add(item);
    return item;
}

TcvArrayObject* TvxArrayEditor::NewArrayObject() {
    return FItems->Add();
}

TvxArrayEditorItem* TvxArrayEditor::AddNewItem() {
    // Does not ask OnCanAddItem; AddButtonClick does that, so a direct call adds without
    // permission being checked. OnItemAdded is raised here and not for tokens rebuilt by
    // RefreshContent.
    TvxArrayEditorItem* item = CreateItem(NewArrayObject());
    if (item) DoItemAdded(item);
    return item;
}

// Frees the controls only. The data objects in FItems stay, which is what lets RefreshContent
// build the tokens again.
void TvxArrayEditor::ClearContent() {
    BeginUpdate();
    // FEdits keeps pointers to freed tokens until the Clear below, so nothing may walk the list in
    // between.
    for (int i = 0; i < FEdits->Count(); ++i) {
        TvxArrayEditorItem* item = FEdits->Items(i);
        RemoveObject(item);
        item->SetParent(nullptr);
        item->Free();
    }
    FEdits->Clear();
    FActiveItem = nullptr;
    EndUpdate();
}

void TvxArrayEditor::Clear() {
    // Controls first, because each one points at a data object that the next line drops.
    ClearContent();
    FItems->Clear();
}

void TvxArrayEditor::RefreshContent() {
    BeginUpdate();
    ClearContent();
    // FEdits ends up in the same order as FItems, so the tokens appear in data order.
    for (int i = 0; i < FItems->Count(); ++i) CreateItem(FItems->Items(i));
    ArrangeItems();
    EndUpdate();
}

void TvxArrayEditor::UpdateContent() {
    // Refreshes existing tokens in place; data objects added since then get no control until
    // RefreshContent.
    for (int i = 0; i < FEdits->Count(); ++i) FEdits->Items(i)->UpdateContent();
    ArrangeItems();
}

TvxArrayEditorItem* TvxArrayEditor::FindItemForArrayObject(TcvArrayObject* Obj) {
    // Without this test, a null argument would match the first token that has no data.
    if (!Obj) return nullptr;
    for (int i = 0; i < FEdits->Count(); ++i)
        if (FEdits->Items(i)->Data() == Obj) return FEdits->Items(i);
    return nullptr;
}

// Takes a token out of the editor and frees its data object, but not the token itself, which the
// caller must free as DoItemDelete does.
void TvxArrayEditor::RemoveItem(TvxArrayEditorItem* Item) {
    if (!Item) return;
    BeginUpdate();
    RemoveObject(Item);
    Item->SetParent(nullptr);
    // The token must not keep its freed data object, nor the editor a detached token as the active one.
    TcvArrayObject* data = Item->Data();
    Item->SetData(nullptr);
    if (data) data->Free();
    if (FActiveItem == Item) FActiveItem = nullptr;
    // A token that was not in the list leaves the layout as it was.
    const bool listed = FEdits->Remove(Item) >= 0;
    if (listed) ArrangeItems();
    EndUpdate();
}

void TvxArrayEditor::ChangeAllItemStates(TcvArrayObjectItemState State) {
    for (int i = 0; i < FEdits->Count(); ++i) {
        TvxArrayEditorItem* item = FEdits->Items(i);
        // A token without data is not skipped; only line feeds are.
        if (item->Data() && item->Data()->ItemKind() == aikLineFeed) continue;
        item->SetItemState(State);
    }
}

int TvxArrayEditor::EnumWithState(TcvArrayObjectItemState State, TList* List) {
    // Appends to the list without emptying it, and the result is the whole list's count. With two
    // entries already there and three matches, it returns 5.
    if (!List) return 0;
    for (int i = 0; i < FEdits->Count(); ++i) {
        TvxArrayEditorItem* item = FEdits->Items(i);
        if (item->Data() && item->Data()->ItemKind() == aikLineFeed) continue;
        if (item->ItemState() == State) List->Add(item);
    }
    return List->Count();
}

std::string TvxArrayEditor::CommaText() const {
    TStringList list;
    // Reads the data, not the controls, so captions appear even before RefreshContent. As usual
    // for comma text, a caption with a space is quoted: red and dark blue give red,"dark blue".
    for (int i = 0; i < FItems->Count(); ++i) list.Add(FItems->Items(i)->Caption());
    return list.CommaText();
}

// --- layout and look ----------------------------------------------------------------------------------------------

void TvxArrayEditor::ArrangeItems() {
    if (!FEdits || !FSpacing) return;
    const float sx = FSpacing->X(), sy = FSpacing->Y();
    // X and Y are where the next token goes. H is the greatest height met so far, over all rows;
    // starting at -1 lets even a token of height 0 set it.
    float X = sx, Y = sy, H = -1;
    TcvArrayObject* prev = nullptr;
    auto lineFeed = [](TcvArrayObject* D) { return D && D->ItemKind() == aikLineFeed; };
    for (int i = 0; i < FEdits->Count(); ++i) {
        TvxArrayEditorItem* T = FEdits->Items(i);
        if (FItemWidth > -1) T->SetWidth(FItemWidth);
        TcvArrayObject* D = T->Data();
        if (lineFeed(D)) {
            // Only the first of several adjacent line feeds moves down. With H 20 and spacing 2, a
            // row at Y 2 is followed by one at 24.
            if (!lineFeed(prev)) {
                Y += H + sy;
                X = sx;
            }
            prev = D;
            continue;
        }
        if (T->Height() > H) {
            H = T->Height();
            // The button takes its size from the first token. With H 20, its X of 2 and spacing 2,
            // the first token starts at 2 + 2 + 20 = 24.
            if (FShowAddButton && i == 0 && FAddButton) {
                FAddButton->Position()->SetY(Y);
                // Turned back to 0 while the bounds are set, then to 45 again, so the square is
                // laid out unrotated.
                FAddButton->SetRotateAngle(0);
                FAddButton->SetBounds(FAddButton->Position()->X(), Y, H, H);
                X += FAddButton->Position()->X() + FAddButton->Width();
                FAddButton->SetRotateAngle(45);
            }
        }
        T->Position()->SetPoint({X, Y});
        // A hidden token gets a position but takes up no room.
        if (T->Visible()) {
            X += T->Width() + sx;
            // X already includes the gap after the token. At width 300 and spacing 2, a token 60
            // wide at 250 gives 312, so it moves to X 2 on the next row and the one after it
            // starts at 64. The i > 0 test belongs to the width check only: the first token stays
            // put there, as a new row would gain little.
            if (FWrapMode == awmWrapped || (X > Width() && i > 0)) {
                X = sx;
                Y += H + sy;
                T->Position()->SetPoint({X, Y});
                X += T->Width() + sx;
            }
        }
        // Layout can move a token away from under the mouse, so the delete button is shown only if
        // the mouse is over it now.
        if (T->ShowDeleteButton() && T->DeleteButton()) T->DeleteButton()->SetVisible(T->DeleteButton()->IsMouseOver());
        prev = D;
    }
}

void TvxArrayEditor::Realign() {
    TvxMacScrollBox::Realign();
    // The lists are being emptied or are gone by then.
    if (FDestroying) return;
    ArrangeItems();
    // Tokens wrap at the editor's width, so sideways scrolling is switched off on every realign.
    SetShowHScrollbar(false);
}

void TvxArrayEditor::Paint() {
    // The inherited painting comes first, so the frame is drawn on top of it.
    TvxMacScrollBox::Paint();
    if (!FShowFrame) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF404040");
    canvas->SetStrokeThickness(1);
    canvas->DrawRect(BoundsRect(), 0, 0, AllCorners, 1, vxCornerRound);
}

void TvxArrayEditor::Click() {
    // Cleared before the inherited Click, so anything that call sets off already finds no active
    // token.
    FActiveItem = nullptr;
    TvxMacScrollBox::Click();
}

// --- events -------------------------------------------------------------------------------------------------------

void TvxArrayEditor::AddButtonClick(TObject*) {
    if (DoCanAddItem()) AddNewItem();
}

bool TvxArrayEditor::DoCanAddItem() {
    // Without a handler, adding is allowed; a handler refuses by setting the flag to false.
    bool can = true;
    if (FOnCanAddItem) FOnCanAddItem(this, can);
    return can;
}

void TvxArrayEditor::DoItemDelete(TvxArrayEditorItem* Item) {
    bool canClose = true;
    // The handler sees the token with its data still attached and can keep it by clearing
    // canClose.
    if (FOnItemDelete) FOnItemDelete(Item, canClose);
    if (!canClose) return;
    RemoveItem(Item);
    // The token is gone after this, so callers must not use it again unless the handler refused.
    Item->Free();
}

// These forwarders pass the token as sender, not the editor, so one handler can serve all tokens.
// OnCanAddItem differs: it gets the editor, as no token exists yet.
void TvxArrayEditor::DoItemClick(TvxArrayEditorItem* Item) { Raise(FOnItemClick, Item); }
void TvxArrayEditor::DoItemRightClick(TvxArrayEditorItem* Item) { Raise(FOnItemRightClick, Item); }
void TvxArrayEditor::DoItemMiddleClick(TvxArrayEditorItem* Item) { Raise(FOnItemMiddleClick, Item); }
void TvxArrayEditor::DoItemDblClick(TvxArrayEditorItem* Item) { Raise(FOnItemDblClick, Item); }
void TvxArrayEditor::DoItemPathClick(TvxArrayEditorItem* Item) { Raise(FOnItemPathClick, Item); }
void TvxArrayEditor::DoItemDropDown(TvxArrayEditorItem* Item) { Raise(FOnItemDropDown, Item); }
void TvxArrayEditor::DoItemStateChanged(TvxArrayEditorItem* Item) { Raise(FOnItemStateChanged, Item); }
void TvxArrayEditor::DoItemAdded(TvxArrayEditorItem* Item) { Raise(FOnItemAdded, Item); }

} // namespace zf

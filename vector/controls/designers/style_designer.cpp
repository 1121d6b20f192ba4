/*
 * Edits a tree of style objects that stays in memory between two conversions: text is parsed into
 * a live root inside a design-mode scene, and that root is streamed back to text on save, apply or
 * OK. Tree rows and design objects point at each other through TagObject, and selection passes
 * from row to inspector and scene. The styles directly under the root share one scene, so
 * DesignHide is used to show the selected one and hide the one before it. Selection and rows must
 * be dropped before a root is freed. DesignResources wraps all this in a modal session.
 */
#include "vector/controls/designers/style_designer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "framework/safe_file.h"
#include "helpers/settings_access.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/timers.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/resource_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_track.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/panels.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/style_resources.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxStyleDesigner)
ZF_IMPLEMENT_CLASS(TvxStyleIDEDesigner)

TvxStyleDesigner* vxStyleDesigner = nullptr;

namespace {

constexpr int TopHeight = 37;
constexpr int StatusHeight = 22;


// The returned root fills its scene and belongs to the given owner. The four scenes that make up
// the window's own panes use it; the design scene does not, because its root gets replaced.
TvxBackground* SceneRoot(TComponent* owner, TvxScene* scene) {
    auto* root = Create<TvxBackground>(owner);
    scene->AddObject(root);
    root->SetAlign(vaClient);
    return root;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

TvxStyleDesigner::TvxStyleDesigner(TComponent* AOwner) : TForm(AOwner) {}

// The global is cleared only when it still names this form, so destroying another instance does
// not disconnect the open one.
TvxStyleDesigner::~TvxStyleDesigner() {
    if (vxStyleDesigner == this) vxStyleDesigner = nullptr;
}

// The size is set before BuildForm because the pane layout at its end reads the client area, and
// FormCreate comes last because it uses the dialogs that BuildForm creates.
void TvxStyleDesigner::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("Vecturo Style Designer");
    SetBounds(0, 0, 1039, 596);
    SetPosition(poScreenCenter);
    BuildForm();
    FormCreate(this);
}

// Runs while the child controls still exist, so selection and rows can be released in the normal
// way. Withdrawing the free notification keeps FResources, which may live longer, from holding a
// pointer to this form.
void TvxStyleDesigner::BeforeDestruction() {
    ClearDesign();
    if (FResources) FResources->RemoveFreeNotification(this);
    FResources = nullptr;
    TForm::BeforeDestruction();
}

void TvxStyleDesigner::BuildForm() {
    auto makeScene = [this] {
        auto* scene = Create<TvxScene>(this);
        scene->SetParent(this);
        return scene;
    };
    FTopScene = makeScene();
    FLeftScene = makeScene();
    FDesignScene = makeScene();
    FRightScene = makeScene();
    FStatusScene = makeScene();
    FLeftScene->SetBounds(0, TopHeight, 320, 400);
    FRightScene->SetBounds(700, TopHeight, 251, 400);

    TvxBackground* top = SceneRoot(this, FTopScene);
    top->Padding()->SetRect({6, 6, 6, 6});
    auto button = [&](const std::string& text, float w, TNotifyEvent click) {
        auto* b = DesignPart<TvxButton>(this, top, vaLeft, w, 24);
        b->SetText(text);
        b->Margins()->SetRect({0, 0, 6, 0});
        if (click) b->SetOnClick(std::move(click));
        return b;
    };
    button("Load...", 70, [this](TObject* s) { Button1Click(s); });
    button("Load Default", 90, [this](TObject* s) { btnLoadDefaultClick(s); });
    button("Save...", 70, [this](TObject* s) { Button2Click(s); });
    button("Apply", 70, [this](TObject* s) { Button3Click(s); });
    // OK and Cancel have no handler: their modal result ends ShowModal, and DesignResources stores
    // the styles on mrOk. Apply stores them at once, so Cancel does not take back what was already
    // applied.
    button("OK", 70, nullptr)->SetModalResult(mrOk);
    button("Cancel", 70, nullptr)->SetModalResult(mrCancel);
    FBtnClear = button("Clear All", 80, [this](TObject* s) { btnClearClick(s); });
    FBtnBack = button("Background", 100, [this](TObject* s) { btnBackClick(s); });
    // The swatch is a child of the button and takes no hits itself, so a click on it counts as a
    // click on the button. Its fill also serves as the starting brush in btnBackClick.
    FRectBack = DesignPart<TvxRectangle>(this, FBtnBack, vaRight, 20, 16);
    FRectBack->Margins()->SetRect({0, 4, 6, 4});
    FRectBack->SetHitTest(false);
    FRectBack->Fill()->SetColor("#FF000000");
    FRectBack->Stroke()->SetColor("#FF787878");
    FRectBack->SetxRadius(3);
    FRectBack->SetyRadius(3);

    TvxBackground* left = SceneRoot(this, FLeftScene);
    FFilter = DesignPart<TvxTextBoxClearBtn>(this, left, vaTop, 300, 22);
    FFilter->SetOnChangeTracking([this](TObject* s) { textFilterChangeTracking(s); });
    FTree = DesignPart<TvxTreeView>(this, left, vaClient, 300, 400);
    FTree->SetShowCheckboxes(true);
    FTree->SetSorted(true);
    FTree->SetItemHeight(19);
    FTree->SetAllowDrag(true);
    FTree->SetOnChange([this](TObject* s) { ObjectsTreeChange(s); });
    FTree->SetOnChangeCheck([this](TObject* s) { ObjectsTreeChangeCheck(s); });
    FTree->SetOnMouseUp([this](TObject* s, TMouseButton b, TShiftState sh, float x, float y) {
        ObjectsTreeMouseUp(s, b, sh, x, y);
    });
    FTree->SetOnDragChange(
        [this](TvxTreeViewItem* source, TvxTreeViewItem* target, bool) { ObjectsTreeDragChange(source, target); });

    TvxBackground* right = SceneRoot(this, FRightScene);
    FInspector = DesignPart<TvxInspector>(this, right, vaClient, 251, 400);
    FInspector->SetItemHeight(19);
    FInspector->SetOnChangeProperty(
        [this](TObject* s, const std::string& name) { InspectorChangeProperty(s, name); });

    FDesignScene->SetDesignTime(true);
    // Created without an owner, unlike the other panes' roots, because ReplaceRoot frees it as
    // soon as a design is loaded or cleared.
    auto* designRoot = Create<TvxBackground>(nullptr);
    FDesignScene->AddObject(designRoot);
    designRoot->SetAlign(vaClient);
    AcceptDrags(designRoot);

    TvxBackground* status = SceneRoot(this, FStatusScene);
    auto* bar = DesignPart<TvxStatusBar>(this, status, vaClient, 400, StatusHeight);
    auto* hint = DesignPart<TvxLabel>(this, bar, vaClient, 400, StatusHeight);
    hint->SetText("Right Click to add new object");
    hint->SetTextAlign(vxTextAlignCenter);

    FOpenDialog = Create<TOpenDialog>(this);
    FSaveDialog = Create<TSaveDialog>(this);
    FSaveDialog->SetDefaultExt("vxstyle");
    FBrushDialog = Create<TvxBrushDialog>(this);
    FBrushDialog->SetShowStyles({vxBrushNone, vxBrushSolid, vxBrushGradient, vxBrushBitmap});
    FBrushDialog->SetShowBrushList(false);
    FBrushDialog->SetShowMakeResource(false);
    FBrushDialog->SetTitle("Brush");
    FClearTimer = Create<TTimer>(this);
    FClearTimer->SetInterval(100);
    FClearTimer->SetEnabled(false);
    FClearTimer->SetOnTimer([this](TObject* s) { ClearTimerTimer(s); });

    // Running the layout again with the current left width refits all panes to the new client
    // size. Widths clamped while the window is narrow become the current widths, so they do not
    // grow back when it widens.
    OnResize = [this](TObject*) { SetLeftWidth(LeftWidth()); };
    // The gaps between the panes are splitters: pressed and dragged, they move the pane's edge.
    for (TCustomControl*& handle : {std::ref(FLeftSplit), std::ref(FRightSplit)}) {
        handle = Create<TCustomControl>(this);
        handle->SetParent(this);
        handle->SetCursor(lcl::crHSplit);
        // handle is a reference to the member itself, so comparing addresses tells which splitter
        // this is. The mouse lambdas below copy the pointer just created, not the reference.
        const bool isLeft = &handle == &FLeftSplit;
        handle->OnMouseDown = [this](TObject*, lcl::TMouseButton Button, lcl::TShiftState, int, int) {
            FSplitDrag = Button == lcl::mbLeft;
        };
        handle->OnMouseMove = [this, handle, isLeft](TObject*, lcl::TShiftState, int X, int) {
            if (!FSplitDrag) return;
            // X is relative to the splitter, so adding its Left gives a position in the form. For
            // the left pane that is the new width; the right pane's width is what remains up to
            // the client edge, for example 1039 - 785 = 254.
            const int at = handle->Left() + X;
            if (isLeft) SetLeftWidth(at);
            else SetRightWidth(std::max(ClientWidth(), 200) - at);
        };
        handle->OnMouseUp = [this](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) { FSplitDrag = false; };
    }
    SetLeftWidth(320);
}

void TvxStyleDesigner::FormCreate(TObject*) {
    FOpenDialog->SetFilter("Vecturo style|*.vxstyle");
    FSaveDialog->SetFilter("Vecturo style|*.vxstyle");
}

int TvxStyleDesigner::LeftWidth() const {
    return FLeftScene->Width();
}

int TvxStyleDesigner::RightWidth() const {
    return FRightScene->Width();
}

// The panes keep their widths; the design scene takes what is left between them.
void TvxStyleDesigner::SetLeftWidth(int Value) {
    // All pane geometry is set here. In a 1039 by 596 client area with panes of 320 and 251, the
    // middle height is 596 - 37 - 22 = 537, the splitters sit at 320 and 785, and the design scene
    // starts at 323 and is 462 wide. The floor of 200 on the width keeps both clamp ranges valid,
    // and the limits leave the design scene at least 44 wide.
    const int w = std::max(ClientWidth(), 200), h = std::max(ClientHeight(), 100);
    const int middle = std::max(0, h - TopHeight - StatusHeight);
    const int leftW = std::clamp(Value, 50, std::max(50, w - 100));
    const int rightW = std::clamp(FRightScene->Width(), 50, std::max(50, w - leftW - 50));
    FTopScene->SetBounds(0, 0, w, TopHeight);
    FLeftScene->SetBounds(0, TopHeight, leftW, middle);
    FRightScene->SetBounds(w - rightW, TopHeight, rightW, middle);
    FDesignScene->SetBounds(leftW + 3, TopHeight, std::max(0, w - leftW - rightW - 6), middle);
    FStatusScene->SetBounds(0, h - StatusHeight, w, StatusHeight);
    // The splitters are still null if a layout runs before BuildForm has created them.
    if (FLeftSplit) FLeftSplit->SetBounds(leftW, TopHeight, 3, middle);
    if (FRightSplit) FRightSplit->SetBounds(w - rightW - 3, TopHeight, 3, middle);
}

void TvxStyleDesigner::SetRightWidth(int Value) {
    // Just records the wanted width; SetLeftWidth then reads it back from the scene, clamps it and
    // moves the pane to its real place.
    FRightScene->SetBounds(FRightScene->Left(), FRightScene->Top(), Value, FRightScene->Height());
    SetLeftWidth(LeftWidth());
}

TvxObject* TvxStyleDesigner::DesignRoot() const {
    return FDesignScene->Root();
}

void TvxStyleDesigner::SetResources(TvxResources* Value) {
    // Removing before adding keeps the registration right even when Value is the present object.
    // The notification lets the form forget resources that are freed while it is open; null simply
    // detaches.
    if (FResources) FResources->RemoveFreeNotification(this);
    FResources = Value;
    if (FResources) FResources->FreeNotification(this);
}

void TvxStyleDesigner::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FResources) FResources = nullptr;
    // An object of the design going away takes its row with it.
    if (auto* object = dynamic_cast<TvxObject*>(AComponent); object && FTree && !ComponentState().Contains(csDestroying)) {
        if (TvxTreeViewItem* row = RowOf(object)) {
            // Release does not free the row at once, so the tag is cleared first; handlers that
            // still meet the row then find no object instead of one that is gone.
            row->SetTagObject(nullptr);
            row->Release();
        }
        if (FInspector && FInspector->SelectedObject() == object) FInspector->SetSelectedObject(nullptr);
    }
}

// A style named "btnstyle" of class TvxLayout reads "btnstyle: TvxLayout"; an object without a
// resource name shows its class name alone. The filter box searches this same text.
std::string TvxStyleDesigner::RowText(TvxObject* AObject) {
    return AObject->ResourceName().empty() ? AObject->ClassName()
                                           : AObject->ResourceName() + ": " + AObject->ClassName();
}

// AddRow stores the row in the object's TagObject. The cast turns an empty tag, or one holding
// some other type, into nullptr.
TvxTreeViewItem* TvxStyleDesigner::RowOf(TvxObject* AObject) const {
    return AObject ? dynamic_cast<TvxTreeViewItem*>(AObject->TagObject()) : nullptr;
}

// Detaches the inspector, the scene's selection and the rows from the design, but leaves the
// design objects alive. Call it before ReplaceRoot, which frees them. The null checks allow for a
// form destroyed before its parts were built.
void TvxStyleDesigner::ClearDesign() {
    if (FInspector) FInspector->SetSelectedObject(nullptr);
    if (FDesignScene) FDesignScene->SetSelected(nullptr);
    if (FTree) FTree->Clear();
}

void TvxStyleDesigner::ReplaceRoot(TvxObject* NewRoot) {
    // The old root goes first, since DesignRoot reads whatever root the scene holds. A new root
    // needs its alignment and drag handler set again, because both belonged to the object just
    // freed.
    if (TvxObject* old = DesignRoot()) old->Free();
    if (NewRoot) {
        FDesignScene->AddObject(NewRoot);
        if (NewRoot->IsVisual()) {
            NewRoot->Visual()->SetAlign(vaClient);
            AcceptDrags(NewRoot->Visual());
        }
    }
}

void TvxStyleDesigner::LoadStyles(TStrings* Strings) {
    ClearDesign();
    TMemoryStream stream;
    Strings->SaveToStream(&stream);
    if (stream.Size() == 0) return;
    stream.SetPosition(0);
    // The new tree is read completely before ReplaceRoot is called, so text that cannot be parsed
    // throws while the old root is still in the scene.
    TvxObject* root = CreateObjectFromStream(nullptr, &stream);
    if (!root) throw Exception("The styles cannot be read.");
    ReplaceRoot(root);
    AfterLoad();
}

void TvxStyleDesigner::AfterLoad() {
    TvxObject* root = DesignRoot();
    if (!root) return;
    // Must come before RebuildTree: AddRow takes each row's check mark from Locked, so unlocking
    // here makes the loaded styles start out checked.
    for (int i = 0; i < root->ChildrenCount(); ++i)
        if (TvxObject* style = root->Children(i); style->IsVisual()) style->Visual()->SetLocked(false);
    if (root->ChildrenCount() > 0) SelectObject(root->Children(0));
    RebuildTree();
    FDesignScene->RealignRoot();
    // Only a TvxBackground root has a fill to edit. For another kind of root the button, and the
    // swatch inside it, are hidden.
    if (auto* back = dynamic_cast<TvxBackground*>(root)) {
        FBtnBack->SetVisible(true);
        FRectBack->Fill()->Assign(back->Fill());
    } else {
        FBtnBack->SetVisible(false);
    }
}

void TvxStyleDesigner::SaveStyles(TStrings* Strings) {
    Strings->Clear();
    TvxObject* root = DesignRoot();
    if (!root) return;
    // Which style the design shows is no part of the styles: all are saved shown, and shown again as before.
    std::vector<TvxVisualObject*> hidden;
    for (int i = 0; i < root->ChildrenCount(); ++i)
        if (TvxObject* style = root->Children(i); style->IsVisual()) {
            style->Visual()->SetLocked(false);
            if (style->Visual()->DesignHide()) {
                hidden.push_back(style->Visual());
                style->Visual()->SetDesignHide(false);
            }
        }
    TMemoryStream stream;
    // The hidden flags are put back on both paths, so a failed save leaves the design looking as
    // it did before the exception travels on.
    try {
        root->SaveToStream(&stream);
    } catch (...) {
        for (TvxVisualObject* v : hidden) v->SetDesignHide(true);
        throw;
    }
    for (TvxVisualObject* v : hidden) v->SetDesignHide(true);
    // Writing left the position at the end of the stream; without the rewind there would be
    // nothing for the strings to read.
    stream.SetPosition(0);
    Strings->LoadFromStream(&stream);
}

void TvxStyleDesigner::RebuildTree() {
    if (!DesignRoot()) return;
    ++FBuilding;
    FTree->BeginUpdate();
    FTree->Clear();
    AddRow(DesignRoot(), nullptr);
    FTree->EndUpdate();
    --FBuilding;
    FDesignScene->AddUpdateRect({0, 0, 1000, 1000});
}

void TvxStyleDesigner::CentreInScene(TvxObject* AObject) {
    if (!AObject || !AObject->IsVisual()) return;
    TvxVisualObject* v = AObject->Visual();
    // Rounds to whole units, with halves going to the even number under the default rounding mode:
    // a 101 wide object in a 462 wide scene gives 180.5 and lands at 180. An object larger than
    // the scene gets a negative position and overhangs both sides equally.
    v->Position()->SetPoint({std::nearbyint((FDesignScene->Width() - v->Width()) / 2),
                             std::nearbyint((FDesignScene->Height() - v->Height()) / 2)});
}

void TvxStyleDesigner::AddRow(TvxObject* AObject, TvxTreeViewItem* Parent) {
    TvxObject* root = DesignRoot();
    const std::string text = RowText(AObject);
    const std::string filter = FFilter->Text();
    // The filter is tested only on styles directly under the root, and it is case-sensitive. A
    // style that matches keeps its whole subtree, and one that does not is left out with
    // everything below it. With "btn" typed, "btnstyle: TvxLayout" stays and "memostyle:
    // TvxLayout" goes.
    const bool shown = filter.empty() || AObject->Parent() != root || text.find(filter) != std::string::npos;
    if (!shown) return;
    TvxTreeViewItem* row = nullptr;
    // The root gets no row of its own. Its children are therefore passed a null Parent and become
    // top-level rows of the tree.
    if (AObject != root) {
        row = Create<TvxTreeViewItem>(this);
        if (Parent) Parent->AddObject(row);
        else FTree->AddObject(row);
        row->SetText(text);
        row->SetAutoTranslate(false);
        // These two tags form the link that RowOf and the handlers follow. It must be in place
        // before SetupRow, which reads the object from the row, and the free notification lets
        // Notification remove the row if the object goes away by another route.
        row->SetTagObject(AObject);
        if (AObject->IsVisual()) row->SetIsChecked(!AObject->Visual()->Locked());
        AObject->SetTagObject(row);
        AObject->FreeNotification(this);
        SetupRow(row);
        // Every listed style starts hidden and centred, because they all occupy the same scene;
        // ObjectsTreeChange reveals the one that is selected.
        if (AObject->IsVisual() && AObject->Parent() == root) {
            AObject->Visual()->SetDesignHide(true);
            CentreInScene(AObject);
        }
    }
    auto* back = dynamic_cast<TvxBackground*>(root);
    for (int i = 0; i < AObject->ChildrenCount(); ++i) {
        TvxObject* child = AObject->Children(i);
        // The root's own style parts are not part of the design.
        if (AObject == root && back && child == back->StyleObject()) continue;
        AddRow(child, row);
    }
}

void TvxStyleDesigner::SetupRow(TvxTreeViewItem* Row) {
    auto* object = dynamic_cast<TvxObject*>(Row->TagObject());
    if (!object) return;
    auto* del = DesignPart<TvxButton>(this, Row, vaRight, 16, 16);
    del->SetText("x");
    del->SetTagString("deletebutton");
    del->SetOnClick([this, del](TObject*) {
        TvxTreeViewItem* selected = FTree->Selected();
        auto* target = selected ? dynamic_cast<TvxObject*>(selected->TagObject()) : nullptr;
        if (!target) return;
        // The row and this button outlast the click because Release is deferred, so disabling the
        // button stops a second click in the meantime.
        del->SetEnabled(false);
        DeleteObject(target, true);
    });
    if (object->IsVisual()) {
        auto* vis = DesignPart<TvxCheckBox>(this, Row, vaRight, 16, 16);
        vis->SetTagString("vischeck");
        // This box drives Visible, a property of the style itself that SaveStyles leaves as set,
        // while the row's own check mark drives Locked. The state is set before the handler is
        // attached, so filling it in does not count as an edit.
        vis->SetIsChecked(object->Visual()->Visible());
        vis->SetOnChange([object, vis](TObject*) { object->Visual()->SetVisible(vis->IsChecked()); });
    }
}

void TvxStyleDesigner::DeleteObject(TvxObject* AObject, bool Free) {
    if (!AObject) return;
    // The form is about to remove the row itself, so it no longer needs to hear when this object
    // is freed.
    AObject->RemoveFreeNotification(this);
    TvxTreeViewItem* row = RowOf(AObject);
    // Selection moves to the parent, so that neither inspector nor tree keeps the deleted object.
    // A style directly under the root has no parent row to move to, and the selection is emptied
    // instead.
    if (TvxObject* parent = AObject->Parent(); parent && parent != DesignRoot()) {
        FInspector->SetSelectedObject(parent);
        FTree->SetSelected(RowOf(parent));
    } else {
        FInspector->SetSelectedObject(nullptr);
        FTree->SetSelected(nullptr);
    }
    if (row) {
        row->SetTagObject(nullptr);
        row->Release();
    }
    // Release rather than Free, because this can run inside the click of a button that sits on the
    // row being removed.
    if (Free) AObject->Release();
    else AObject->SetTagObject(nullptr);
    FTree->Realign();
}

TvxObject* TvxStyleDesigner::TopStyle(TvxObject* AObject) const {
    TvxObject* root = DesignRoot();
    while (AObject && AObject->Parent() && AObject->Parent() != root) AObject = AObject->Parent();
    return AObject;
}

void TvxStyleDesigner::SelectObject(TvxObject* AObject) {
    if (!AObject || AObject == DesignRoot()) return;
    FInspector->SetSelectedObject(AObject);
    if (TvxTreeViewItem* row = RowOf(AObject)) {
        ++FBuilding;
        FTree->SetSelected(row);
        --FBuilding;
    }
    // Called directly so the scene follows whether or not SetSelected raised the tree's change
    // event. Running twice does no harm, since the second pass finds the same style as previous
    // and current.
    ObjectsTreeChange(FTree);
}

void TvxStyleDesigner::ObjectsTreeChange(TObject*) {
    TvxTreeViewItem* row = FTree->Selected();
    auto* object = row ? dynamic_cast<TvxObject*>(row->TagObject()) : nullptr;
    TvxObject* root = DesignRoot();
    if (!object || !root) return;
    // The inspector still holds the earlier selection here, and that is how the style to hide is
    // found, so it must be read before the inspector is updated below. Going from a part of
    // "btnstyle" to a part of "memostyle" hides the first style and shows the second; moving
    // within one style hides nothing.
    TvxObject* previous = TopStyle(dynamic_cast<TvxObject*>(FInspector->SelectedObject()));
    TvxObject* now = TopStyle(object);
    if (now && now->IsVisual()) {
        CentreInScene(now);
        if (previous && previous != root && previous != now) {
            TvxObject* hide = previous->IsVisual() ? previous : previous->Parent();
            if (hide && hide != root && hide->IsVisual()) hide->Visual()->SetDesignHide(true);
        }
        if (now != root) now->Visual()->SetDesignHide(false);
    } else if (root->IsVisual()) {
        root->Visual()->SetDesignHide(false);
    }
    FInspector->SetSelectedObject(object);
    if (object->IsVisual()) FDesignScene->SetSelected(object->Visual());
}

void TvxStyleDesigner::ObjectsTreeMouseUp(TObject*, TMouseButton Button, TShiftState, float, float) {
    if (Button == mbRight) FDesignScene->OpenDesignPopup();
}

void TvxStyleDesigner::ObjectsTreeChangeCheck(TObject*) {
    TvxTreeViewItem* row = FTree->Selected();
    auto* object = row ? dynamic_cast<TvxObject*>(row->TagObject()) : nullptr;
    // A checked row means unlocked, hence the negation, the reverse of what AddRow does when it
    // sets the mark.
    if (object && object->IsVisual()) object->Visual()->SetLocked(!row->IsChecked());
}

void TvxStyleDesigner::AcceptDrags(TvxVisualObject* Root) {
    Root->SetOnDragOver([this](TObject* s, const TvxDragObject& d, const TvxPoint& p, bool& accept) {
        DesignRootDragOver(s, d, p, accept);
    });
}

void TvxStyleDesigner::DesignRootDragOver(TObject*, const TvxDragObject&, const TvxPoint&, bool& Accept) {
    Accept = true;
}

void TvxStyleDesigner::ObjectsTreeDragChange(TvxTreeViewItem* Source, TvxTreeViewItem* Target) {
    auto* object = Source ? dynamic_cast<TvxObject*>(Source->TagObject()) : nullptr;
    // A drop with no target row stands for the root, which has no row, and makes the object a
    // top-level style.
    auto* parent = Target ? dynamic_cast<TvxObject*>(Target->TagObject()) : DesignRoot();
    if (object && parent && object != parent) object->SetParent(parent);
}

void TvxStyleDesigner::InspectorChangeProperty(TObject*, const std::string& PropName) {
    auto* object = dynamic_cast<TvxObject*>(FInspector->SelectedObject());
    TvxTreeViewItem* row = RowOf(object);
    // Of all properties only the resource name appears in the row text. A row implies an object,
    // because RowOf returns nullptr for null.
    if (row && PropName == "ResourceName") row->SetText(object->ResourceName() + ": " + object->ClassName());
}

void TvxStyleDesigner::textFilterChangeTracking(TObject*) {
    RebuildTree();
}

void TvxStyleDesigner::Button1Click(TObject*) {
    if (!FOpenDialog->Execute()) return;
    try {
        std::error_code ec;
        // The limit is 64 MiB, 67108864 bytes, checked before the file is read into memory. A
        // missing or unreadable file sets ec and takes the same exit, and the exception is
        // reported by the handler below.
        if (std::filesystem::file_size(FOpenDialog->FileName(), ec) > (64u << 20) || ec)
            throw Exception("Cannot read the styles of \"" + FOpenDialog->FileName() + "\".");
        TStringList lines;
        lines.LoadFromFile(FOpenDialog->FileName());
        LoadStyles(&lines);
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

void TvxStyleDesigner::Button2Click(TObject*) {
    if (!FSaveDialog->Execute()) return;
    TStringList lines;
    SaveStyles(&lines);
    try {
        // The file takes the name only once it is complete.
        SafeReplaceFile(FSaveDialog->FileName(), [&](TStream* out) { lines.SaveToStream(out); }, false);
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

// Stores the present design into the resources and leaves the form open. Without resources, as
// when they were freed meanwhile, it does nothing.
void TvxStyleDesigner::Button3Click(TObject*) {
    if (FResources) {
        auto* lines = Create<TStringList>();
        Owned<TStringList> owned(lines);
        SaveStyles(lines);
        FResources->SetResource(lines);
    }
}

void TvxStyleDesigner::btnLoadDefaultClick(TObject*) {
    if (!BuiltinStyle()) return;
    ClearDesign();
    if (ResourceExists("defaultvxstyle", "RCDATA")) {
        TResourceStream stream("defaultvxstyle", "RCDATA");
        if (TvxObject* root = CreateStyleFromBinStream(nullptr, &stream)) ReplaceRoot(root);
    }
    AfterLoad();
}

void TvxStyleDesigner::btnClearClick(TObject*) {
    if (!FBtnClear->Enabled()) return;
    // The clearing itself waits 100 ms for the timer, outside this click. The disabled button
    // marks it as pending and is enabled again once the timer has run.
    FBtnClear->SetEnabled(false);
    FClearTimer->SetEnabled(true);
}

void TvxStyleDesigner::ClearTimerTimer(TObject*) {
    // A TTimer keeps firing until it is disabled, so it is stopped first to make this a single
    // run.
    FClearTimer->SetEnabled(false);
    ClearDesign();
    ReplaceRoot(Create<TvxBackground>(nullptr));
    RebuildTree();
    FBtnClear->SetEnabled(true);
}

void TvxStyleDesigner::btnBackClick(TObject*) {
    FBrushDialog->SetBrush(FRectBack->Fill());
    if (!FBrushDialog->Execute()) return;
    // The swatch and the root each receive their own assignment from the dialog's brush.
    // Cancelling returns earlier and changes neither.
    FRectBack->Fill()->Assign(FBrushDialog->Brush());
    if (auto* back = dynamic_cast<TvxBackground*>(DesignRoot())) {
        back->Fill()->Assign(FBrushDialog->Brush());
        back->Repaint();
    }
}

// ---------------------------------------------------------------------------------------------------------

void TvxStyleIDEDesigner::SelectDesignObject(TObject* AObject) {
    if (vxStyleDesigner) vxStyleDesigner->SelectObject(dynamic_cast<TvxObject*>(AObject));
}

void TvxStyleIDEDesigner::AddObject(TvxObject* AObject) {
    TvxDesigner::AddObject(AObject);
    // The base class has already put the object into the design, so rebuilding now gives it a row.
    if (vxStyleDesigner) vxStyleDesigner->RebuildTree();
}

void TvxStyleIDEDesigner::DeleteObject(TvxObject* AObject) {
    TvxDesigner::DeleteObject(AObject);
}

bool DesignResources(TvxResources* Resources, const std::string& StyleName) {
    if (!Resources) return false;
    TvxDesigner* setAside = VxDesigner();
    Owned<TvxStyleIDEDesigner> hook(Create<TvxStyleIDEDesigner>(Application));
    SetVxDesigner(hook.get());
    // Destruction runs in reverse order: the form goes first, then this guard puts back the
    // previous designer, and the hook is freed last, when it is no longer installed. The same
    // happens if anything below throws.
    struct Restore {
        TvxDesigner* Previous;
        ~Restore() {
            vxStyleDesigner = nullptr;
            SetVxDesigner(Previous);
        }
    } restore{setAside};
    Owned<TvxStyleDesigner> form(Create<TvxStyleDesigner>(Application));
    vxStyleDesigner = form.get();

    const std::string position = VarToStr(ReadFromRegistry(StyleDesignerSettingsKey, "position", Variant("")));
    if (!position.empty()) {
        // The rectangle's last two values are width and height, not right and bottom: a window at
        // 100, 80 sized 1039 by 596 is stored as those four numbers. poDesigned replaces the
        // centring set at construction, so the stored place counts.
        const TvxRect r = vxStringToRect(position);
        form->SetPosition(poDesigned);
        form->SetBounds(int(std::nearbyint(r.Left)), int(std::nearbyint(r.Top)), int(std::nearbyint(r.Right)),
                        int(std::nearbyint(r.Bottom)));
    }
    const std::string right = VarToStr(ReadFromRegistry(StyleDesignerSettingsKey, "right", Variant("")));
    // The pane widths follow the window bounds because they are clamped against the client width.
    if (!right.empty()) form->SetRightWidth(int(std::nearbyint(vxStrToFloat(right))));
    const std::string left = VarToStr(ReadFromRegistry(StyleDesignerSettingsKey, "left", Variant("")));
    if (!left.empty()) form->SetLeftWidth(int(std::nearbyint(vxStrToFloat(left))));

    form->SetResources(Resources);
    Resources->FillStrings();
    form->LoadStyles(Resources->Resource());
    form->ObjectsTree()->CollapseAll();
    if (TvxObject* root = form->DesignRoot())
        for (int i = 0; i < root->ChildrenCount(); ++i)
            if (AnsiSameText(root->Children(i)->ResourceName(), StyleName)) {
                form->SelectObject(root->Children(i));
                break;
            }

    bool ok = form->ShowModal() == mrOk;
    // Resources is asked again through the form, because Notification clears it if the object was
    // freed during the modal loop.
    if (ok && form->Resources()) {
        Owned<TStringList> lines(Create<TStringList>());
        form->SaveStyles(lines.get());
        form->Resources()->SetResource(lines.get());
    }
    // The window place and pane widths are kept after Cancel as well as after OK.
    WriteToRegistry(StyleDesignerSettingsKey, "position",
                    Variant(vxRectToString({float(form->Left()), float(form->Top()), float(form->Width()),
                                            float(form->Height())},
                                           3)));
    WriteToRegistry(StyleDesignerSettingsKey, "left", Variant(vxFloatToStr(float(form->LeftWidth()), 3)));
    WriteToRegistry(StyleDesignerSettingsKey, "right", Variant(vxFloatToStr(float(form->RightWidth()), 3)));
    return ok;
}

} // namespace zf

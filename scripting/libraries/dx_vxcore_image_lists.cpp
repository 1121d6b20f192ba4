// dx_vxcore: the image list and the kit's design-time editors (brush designer and dialog, bitmap editor,
// image-list designer, property inspector, language, path-data and style designers), on the main thread
// only. Scripts reach the forms the program made and call their handlers as the forms' own controls do;
// a handler's sender may be nil.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/image_list_designer.h"
#include "vector/controls/designers/lang_designer.h"
#include "vector/controls/designers/path_data_designer.h"
#include "vector/controls/designers/style_designer.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/tree_view.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/image_list.h"

namespace zf::dx_vxcore_image_lists {

using namespace dx_vxcore;

// Members bound in order under the names given, one name per member.
template <auto... H>
void Handlers(TatClass* c, std::initializer_list<const char*> names) {
    // The comma fold below runs from left to right and moves this pointer on by one for each
    // member, so the third member takes the third name. Both lists must have the same length and
    // the same order: no check compares them, and two names exchanged would still compile and bind
    // each name to the other's handler.
    const char* const* name = names.begin();
    (MainThreadOnly(Method<H>(c, *name++)), ...);
}

void BindImageList(TatClass* c) {
    using L = TvxImageList;
    // A nil argument is refused here, before the list is asked to take it.
    MainThreadOnly(Method(c, "Add", NotNil<&L::Add>()));
    MainThreadOnly(Method<&L::Clear>(c, "Clear"));
    // Outside the list the accessor gives nil.
    MainThreadOnly(Indexed<&L::Images>(c, "Images"));
    // Read-only: the count follows from what the list holds. Valid positions for Images run from 0
    // to Count - 1.
    MainThreadOnly(Property<&L::Count>(c, "Count"));
}

void BindBrushDesign(TatClass* c) {
    using D = TvxBrushDesign;
    MainThreadOnly(Method<&D::FormClose>(c, "FormClose"));
    // Eighteen members and eighteen names, paired by position: gradEditorChange is third in both
    // lists. A handler added here needs its name inserted at the same place in the second list.
    Handlers<&D::solidQuadChange, &D::FormCreate, &D::gradEditorChange, &D::gradQuadChange, &D::brushListChange,
              &D::brushTabControlChange, &D::textGradRChange, &D::textGradHexChange, &D::textSolidHexChange,
              &D::btnSelectBitmapClick, &D::btnMakeResClick, &D::resListChange, &D::tileModeListChange,
              &D::btnOKClick, &D::btnCancelClick, &D::textSolidRChange, &D::gradAngleChange,
              &D::gradKindChange>(c, {"solidQuadChange", "FormCreate", "gradEditorChange", "gradQuadChange",
                                            "brushListChange", "brushTabControlChange", "textGradRChange",
                                            "textGradHexChange", "textSolidHexChange", "btnSelectBitmapClick",
                                            "btnMakeResClick", "resListChange", "tileModeListChange", "btnOKClick",
                                            "btnCancelClick", "textSolidRChange", "gradAngleChange",
                                            "gradKindChange"});
    MainThreadOnly(Property<&D::Comp, &D::SetComp>(c, "Comp"));
    // The value goes straight to SetBrush with no nil check at this point, unlike the Brush
    // property of the dialog below.
    MainThreadOnly(Property<&D::Brush, &D::SetBrush>(c, "Brush"));
}

void BindBrushDialog(TatClass* c) {
    using G = TvxBrushDialog;
    MainThreadOnly(Method<&G::Execute>(c, "Execute"));
    // The dialog keeps its brush and copies the one given.
    MainThreadOnly(c->BindProperty(
        "Brush", [](TObject* o) { return ToScript(static_cast<G*>(o)->Brush()); },
        [](TObject* o, const Variant& v) {
            // FromScript yields a plain pointer, which is null when the script assigns nil.
            auto* brush = FromScript<TvxBrush*>(v);
            // The setter copies from the brush it is given, so nil has to be stopped before the
            // call.
            RefuseNil(brush);
            static_cast<G*>(o)->SetBrush(brush);
        }));
    MainThreadOnly(Property<&G::Component, &G::SetComponent>(c, "Component"));
}

void BindBitmapEditor(TatClass* c) {
    using E = TvxBitmapEditor;
    // The handlers are bound in several groups because PreviewPaint and trackScaleMouseDown stand
    // between them and are bound singly. Each group pairs its own members and names, starting
    // again from the first name.
    Handlers<&E::Button1Click, &E::FormCreate, &E::FormDestroy>(c, {"Button1Click", "FormCreate",
                                                                             "FormDestroy"});
    // The preview paints the whole picture whatever the rectangle, so none is asked for.
    MainThreadOnly(Method(c, "PreviewPaint", [](E* self, TObject* sender, TvxCanvas* canvas) {
        // Scripts call this with a sender and a canvas only; the empty rectangle fills the
        // parameter that the form's method still requires.
        self->PreviewPaint(sender, canvas, TvxRect{});
    }));
    Handlers<&E::trackScaleChange, &E::cropButtonClick, &E::btnOkClick, &E::Button2Click>(
        c, {"trackScaleChange", "cropButtonClick", "btnOkClick", "Button2Click"});
    MainThreadOnly(Method<&E::trackScaleMouseDown>(c, "trackScaleMouseDown"));
    Handlers<&E::btnPasteClick, &E::btnFitClick, &E::btnOriginalClick, &E::Button3Click, &E::btnResizeClick,
              &E::Button4Click, &E::Button5Click, &E::newWidthChange, &E::newHeightChange, &E::btnSaveClick>(
        c, {"btnPasteClick", "btnFitClick", "btnOriginalClick", "Button3Click", "btnResizeClick", "Button4Click",
                 "Button5Click", "newWidthChange", "newHeightChange", "btnSaveClick"});
    // These two exchange a picture with a bitmap the script supplies, so nil is refused before
    // either one runs.
    MainThreadOnly(Method(c, "AssignFromBitmap", NotNil<&E::AssignFromBitmap>()));
    MainThreadOnly(Method(c, "AssignToBitmap", NotNil<&E::AssignToBitmap>()));
    MainThreadOnly(Property<&E::FileName, &E::SetFileName>(c, "FileName"));
    // Only the getter is bound, so scripts can read the scale but not set it here.
    MainThreadOnly(Property<&E::BitmapScale>(c, "BitmapScale"));
}

void BindLangDesigner(TatClass* c) {
    using L = TvxLangDesigner;
    // Fourteen members are paired with fourteen names by position. The strings are what scripts
    // call, so their spelling, as in btnCancalAddClick, has to stay as it is even if a member is
    // renamed.
    Handlers<&L::btnAddClick, &L::btnAddLangClick, &L::langListChange, &L::btnAddItemClick,
              &L::btnRemoveItemClick, &L::btnAddNewLangClick, &L::btnCancalAddClick, &L::btnCancelAddTextClick,
              &L::btnAddTextClick, &L::btnCollectClick, &L::btnCreateTemplateClick, &L::btnLoadTxtClick,
              &L::btnLoadLngClick, &L::btnSaveLngClick>(c, {"btnAddClick", "btnAddLangClick", "langListChange",
                                                                  "btnAddItemClick", "btnRemoveItemClick",
                                                                  "btnAddNewLangClick", "btnCancalAddClick",
                                                                  "btnCancelAddTextClick", "btnAddTextClick",
                                                                  "btnCollectClick", "btnCreateTemplateClick",
                                                                  "btnLoadTxtClick", "btnLoadLngClick",
                                                                  "btnSaveLngClick"});
}

void BindStyleDesigner(TatClass* c) {
    using S = TvxStyleDesigner;
    // Eight members are paired with eight names. The ones bound singly below do not depend on this
    // pairing, so they can be moved or extended without touching the lists.
    Handlers<&S::ObjectsTreeChange, &S::Button1Click, &S::Button2Click, &S::Button3Click, &S::btnClearClick,
              &S::btnLoadDefaultClick, &S::FormCreate, &S::btnBackClick>(c, {"ObjectsTreeChange",
                                                                                  "Button1Click", "Button2Click",
                                                                                  "Button3Click", "btnClearClick",
                                                                                  "btnLoadDefaultClick", "FormCreate",
                                                                                  "btnBackClick"});
    MainThreadOnly(Method<&S::ObjectsTreeMouseUp>(c, "ObjectsTreeMouseUp"));
    MainThreadOnly(Method<&S::ClearTimerTimer>(c, "ClearTimerTimer"));
    // The tree's third argument is taken and not passed on.
    MainThreadOnly(Method(c, "ObjectsTreeDragChange", [](S* self, TvxTreeViewItem* source, TvxTreeViewItem* target, bool) {
        self->ObjectsTreeDragChange(source, target);
    }));
    MainThreadOnly(Method<&S::InspectorChangeProperty>(c, "InspectorChangeProperty"));
    MainThreadOnly(Method<&S::ObjectsTreeChangeCheck>(c, "ObjectsTreeChangeCheck"));
    MainThreadOnly(Method<&S::DesignRootDragOver>(c, "DesignRootDragOver"));
    MainThreadOnly(Method<&S::textFilterChangeTracking>(c, "textFilterChangeTracking"));
}

} // namespace zf::dx_vxcore_image_lists

namespace zf {

// Classes bound with SceneClass, such as the image list, the brush dialog and the inspector, get
// Create(AOwner) and Destroy. The form classes go through KitClass and gain no constructor here,
// so scripts work with forms that already exist. The ancestors named, such as "tform" and
// "tvxtreeview", must be known to the library before this runs.
void RegisterVxImageListsAndDesigners(TatLibrary& lib) {
    using namespace dx_vxcore;
    namespace g = dx_vxcore_image_lists;
    g::BindImageList(SceneClass(lib, TvxImageList::StaticClass(), "tcustomimagelist"));
    g::BindBrushDesign(KitClass(lib, TvxBrushDesign::StaticClass(), "tform"));
    g::BindBrushDialog(SceneClass(lib, TvxBrushDialog::StaticClass(), "tcomponent"));
    g::BindBitmapEditor(KitClass(lib, TvxBitmapEditor::StaticClass(), "tform"));
    using F = TfrmDsgnImageList;
    // This form has nothing but plain handlers to offer, so they are bound directly on the class
    // KitClass returns, without a function of their own.
    g::Handlers<&F::btnAddFilesClick, &F::btnClearClick, &F::btnDeleteClick>(
        KitClass(lib, F::StaticClass(), "tform"), {"btnAddFilesClick", "btnClearClick", "btnDeleteClick"});
    // The returned class is not used: beyond its constructor and Destroy, the inspector relies on
    // the members bound for the tree view.
    SceneClass(lib, TvxInspector::StaticClass(), "tvxtreeview");
    g::BindLangDesigner(KitClass(lib, TvxLangDesigner::StaticClass(), "tform"));
    using P = TvxPathDataDesigner;
    // The names follow the order of the members, with Button1Click last in both lists; sorting
    // only one of them would bind the buttons wrongly.
    g::Handlers<&P::PathDataChange, &P::Button2Click, &P::Button3Click, &P::Button1Click>(
        KitClass(lib, P::StaticClass(), "tform"), {"PathDataChange", "Button2Click", "Button3Click", "Button1Click"});
    g::BindStyleDesigner(KitClass(lib, TvxStyleDesigner::StaticClass(), "tform"));
}

} // namespace zf

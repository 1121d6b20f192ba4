// cvDXscene: the menu items and popup menus that carry tags, the scene form, the page animator, the path
// control base, and the picture marks (stars, rating, bookmark, colour label, slide panels, counters).

#include "catalog/views/catalog_item_marks.h"
#include "catalog/views/mark_controls.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "controls/delayed_click.h"
#include "controls/frame_form.h"
#include "controls/mac_path.h"
#include "controls/page_animator.h"
#include "controls/star.h"
#include "platform/lcl/actions.h"
#include "platform/script/library.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/scene/background.h"

namespace zf::cv_dx_scene {

namespace {

// Relies on the Menus library being loaded already, which BindMenusAndMarks does just before
// calling this. The menu item carries two strings and a float, the popup menu a single string.
void BindTagMenus(TatLibrary& lib) {
    TatClass* item = SceneBindClass(lib, "TTagMenuItem", TTagMenuItem::StaticClass());
    LifeCycle(item, true, false);
    SceneMethod<&TTagMenuItem::Click>(item, "Click");
    SceneMethod<&TTagMenuItem::HandleClick>(item, "HandleClick");
    SceneProperty<&TTagMenuItem::TagString, &TTagMenuItem::SetTagString>(item, "TagString");
    SceneProperty<&TTagMenuItem::TagString2, &TTagMenuItem::SetTagString2>(item, "TagString2");
    SceneProperty<&TTagMenuItem::TagFloat, &TTagMenuItem::SetTagFloat>(item, "TagFloat");

    TatClass* popup = SceneBindClass(lib, "TTagPopupMenu", TTagPopupMenu::StaticClass());
    LifeCycle(popup, true, false);
    SceneProperty<&TTagPopupMenu::TagString, &TTagPopupMenu::SetTagString>(popup, "TagString");
}

// Scene and Root of the form are bound without setters, so a script can work on the objects they
// return but cannot swap them.
void BindFormAndAnimator(TatLibrary& lib) {
    TatClass* form = SceneBindClass(lib, "TvxSceneForm", TvxSceneForm::StaticClass());
    LifeCycle(form);
    SceneProperty<&TvxSceneForm::Scene>(form, "Scene");
    SceneProperty<&TvxSceneForm::Root>(form, "Root");

    using A = TvxAnimator;
    TatClass* animator = SceneBindClass(lib, "TvxAnimator", A::StaticClass());
    LifeCycle(animator);
    SceneMethod<&A::Clear>(animator, "Clear");
    SceneMethod<&A::Next>(animator, "Next");
    SceneMethod<&A::Previous>(animator, "Previous");
    // Add is wrapped in NotNil and Remove is not, so the nil check guards what goes into the
    // animator, not what is taken out.
    SceneMethod(animator, "Add", NotNil<&A::Add>());
    SceneMethod<&A::Remove>(animator, "Remove");
    SceneProperty<&A::Speed, &A::SetSpeed>(animator, "Speed");
    // Index can be read but not assigned. Next and Previous are the bound calls for stepping
    // through the pages.
    SceneProperty<&A::Index>(animator, "Index");
    SceneProperty<&A::Active, &A::SetActive>(animator, "Active");
    SceneProperty<&A::AnimationKind, &A::SetAnimationKind>(animator, "AnimationKind");
}

void BindPathBase(TatLibrary& lib) {
    // The link's class comes from a function instead of a StaticClass call, and its C++ type is
    // not named here. That is why the four tests below are lambdas over the TActionLink base
    // instead of member pointers.
    TatClass* link = SceneBindClass(lib, "TvxMacPathActionLink", MacPathActionLinkClass());
    SceneMethod(link, "IsCaptionLinked", [](TActionLink* l) { return l->IsCaptionLinked(); });
    SceneMethod(link, "IsEnabledLinked", [](TActionLink* l) { return l->IsEnabledLinked(); });
    SceneMethod(link, "IsHintLinked", [](TActionLink* l) { return l->IsHintLinked(); });
    SceneMethod(link, "IsVisibleLinked", [](TActionLink* l) { return l->IsVisibleLinked(); });

    TatClass* path = SceneBindClass(lib, "TvxMacPath", TvxMacPath::StaticClass());
    LifeCycle(path);
    SceneMethod<&TvxMacPath::Show>(path, "Show");
    SceneMethod<&TvxMacPath::Hide>(path, "Hide");
    SceneMethod<&TvxMacPath::PointInObject>(path, "PointInObject");
    // Hovering is a state the control reports, so it gets no setter.
    SceneProperty<&TvxMacPath::Hovering>(path, "Hovering");

    // The star's Data (no accessors) registers nothing: scripts read the path's own.
    LifeCycle(SceneBindClass(lib, "TvxStar", TvxStar::StaticClass()));
}

// Classes with members of their own are kept in a variable so that more can be bound after
// LifeCycle. Those without pass the new class straight to LifeCycle.
void BindMarks(TatLibrary& lib) {
    TatClass* rating = SceneBindClass(lib, "TvxRating", TvxRating::StaticClass());
    LifeCycle(rating);
    SceneMethod<&TvxRating::SetBounds>(rating, "SetBounds");

    LifeCycle(SceneBindClass(lib, "TvxBookmark", TvxBookmark::StaticClass()), true, false);
    LifeCycle(SceneBindClass(lib, "TvxBookmarkControl", TvxBookmarkControl::StaticClass()));

    using L = TvxColorLabelControl;
    TatClass* label = SceneBindClass(lib, "TvxColorLabelControl", L::StaticClass());
    LifeCycle(label);
    SceneMethod<&L::Realign>(label, "Realign");
    // The parent for the colour picker is bound for reading and writing, so a script can choose
    // it.
    SceneProperty<&L::ColorPickerParent, &L::SetColorPickerParent>(label, "ColorPickerParent");

    TatClass* slide = SceneBindClass(lib, "TvxSlideRect", TvxSlideRect::StaticClass());
    LifeCycle(slide);
    SceneMethod<&TvxSlideRect::Show>(slide, "Show");
    SceneMethod<&TvxSlideRect::Hide>(slide, "Hide");
    // Animating is read-only: a script starts a change with Show or Hide and can ask here whether
    // one is running.
    SceneProperty<&TvxSlideRect::Animating>(slide, "Animating");

    LifeCycle(SceneBindClass(lib, "TvxSlideRating", TvxSlideRating::StaticClass()));
    LifeCycle(SceneBindClass(lib, "TvxSlideEdit", TvxSlideEdit::StaticClass()));
    TatClass* chooser = SceneBindClass(lib, "TvxSlideColorLabel", TvxSlideColorLabel::StaticClass());
    LifeCycle(chooser);
    SceneProperty<&TvxSlideColorLabel::Spacing, &TvxSlideColorLabel::SetSpacing>(chooser, "Spacing");

    LifeCycle(SceneBindClass(lib, "TvxRatingItem", TvxRatingItem::StaticClass()), true, false);
    LifeCycle(SceneBindClass(lib, "TvxFavoritesItem", TvxFavoritesItem::StaticClass()), true, false);
}

// The counter class is bound before the list because the list's Items takes and returns counters.
// Each state of a counter is a separate read and write property.
void BindCounters(TatLibrary& lib) {
    using C = TvxCounterItem;
    TatClass* counter = SceneBindClass(lib, "TvxCounterItem", C::StaticClass());
    LifeCycle(counter);
    SceneProperty<&C::AllowActiveStates, &C::SetAllowActiveStates>(counter, "AllowActiveStates");
    SceneProperty<&C::Active, &C::SetActive>(counter, "Active");
    SceneProperty<&C::SemiActive, &C::SetSemiActive>(counter, "SemiActive");
    SceneProperty<&C::CanGlow, &C::SetCanGlow>(counter, "CanGlow");
    SceneProperty<&C::Count, &C::SetCount>(counter, "Count");
    SceneProperty<&C::Operation, &C::SetOperation>(counter, "Operation");
    SceneProperty<&C::Hierarchical, &C::SetHierarchical>(counter, "Hierarchical");
    SceneProperty<&C::Transparent, &C::SetTransparent>(counter, "Transparent");

    // The list refers to its counters: storing one frees nothing, and one the script freed since is an error.
    // Out of range is the list's own error.
    TatClass* list = SceneBindClass(lib, "TvxCounterItems", TvxCounterItems::StaticClass());
    // Unlike the list of rows, this one sets no watch when a counter is stored, so a freed counter
    // stays in its place and the getter has to test for it at every read.
    SceneItems<TvxCounterItems>(
        list, "Items",
        [](TvxCounterItems* l, int i) {
            // The untyped read comes first and does two jobs: it raises the list's own range
            // error, and it yields the bare pointer for the freed test before the typed Items is
            // called.
            if (ScriptFreedObject(static_cast<TObject*>(l->TList::Items(i))))
                RaiseScriptError("Object reference is not valid (the object was freed)");
            return VarFromObject(l->Items(i));
        },
        [](TvxCounterItems* l, int i, const Variant& v) {
            // The last argument of ValueAsObject lets nil through, so a script may store nil in a
            // slot, which the list of rows refuses. The index goes to SetItems unchecked by this
            // binding.
            l->SetItems(i, static_cast<TvxCounterItem*>(ValueAsObject(v, TvxCounterItem::StaticClass(), true)));
        });
}

} // namespace

// The order matters twice: the menus library has to be there before the tag menus, and
// SceneBindClass needs parents bound first, so the path control base comes before the picture
// marks. New classes belong after the group that binds their parent.
void BindMenusAndMarks(TatLibrary& lib) {
    // The tag menus stand on the window menus' classes.
    LoadScripterLibrary("Menus");
    BindTagMenus(lib);
    BindFormAndAnimator(lib);
    BindPathBase(lib);
    BindMarks(lib);
    BindCounters(lib);
}

} // namespace zf::cv_dx_scene

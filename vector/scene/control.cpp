/*
 * Gives a visual object its style, hover and focus display, data binding, action link and help
 * settings. The style is a private clone of a style resource, made lazily: setting the resource
 * marks it pending, and ApplyResource, also called before painting and on focus, builds it once.
 * ApplyStyle then finds parts inside the clone, among them FHotPart, whose opacity follows mouse
 * and focus. FHotPart points into the style tree and is dropped with it. Bindings and actions rely
 * on free notifications, so Notification clears whatever goes away first.
 */
#include "vector/scene/control.h"

#include <algorithm>
#include <memory>

#include "rtl/resource_stream.h"
#include "rtl/string_utils.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/control_action_link.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/style_resources.h"

namespace zf {

ZF_PUBLISHED(TvxControl) {
    using C = TvxControl;
    c.Property("HelpType", &C::HelpType, &C::SetHelpType).Default(htContext);
    c.Property("HelpKeyword", &C::HelpKeyword, &C::SetHelpKeyword);
    // A help context the action supplies is the action's to store.
    c.Property("HelpContext", &C::HelpContext, &C::SetHelpContext).Default(0).Stored(std::function<bool(const TObject*)>([](const TObject* o) {
        const TvxControlActionLink* link = static_cast<const C*>(o)->ActionLink();
        return !link || !const_cast<TvxControlActionLink*>(link)->IsHelpLinked();
    }));
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder).Default(-1);
    c.Property("HotDisplay", &C::HotDisplay, &C::SetHotDisplay).Default(false);
    c.Property("Resource", &C::Resource, &C::SetResource);
}

namespace {

// One slot for the whole program, returned by reference so that LoadBuiltinStyle can fill it.
TvxObject*& BuiltinRoot() {
    static TvxObject* root = nullptr;
    return root;
}

TvxObject* SceneStyleRoot(IvxScene* scene) {
    if (!scene) return nullptr;
    TvxResources* style = scene->GetStyle();
    return style ? style->Root() : nullptr;
}

// Accepts a null root and an empty name, which lets GetStyleObject search without checking either.
TvxObject* FindIn(TvxObject* root, const std::string& name) {
    return root && !name.empty() ? root->FindResource(name) : nullptr;
}

} // namespace

// Does not load anything, so it gives nullptr until LoadBuiltinStyle has succeeded.
TvxObject* BuiltinStyle() { return BuiltinRoot(); }

// Reads the style once and keeps it. If the resource does not exist the result is nullptr, and a
// later call looks again.
TvxObject* LoadBuiltinStyle() {
    if (!BuiltinRoot() && ResourceExists("defaultvxstyle", "RCDATA")) {
        TResourceStream stream("defaultvxstyle", "RCDATA");
        BuiltinRoot() = CreateStyleFromBinStream(nullptr, &stream);
    }
    return BuiltinRoot();
}

// Drops the first three characters of the class name: TvxBackground becomes "Backgroundstyle". A
// name of three characters or fewer gives just "style".
std::string TvxControl::DefaultStyleName(TClass AClass) {
    const std::string name = AClass->ClassName;
    return (name.size() > 3 ? name.substr(3) : std::string()) + "style";
}

TvxControl::TvxControl(TComponent* AOwner) : TvxVisualObject(AOwner) {}

TvxControl::~TvxControl() = default;

void TvxControl::BeforeDestruction() {
    // The bound controls keep their free notification: their Notification clears a source that goes, which
    // would otherwise be left dangling.
    FBound.clear();
    if (FActionLink) {
        // The notification has to be withdrawn while the link can still name its action.
        if (TBasicAction* action = FActionLink->Action()) action->RemoveFreeNotification(this);
        FreeAndNil(FActionLink);
    }
    TvxVisualObject::BeforeDestruction();
}

void TvxControl::Loaded() {
    TvxVisualObject::Loaded();
    // The scene may have made this control active before it was loaded; the focus is taken now.
    if (FScene && FScene->GetActiveControl() == this) SetFocus();
}

// --- style ------------------------------------------------------------------------------------------------

TvxObject* TvxControl::GetStyleObject() {
    // A control that is itself the named resource could otherwise find itself and be cloned into
    // itself.
    if (!FResource.empty() && FResource == ResourceName()) return nullptr;
    TvxObject* sceneRoot = SceneStyleRoot(FScene);
    if (!FResource.empty()) {
        // An explicit name is sought in the scene's style, then the built-in style, then among all
        // named resources. A match that is not visual is passed over.
        TvxObject* r = FindIn(sceneRoot, FResource);
        if (!r) r = FindIn(BuiltinRoot(), FResource);
        if (!r) r = zf::FindResource(FResource);
        if (r && r->IsVisual()) {
            TvxObject* copy = r->Clone(this);
            // The copy gives up the shared name, so a search by that name does not stop at it.
            copy->SetResourceName("");
            return copy;
        }
    }
    LoadBuiltinStyle();
    const std::string own = DefaultStyleName(ClassType());
    // Without a usable named style the class decides. For a TvxBackground the scene is asked for
    // "Backgroundstyle", then the built-in style for the same name, and after that for
    // "Controlstyle" and further ancestors.
    if (sceneRoot) {
        TvxObject* r = FindIn(sceneRoot, FResource);
        if (!r) r = FindIn(sceneRoot, own);
        if (r) return r->Clone(this);
    }
    if (TvxObject* builtin = BuiltinRoot()) {
        TvxObject* r = FindIn(builtin, FResource);
        if (!r) r = FindIn(builtin, own);
        // Ancestor names only in the built-in style: a subclass without a style of its own looks like its base.
        for (TClass cls = ClassType()->ClassParent; !r && cls; cls = cls->ClassParent)
            r = FindIn(builtin, DefaultStyleName(cls));
        if (r) return r->Clone(this);
    }
    return nullptr;
}

void TvxControl::ApplyResource() {
    // Makes the call cheap enough for every paint. The flag is cleared before the work starts, so
    // a nested call returns here.
    if (!FStylePending) return;
    TvxVisualObject::ApplyResource();
    FStylePending = false;
    TvxObject* s = GetStyleObject();
    // When no style is found the old one stays, and the search is not repeated until SetResource
    // or UpdateResource marks the style pending again.
    if (!s) return;
    // A clone still in its loading state has to be finished by hand, the whole tree of it, before
    // it is used.
    if (s->ComponentState().Contains(csLoading)) {
        std::vector<TvxObject*> all;
        s->AddObjectsToList(all);
        for (TvxObject* o : all) o->Loaded();
    }
    const bool suppress = IsLoading() && FScene;
    // The earlier setting is remembered and put back, since updates may already have been off.
    const bool wasDisabled = suppress ? FScene->GetDisableUpdate() : false;
    if (suppress) FScene->SetDisableUpdate(true);
    if (FStyleObject) {
        // FreeStyle runs while the old tree still exists. Both pointers are then cleared before
        // Free, so nothing called during the destruction can reach the dying style through them.
        FreeStyle();
        FHotPart = nullptr;
        TvxObject* old = FStyleObject;
        FStyleObject = nullptr;
        old->Free();
    }
    if (TvxVisualObject* v = s->Visual()) {
        v->SetAlign(vaContents);
        v->SetDesignHide(false);
    }
    FStyleObject = s;
    AddObject(s);
    // First place among the children puts the style ahead of the control's own.
    s->SetIndex(0);
    // The clone is made again from its resource, so it is not streamed with the control.
    s->SetStored(false);
    if (TvxVisualObject* v = s->Visual()) v->Lock();
    // Has to follow the assignment of FStyleObject, because FindResource looks for the parts
    // there.
    ApplyStyle();
    if (suppress) FScene->SetDisableUpdate(wasDisabled);
    UpdateEffects();
    if (FOnApplyResource) FOnApplyResource(this);
}

void TvxControl::UpdateResource() {
    if (IsLoading() || IsDestroying()) return;
    TvxVisualObject::UpdateResource();
    FStylePending = true;
    ApplyResource();
}

void TvxControl::ApplyStyle() {
    // The new style tree has not seen the control get its focus, so the focus triggers are run
    // again for it.
    if (IsFocused() && CanFocused() && !DisableFocusEffect() && !GlobalDisableFocusEffect) {
        RecalcUpdateRect();
        Repaint();
        StartTriggerAnimation(this, "IsFocused");
        ApplyTriggerEffect(this, "IsFocused");
    }
    if (!IsDesigning() && FHotDisplay) {
        TvxObject* part = FindResource("background");
        if (!part) part = FindResource("panelstyle");
        FHotPart = part ? part->Visual() : nullptr;
        // Not animated: a new part should start in the right state.
        UpdateHotDisplay(IsMouseOver(), false);
    }
}

TvxObject* TvxControl::FindResource(const std::string& AName) {
    // Parts of the style take precedence over children of the same name.
    if (FStyleObject)
        if (TvxObject* found = FStyleObject->FindResource(AName)) return found;
    return TvxVisualObject::FindResource(AName);
}

void TvxControl::SetResource(const std::string& Value) {
    FResource = Value;
    // Set even if the name is unchanged, so assigning it again rebuilds the style. During loading
    // or updating the work waits for the next paint or focus.
    FStylePending = true;
    if (!IsLoading() && !IsUpdating()) ApplyResource();
}

// --- hot display ------------------------------------------------------------------------------------------

void TvxControl::SetHotDisplay(bool Value) {
    if (FHotDisplay == Value) return;
    FHotDisplay = Value;
    FHotPart = nullptr;
    ApplyStyle();
}

float TvxControl::GetPaintOpacity(bool Hot) {
    float result = 0;
    if (Hot) result = 0.5f * AbsoluteOpacity();
    // Focus outranks hover: at an absolute opacity of 0.8 a hot control gives 0.4, a focused one
    // 0.8 and any other 0.
    if (IsFocused()) result = AbsoluteOpacity();
    return result;
}

void TvxControl::UpdateHotDisplay(bool Hot, bool Animated) {
    if (FHotDisplay && FHotPart) {
        FHotOpacity = GetPaintOpacity(Hot);
        if (Animated) FHotPart->AnimateFloat("Opacity", FHotOpacity, 0.2f);
        else FHotPart->SetOpacity(FHotOpacity);
    }
    // Passes the state up even if this control has no hot part. Each parent works out its own
    // opacity, and the chain ends at the first parent that is not a TvxControl.
    if (auto* parent = dynamic_cast<TvxControl*>(Parent())) parent->UpdateHotDisplay(Hot, Animated);
}

void TvxControl::MouseEnter() {
    TvxVisualObject::MouseEnter();
    UpdateHotDisplay(true, true);
}

void TvxControl::MouseLeave() {
    TvxVisualObject::MouseLeave();
    UpdateHotDisplay(false, true);
}

void TvxControl::EnterFocus() {
    // The style has to exist before the focus handling below makes use of its parts.
    ApplyResource();
    TvxVisualObject::EnterFocus();
    UpdateHotDisplay(true, true);
}

void TvxControl::KillFocus() {
    TvxVisualObject::KillFocus();
    // A control still under the mouse falls back to the hover look instead of losing its
    // highlight.
    UpdateHotDisplay(IsMouseOver(), true);
}

void TvxControl::BeforePaint() {
    TvxVisualObject::BeforePaint();
    ApplyResource();
}

// --- binding ----------------------------------------------------------------------------------------------

void TvxControl::SetBindingSource(TvxControl* Value) {
    if (FBindingSource == Value) return;
    if (FBindingSource) {
        // Both directions of the old link are undone before the new source is stored.
        std::erase(FBindingSource->FBound, this);
        FBindingSource->RemoveFreeNotification(this);
    }
    FBindingSource = Value;
    if (Value) {
        Value->FreeNotification(this);
        if (std::find(Value->FBound.begin(), Value->FBound.end(), this) == Value->FBound.end())
            Value->FBound.push_back(this);
        // Pushes the source's data to all controls bound to it, the new one included.
        Value->UpdateBinding();
    }
}

void TvxControl::UpdateBinding() {
    // Works on a copy, because SetData may change the bindings and so the list being walked.
    const std::vector<TvxControl*> bound = FBound;
    for (TvxControl* c : bound) c->SetData(GetData());
}

void TvxControl::Notification(TComponent* AComponent, TOperation Operation) {
    TvxVisualObject::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FBindingSource) {
        // A source being destroyed is a control no more (its destructor has run): it emptied its bound list
        // before, and reaching into it now would touch destroyed members.
        if (AComponent->ComponentState().Contains(csDestroying)) FBindingSource = nullptr;
        else SetBindingSource(nullptr);
    }
    if (FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
    std::erase(FBound, AComponent);
    // The style can also be removed from outside; the hot part belongs to it and goes too.
    if (AComponent == FStyleObject) {
        FStyleObject = nullptr;
        FHotPart = nullptr;
    }
}

// --- action -----------------------------------------------------------------------------------------------

TBasicAction* TvxControl::GetAction() { return FActionLink ? FActionLink->Action() : nullptr; }

void TvxControl::SetAction(TBasicAction* Value) {
    // The callback captures this control, so the link must not outlive it; BeforeDestruction frees
    // it.
    VxLinkAction(this, FActionLink, Value,
                 [this](TObject* Sender, bool CheckDefaults) { ActionChange(Sender, CheckDefaults); });
}

void TvxControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    std::string text;
    // With CheckDefaults the action fills in only what still looks untouched. A control named
    // Button1 with the text "Button1" takes the caption, while one that says "Go" keeps its text.
    // Without CheckDefaults the action's values replace the control's.
    if (VxControlText(this, text) && (!CheckDefaults || text.empty() || text == Name()))
        VxSetControlText(this, action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || GetHint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick()) SetOnClick(action->OnExecute());
}

void TvxControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void InstallControlHooks() {
    // Lets the scene host reach the action through a plain visual object; objects that are not a
    // TvxControl are ignored.
    VxSceneHostHooks().InitiateAction = [](TvxVisualObject* AObject) {
        if (auto* control = dynamic_cast<TvxControl*>(AObject)) control->InitiateAction();
    };
}

// --- help -------------------------------------------------------------------------------------------------

void TvxControl::SetHelpKeyword(const std::string& Value) {
    // Setting a keyword in code also selects keyword help. During loading it must not, or the
    // result would depend on the order in which HelpType and the other help properties are read.
    if (!IsLoading()) FHelpType = htKeyword;
    FHelpKeyword = Value;
}

void TvxControl::SetHelpContext(int Value) {
    // The same rule for the context number: outside loading, whichever of the two is set last
    // decides the help type.
    if (!IsLoading()) FHelpType = htContext;
    FHelpContext = Value;
}

} // namespace zf

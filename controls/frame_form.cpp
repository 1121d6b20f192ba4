/*
 * Runs dialogs drawn in a vector scene, either modally or embedded in a frame of another scene. A
 * bar button, Enter or Escape leads to Finalize, which asks CanClose, tells the embedding frame
 * through DoFinalize and, for a modal form, queues WM_MODAL_RESULT, which Dispatch turns into the
 * modal result. An embedded form and its frame point at each other through FFrame and FFrameForm,
 * and these links have to be cleared together when the form goes. CreateForm replaces whatever
 * form the frame held before.
 */
#include "controls/frame_form.h"

#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier_service.h"
#include "framework/translation.h"
#include "platform/lcl/keys.h"
#include "rtl/main_queue.h"
#include "rtl/tick.h"
#include "vector/controls/picture_buttons.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/shapes.h"
#include "controls/unit_services.h"

namespace zf {

ZF_PUBLISHED(TvxFrameForm) {
    using C = TvxFrameForm;
    // Both defaults repeat the initial values of the fields in the class, so change them together.
    c.Property("ModalResultForEscapeKey", &C::ModalResultForEscapeKey, &C::SetModalResultForEscapeKey)
        .Default(static_cast<int>(mrCancel));
    c.Property("ModalResultForReturnKey", &C::ModalResultForReturnKey, &C::SetModalResultForReturnKey)
        .Default(static_cast<int>(mrOk));
}
ZF_PUBLISHED(TvxFrameFormFrame) {
    using C = TvxFrameFormFrame;
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    // Published with a getter alone: DoFinalize is what sets the flag.
    c.Property("IsFinalizing", &C::IsFinalizing);
    c.Property("FrameResult", &C::FrameResult, &C::SetFrameResult).Default(static_cast<int>(mrCancel));
}
ZF_IMPLEMENT_CLASS(TvxSceneForm)
ZF_IMPLEMENT_CLASS(TvxFrameScene)

namespace {

// One clock shared by all forms, built on first use. While it is empty, CurrentTick falls back to
// GetTickCount64, so passing an empty function to SetTickSource restores the system clock.
std::function<uint64_t()>& TickSource() {
    static std::function<uint64_t()> source;
    return source;
}

// Whether the object's class is the named class or derives from it (for classes of higher layers).
bool InheritsFromName(TObject* AObject, const char* AClassName) {
    if (!AObject) return false;
    // The walk starts at the object's own class, so an exact match counts as well as a derived
    // one.
    for (TClass c = AObject->ClassType(); c; c = c->ClassParent)
        if (c->ClassName == AClassName) return true;
    return false;
}

// FreeForm queues this command and HandleNotification compares against it.
const char* const FreeFormCommand = "FreeForm";

} // namespace

// =====================================================================================================
// TvxFrameForm
// =====================================================================================================

TvxFrameForm::TvxFrameForm(TComponent* AOwner) : TForm(AOwner) {}
TvxFrameForm::~TvxFrameForm() = default;

void TvxFrameForm::AfterConstruction() {
    TForm::AfterConstruction();
    // A virtual call, so a derived form's override runs here. Components that a derived
    // AfterConstruction creates after its inherited call do not exist yet and miss this pass.
    TranslateTexts();
    SetBorderStyle(bsDialog);
}

void TvxFrameForm::BeforeDestruction() {
    // Drops the messages that PostMessage queued with this form as their owner.
    RemoveQueuedEvents(this);
    if (FModalPanel) {
        FModalPanel->Free();
        FModalPanel = nullptr;
    }
    // The frame may hold a different form by now, so its link is cleared only when it still points
    // here.
    if (FFrame && FFrame->FFrameForm == this) FFrame->FFrameForm = nullptr;
    FFrame = nullptr;
    TForm::BeforeDestruction();
}

uint64_t TvxFrameForm::CurrentTick() {
    return TickSource() ? TickSource()() : GetTickCount64();
}

void TvxFrameForm::SetTickSource(std::function<uint64_t()> Source) {
    TickSource() = std::move(Source);
}

TvxCustomScene* TvxFrameForm::Scene() const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* scene = dynamic_cast<TvxCustomScene*>(Components(i))) return scene;
    return nullptr;
}

TvxBackground* TvxFrameForm::Background() const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* background = dynamic_cast<TvxBackground*>(Components(i))) return background;
    return nullptr;
}

TvxObject* TvxFrameForm::GetRootObject() const {
    if (TvxCustomScene* scene = Scene(); scene && scene->Root()) return scene->Root();
    return FFrame;
}

// Generates one setter per watched object; giving the object already held leaves the link
// untouched.
#define ZF_TAG_OBJECT_SETTER(Name)                                                                           \
    void TvxFrameForm::Set##Name(TObject* Value) {                                                           \
        if (F##Name.Get() != Value) F##Name = Value;                                                         \
    }
ZF_TAG_OBJECT_SETTER(TagObject)
ZF_TAG_OBJECT_SETTER(TagObject2)
ZF_TAG_OBJECT_SETTER(TagObject3)
ZF_TAG_OBJECT_SETTER(TagObject4)
#undef ZF_TAG_OBJECT_SETTER

void TvxFrameForm::TranslateTexts() {
    TranslateComponentTexts(this);
}

void TvxFrameForm::InitializeFrame() {
    if (FFrame) FFrame->DoInitialize();
}

void TvxFrameForm::PrepareModal(TMsgDlgButtons Buttons) {
    SetPosition(poScreenCenter);
    // The old bar goes first and its height is taken off again, so repeated calls do not make the
    // form grow. A form 300 high becomes 348 with a bar, and a second call goes back to 300 before
    // adding the new 48. An empty set stops at 300.
    if (FModalPanel) {
        SetHeight(Height() - static_cast<int>(FModalPanel->Height()));
        FModalPanel->Free();
        FModalPanel = nullptr;
    }
    if (Buttons.Empty()) return;

    auto* bar = Create<TvxRectangle>();
    bar->SetStored(false);
    bar->SetLocked(false);
    bar->SetHeight(48);
    bar->SetAlign(vaMostBottom);
    bar->Fill()->SetColor("#FF505050");
    bar->Stroke()->SetColor("#FF303030");
    bar->Stroke()->SetStyle(vxBrushNone);
    FModalPanel = bar;

    auto* rule = Create<TvxLine>(bar);
    rule->SetAlign(vaMostTop);
    rule->SetLineType(vxLineHorizontal);
    rule->SetHeight(2);
    rule->SetShadow(true);
    rule->Fill()->SetColor("#FF404040");
    rule->ShadowFill()->SetColor("#FF454545");
    bar->AddObject(rule);

    int made = 0;
    // Walks the button kinds downwards from mbClose to mbYes; a kind outside that range gets no
    // button. The first one made has 15 on its right, the others 5.
    for (int kind = static_cast<int>(mbClose); kind >= static_cast<int>(mbYes); --kind) {
        const auto button = static_cast<TMsgDlgBtn>(kind);
        if (!Buttons.Contains(button)) continue;
        ++made;
        auto* pathButton = Create<TvxPathButton>(bar);
        pathButton->SetAlign(vaRight);
        pathButton->Padding()->SetRight(made == 1 ? 15 : 5);
        pathButton->Padding()->SetTop(10);
        pathButton->Padding()->SetBottom(10);
        // ModalButtonClick reads the kind back from the tag to find the modal result.
        pathButton->SetTag(kind);
        pathButton->SetWidth(80);
        pathButton->SetHeight(28);
        pathButton->SetText(ButtonCaption(button));
        pathButton->SetOnClick([this](TObject* Sender) { ModalButtonClick(Sender); });
        bar->AddObject(pathButton);
    }
    SetHeight(Height() + static_cast<int>(bar->Height()));
    // Without a root the bar is attached to nothing, but FModalPanel still holds it, so it is
    // freed with the form or by the next PrepareModal.
    if (TvxObject* root = GetRootObject()) root->AddObject(bar);
}

void TvxFrameForm::ModalButtonClick(TObject* Sender) {
    auto* object = dynamic_cast<TvxObject*>(Sender);
    if (!object) return;
    Finalize(ModalResultOfButton(static_cast<TMsgDlgBtn>(object->Tag())));
}

TModalResult TvxFrameForm::ShowModal() {
    TvxCustomScene* scene = Scene();
    bool transparency = false, allowClosePopups = true;
    TKeyEvent keyUp;
    if (scene) {
        transparency = scene->Transparency();
        allowClosePopups = scene->AllowClosePopupsClick();
        keyUp = scene->OnKeyUp();
        if (transparency) scene->SetTransparency(false);
        scene->SetAllowClosePopupsClick(false);
        // The scene's own handlers are kept in fields because ModalSceneKeyDown and
        // ModalSceneKeyUp forward to them the keys that the dialog does not take.
        FSavedKeyDown = scene->OnSceneKeyDown();
        FSavedKeyUp = scene->OnSceneKeyUp();
        scene->SetOnSceneKeyDown([this](TObject* S, uint16_t& K, lcl::TShiftState Sh, bool& H) {
            ModalSceneKeyDown(S, K, Sh, H);
        });
        scene->SetOnSceneKeyUp([this](TObject* S, uint16_t& K, lcl::TShiftState Sh, bool& H) {
            ModalSceneKeyUp(S, K, Sh, H);
        });
    }
    // Puts the scene's settings back after a normal return and after an exception alike. It uses
    // the scene found at the start, so that scene must outlive the modal loop.
    auto restore = [&] {
        if (!scene) return;
        scene->SetTransparency(transparency);
        scene->SetAllowClosePopupsClick(allowClosePopups);
        scene->SetOnKeyUp(keyUp);
        scene->SetOnSceneKeyDown(FSavedKeyDown);
        scene->SetOnSceneKeyUp(FSavedKeyUp);
    };
    // Queued before the loop starts, because the inherited ShowModal returns only when the dialog
    // has ended; WMModalStarted then runs from inside the loop.
    PostMessage(WM_MODAL_STARTED, 0, 0);
    TModalResult result;
    try {
        result = TForm::ShowModal();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

void TvxFrameForm::PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    // The queued call carries a handle instead of the pointer and looks the form up again when it
    // runs, so a form destroyed in the meantime gives null and nothing is dispatched.
    const int64_t self = ObjectHandle(this);
    ForceQueue(
        [self, Msg, WParam, LParam] {
            if (auto* form = dynamic_cast<TvxFrameForm*>(LiveObjectOfHandle(self))) form->Dispatch(Msg, WParam, LParam);
        },
        this);
}

// Messages other than the two known ones are ignored; a derived form can override this to handle
// its own.
void TvxFrameForm::Dispatch(uint32_t Msg, uintptr_t, intptr_t LParam) {
    if (Msg == WM_MODAL_STARTED)
        WMModalStarted();
    else if (Msg == WM_MODAL_RESULT)
        WMModalResult(LParam);
}

// Gives the keyboard to the scene first, then to the first object in tab order that can take
// focus. With no such object the focus stays with the scene.
void TvxFrameForm::WMModalStarted() {
    TvxCustomScene* scene = Scene();
    if (!scene) return;
    scene->SetFocus();
    auto* root = dynamic_cast<TvxVisualObject*>(scene->Root());
    if (!root) return;
    std::vector<TvxVisualObject*> list;
    root->GetTabOrderList(list, true);
    for (TvxVisualObject* object : list)
        if (object && object->CanFocused()) {
            object->SetFocus();
            break;
        }
}

void TvxFrameForm::WMModalResult(intptr_t LParam) {
    SetModalResult(static_cast<TModalResult>(LParam));
}

void TvxFrameForm::SetVisible(bool Value) {
    TForm::SetVisible(Value);
    // Reads the state back instead of relying on Value. Each call that finds the form visible
    // restarts the 300 ms wait, even when it was visible before.
    if (Visible()) {
        FShown = true;
        FShownTime = CurrentTick();
    } else {
        FShown = false;
        FShownTime = 0;
    }
}

bool TvxFrameForm::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    if (!IsModal() || !FShown) return false;
    // The comparison is strict: for a form shown at tick 1000, a key at 1300 is still refused and
    // one at 1301 is accepted.
    if (!(CurrentTick() > FShownTime + 300)) return false;
    TvxCustomScene* scene = Scene();
    if (!scene || !Shift.Empty()) return false;
    // A focused TvxMemo keeps Enter for itself. With nothing focused the name test is false, so
    // Enter belongs to the dialog. A configured result of 0 turns the key off, here and for
    // Escape.
    if (Key == VK_RETURN)
        return FModalResultForReturnKey != 0 && !InheritsFromName(scene->Focused(), "TvxMemo");
    if (Key == VK_ESCAPE) return FModalResultForEscapeKey != 0;
    return false;
}

// Only marks the dialog's key as handled, which keeps it from the saved handler; the dialog is
// finalized on the key-up.
void TvxFrameForm::ModalSceneKeyDown(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& AHandled) {
    if (IsDialogKey(Key, Shift)) {
        AHandled = true;
        return;
    }
    if (FSavedKeyDown) FSavedKeyDown(Sender, Key, Shift, AHandled);
}

void TvxFrameForm::ModalSceneKeyUp(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& AHandled) {
    if (IsDialogKey(Key, Shift)) {
        if (Key == VK_RETURN) {
            // Key is cleared and marked handled before Finalize, so the key is used up even when
            // CanClose refuses to close.
            Key = 0;
            AHandled = true;
            Finalize(FModalResultForReturnKey);
            return;
        }
        if (Key == VK_ESCAPE) {
            Key = 0;
            AHandled = true;
            Finalize(FModalResultForEscapeKey);
            return;
        }
    }
    if (FSavedKeyUp) FSavedKeyUp(Sender, Key, Shift, AHandled);
}

bool TvxFrameForm::CanClose(TModalResult) {
    return true;
}

// CanClose is asked before anything changes, so a refusal leaves focus, frame and modal state as
// they were. The form is used again after DoFinalize returns, so it must outlive the OnFinalize
// handler; a handler that wants it gone can call FreeForm with a positive delay.
void TvxFrameForm::Finalize(TModalResult AResult) {
    if (!CanClose(AResult)) return;
    if (TvxCustomScene* scene = Scene()) scene->SetFocused(nullptr);
    if (FFrame) FFrame->DoFinalize(AResult);
    if (IsModal()) PostMessage(WM_MODAL_RESULT, 0, AResult);
}

// =====================================================================================================
// TvxFrameFormFrame
// =====================================================================================================

TvxFrameFormFrame::TvxFrameFormFrame(TComponent* AOwner) : TvxFrame(AOwner) {}
TvxFrameFormFrame::~TvxFrameFormFrame() = default;

void TvxFrameFormFrame::AfterConstruction() {
    TvxFrame::AfterConstruction();
    SetClipChildren(true);
    FNotifyService = Create<TxomNotifyService>();
    FNotifyService->Receiver()->SetOnNotification(
        [this](TObject* Sender, const std::string& Command, TcvElement* Data) {
            HandleNotification(Sender, Command, Data);
        });
}

// The service is freed after Reset, because Reset can run an OnFinalize handler, and a delayed
// FreeForm called from there still needs the service.
void TvxFrameFormFrame::BeforeDestruction() {
    TvxFrame::BeforeDestruction();
    Reset();
    if (FNotifyService) {
        FNotifyService->Free();
        FNotifyService = nullptr;
    }
}

TvxFrameForm* TvxFrameFormFrame::CreateForm(TClass AFormClass) {
    // The previous form is released before the class is checked, so a rejected class returns
    // nullptr and leaves the frame empty.
    Reset();
    if (!AFormClass || !AFormClass->InheritsFrom(TvxFrameForm::StaticClass())) return nullptr;
    // Created without an owner, so the frame has to free it. Frame() is still null while the form
    // is being constructed; code that needs the frame belongs in AfterEmbed.
    auto* form = static_cast<TvxFrameForm*>(CreateInstance(AFormClass, nullptr));
    FFrameForm = form;
    form->FFrame = this;
    SetSceneObject(form->Scene());
    if (FAutoSize) {
        // Both links are already set, so a resize caused here reaches FrameResized before
        // AfterEmbed has run.
        SetWidth(static_cast<float>(form->ClientWidth()));
        SetHeight(static_cast<float>(form->ClientHeight()));
    }
    form->AfterEmbed();
    DoInitialize();
    return form;
}

void TvxFrameFormFrame::FinalizeForm(TModalResult AResult) {
    if (FFrameForm) FFrameForm->Finalize(AResult);
}

void TvxFrameFormFrame::FreeForm(int Delay) {
    if (Delay > 0) {
        if (!FFrameForm) return;
        // The form to free travels by handle: a form freed or replaced meanwhile is left alone.
        auto* data = Create<TcvElement>();
        data->AddProp("Form", Variant(ObjectHandle(FFrameForm)));
        FNotifyService->QueueBroadcast(this, FreeFormCommand, data, Delay);
        data->Free();
        return;
    }
    if (TvxFrameForm* form = FFrameForm) {
        // The links and the scene are detached before Free, so nothing the form does while being
        // destroyed finds its way back through the frame.
        FFrameForm = nullptr;
        SetSceneObject(nullptr);
        form->FFrame = nullptr;
        form->Free();
    }
}

void TvxFrameFormFrame::HandleNotification(TObject*, const std::string& Command, TcvElement* Data) {
    if (Command != FreeFormCommand || !FFrameForm) return;
    // Missing data or a missing property gives an empty Variant, which is turned down before it is
    // read as a number.
    const Variant handle = Data ? Data->GetProp("Form") : Variant();
    if (VarIsEmpty(handle) || VarIsNull(handle) || handle.AsInt64() != ObjectHandle(FFrameForm)) return;
    FreeForm(0);
}

void TvxFrameFormFrame::Reset() {
    SetSceneObject(nullptr);
    if (FFrameForm) {
        // CanClose can refuse this cancel, and then DoFinalize and its event are skipped, but the
        // form is freed all the same.
        FinalizeForm(mrCancel);
        FreeForm(0);
    }
}

void TvxFrameFormFrame::DoInitialize() {
    if (FOnInitialize) FOnInitialize(this);
}

void TvxFrameFormFrame::DoFinalize(TModalResult AResult) {
    // The flag and the result are stored before the event fires, so the handler can read both from
    // the frame.
    FIsFinalizing = true;
    FFrameResult = AResult;
    if (FOnFinalize) FOnFinalize(this);
}

void TvxFrameFormFrame::DoResized() {
    TvxFrame::DoResized();
    // The frame can be resized while it holds no form, hence the test; the visibility hook below
    // does the same.
    if (FFrameForm) FFrameForm->FrameResized();
}

void TvxFrameFormFrame::DoVisibilityChanged() {
    TvxFrame::DoVisibilityChanged();
    if (FFrameForm) FFrameForm->FrameVisibilityChanged();
}

// =====================================================================================================
// TvxSceneForm
// =====================================================================================================

TvxSceneForm::TvxSceneForm(TComponent* AOwner) : TvxFrameForm(AOwner) {}

void TvxSceneForm::AfterConstruction() {
    TvxFrameForm::AfterConstruction();
    SetPosition(poScreenCenter);
    // The scene is created after the inherited set-up, so Scene() finds nothing of this class's
    // making during that call.
    FScene = Create<TvxScene>(this);
    FScene->SetParent(this);
    FScene->SetAlign(alClient);
    FRoot = Create<TvxBackground>();
    FRoot->SetStored(false);
    FRoot->SetAlign(vaClient);
    FScene->AddObject(FRoot);
}

void TvxSceneForm::BeforeDestruction() {
    // Works from the inside out: the inherited call frees the button bar, which PrepareModal
    // places under the root, then the root goes, then the scene.
    TvxFrameForm::BeforeDestruction();
    if (FRoot) {
        FRoot->Free();
        FRoot = nullptr;
    }
    if (FScene) {
        FScene->Free();
        FScene = nullptr;
    }
}

TvxCustomScene* TvxSceneForm::Scene() const {
    // Before the scene is created and after it is freed, the search through the owned components
    // answers instead.
    return FScene ? FScene : TvxFrameForm::Scene();
}

void FrameFormsInit() {
    RegisterVXObjectsOnce("Corvanta", {TvxFrameFormFrame::StaticClass()});
}

} // namespace zf

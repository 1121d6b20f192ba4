#pragma once
// TvxFrameForm: the base of every dialog drawn with the vector kit. A form whose client area is a vector
// scene, shown modally with a bar of standard buttons at its bottom, or embedded into another scene through a
// TvxFrameFormFrame. It translates its texts at creation, takes Enter and Escape (but not keys that were
// meant for the window below it: none within 300 ms of showing), lets a derived frame veto closing
// (CanClose), and hands its result to an embedding frame.
//
// TvxFrameFormFrame shows an embedded form's scene inside another scene; TvxSceneForm is a frame form that
// builds an empty scene in code; TvxFrameScene is a scene class declared beside them.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/lcl/forms.h"
#include "rtl/object_link.h"
#include "vector/scene/frame.h"
#include "vector/scene/scene_host.h"

namespace zf {

class TcvElement;
class TvxBackground;
class TvxFrameFormFrame;
class TvxRectangle;
class TxomNotifyService;

// The two messages a frame form posts to itself.
inline constexpr uint32_t WM_MODAL_STARTED = 1124;
inline constexpr uint32_t WM_MODAL_RESULT = 1125;

class TvxFrameForm : public TForm {
    ZF_CLASS(TvxFrameForm, TForm)
public:
    // Derived frames lay out their scene in code (their set-up or TvxSceneForm's).
    explicit TvxFrameForm(TComponent* AOwner = nullptr);
    ~TvxFrameForm() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Builds the bottom bar of standard buttons (an empty set removes it); the form grows by the bar.
    virtual void PrepareModal(TMsgDlgButtons Buttons);
    // Runs the modal loop with the scene's settings swapped for the dialog's; answers the modal result.
    virtual TModalResult ShowModal();
    bool IsModal() const { return Modal(); }
    bool IsEmbedded() const { return FFrame != nullptr; }
    // Ends the dialog with AResult unless CanClose refuses it.
    virtual void Finalize(TModalResult AResult);
    virtual bool CanClose(TModalResult AResult);
    // Whether Key (with Shift) is the dialog's Enter or Escape now.
    virtual bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift);
    virtual void InitializeFrame();
    virtual void AfterEmbed() {}
    virtual void FrameVisibilityChanged() {}
    virtual void FrameResized() {}
    virtual void TranslateTexts();

    // The first owned scene and background; nullptr when none.
    virtual TvxCustomScene* Scene() const;
    virtual TvxBackground* Background() const;
    // The scene's first root; else the embedding frame; else nullptr.
    TvxObject* GetRootObject() const;
    TvxFrameFormFrame* Frame() const { return FFrame; }
    TvxRectangle* ModalPanel() const { return FModalPanel; }

    float TagFloat() const { return FTagFloat; }
    void SetTagFloat(float Value) { FTagFloat = Value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }
    TObject* TagObject() const { return FTagObject.Get(); }
    virtual void SetTagObject(TObject* Value);
    TObject* TagObject2() const { return FTagObject2.Get(); }
    virtual void SetTagObject2(TObject* Value);
    TObject* TagObject3() const { return FTagObject3.Get(); }
    virtual void SetTagObject3(TObject* Value);
    TObject* TagObject4() const { return FTagObject4.Get(); }
    virtual void SetTagObject4(TObject* Value);
    TModalResult ModalResultForReturnKey() const { return FModalResultForReturnKey; }
    void SetModalResultForReturnKey(TModalResult Value) { FModalResultForReturnKey = Value; }
    TModalResult ModalResultForEscapeKey() const { return FModalResultForEscapeKey; }
    void SetModalResultForEscapeKey(TModalResult Value) { FModalResultForEscapeKey = Value; }

    void SetVisible(bool Value) override;
    // When the form last became visible (milliseconds of the tick source); 0 while hidden.
    uint64_t ShownTime() const { return FShownTime; }

    // Queues a message to the form's own handlers; it runs from the main loop, never after the form is gone.
    void PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    // The millisecond clock of the 300 ms guard (GetTickCount64 by default; tests give their own).
    static void SetTickSource(std::function<uint64_t()> Source);
    static uint64_t CurrentTick();

    // The click handler of the bar's buttons.
    void ModalButtonClick(TObject* Sender);
    void ModalSceneKeyDown(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& AHandled);
    void ModalSceneKeyUp(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& AHandled);

protected:
    friend class TvxFrameFormFrame;
    virtual void Dispatch(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    void WMModalStarted();
    void WMModalResult(intptr_t LParam);

    bool FShown = false;
    uint64_t FShownTime = 0;
    TvxFrameFormFrame* FFrame = nullptr;
    TvxRectangle* FModalPanel = nullptr; // owned
    TModalResult FModalResultForEscapeKey = mrCancel;
    TModalResult FModalResultForReturnKey = mrOk;
    float FTagFloat = 0;
    std::string FTagString;
    TObjectLink<TObject> FTagObject; // the four watched: nil once whoever gave them frees them
    TObjectLink<TObject> FTagObject2;
    TObjectLink<TObject> FTagObject3;
    TObjectLink<TObject> FTagObject4;
    TvxSceneKeyEvent FSavedKeyDown;
    TvxSceneKeyEvent FSavedKeyUp;
};

using TvxFrameFormClass = std::function<TvxFrameForm*()>;

class TvxFrameFormFrame : public TvxFrame {
    ZF_CLASS(TvxFrameFormFrame, TvxFrame)
public:
    explicit TvxFrameFormFrame(TComponent* AOwner = nullptr);
    ~TvxFrameFormFrame() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Creates a form of the class (owner nil), embeds it and answers it.
    virtual TvxFrameForm* CreateForm(TClass AFormClass);
    template <class T> T* CreateForm() { return static_cast<T*>(CreateForm(T::StaticClass())); }
    virtual void FinalizeForm(TModalResult AResult);
    // Frees the form now (Delay <= 0) or after Delay milliseconds, when it is still the embedded one.
    virtual void FreeForm(int Delay);
    virtual void Reset();
    virtual void DoInitialize();
    virtual void DoFinalize(TModalResult AResult);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TvxFrameForm* FrameForm() const { return FFrameForm; }
    bool IsFinalizing() const { return FIsFinalizing; }
    TModalResult FrameResult() const { return FFrameResult; }
    void SetFrameResult(TModalResult Value) { FFrameResult = Value; }
    const TNotifyEvent& OnFinalize() const { return FOnFinalize; }
    void SetOnFinalize(TNotifyEvent Value) { FOnFinalize = std::move(Value); }
    const TNotifyEvent& OnInitialize() const { return FOnInitialize; }
    void SetOnInitialize(TNotifyEvent Value) { FOnInitialize = std::move(Value); }

protected:
    friend class TvxFrameForm;
    void DoResized() override;
    void DoVisibilityChanged() override;
    void HandleNotification(TObject* Sender, const std::string& Command, TcvElement* Data);

    bool FAutoSize = true;
    TvxFrameForm* FFrameForm = nullptr; // owned
    bool FIsFinalizing = false;
    TNotifyEvent FOnFinalize;
    TNotifyEvent FOnInitialize;
    TModalResult FFrameResult = mrCancel;
    TxomNotifyService* FNotifyService = nullptr; // owned
};

class TvxSceneForm : public TvxFrameForm {
    ZF_CLASS(TvxSceneForm, TvxFrameForm)
public:
    explicit TvxSceneForm(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TvxCustomScene* Scene() const override;
    TvxBackground* Root() const { return FRoot; }

private:
    TvxScene* FScene = nullptr;      // owned as a component
    TvxBackground* FRoot = nullptr;  // owned
};

class TvxFrameScene : public TvxScene {
    ZF_CLASS(TvxFrameScene, TvxScene)
public:
    using TvxScene::TvxScene;

private:
    [[maybe_unused]] void* FData = nullptr;
};

// Registers the frame with the kit's class registry (once).
void FrameFormsInit();

} // namespace zf

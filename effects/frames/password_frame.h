#pragma once
// TfraPassword: asks for a password, once, or (RepeatRequired) twice, the two entries having to match
// exactly. ProtectImageModel asks a portfolio's owner for a new password with it.

#include <string>

#include "controls/frame_form.h"
#include "vector/scene/object.h"

namespace zf {

class TImageModel;
class TvxCheckBox;
class TvxImage;
class TvxLabel;
class TvxRectangle;
class TvxTextBox;

class TfraPassword : public TvxSceneForm {
    ZF_CLASS(TfraPassword, TvxSceneForm)
public:
    explicit TfraPassword(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    void SetCaptionText(const std::string& Value);
    void SetSubText(const std::string& Value);
    std::string GetPassword() const;
    // The caller keeps the password while the program runs when this is ticked.
    bool GetMaintain() const;

    // Enter and Escape end the dialog only once a first entry exists; before that Enter takes the entry.
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;
    // OK with RepeatRequired: the first entry is taken and the frame stays; the repetition closes it when it
    // is the same text (letter case counts), else it is said so and the entry starts over.
    bool CanClose(TModalResult AResult) override;
    TModalResult ShowModal() override;

    bool RepeatRequired() const { return FRepeatRequired; }
    void SetRepeatRequired(bool Value) { FRepeatRequired = Value; }
    // Whether the first of two entries was given.
    bool HasFirstEntry() const { return FFirstEntry != FMarker; }

    TvxLabel* lblCaption = nullptr;
    TvxLabel* lblSubtext = nullptr;
    TvxRectangle* rectFrame = nullptr;
    TvxTextBox* dfPassword = nullptr;
    TvxCheckBox* cbMaintain = nullptr;

private:
    void dfPasswordKeyUp(TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    void AcceptFirstEntry();
    void StartOver();

    bool FRepeatRequired = false;
    std::string FMarker;
    std::string FFirstEntry;
    TvxImage* FImage = nullptr;
};

// Asks for a new password for the portfolio, typed twice (an empty one removes the protection); on OK the
// portfolio keeps its hash and stays unlocked. Whether OK was chosen.
bool ProtectImageModel(TImageModel* model);

// The frame (asked once, its keep box shown) becomes the program's password prompt (SetPasswordPrompt), and
// is taken away again.
void InstallPasswordFramePrompt();
void UninstallPasswordFramePrompt();
// The prompt itself: the caption as the frame's caption text and the sub-text when not empty.
bool AskPasswordWithFrame(const std::string& Caption, const std::string& SubText, std::string& Typed, bool& Keep);

} // namespace zf

#pragma once
// TfraInputQuery: the small scene-drawn dialog that asks for one line of text (a name, a password, a new
// value): a picture, a bold prompt, an optional sub-text and the value box, with a "..." button in the box
// while a popup menu is attached.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TPopupMenu;
class TvxImage;
class TvxLabel;
class TvxPathButton;
class TvxTextBox;

class TfraInputQuery : public TvxSceneForm {
    ZF_CLASS(TfraInputQuery, TvxSceneForm)
public:
    explicit TfraInputQuery(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    void SetPrompt(const std::string& Value);
    void SetSubText(const std::string& Value);
    void SetValue(const std::string& Value);
    std::string Value() const;
    void SetMenu(TPopupMenu* Value);
    TPopupMenu* Menu() const { return FMenu; }
    TModalResult ShowModal() override;
    // Places the value box below the prompt, or below the sub-text when there is one.
    void LayoutContent();

    TvxLabel* PromptLabel() const { return FPrompt; }
    TvxLabel* SubTextLabel() const { return FSubText; }
    TvxTextBox* ValueBox() const { return FValue; }
    TvxPathButton* MenuButton() const { return FMenuButton; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TvxImage* FImage = nullptr;
    TvxLabel* FPrompt = nullptr;
    TvxLabel* FSubText = nullptr;
    TvxTextBox* FValue = nullptr;
    TvxPathButton* FMenuButton = nullptr;
    TPopupMenu* FMenu = nullptr;
};

} // namespace zf

#pragma once
// TvxTabOrderEditor: the design menu's "Tab Order..." window. A borderless 400 x 300 form holds a
// transparent 2D scene with a HUD window "TabOrder Editor" (with its size grip) that lists the direct
// children of the selection's parent in their tab order, by name (the class name when unnamed), with "Up"
// and "Down" buttons that move the chosen object one place earlier or later.

#include "platform/lcl/forms.h"

namespace zf {

class TvxBackground;
class TvxHudButton;
class TvxHudListBox;
class TvxHudWindow;
class TvxScene;
class TvxVisualObject;

class TvxTabOrderEditor : public TForm {
    ZF_CLASS(TvxTabOrderEditor, TForm)
public:
    explicit TvxTabOrderEditor(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    // Lists AParent's children in tab order (AParent and ASelected are not owned); ASelected's item is chosen.
    void SetObjects(TvxVisualObject* AParent, TvxVisualObject* ASelected);
    // Moves the chosen object ADelta places in the tab order (-1 up, +1 down) and lists again; the moved
    // object stays chosen.
    void MoveChosen(int ADelta);
    // The listed object of an item, nullptr outside the list.
    TvxVisualObject* ListedObject(int Index) const;

    TvxHudWindow* Hud() const { return FHud; }
    TvxHudListBox* List() const { return FList; }
    TvxHudButton* UpButton() const { return FUp; }
    TvxHudButton* DownButton() const { return FDown; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Fill(TvxVisualObject* AChosen);

    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxHudWindow* FHud = nullptr;
    TvxHudListBox* FList = nullptr;
    TvxHudButton* FUp = nullptr;
    TvxHudButton* FDown = nullptr;
    TvxVisualObject* FParentObject = nullptr;
};

// The editor for the selection's parent, shown modally and freed afterwards; nothing without a parent.
void vxShowTabOrderEditor(TvxVisualObject* ASelected);

} // namespace zf

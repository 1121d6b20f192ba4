#pragma once
// The kit's lists of open popups and of visible call-outs, and the routines that close or query them. The
// popup and call-out controls live in the layers above; they answer these interfaces, and any other visual
// object in a list is simply hidden when the list is closed.

#include <vector>

namespace zf {

class TvxVisualObject;
class TControl;
class TCustomForm;

// What the closing routines need of a popup window control.
class IvxPopupWindow {
public:
    virtual bool GetIsOpen() = 0;
    virtual bool GetStaysOpen() = 0;
    // Marks the coming ClosePopup as a close by request.
    virtual void SetClosingByRequest(bool Value) = 0;
    // Closes the window, clears IsOpen, fires OnClosePopup; may take the popup out of the list.
    virtual void ClosePopup() = 0;

protected:
    ~IvxPopupWindow() = default;
};

// What the closing routine needs of a call-out.
class IvxCallout {
public:
    virtual bool GetStaysOpen() = 0;

protected:
    ~IvxCallout() = default;
};

// Made by the kit's start, freed by its end; nullptr outside.
void InitPopupLists();
void FreePopupLists();
std::vector<TvxVisualObject*>* OpenPopups();
std::vector<TvxVisualObject*>* OpenCallouts();

// From the last entry to the first: a popup that does not stay open is closed by request, a popup that
// stays open is left, any other object is hidden.
void CloseOpenPopups();
// Some popup of the list is open.
bool HasOpenPopups();
// From the last entry to the first: every call-out that does not stay open is hidden.
void CloseOpenCallouts();

// The top of the control's parent chain (the control itself when it has no parent) when that is a form; nullptr
// otherwise. The scene window finds the window it lives in with it.
TCustomForm* vxParentForm(TControl* AControl);

} // namespace zf

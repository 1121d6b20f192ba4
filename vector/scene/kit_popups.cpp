// The open-popups and call-outs lists and the routines that close them.
#include "vector/scene/kit_popups.h"

#include "platform/lcl/controls.h"

#include <memory>

#include "vector/scene/object.h"

namespace zf {

namespace {

// Empty until InitPopupLists runs. The list holds plain pointers, so freeing it leaves the
// controls alone.
std::unique_ptr<std::vector<TvxVisualObject*>>& PopupList() {
    static std::unique_ptr<std::vector<TvxVisualObject*>> list;
    return list;
}

std::unique_ptr<std::vector<TvxVisualObject*>>& CalloutList() {
    static std::unique_ptr<std::vector<TvxVisualObject*>> list;
    return list;
}

} // namespace

void InitPopupLists() {
    // A repeated call keeps the existing lists and their entries.
    if (!PopupList()) PopupList() = std::make_unique<std::vector<TvxVisualObject*>>();
    if (!CalloutList()) CalloutList() = std::make_unique<std::vector<TvxVisualObject*>>();
}

void FreePopupLists() {
    PopupList().reset();
    CalloutList().reset();
}

std::vector<TvxVisualObject*>* OpenPopups() { return PopupList().get(); }

std::vector<TvxVisualObject*>* OpenCallouts() { return CalloutList().get(); }

void CloseOpenPopups() {
    auto* list = OpenPopups();
    if (!list) return;
    // By index, re-checked each turn: closing a popup takes it out of the list.
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= list->size()) {
            // Closing one popup may remove several entries. If five shrink to two while the last
            // is closed, i is 3 next, is set to 2, and the loop's step brings it to 1, the new
            // last entry.
            i = static_cast<int>(list->size());
            continue;
        }
        TvxVisualObject* entry = (*list)[static_cast<size_t>(i)];
        if (auto* popup = dynamic_cast<IvxPopupWindow*>(entry)) {
            if (popup->GetStaysOpen()) continue;
            // Must come before ClosePopup, which is the close it marks.
            popup->SetClosingByRequest(true);
            popup->ClosePopup();
        } else if (entry) {
            entry->SetVisible(false);
        }
    }
}

bool HasOpenPopups() {
    auto* list = OpenPopups();
    if (!list) return false;
    // Entries that are not popup windows do not count, even when visible.
    for (TvxVisualObject* entry : *list)
        if (auto* popup = dynamic_cast<IvxPopupWindow*>(entry); popup && popup->GetIsOpen()) return true;
    return false;
}

void CloseOpenCallouts() {
    auto* list = OpenCallouts();
    if (!list) return;
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= list->size()) {
            i = static_cast<int>(list->size());
            continue;
        }
        TvxVisualObject* entry = (*list)[static_cast<size_t>(i)];
        // Unlike in CloseOpenPopups, an entry that is no call-out is left as it is. The index is
        // re-checked above because hiding an entry may change the list.
        if (auto* callout = dynamic_cast<IvxCallout*>(entry); callout && !callout->GetStaysOpen())
            entry->SetVisible(false);
    }
}

TCustomForm* vxParentForm(TControl* AControl) {
    return GetParentForm(AControl);
}

} // namespace zf

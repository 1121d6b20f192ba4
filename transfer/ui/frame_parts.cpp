/*
 * Builds the pieces the account frames are put together from, and runs their questions about
 * profile files. The Add functions share one pattern: create the control, place it, wrap the
 * caller's callback in a handler that drops the sender, and hand the control to the parent. A
 * profile travels as a full path: the folder listing yields the paths, the menu passes the clicked
 * one to its callback, and the name question makes a new one. Nothing here reads or writes a
 * profile; that is left to the callbacks.
 */
#include "transfer/ui/frame_parts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/menus.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"
#include "controls/frame_form.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

void SetUpFrameForm(TvxSceneForm* form, const std::string& name, const std::string& caption, int width, int height) {
    form->SetName(name);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    // Left and Top are passed back as they are, so this call changes only the size.
    form->SetBounds(form->Left(), form->Top(), width, height);
    form->Root()->Fill()->SetStyle(vxBrushSolid);
    form->Root()->Fill()->SetColor("#FF606060");
}

TvxLabel* AddFrameLabel(TvxObject* parent, const std::string& text, float x, float y, float width) {
    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->SetBounds(x, y, width, 22);
    label->SetTextAlign(vxTextAlignNear);
    label->SetText(text);
    parent->AddObject(label);
    return label;
}

TvxTextBox* AddFrameTextBox(TvxObject* parent, float x, float y, float width, std::function<void()> onChange) {
    auto* box = Create<TvxTextBox>();
    box->SetStored(false);
    box->SetBounds(x, y, width, 22);
    // The callback is called without a test, so it must hold a function: an empty std::function
    // would throw on the first change.
    box->SetOnChangeTracking([onChange = std::move(onChange)](TObject*) { onChange(); });
    parent->AddObject(box);
    return box;
}

TvxNumberBox* AddFramePortBox(TvxObject* parent, float x, float y, int value, std::function<void(int)> onChange) {
    auto* box = Create<TvxNumberBox>();
    box->SetStored(false);
    box->SetBounds(x, y, 80, 22);
    box->SetValueType(vxValueInteger);
    box->SetMin(1);
    box->SetMax(65535);
    // The value is set before the handler is attached, so showing the initial port does not run
    // onChange. The box works in float, which holds each whole number up to 65535 exactly, so the
    // cast back to int loses nothing.
    box->SetValue(static_cast<float>(value));
    box->SetOnChange([box, onChange = std::move(onChange)](TObject*) { onChange(static_cast<int>(box->Value())); });
    parent->AddObject(box);
    return box;
}

TvxPathButton* AddFrameButton(TvxObject* parent, const std::string& text, float x, float y, float width,
                              std::function<void()> onClick) {
    auto* b = Create<TvxPathButton>();
    b->SetStored(false);
    b->SetBounds(x, y, width, 24);
    b->SetText(text);
    b->SetOnClick([onClick = std::move(onClick)](TObject*) { onClick(); });
    parent->AddObject(b);
    return b;
}

void PopupBelow(TPopupMenu* menu, TvxPathButton* button) {
    // The point (0, height) is the button's lower left corner in its own coordinates; Popup needs
    // it in screen coordinates.
    TvxPoint at = vxControlToScreen(button, {0, button->Height()});
    menu->Popup(static_cast<int>(at.X), static_cast<int>(at.Y));
}

TvxCheckBox* AddFrameCheckBox(TvxObject* parent, const std::string& text, float x, float y, float width,
                              std::function<void()> onChange) {
    auto* box = Create<TvxCheckBox>();
    box->SetStored(false);
    box->SetBounds(x, y, width, 20);
    box->SetText(text);
    box->SetOnChange([onChange = std::move(onChange)](TObject*) { onChange(); });
    parent->AddObject(box);
    return box;
}

std::string ProfileDisplayName(const std::string& fileName) { return WideExtractFileNameOnly(fileName); }

// ext must include the dot, because extension() returns it, and case is ignored: ".ABC" matches
// ".abc".
std::vector<std::string> StoredProfileFiles(const std::string& folder, const std::string& ext) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing here: the loop ends
    // and the files found so far, perhaps none, are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && SameText(it->path().extension().string(), ext))
            files.push_back(it->path().string());
    // Directory order is unspecified, hence the sort. It compares bytes, so "Zoo" comes before
    // "apple".
    std::sort(files.begin(), files.end());
    return files;
}

void FillStoredProfilesMenu(TPopupMenu* menu, const std::string& folder, const std::string& ext,
                            const std::string& current, const std::string& saveCaption,
                            std::function<void(const std::string&)> onChoose, std::function<void()> onSave) {
    namespace fs = std::filesystem;
    menu->Items()->Clear();
    const std::vector<std::string> files = StoredProfileFiles(folder, ext);
    for (const std::string& file : files) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(ProfileDisplayName(file));
        // This is a plain string comparison, so current must spell the path just as the listing
        // does.
        item->SetChecked(file == current);
        // Each item keeps its own copies, since the click comes after this function has returned
        // and the file list is gone. The file may have been deleted in between, so it is looked up
        // again.
        item->OnClick = [file, onChoose](TObject*) {
            if (fs::exists(file)) onChoose(file);
        };
        menu->Items()->Add(item);
    }
    // A caption of "-" makes a separator. It and the save entry are added even when no profile is
    // stored.
    auto* line = Create<TMenuItem>(menu);
    line->SetCaption("-");
    menu->Items()->Add(line);
    auto* save = Create<TMenuItem>(menu);
    save->SetCaption(saveCaption);
    save->OnClick = [onSave = std::move(onSave)](TObject*) { onSave(); };
    menu->Items()->Add(save);
}

// folder must end with a separator, as the name is appended directly: "/p/" with "x/Home" and
// ".abc" gives "/p/Home.abc".
std::string AskProfileFile(const std::string& folder, const std::string& ext, const std::string& current) {
    std::string name = ProfileDisplayName(current);
    if (!AskName(TranslateText("Name your profile"), TranslateText("Profile name:"), name, true)) return "";
    // Only the name part counts: a typed folder never leads out of the profile folder.
    std::string file = folder + WideChangeFileExt(WideExtractFileName(name), ext);
    // Any answer but Yes returns "" without asking for another name.
    if (std::filesystem::exists(file) &&
        AskMessageDlg(Format(TranslateText("A profile named %s already exists. Overwrite?"),
                             {WideExtractFileName(file)}),
                      {mbYes, mbNo}) != mrYes)
        return "";
    return file;
}

// True means the frame may close. If save returns false after Yes, the frame stays open and the
// changes are not lost.
bool ConfirmUnsavedChanges(const std::function<bool()>& save) {
    switch (AskMessageDlg(TranslateText("There are still unsaved changes. Save them now?"), {mbYes, mbNo, mbCancel})) {
    case mrYes: return save();
    case mrNo: return true;
    default: return false;
    }
}

} // namespace zf

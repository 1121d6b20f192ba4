#pragma once
// What the account frames share: labelled rows of boxes on a scene, the menu of stored profile files with its
// "Save as a Profile..." entry, the saving of a profile under a name the user gives, and the question about
// unsaved changes when the frame closes with OK.

#include <functional>
#include <string>
#include <vector>

namespace zf {

class TMenuItem;
class TPopupMenu;
class TvxCheckBox;
class TvxLabel;
class TvxNumberBox;
class TvxObject;
class TvxPathButton;
class TvxTextBox;

class TvxSceneForm;

// Names the form and gives it its caption, the dialog border, the place in the screen's centre, the size and
// the grey ground of the frames.
void SetUpFrameForm(TvxSceneForm* form, const std::string& name, const std::string& caption, int width, int height);

TvxLabel* AddFrameLabel(TvxObject* parent, const std::string& text, float x, float y, float width);
// A text box whose every change runs onChange.
TvxTextBox* AddFrameTextBox(TvxObject* parent, float x, float y, float width, std::function<void()> onChange);
// A port box (whole numbers 1 to 65535) showing value; every change of the value runs onChange with it.
TvxNumberBox* AddFramePortBox(TvxObject* parent, float x, float y, int value, std::function<void(int)> onChange);
// A button whose click runs onClick.
TvxPathButton* AddFrameButton(TvxObject* parent, const std::string& text, float x, float y, float width,
                              std::function<void()> onClick);
// Opens the menu just below the button.
void PopupBelow(TPopupMenu* menu, TvxPathButton* button);
TvxCheckBox* AddFrameCheckBox(TvxObject* parent, const std::string& text, float x, float y, float width,
                              std::function<void()> onChange);

// The file name without folder and extension.
std::string ProfileDisplayName(const std::string& fileName);

// The files "*" + ext in folder, by name.
std::vector<std::string> StoredProfileFiles(const std::string& folder, const std::string& ext);

// Refills the menu: one item per file "*" + ext in folder (sorted by name, shown without extension,
// checked when it is current; clicking runs onChoose with the full path when the file still exists), a
// separator, and saveCaption running onSave.
void FillStoredProfilesMenu(TPopupMenu* menu, const std::string& folder, const std::string& ext,
                            const std::string& current, const std::string& saveCaption,
                            std::function<void(const std::string&)> onChoose, std::function<void()> onSave);

// Asks for a profile name (the current file's name as default) and answers folder + name + ext, after the
// question whether an existing file may be overwritten; "" when the user gives up.
std::string AskProfileFile(const std::string& folder, const std::string& ext, const std::string& current);

// Closing with OK while modified: Yes runs save (which answers whether the changes are saved now), No
// closes, Cancel keeps the frame open.
bool ConfirmUnsavedChanges(const std::function<bool()>& save);

} // namespace zf

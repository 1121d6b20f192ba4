#pragma once
// The vector kit's registries: its classes for streaming and for the designer's palette, the scene hosts
// with the language table whose changes are broadcast to them, the global resource registry (which finds
// nothing: named resources live in a scene's own style objects), and the texts by which a variant carries
// an object ("vxobj") or an event handler ("vxmet"). Each global is made on first use and freed by
// VxKitRegistryDone.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rtl/object.h"

namespace zf {

class TComponent;
class TStringList;
class TStrings;
class TvxObject;
class Variant;

// Classes of the layers above the scene objects that the tree code must recognise by identity. Each
// layer fills its entry in its start-up function; an empty entry matches nothing.
struct TvxKitClasses {
    TClass Control = nullptr;          // TvxControl, the styled control
    TClass Content = nullptr;          // TvxContent, a control's content container
    TClass ComboListBox = nullptr;     // TvxComboListBox, the list inside a combo box's drop-down
    TClass Popup = nullptr;            // TvxPopup
    TClass PopupItem = nullptr;        // TvxPopupItem
    TClass Scene = nullptr;            // TvxScene, the published scene host
    TClass CalloutRectangle = nullptr; // TvxCalloutRectangle
    TClass ScrollContent = nullptr;    // the content of a scroll box, which follows its children's sizes
    TClass TextControl = nullptr;      // TvxTextControl, whose published Text an action's caption sets
};
TvxKitClasses& VxKitClasses();

// --- class registration ---
// Adds the pair to the class list, kept sorted by category.
void RegisterVXObject(const std::string& Category, TClass AClass);
// RegisterVXObject for each class, and registration by name so that streams find it.
void RegisterVXObjects(const std::string& Category, std::initializer_list<TClass> Classes);
// RegisterVXObjects for the classes not yet in the class list (a start that runs again adds nothing).
void RegisterVXObjectsOnce(const std::string& Category, std::initializer_list<TClass> Classes);
// The (category, class) pairs, sorted by category.
const std::vector<std::pair<std::string, TClass>>& VXObjectClasses();

// --- scene hosts and the language table ---
// Each host once.
void RegisterScene(TComponent* AScene);
void UnregisterScene(TComponent* AScene);
const std::vector<TComponent*>& SceneList();
// Re-applies the resources of every registered scene host, in list order.
void UpdateLang();
// Only for an existing file: the table is replaced by the file's lines, then UpdateLang.
void LoadLangFromFile(const std::string& FileName);
// Nothing for nullptr; else the table takes over the lines, then UpdateLang.
void LoadLangFromStrings(TStrings* Strings);
// Nothing without a table; else UpdateLang once more and the table is freed.
void ResetLang();
void CollectLangStart();
void CollectLangFinish();
// The collection list between CollectLangStart and CollectLangFinish; nullptr otherwise.
TStringList* CollectLangStrings();
// The language table, nullptr when none is loaded.
TStringList* LangStrings();

// --- global resources ---
// Scene objects register at creation and unregister at destruction; no look-up ever finds one.
void AddResource(TvxObject* AObject);
void RemoveResource(TvxObject* AObject);
TvxObject* FindResource(const std::string& AName);

// --- objects and events inside variants ---
// "vxobj" and the object's live-object handle as 8 upper-case hexadecimal digits.
Variant ObjectToVariant(TObject* AObject);
bool VarIsObject(const Variant& V);
// nullptr for a text without the prefix. Digits that are no number raise EConvertError; a handle of no
// live object (stale or forged) raises EInvalidCast.
TObject* VariantToObject(const Variant& V);
// "vxmet" and the handle of a live record holding the handler (kept until VxKitRegistryDone).
Variant EventToVariant(const TNotifyEvent& Event);
bool VarIsEvent(const Variant& V);
// An empty handler for a text without the prefix or with handle 0; errors as VariantToObject.
TNotifyEvent VariantToEvent(const Variant& V);

// The scene layer's start, once on the main thread after VxKitInit: registers the scene object classes for
// streaming and makes the open-popups and call-outs lists. VxSceneKitDone is its end: it frees those lists
// and the registries' globals.
void VxSceneKitInit();
void VxSceneKitDone();
// Frees the registries' globals.
void VxKitRegistryDone();

} // namespace zf

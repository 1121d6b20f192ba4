// The kit's registries: classes, scene hosts, language tables, the empty resource registry, and the
// "vxobj"/"vxmet" texts that carry live-object handles inside variants.
#include "vector/scene/kit_registry.h"
#include "vector/scene/markup_text.h"

#include <algorithm>
#include <filesystem>

#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/variant.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/object.h"

namespace zf {

namespace {

constexpr std::string_view ObjectPrefix = "vxobj";
// Must stay as long as ObjectPrefix: HandleOfText skips that one's length for both kinds of text.
constexpr std::string_view EventPrefix = "vxmet";

// Holds an event handler alive so that its handle can stand for it in a text.
class TvxEventRecord : public TObject {
public:
    explicit TvxEventRecord(TNotifyEvent event) : Event(std::move(event)) {}
    TNotifyEvent Event;
};

// The state shared by the routines below. The language lists and event records are owned; scenes
// and classes are only referred to.
struct TKitRegistry {
    TvxKitClasses Classes;
    std::vector<std::pair<std::string, TClass>> ClassList;
    std::vector<TComponent*> Scenes;
    Owned<TStringList> Lang;
    Owned<TStringList> Collection;
    std::vector<Owned<TvxEventRecord>> Events;
};

TKitRegistry& Registry() {
    // Made on the first call, so registering works however early it happens.
    static TKitRegistry registry;
    return registry;
}

Owned<TStringList> NewLangList() {
    auto list = MakeOwned<TStringList>();
    list->SetSorted(true);
    list->SetCaseSensitive(true);
    return list;
}

// The handle in the 8 hexadecimal digits after a prefix; EConvertError for digits that are no number.
int64_t HandleOfText(const std::string& text) {
    // The dollar sign makes the conversion read hexadecimal: "vxobj0000002A" becomes "$0000002A",
    // which is 42. Anything after the eighth digit is ignored.
    return StrToInt64("$" + text.substr(ObjectPrefix.size(), 8));
}

std::string HandleText(std::string_view prefix, TObject* obj) {
    int64_t handle = ObjectHandle(obj);
    // Eight digits hold every handle of a run short of four billion objects; a wider one must not be cut.
    if (handle > 0xFFFFFFFF) throw ERangeError("Object handle does not fit an object text");
    return std::string(prefix) + IntToHex(static_cast<uint32_t>(handle), 8);
}

} // namespace

TvxKitClasses& VxKitClasses() { return Registry().Classes; }

// --- classes ---

void RegisterVXObject(const std::string& Category, TClass AClass) {
    auto& list = Registry().ClassList;
    // Inserting at the front and sorting stably by category puts the newest class first within its
    // category: A and then B registered under one category are listed as B, A. Duplicates are not
    // checked here.
    list.insert(list.begin(), {Category, AClass});
    std::ranges::stable_sort(list, {}, [](const auto& entry) { return entry.first; });
}

void RegisterVXObjects(const std::string& Category, std::initializer_list<TClass> Classes) {
    for (TClass cls : Classes) {
        RegisterVXObject(Category, cls);
        RegisterClass(cls);
    }
}

const std::vector<std::pair<std::string, TClass>>& VXObjectClasses() { return Registry().ClassList; }

void RegisterVXObjectsOnce(const std::string& Category, std::initializer_list<TClass> Classes) {
    for (TClass cls : Classes) {
        bool known = false;
        // Compares the class alone, so one already listed under another category is not added
        // again. The list is read anew for each class, which also catches a repeat within the same
        // call.
        for (const auto& entry : VXObjectClasses()) known = known || entry.second == cls;
        if (!known) RegisterVXObjects(Category, {cls});
    }
}

// --- scenes and language ---

void RegisterScene(TComponent* AScene) {
    auto& scenes = Registry().Scenes;
    // nullptr and a scene already listed are ignored. The list does not own its scenes, so a scene
    // must be unregistered before it is freed, or UpdateLang would touch a dead object.
    if (AScene && std::ranges::find(scenes, AScene) == scenes.end()) scenes.push_back(AScene);
}

void UnregisterScene(TComponent* AScene) { std::erase(Registry().Scenes, AScene); }

const std::vector<TComponent*>& SceneList() { return Registry().Scenes; }

void UpdateLang() {
    // By index: a scene's update may register or unregister hosts.
    auto& scenes = Registry().Scenes;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (auto* scene = dynamic_cast<IvxScene*>(scenes[i])) scene->UpdateResource();
}

void LoadLangFromFile(const std::string& FileName) {
    std::error_code ec;
    // The error code form does not throw; for a path that is missing or no regular file the
    // current language stays in place.
    if (!std::filesystem::is_regular_file(FileName, ec)) return;
    ResetLang();
    auto& lang = Registry().Lang;
    if (!lang) lang = NewLangList();
    lang->LoadFromFile(FileName);
    UpdateLang();
}

void LoadLangFromStrings(TStrings* Strings) {
    if (!Strings) return;
    // Strings must not be the list LangStrings answers, since this frees that list before Assign
    // reads from it.
    ResetLang();
    auto& lang = Registry().Lang;
    if (!lang) lang = NewLangList();
    lang->Assign(Strings);
    UpdateLang();
}

void ResetLang() {
    if (!Registry().Lang) return;
    UpdateLang();
    Registry().Lang.reset();
}

void CollectLangStart() {
    ResetLang();
    // Starting again while a collection exists keeps what it already holds.
    if (!Registry().Collection) Registry().Collection = NewLangList();
}

// Frees the list, so a pointer from CollectLangStrings must not be used after this.
void CollectLangFinish() { Registry().Collection.reset(); }

TStringList* CollectLangStrings() { return Registry().Collection.get(); }

TStringList* LangStrings() { return Registry().Lang.get(); }

// --- resources ---

void AddResource(TvxObject*) {}
void RemoveResource(TvxObject*) {}
TvxObject* FindResource(const std::string&) { return nullptr; }

// --- objects and events in variants ---

Variant ObjectToVariant(TObject* AObject) { return Variant(HandleText(ObjectPrefix, AObject)); }

bool VarIsObject(const Variant& V) {
    std::string text = VarToStr(V);
    // Looks at the prefix only; whether the handle still leads to an object shows in
    // VariantToObject.
    return text.starts_with(ObjectPrefix);
}

TObject* VariantToObject(const Variant& V) {
    std::string text = VarToStr(V);
    if (!text.starts_with(ObjectPrefix)) return nullptr;
    return ObjectFromHandle(HandleOfText(text));
}

Variant EventToVariant(const TNotifyEvent& Event) {
    // An empty event still gets the prefix, with handle 0, so VarIsEvent holds for it too.
    if (!Event) return Variant(std::string(EventPrefix) + "00000000");
    auto& events = Registry().Events;
    // Each call adds a record, even for the same event, and the record lives until
    // VxKitRegistryDone; until then the text can be turned back into the event.
    events.push_back(MakeOwned<TvxEventRecord>(Event));
    return Variant(HandleText(EventPrefix, events.back().get()));
}

bool VarIsEvent(const Variant& V) { return VarIsStr(V) && VarToStr(V).starts_with(EventPrefix); }

TNotifyEvent VariantToEvent(const Variant& V) {
    if (!VarIsStr(V)) return nullptr;
    std::string text = VarToStr(V);
    if (!text.starts_with(EventPrefix)) return nullptr;
    TObject* obj = ObjectFromHandle(HandleOfText(text));
    // A text of another kind or a handle without an object gives an empty event, while a live
    // object of the wrong class raises EInvalidCast.
    if (!obj) return nullptr;
    auto* record = dynamic_cast<TvxEventRecord*>(obj);
    if (!record) throw EInvalidCast("Invalid type cast");
    return record->Event;
}

void VxSceneKitInit() {
    RegisterClasses({TvxObject::StaticClass(), TvxVisualObject::StaticClass()});
    InitPopupLists();
}

void VxSceneKitDone() {
    FreePopupLists();
    FreeMarkupCaches();
    VxKitRegistryDone();
}

void VxKitRegistryDone() {
    TKitRegistry& r = Registry();
    r.Lang.reset();
    r.Collection.reset();
    // Event texts made earlier lose their records here. Scenes and classes are just forgotten, not
    // freed, and the scenes are not told that the language is gone.
    r.Events.clear();
    r.Scenes.clear();
    r.ClassList.clear();
}

} // namespace zf

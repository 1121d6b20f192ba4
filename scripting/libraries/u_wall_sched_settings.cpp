// uWallSched: save settings, catalog users and their rights, version matching, the program's options and
// the thumbnail sizes. The signed-in user's rights stay as the catalog granted them: unless that user is an
// administrator, no script call adds a right to them, makes the user an administrator or changes its GUID,
// and only the built-in administrator (or a program that has signed in nobody) may give a user the built-in
// administrator's GUID. Passwords reach scripts as the digests the model keeps.

#include "data/sqlite/dbxom_dataset.h"
#include "effects/save_settings.h"
#include "framework/om_class.h"
#include "macros/item_parse_mask.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/small_settings.h"
#include "model/users.h"
#include "model/version_match.h"
#include "rtl/memory_stream.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/signed_in_rights.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

template <class F>
void ChangeRight(TAuthorizationItem* item, F change) {
    WriteGuardingRights(item, [&](TObject* o) { change(static_cast<TAuthorizationItem*>(o)); });
}

void SetUserGUID(TcvUser* user, const Variant& v) {
    const std::string guid = v.AsString();
    if (guid == user->GUID()) return;
    if (user == HeldUser()) RaiseScriptError("A script cannot change the GUID of the signed-in user");
    const TcvUser* current = CurrentUser();
    if (guid == MainAdminGUID && current && !current->IsMainAdmin())
        RaiseScriptError("Only the built-in administrator may give a user its GUID");
    user->SetGUID(guid);
}

void SetUserType(TcvUser* user, const Variant& v) {
    const auto type = FromScript<TcvUserType>(v);
    WriteGuardingRights(user, [type](TObject* o) { static_cast<TcvUser*>(o)->SetUserType(type); });
}

void FillUserFromDataSet(TcvUser* user, TDBXOMDataSet* dataSet) {
    WriteGuardingRights(user, [dataSet](TObject* o) { static_cast<TcvUser*>(o)->FillFromDataSet(dataSet); });
}

void BindRights(TatLibrary& lib, TatClass* object) {
    using A = TAuthorizationItem;
    TatClass* item = lib.BindClass("TAuthorizationItem", object, A::StaticClass());
    bindlib::BindSetUpTearDown(item);
    Method(item, "AllowAll", [](A* self) { ChangeRight(self, [](A* i) { i->AllowAll(); }); });
    PropOf<A>(item, "Authorizations", [](A* o) { return static_cast<int32_t>(o->Authorizations() & 0xFFu); },
              [](A* o, const Variant& v) {
                  const auto mask = static_cast<uint32_t>(ValueAsInteger(v)) & 0xFFu;
                  ChangeRight(o, [mask](A* i) { i->SetAuthorizations(mask); });
              });
    auto flag = [item](const char* name, bool (A::*get)() const, void (A::*set)(bool)) {
        PropOf<A>(item, name, [get](A* o) { return (o->*get)(); },
                  [set](A* o, const Variant& v) {
                      const bool on = v.AsBoolean();
                      ChangeRight(o, [set, on](A* i) { (i->*set)(on); });
                  });
    };
    flag("Read", &A::Read, &A::SetRead);
    flag("Write", &A::Write, &A::SetWrite);
    flag("Delete", &A::Delete, &A::SetDelete);
    flag("Owner", &A::Owner, &A::SetOwner);
    PropOf<A>(item, "Level", [](A* o) { return o->Level(); }, [](A* o, const Variant& v) {
        const int32_t level = ValueAsInteger(v);
        ChangeRight(o, [level](A* i) { i->SetLevel(level); });
    });

    using U = TUserAuthorization;
    TatClass* rights = lib.BindClass("TUserAuthorization", object, U::StaticClass());
    bindlib::BindSetUpTearDown(rights);
    Method(rights, "AllowAll", [](U* self) {
        for (A* area : {self->Catalog(), self->User(), self->Image()}) ChangeRight(area, [](A* i) { i->AllowAll(); });
    });
    auto area = [rights](const char* name, A* (U::*get)() const) {
        PropOf<U>(rights, name, [get](U* o) { return VarFromObject((o->*get)()); },
                  [get](U* o, const Variant& v) {
                      auto* source = static_cast<A*>(ValueAsObject(v, A::StaticClass()));
                      ChangeRight((o->*get)(), [source](A* i) {
                          if (i != source) i->Assign(source);
                      });
                  });
    };
    area("Catalog", &U::Catalog);
    area("User", &U::User);
    area("Image", &U::Image);
}

void BindUsers(TatLibrary& lib, TatClass* object) {
    TatClass* user = lib.BindClass("TcvUser", object, TcvUser::StaticClass());
    // A user a script makes starts without rights: the model's new user may do everything.
    bindlib::ClassMethod(user, "Create", 1, [](VM& vm) {
        auto* list = ObjectArg<TOMClass>(vm, 0);
        auto* made = static_cast<TcvUser*>(CreateInstance(bindlib::RtlClassOf(vm.MachineClass()), list));
        TUserAuthorization* rights = made->Authorization();
        for (TAuthorizationItem* area : {rights->Catalog(), rights->User(), rights->Image()}) area->SetLevel(0);
        vm.SetResult(list ? bindlib::Obj(made) : bindlib::ScriptOwned(made));
    });
    bindlib::BindSetUpTearDown(user);
    Method(user, "FillFromDataSet", NotNil<&FillUserFromDataSet>());
    Method<&TcvUser::IsMainAdmin>(user, "IsMainAdmin");
    Method<&TcvUser::IsAdmin>(user, "IsAdmin");
    PropOf<TcvUser>(user, "GUID", [](TcvUser* o) { return o->GUID(); }, &SetUserGUID);
    PropOf<TcvUser>(user, "UserType", [](TcvUser* o) { return static_cast<int32_t>(o->UserType()); }, &SetUserType);

    TatClass* users = lib.BindClass("TcvUsers", LibraryClass(lib, "tcvaclass"), TcvUsers::StaticClass());
    BindItems<TcvUsers, TcvUser>(users);
}

void BindSaveSettings(TatLibrary& lib, TatClass* object) {
    using S = TSaveSettings;
    TatClass* c = lib.BindClass("TSaveSettings", object, S::StaticClass());
    bindlib::BindSetUpTearDown(c);
    BindAssign<S>(c);
    Property<&S::SourceFileName, &S::SetSourceFileName>(c, "OldFileName");
    PropOf<S>(c, "PluginSettings", [](S* o) { return VarFromObject(o->PluginSettingsStream()); },
              [](S* o, const Variant& v) { CopyIntoOwnedStream(o->PluginSettingsStream(), v); });
}

void BindVersionMatching(TatLibrary& lib) {
    using M = TVersionPlaceHolderMatching;
    bindlib::BindSetUpTearDown(lib.BindClass("TVersionPlaceHolderMatching", bindlib::ClassOfLibrary("XOM", "TXOMObject"), M::StaticClass()));
    using L = TVersionPlaceHolderMatchings;
    TatClass* list = lib.BindClass("TVersionPlaceHolderMatchings", bindlib::ClassOfLibrary("XOM", "TXOMClass"), L::StaticClass());
    Method<&L::HasDetectablePlaceHolders>(list, "HasDetectablePlaceHolders");
    Method<&L::MatchingForPlaceHolder>(list, "MatchingForPlaceHolder");
    BindItems<L, M>(list);
    using V = TVersionMatchSettings;
    TatClass* settings = lib.BindClass("TVersionMatchSettings", bindlib::ClassOfLibrary("XOM", "TXOMObject"), V::StaticClass());
    bindlib::BindSetUpTearDown(settings);
    Method<&V::MatchingForPlaceHolder>(settings, "MatchingForPlaceHolder");
    Method<&V::AddMatching>(settings, "AddMatching");
}

std::string ParseOptionsMask(TOptions* self, const std::string& mask) {
    std::string result;
    ParseMask(nullptr, mask, self, result);
    return result;
}

void BindOptionsAndSizes(TatLibrary& lib, TatClass* object) {
    TatClass* options = lib.BindClass("TOptions", object, TOptions::StaticClass());
    bindlib::BindSetUpTearDown(options);
    BindAssign<TOptions>(options);
    Method(options, "ParseMask", &ParseOptionsMask);

    bindlib::BindSetUpTearDown(lib.BindClass("TThumbSizeSetting", object, TThumbSizeSetting::StaticClass()));
    TatClass* sizes = lib.BindClass("TThumbSizeSettings", LibraryClass(lib, "tcvaclass"), TThumbSizeSettings::StaticClass());
    Method<&TThumbSizeSettings::AddValue>(sizes, "AddValue");
    BindItems<TThumbSizeSettings, TThumbSizeSetting>(sizes);
    bindlib::BindSetUpTearDown(
        lib.BindClass("TThumbSizeSettingModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), TThumbSizeSettingModel::StaticClass()));
}

} // namespace

void BindSettingsAndUsers(TatLibrary& lib) {
    TatClass* object = LibraryClass(lib, "tcvaobject");
    BindSaveSettings(lib, object);
    BindRights(lib, object);
    BindUsers(lib, object);
    BindVersionMatching(lib);
    BindOptionsAndSizes(lib, object);
}

} // namespace zf::wall_sched

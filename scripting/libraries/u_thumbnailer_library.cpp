// uThumbnailer: the thumbnail database for scripts, with the connection a new store starts from. Only
// SQLite files open; the database password is taken but never read back.

#include "catalog/store/thumbnailer.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::u_thumbnailer_library {

using namespace model_binding;
using T = TThumbnailer;

namespace {

// A thumbnail kind is the first character of the script's text.
std::string Kind(const std::string& text) {
    if (text.empty()) RaiseScriptError("A thumbnail kind is one character, not an empty text");
    return text.substr(0, 1);
}

bool ImageTypeExists(T* self, const std::string& guid, const std::string& kind) {
    return self->ImageTypeExists(guid, Kind(kind));
}
bool DeleteImageType(T* self, const std::string& guid, const std::string& kind) {
    return self->DeleteImageType(guid, Kind(kind));
}
int32_t SizeOfImageType(T* self, const std::string& guid, const std::string& kind) {
    return static_cast<int32_t>(self->SizeOfImageType(guid, Kind(kind)));
}
bool SaveImageTypeToFile(T* self, const std::string& guid, const std::string& kind, const std::string& fileName) {
    return self->SaveImageTypeToFile(guid, Kind(kind), fileName);
}
bool StoreImageType(T* self, const std::string& guid, const std::string& kind, bool overwrite, TStream* stream) {
    return self->StoreImageType(guid, Kind(kind), overwrite, stream);
}
bool LoadImageType(T* self, const std::string& guid, const std::string& kind, TStream* stream) {
    return self->LoadImageType(guid, Kind(kind), stream);
}
void EnumThumbnails(T* self, TStrings* list, const std::string& kind) {
    self->EnumThumbnailsTypes(list, Kind(kind));
}

TThumbDBType DBTypeOf(const Variant& v) {
    return static_cast<TThumbDBType>(ValueAsInteger(v) & 0xFF);
}

void BindStore(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TThumbnailer", nullptr, T::StaticClass());
    // The owner a component would take is passed but not kept: the store belongs to the script.
    TScriptMethodInfo& create = c->DefineConstructor("Create", 1, [](VM& vm) { vm.SetResult(VarFromObject(Create<T>())); });
    create.MinArgCount = 0;
    Method<&T::Open>(c, "OpenDatabase");
    Method<&T::Close>(c, "CloseDatabase");
    Method<&T::Compact>(c, "Compact");
    Method<&T::EmptyDatabase>(c, "EmptyDatabase");
    Method<&T::CheckIntegrity>(c, "CheckIntegrity");
    Method<&T::BackupDataToFile>(c, "BackupDataToFile");
    Method<&T::RestoreDataFromFile>(c, "RestoreDataFromFile");
    Method<&T::IsOpen>(c, "IsOpen");
    // A SQLite file needs no keeping alive between statements.
    Method(c, "KeepAlive", [](T*) {});
    bindlib::BindScriptLock<T, &T::Lock, &T::Unlock>(c, "Lock", "Unlock");
    Method<&T::BeginTransaction>(c, "BeginTransaction");
    Method<&T::EndTransaction>(c, "EndTransaction");
    Method<&T::SwapGUIDs>(c, "SwapGUIDs");
    Method(c, "ImageTypeExists", &ImageTypeExists);
    Method(c, "DeleteImageType", &DeleteImageType);
    Method<&T::DeleteImageTypes>(c, "DeleteImageTypes");
    Method<&T::DeleteImage>(c, "DeleteImage");
    Method(c, "SizeOfImageType", &SizeOfImageType);
    Method(c, "SaveImageTypeToFile", &SaveImageTypeToFile);
    Method<&T::UpdateImageGUID>(c, "UpdateImageGUID");
    Method(c, "EnumThumbnails", NotNil<&EnumThumbnails>());
    Method(c, "EnumThumbnailsTypes", NotNil<&T::EnumThumbnailsTypes>());
    Method<&T::RunSQL>(c, "RunSQL");
    // Writing and reading a thumbnail through the script's own stream.
    Method(c, "StoreImageType", NotNil<&StoreImageType>());
    Method(c, "LoadImageType", NotNil<&LoadImageType>());
    Property<&T::IsOpen, &T::SetConnected>(c, "Connected");
    Property<&T::DatabaseFileName>(c, "DatabaseFileName");
    PropOf<T>(c, "DBType", [](T* o) { return static_cast<int32_t>(o->DBType()); },
              [](T* o, const Variant& v) { o->SetDBType(DBTypeOf(v)); });
}

void Init(TatLibrary& lib) {
    BindStore(lib);
    lib.AddVariable(
        "DefaultThumbsDBType", [] { return Variant(static_cast<int32_t>(DefaultThumbsDBType)); },
        [](const Variant& v) { DefaultThumbsDBType = DBTypeOf(v); });
    PlainVariable(lib, "DefaultThumbsServer", DefaultThumbsServer);
    PlainVariable(lib, "DefaultThumbsServerPort", DefaultThumbsServerPort);
    PlainVariable(lib, "DefaultThumbsDBName", DefaultThumbsDBName);
    PlainVariable(lib, "DefaultThumbsDBUser", DefaultThumbsDBUser);
    // A password is taken (a store given one then refuses to open) but reads back empty.
    lib.AddVariable("DefaultThumbsDBPwd", [] { return Variant(std::string()); },
                    [](const Variant& v) { DefaultThumbsDBPwd = v.AsString(); });
    EnumConstants(lib, {"tdtSQLite", "tdtSQLServer", "tdtPostgreSQL"});
}

} // namespace

} // namespace zf::u_thumbnailer_library

namespace zf {

void RegisterUThumbnailerLibrary() {
    RegisterBindingLibrary("uThumbnailer", &u_thumbnailer_library::Init);
}

} // namespace zf

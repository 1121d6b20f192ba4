#include "model/users.h"

#include "data/sqlite/dbxom_dataset.h"
#include "helpers/files/md5_digest.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "model/volumes.h"

namespace zf {

ZF_PUBLISHED(TAuthorizationItem) {
    c.Property("Level", &TAuthorizationItem::Level, &TAuthorizationItem::SetLevel);
}
ZF_PUBLISHED(TUserAuthorization) {
    using T = TUserAuthorization;
    c.Property("Catalog", &T::Catalog, &T::SetCatalog);
    c.Property("User", &T::User, &T::SetUser);
    c.Property("Image", &T::Image, &T::SetImage);
}
ZF_PUBLISHED(TcvUser) {
    using T = TcvUser;
    c.Property("UserName", &T::UserName, &T::SetUserName).Kind(tkWString);
    c.Property("FullUserName", &T::FullUserName, &T::SetFullUserName).Kind(tkWString);
    c.Property("DefaultShare", &T::DefaultShare, &T::SetDefaultShare).Kind(tkWString);
    c.Property("UserPassword", &T::UserPassword, &T::SetUserPassword).Kind(tkWString);
    c.Property("UserType", &T::UserType, &T::SetUserType);
}
ZF_IMPLEMENT_CLASS(TcvUsers)

// --- TAuthorizationItem ------------------------------------------------------------------------------------

int32_t TAuthorizationItem::Level() const {
    int32_t level = 0;
    if (Read()) level = 100;
    if (Write()) level = 200;
    if (Delete()) level = 300;
    if (Owner()) level = 400;
    FLevel = level;
    return level;
}

void TAuthorizationItem::SetLevel(int32_t value) {
    FLevel = value;
    FAuthorizations = 0;
    if (value >= 100) FAuthorizations |= afRead;
    if (value >= 200) FAuthorizations |= afWrite;
    if (value >= 300) FAuthorizations |= afDelete;
    if (value >= 400) FAuthorizations |= afOwner;
}

void TAuthorizationItem::SetAuthorizations(uint32_t value) {
    FAuthorizations = value & 0xFFu;
    Level(); // the stepping setters start from the level
}

void TAuthorizationItem::Step(bool raise, int32_t threshold) {
    if (raise)
        while (FLevel < threshold) SetLevel(FLevel + 100);
    else
        while (FLevel >= threshold) SetLevel(FLevel - 100);
}

// --- TUserAuthorization ------------------------------------------------------------------------------------

void TUserAuthorization::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FCatalog = Create<TAuthorizationItem>();
    FUser = Create<TAuthorizationItem>();
    FImage = Create<TAuthorizationItem>();
}

void TUserAuthorization::BeforeDestruction() {
    FreeAndNil(FCatalog);
    FreeAndNil(FUser);
    FreeAndNil(FImage);
    TCVAObject::BeforeDestruction();
}

void TUserAuthorization::AllowAll() {
    FCatalog->AllowAll();
    FUser->AllowAll();
    FImage->AllowAll();
}

// --- TcvUser -----------------------------------------------------------------------------------------------

std::string DefaultUserPasswordDigest() {
    const std::string stored = ReadFromRegistry("Users", "DefaultPasswordDigest", "").AsString();
    if (!stored.empty()) return stored;
    // The default password is kept shifted so that it does not stand in the program as text.
    return Md5(ShiftString("}xiidor", -3));
}

void TcvUser::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FAuthorization = Create<TUserAuthorization>();
    FUserPassword = DefaultUserPasswordDigest();
}

void TcvUser::BeforeDestruction() {
    FreeAndNil(FAuthorization);
    TCVAObject::BeforeDestruction();
}

void TcvUser::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    if (auto* user = dynamic_cast<TcvUser*>(source); user && user != this)
        FAuthorization->Assign(user->FAuthorization);
}

void TcvUser::SetDefaultShare(const std::string& value) { FDefaultShare = UNCFileName(value); }

bool TcvUser::IsAdmin() const {
    return IsMainAdmin() || (FAuthorization->Catalog()->Owner() && FAuthorization->Image()->Owner() &&
                             FAuthorization->User()->Owner());
}

void TcvUser::FillFromDataSet(TDBXOMDataSet* dataSet) {
    TCVAObject::FillFromDataSet(dataSet);
    auto text = [dataSet](const char* column) {
        const Variant value = dataSet->FieldValues(column);
        return VarIsNull(value) || VarIsEmpty(value) ? std::string() : value.AsString();
    };
    auto level = [dataSet](const char* column) {
        const Variant value = dataSet->FieldValues(column);
        return VarIsNull(value) || VarIsEmpty(value) ? 0 : value.AsInteger();
    };
    SetGUID(text("GUID"));
    FUserName = text("cvUserName");
    FUserPassword = text("cvPassword");
    FFullUserName = text("FullUserName");
    FUserType = text("cvUserType") == "A" ? utAdmin : utUser;
    FAuthorization->Catalog()->SetLevel(level("CatalogOwner"));
    FAuthorization->User()->SetLevel(level("UserOwner"));
    FAuthorization->Image()->SetLevel(level("ImageOwner"));
    if (IsAdmin()) FAuthorization->AllowAll();
}

TcvUsers::TcvUsers(TPersistent* owner, const std::string& name) : TCVAClass(TcvUser::StaticClass(), owner, name) {}

TcvUser* TcvUsers::Items(int index) const { return static_cast<TcvUser*>(TCVAClass::Items(index)); }

} // namespace zf

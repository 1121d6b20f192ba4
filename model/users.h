#pragma once
// Catalog users and their rights on three areas: the catalog, the users and the pictures. A level per area
// implies the flags Read (100), Write (200), Delete (300) and Owner (400).

#include <cstdint>
#include <string>

#include "model/model_base.h"

namespace zf {

class TDBXOMDataSet;

// The GUID of the built-in administrator.
inline constexpr const char* MainAdminGUID = "{3A7F92C5-D1B4-4E06-A3C8-95E2B7D04F61}";

class TAuthorizationItem : public TCVAObject {
    ZF_CLASS(TAuthorizationItem, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    enum TFlag : uint32_t { afOwner = 1, afRead = 2, afWrite = 4, afDelete = 8 };

    // Reading recomputes the level from the flags (and keeps it); writing sets the flags from the level.
    int32_t Level() const;
    void SetLevel(int32_t value);
    uint32_t Authorizations() const { return FAuthorizations; }
    // The flags as one byte (bits beyond afDelete kept as given); the level follows them.
    void SetAuthorizations(uint32_t value);
    bool Read() const { return FAuthorizations & afRead; }
    bool Write() const { return FAuthorizations & afWrite; }
    bool Delete() const { return FAuthorizations & afDelete; }
    bool Owner() const { return FAuthorizations & afOwner; }
    // Each moves the stored level in steps of 100 until the flag has the wanted state.
    void SetRead(bool value) { Step(value, 100); }
    void SetWrite(bool value) { Step(value, 200); }
    void SetDelete(bool value) { Step(value, 300); }
    void SetOwner(bool value) { Step(value, 400); }
    void AllowAll() { SetLevel(1000); }

private:
    void Step(bool raise, int32_t threshold);

    mutable int32_t FLevel = 1000;
    uint32_t FAuthorizations = afOwner | afRead | afWrite | afDelete;
};

class TUserAuthorization : public TCVAObject {
    ZF_CLASS(TUserAuthorization, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TAuthorizationItem* Catalog() const { return FCatalog; }
    void SetCatalog(TAuthorizationItem* value) { FCatalog->Assign(value); }
    TAuthorizationItem* User() const { return FUser; }
    void SetUser(TAuthorizationItem* value) { FUser->Assign(value); }
    TAuthorizationItem* Image() const { return FImage; }
    void SetImage(TAuthorizationItem* value) { FImage->Assign(value); }
    void AllowAll();

private:
    TAuthorizationItem* FCatalog = nullptr;
    TAuthorizationItem* FUser = nullptr;
    TAuthorizationItem* FImage = nullptr;
};

enum TcvUserType { utAdmin, utUser };
ZF_ENUM_NAMES(TcvUserType, "utAdmin", "utUser")

class TcvUser : public TCVAObject {
    ZF_CLASS(TcvUser, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TCVAObject::Assign;
    void Assign(TOMObject* source) override;
    // Reads a catalog user row.
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

    const std::string& UserName() const { return FUserName; }
    void SetUserName(const std::string& value) { FUserName = value; }
    const std::string& FullUserName() const { return FFullUserName; }
    void SetFullUserName(const std::string& value) { FFullUserName = value; }
    const std::string& DefaultShare() const { return FDefaultShare; }
    // Kept as the local path when value names a mounted share.
    void SetDefaultShare(const std::string& value);
    // The password's digest; the password itself is never kept.
    const std::string& UserPassword() const { return FUserPassword; }
    void SetUserPassword(const std::string& value) { FUserPassword = value; }
    TUserAuthorization* Authorization() const { return FAuthorization; }
    TcvUserType UserType() const { return FUserType; }
    void SetUserType(TcvUserType value) { FUserType = value; }

    bool IsMainAdmin() const { return GUID() == MainAdminGUID; }
    bool IsAdmin() const;

private:
    std::string FUserName;
    std::string FFullUserName;
    std::string FDefaultShare;
    std::string FUserPassword;
    TUserAuthorization* FAuthorization = nullptr;
    TcvUserType FUserType = utUser;
};

class TcvUsers : public TCVAClass {
    ZF_CLASS(TcvUsers, TCVAClass)
public:
    explicit TcvUsers(TPersistent* owner = nullptr, const std::string& name = "");
    TcvUser* Items(int index) const override;
};

// The digest a new user's password starts with: the setting "DefaultPasswordDigest" under "Users" when it
// is stored, else the digest of the program's default password.
std::string DefaultUserPasswordDigest();

} // namespace zf

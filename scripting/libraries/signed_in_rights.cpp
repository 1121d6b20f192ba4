#include "scripting/libraries/signed_in_rights.h"

#include <algorithm>
#include <array>

#include "model/model_unit.h"
#include "model/users.h"
#include "platform/script/script_errors.h"
#include "rtl/object.h"

namespace zf {

namespace {

constexpr uint32_t kRightFlags = TAuthorizationItem::afOwner | TAuthorizationItem::afRead | TAuthorizationItem::afWrite |
                                 TAuthorizationItem::afDelete;

// What a script may write of a user: the user, its rights and their three areas.
std::array<TObject*, 5> Parts(TcvUser* user) {
    TUserAuthorization* a = user->Authorization();
    return {user, a, a->Catalog(), a->User(), a->Image()};
}

} // namespace

TcvUser* HeldUser() {
    TcvUser* user = CurrentUser();
    return user && !user->IsAdmin() ? user : nullptr;
}

void NeedCatalogWriteRight() {
    const TcvUser* user = CurrentUser();
    if (!user || !user->Authorization()->Catalog()->Write())
        RaiseScriptError("Writing to the catalog needs the write right of the signed-in user");
}

bool RaisesRights(const TcvUser* from, const TcvUser* to) {
    auto raised = [](const TAuthorizationItem* a, const TAuthorizationItem* b) {
        return (b->Authorizations() & ~a->Authorizations() & kRightFlags) != 0;
    };
    const TUserAuthorization* a = from->Authorization();
    const TUserAuthorization* b = to->Authorization();
    return (to->IsAdmin() && !from->IsAdmin()) || to->GUID() != from->GUID() ||
           (to->UserType() == utAdmin && from->UserType() != utAdmin) || raised(a->Catalog(), b->Catalog()) ||
           raised(a->User(), b->User()) || raised(a->Image(), b->Image());
}

void WriteGuardingRights(TObject* target, const std::function<void(TObject*)>& write) {
    if (TcvUser* user = HeldUser()) {
        const auto parts = Parts(user);
        const auto part = std::find(parts.begin(), parts.end(), target);
        if (part != parts.end()) {
            auto copy = MakeOwned<TcvUser>();
            copy->Assign(user);
            // Flags without the ones below them in the level do not survive a copy by level.
            const auto mine = Parts(user), its = Parts(copy.get());
            for (size_t i = 2; i < mine.size(); ++i)
                static_cast<TAuthorizationItem*>(its[i])->SetAuthorizations(
                    static_cast<TAuthorizationItem*>(mine[i])->Authorizations());
            write(its[static_cast<size_t>(part - parts.begin())]);
            if (RaisesRights(user, copy.get())) RaiseScriptError("A script cannot raise the rights of the signed-in user");
        }
    }
    write(target);
}

} // namespace zf

#pragma once
// The signed-in user's rights stay as the catalog granted them: unless that user is an administrator, no
// script call adds a right to it, makes it an administrator or changes its GUID, whichever member writes it.

#include <functional>

namespace zf {

class TcvUser;
class TObject;

// The signed-in user when its rights are held to the catalog's grant (it is no administrator).
TcvUser* HeldUser();

// Raises a script error unless a user is signed in whose catalog rights hold the write right.
void NeedCatalogWriteRight();

// Whether `to` has a right, a GUID, a user type or an administrator's standing that `from` has not.
bool RaisesRights(const TcvUser* from, const TcvUser* to);

// Runs write on target. When target is the held user, its rights or one of their three areas, write runs
// first on the matching part of a copy of the user, and a copy that raises the user's rights is refused with
// a script error before the user is touched.
void WriteGuardingRights(TObject* target, const std::function<void(TObject*)>& write);

} // namespace zf

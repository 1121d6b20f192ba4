#pragma once
// Handing pictures to a transfer service by a transfer profile. Photo services take the pictures through
// their own transfer service after signing in with the profile's stored sign-in; the profile keeps the
// refreshed sign-in afterwards.

#include <string>

namespace zf {

class TList;
class TTransferProfile;

// items: TImageItem objects. deletionMode 1 deletes every handed file after its transfer, 2 none, 0 those
// whose file is not the picture's own. False when the profile's method is not one this program sends by, or
// the sign-in failed; the uploads themselves run on the service's threads.
bool TransferImages(TList* items, TTransferProfile* profile, int deletionMode);

} // namespace zf

#pragma once
// Sending a set of pictures the way a transfer profile says: to a folder, by FTP, by e-mail or to a photo
// service. The flow signs in or asks what the profile's kind needs, prepares every picture into the
// profile's private temporary folder (with a progress item the user may cancel), hands the prepared files
// to the sender of the kind and deletes the temporary copies that no service will delete. Web services, FTP
// and e-mail go on on the services' threads after it returned.

namespace zf {

class TList;
class TTransferProfile;

// items: TImageItem objects, not owned. deletionMode: what becomes of a prepared copy after its transfer:
// 0 and 1 delete it, 2 keeps it; a picture's own file, sent as it is, is never deleted. True when the
// prepared files were handed to a sender; false when nothing was to be done (no pictures, no program
// options), the user cancelled, a sign-in failed, or the profile's kind cannot send.
bool TransferImages(TList* items, TTransferProfile* profile, int deletionMode);

} // namespace zf

#include "collection/commands/transfer_images.h"

#include "model/image_item.h"
#include "rtl/lists.h"
#include "rtl/object.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/web/facebook/facebook_service.h"

namespace zf {

namespace {

bool DeleteAfterTransfer(int deletionMode, const std::string& handedFile, const std::string& ownFile) {
    switch (deletionMode) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return handedFile != ownFile;
    }
}

bool TransferToFacebook(TList* items, TTransferProfile* profile, int deletionMode) {
    if (!FacebookService || !FacebookService->Authenticate(profile->AuthenticateSettings())) return false;
    for (int i = 0; i < items->Count(); ++i) {
        auto* image = static_cast<TImageItem*>(items->Items(i));
        if (!image || image->FileName().empty()) continue;
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(image->FileName(), nullptr, DeleteAfterTransfer(deletionMode, image->FileName(), image->FileName()));
        FacebookService->AddItem(item.get());
    }
    return true;
}

} // namespace

bool TransferImages(TList* items, TTransferProfile* profile, int deletionMode) {
    if (!items || !profile || items->Count() == 0) return false;
    switch (profile->MailMethod()) {
    case tmFacebook:
        return TransferToFacebook(items, profile, deletionMode);
    default:
        return false;
    }
}

} // namespace zf

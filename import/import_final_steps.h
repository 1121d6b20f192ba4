#pragma once
// The last import steps: the profile's batch of effects over the imported pictures, and the finalisation
// that hands the records to the XMP synchronisation and asks for their thumbnails.

#include "import/import_session.h"

namespace zf {

class TCatalogItems;
class TcvElement;

class TImportBatchHandler : public TImportBaseHandler {
    ZF_CLASS(TImportBatchHandler, TImportBaseHandler)
public:
    void DoExecute() override;
    // The batch's progress, 0 to 100, within the step's share.
    void BatchProgress(float percent);
};

class TImportFinalizeHandler : public TImportBaseHandler {
    ZF_CLASS(TImportFinalizeHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

// Most records one "BuildThumbnail" request names.
inline constexpr int cThumbnailBatchSize = 500;

// Broadcasts "BuildThumbnail" on the public notifier, without waiting, for the records in batches of
// cThumbnailBatchSize; none for no records.
void RequestThumbnails(TObject* sender, TCatalogItems* records);

} // namespace zf

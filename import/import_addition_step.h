#pragma once
// The import step of additions: labels of places near a picture's recorded position, a position from the
// run's GPX tracks by the time the picture was taken, place names of a reverse look-up, event labels.

#include "import/import_session.h"

namespace zf {

class TCatalogItemProps;
class TDownloadImage;
class TGPXs;

class TImportAdditionHandler : public TImportBaseHandler {
    ZF_CLASS(TImportAdditionHandler, TImportBaseHandler)
public:
    ~TImportAdditionHandler() override;
    void DoExecute() override;

    // The catalog's geotagged labels, loaded the first time a picture asks for them.
    TCatalogItemProps* Places() const { return FPlaces; }

    virtual void ApplyGEOLabels(TDownloadImage* image);
    virtual void ApplyGEOReverseLookup(TDownloadImage* image);
    virtual void ApplyGPXPosition(TGPXs* tracks, TDownloadImage* image);

private:
    void LoadTracks(TGPXs* tracks);
    void ApplyEventLabels(TDownloadImage* image, TCatalogItemProps* made);

    TCatalogItemProps* FPlaces = nullptr;
    TCatalog* FCatalog = nullptr; // of the running step
};

} // namespace zf

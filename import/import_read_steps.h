#pragma once
// The first six import steps: preparation, reading the run's pictures into catalog records, storing, the
// state of their folders, the profile's labels and the profile's details written into the pictures.

#include "framework/named_lock.h"
#include "import/import_session.h"

namespace zf {

class TCatalogItemProps;

class TImportFillTempListHandler : public TImportBaseHandler {
    ZF_CLASS(TImportFillTempListHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

// Finds or adds the catalog record of every marked picture of the run, copies the pictures that have one
// into FileList, holds off automatic synchronisation of those records and cancels an import without any.
class TImportReadItemsHandler : public TImportBaseHandler {
    ZF_CLASS(TImportReadItemsHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

class TImportStoreItemsHandler : public TImportBaseHandler {
    ZF_CLASS(TImportStoreItemsHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

// Gives the catalogued folders of the pictures the profile's folder state.
class TImportUpdatePathStateHandler : public TImportBaseHandler {
    ZF_CLASS(TImportUpdatePathStateHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

// Makes sure the profile's event and catalog labels exist in the catalog.
class TImportAssignLabelsHandler : public TImportBaseHandler {
    ZF_CLASS(TImportAssignLabelsHandler, TImportBaseHandler)
public:
    void DoExecute() override;

private:
    void Ensure(TCatalog* catalog, TCatalogItemProps* source, TCatalogItemProps* made);
};

// Writes the profile's detail values into every imported picture.
class TImportApplyDetailsHandler : public TImportBaseHandler {
    ZF_CLASS(TImportApplyDetailsHandler, TImportBaseHandler)
public:
    void DoExecute() override;
    // Serialises the global "%EventName" macro among runs of this handler.
    TxomCriticalSection* DetailLock() { return &FDetailLock; }

private:
    TxomCriticalSection FDetailLock{"DownloadDeltail"};
};

} // namespace zf

#pragma once
// One file to send to a web service with its title, description, tags, job settings and tag areas
// (TTransferItem), a list of them and the model that gives an item its text form. A queued transfer job
// carries an item as that text, so every job reads its own copy on its worker.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "rtl/enum_info.h"

namespace zf {

class TcvElement;
class TStringList;
class TxomAreas;

enum TTransferItemType { titPhoto, titVideo };
ZF_ENUM_NAMES(TTransferItemType, "titPhoto", "titVideo")

class TTransferItem : public TXOMObject {
    ZF_CLASS(TTransferItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& FileName() const { return FFileName; }
    // A new name also decides ItemType by its extension; an equal name changes nothing.
    void SetFileName(const std::string& value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& v) { FTitle = v; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& v) { FDescription = v; }
    const std::string& Copyright() const { return FCopyright; }
    void SetCopyright(const std::string& v) { FCopyright = v; }
    TStringList* Tags() const { return FTags; }
    void SetTags(TStringList* value);
    TcvElement* Settings() const { return FSettings; }
    void SetSettings(TcvElement* value);
    TxomAreas* Areas() const { return FAreas; }
    void SetAreas(TxomAreas* value);
    TTransferItemType ItemType() const { return FItemType; }
    void SetItemType(TTransferItemType v) { FItemType = v; }
    const std::string& RemoteID() const { return FRemoteID; }
    void SetRemoteID(const std::string& v) { FRemoteID = v; }
    bool DeleteFileAfterTransfer() const { return FDeleteFileAfterTransfer; }
    void SetDeleteFileAfterTransfer(bool v) { FDeleteFileAfterTransfer = v; }
    // Any object of the caller's, in memory only; not owned.
    TObject* Data() const { return FData; }
    void SetData(TObject* v) { FData = v; }

    virtual std::string SaveToText();
    virtual void LoadFromText(const std::string& text);
    virtual void SetFile(const std::string& fileName, TObject* data, bool deleteFileAfterTransfer);

private:
    std::string FFileName, FTitle, FDescription, FCopyright;
    TStringList* FTags = nullptr;
    TcvElement* FSettings = nullptr;
    TxomAreas* FAreas = nullptr;
    TTransferItemType FItemType = titPhoto;
    std::string FRemoteID;
    bool FDeleteFileAfterTransfer = false;
    TObject* FData = nullptr;
};

class TTransferItems : public TXOMClass {
    ZF_CLASS(TTransferItems, TXOMClass)
public:
    explicit TTransferItems(TPersistent* owner = nullptr, const std::string& name = "");
    TTransferItem* Items(int index) const override;
    TTransferItem* AddFile(const std::string& fileName, TObject* data, bool deleteFileAfterTransfer);
    TTransferItem* AddFile(const std::string& fileName, bool deleteFileAfterTransfer);
};

class TTransferItemModel : public TXOMModel {
    ZF_CLASS(TTransferItemModel, TXOMModel)
public:
    explicit TTransferItemModel(TComponent* owner = nullptr);
    ~TTransferItemModel() override;
    TTransferItem* Item() const { return FItem; }
    void SetItem(TTransferItem* value);
    // Puts item in place of the model's own and returns the one it held; the caller owns that one.
    TTransferItem* ExchangeItem(TTransferItem* item);

private:
    TTransferItem* FItem = nullptr;
};

} // namespace zf

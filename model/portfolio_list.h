#pragma once
// A list of portfolios by reference: each entry owns a portfolio (its name, GUID, creation time and galleries)
// that streams with the entry as component text, and the list finds an entry by its portfolio's GUID.

#include <string>

#include "model/model_base.h"
#include "rtl/date_time.h"

namespace zf {

class TImageModel;

class TImageModelItem : public TCVAObject {
    ZF_CLASS(TImageModelItem, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    // A new portfolio without any gallery (not even the main one).
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool value) { FHierarchical = value; }
    TImageModel* Model() const { return FModel; }
    TDateTime CreatedAt() const;
    // Empty without a portfolio; a name written then is dropped.
    std::string ModelName() const;
    void SetModelName(const std::string& value);
    // The portfolio as component text; written, the portfolio reads itself from it.
    std::string ModelData() const;
    void SetModelData(const std::string& value);

private:
    bool FHierarchical = false;
    TImageModel* FModel = nullptr;
};

class TImageModelItems : public TCVAClass {
    ZF_CLASS(TImageModelItems, TCVAClass)
public:
    explicit TImageModelItems(TPersistent* owner = nullptr, const std::string& name = "");
    TImageModelItem* Items(int index) const override;
    // The entry whose portfolio has exactly this GUID (the last one when several have); none otherwise.
    TImageModelItem* FindModelGUID(const std::string& guid) const;
    TImageModel* FindModelWithGUID(const std::string& guid) const;
};

} // namespace zf

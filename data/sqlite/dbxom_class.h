#pragma once
// TDBXOMClass: the list of every data class whose objects come from SQL queries. Each query result
// attached to it is copied into a row dataset (TDBXOMDataSet); the list holds one object per row, created
// empty and filled from its row on first read through Items. Object i stands for the i-th row of the
// datasets taken one after another, skipping the rows recorded in the delete ranges.
//
// A list can be filtered into a view: a second TDBXOMClass named "filter" whose objects stand for the
// matching objects (their Original). It counts its marked objects without filling them.
//
// Every walk over the objects or the rows runs under the list lock; the datasets' current records are
// shared state of the list.

#include <functional>
#include <string>
#include <vector>

#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/dbxom_delete_ranges.h"
#include "data/sqlite/dbxom_object.h"
#include "framework/xom_model.h"

namespace zf {

class TStrings;

using TDBXOMFilterCondition = std::function<bool(TDBXOMObject* object)>;
using TDBXOMBeforeFilterEvent = std::function<void(TObject* sender, bool& cancel)>;
using TDBXOMItemFilledEvent = std::function<void(TDBXOMObject* object, const std::string& guid)>;
// Runs a dataset's Sql again into it (its rows replaced); none is installed unless the program sets one.
using TRequeryHandler = std::function<void(TDBXOMDataSet* dataSet)>;
void SetRequeryHandler(TRequeryHandler handler);
const TRequeryHandler& RequeryHandler();

class TDBXOMClass : public TXOMClass {
    ZF_CLASS(TDBXOMClass, TXOMClass)
public:
    TDBXOMClass(TClass itemClass, TPersistent* owner = nullptr, const std::string& name = "");
    ~TDBXOMClass() override;
    // A list without an owner (the views).
    static TDBXOMClass* CreateNamed(TClass itemClass, const std::string& name);

    // --- counts and items ---
    // The view's count while filtered, else CountAll.
    int Count() const;
    int CountAll() const { return TXOMClass::Count(); }
    // While filtered the object that the view's i-th object stands for, else the i-th; never filled.
    TDBXOMObject* CleanItems(int index) const;
    // CleanItems, filled first.
    TDBXOMObject* Items(int index);
    using TXOMClass::Items; // the raw i-th object, for const callers and the base list's own walks
    // While filtered the write goes to the view's i-th object.
    void SetItems(int index, TOMObject* value) override;
    void SetCleanItems(int index, TOMObject* value) { SetItems(index, value); }
    // The i-th object of the whole list, filled / not filled.
    TDBXOMObject* UnfilteredItems(int index);
    TDBXOMObject* AllCleanItems(int index) const;
    TDBXOMObject* Add() override;
    void Clear() override;

    // --- rows ---
    TDBXOMDataSets* DataSets() const { return FDataSets; }
    // Attaches a copy of each of source's row datasets that has rows.
    void SetDataSets(TDBXOMDataSets* source);
    TDBXOMDeleteRanges* DeleteRanges() const { return FDeleteRanges; }
    // Copies query's rows (none without a current record) into a new row dataset and adds an empty object
    // bound to each row. flag has no effect.
    virtual TDBXOMDataSet* AddDataSet(TBufDataSet* query, bool flag = false);
    // AddDataSet for a query its caller is done with: the rows may move over (TDBXOMDataSet::TakeFrom),
    // and query is then left closed.
    TDBXOMDataSet* TakeDataSet(TBufDataSet* query);
    // A row dataset carrying source's Sql and CustomDataSort, without rows.
    virtual TDBXOMDataSet* AddDBXOMDataSet(TDBXOMDataSet* source);
    // Frees the row datasets last copied from query, with their objects.
    virtual void RemoveDataSet(TObject* query);
    // Fills every object and forgets the datasets.
    virtual void Disconnect();
    // With a requery handler: runs each dataset's Sql again and adjusts the objects to the new row count.
    virtual bool ReQuery();
    // The dataset and record number (from 1) of object's row; none.
    virtual TDBXOMDataSet* FindDataSetFor(TDBXOMObject* object, int& recordNumber) const;
    // The object of a dataset's record number; none.
    virtual TDBXOMObject* ItemForRow(TDBXOMDataSet* dataSet, int recordNumber) const;

    // --- filling and values ---
    virtual void FillItem(TDBXOMObject* object, bool preFillOnly);
    bool Filling() const { return FFilling; }
    void SetFilling(bool value) { FFilling = value; }
    virtual void EnumerateAll();
    virtual void DeEnumerateAll();
    virtual void PreFillAll();
    // Loads every row not yet loaded, filtered or not; nothing without datasets.
    virtual void LoadAllRows();
    virtual void StoreDataValue(TDBXOMObject* object, const std::string& fieldName, const Variant& value);
    virtual void EnumDataValue(TDBXOMObject* object, const std::string& fieldName, Variant& value);

    // --- searching ---
    // Over Items (filled), exact case.
    TOMObject* FindItem(const std::string& guid) const override;
    virtual TDBXOMObject* FindCleanItem(const std::string& guid) const;
    virtual TDBXOMObject* FindAllCleanItem(const std::string& guid) const;
    // The item whose GUID equals exactly among all rows, filtered or not; a row not read yet has its identity
    // read first.
    virtual TDBXOMObject* FindGUIDAll(const std::string& guid);
    // The first of CleanItems whose Original is object (on a view: the object standing for it).
    virtual TDBXOMObject* FindOriginal(TObject* object) const;

    // --- marks ---
    virtual void IncMarked();
    virtual void DecMarked();
    int CountMarked() override;
    int CountUnMarked() override;
    // More than n objects marked / unmarked.
    bool HasMarked(int n);
    bool HasUnMarked(int n);
    virtual void MarkAll();
    virtual void UnMarkAll();

    // --- filtering ---
    bool Filtered() const { return FFiltered; }
    virtual void SetFiltered(bool value);
    // The view while filtered; none.
    TDBXOMClass* View() const { return FView; }
    virtual void Filter(TDBXOMObject* object);
    const TDBXOMFilterCondition& FilterCondition() const { return FFilterCondition; }
    void SetFilterCondition(TDBXOMFilterCondition value) { FFilterCondition = std::move(value); }
    TNotifyEvent OnAfterFilter;
    TDBXOMBeforeFilterEvent OnBeforeFilter;
    TDBXOMItemFilledEvent OnItemFilled;
    TNotifyEvent OnUnfiltered;

    // --- sorting and indexes ---
    void Sort(const std::vector<std::string>& propNames, TXOMSortDirection direction = stAscending,
              TXOMSortOptions options = {}) override;
    void SortWith(const TXOMSortCompare& compare, TXOMSortDirection direction = stAscending,
                  const TXOMListEvent& onAfter = nullptr, const TXOMListEvent& onBefore = nullptr) override;
    virtual void SortViewByOriginal();
    // Orders each dataset's rows by sortFields ("Name desc, Date"); marks stay on their rows and the
    // objects are filled anew on their next read.
    virtual void DataSort(const std::string& sortFields);
    void BeginUIDIndex() override { BeginUIDIndex(false); }
    // Fills the objects (all, or those of the view) before the index is made.
    virtual void BeginUIDIndex(bool all);

    // --- whole-list operations that fill first ---
    void FillGUIDList(TStrings* list) const override;
    std::string QuotedGuidList() override;
    std::string BuildUID(bool markedOnly) override;
    std::string AsString() override;
    void SaveToStream(TStream* stream) override;
    void SaveToFile(const std::string& fileName) override;
    // Into another TDBXOMClass whose objects all stand on rows: the datasets move, with the rows recorded as
    // removed, and the target makes an object (with its mark) for each moved row; this list is cleared.
    // Otherwise the objects are filled and move one by one.
    void MoveTo(TOMClass* list) override;

    // Forgets the cached identifier texts of the list.
    void ForgetUIDs();
    // Removes the object's row (or records it in the delete ranges) and its view object.
    void ItemChanged(int kind, TOMObject* item) override;

protected:
    // guid is the object's GUID from before the fill when OnItemFilled is assigned, else empty: a GUID is
    // made only when asked for, and a million filled rows should not each make one for nobody.
    virtual void FireItemFilled(TDBXOMObject* object, const std::string& guid);
    // FillItem for an object whose position is known.
    void FillItemAt(TDBXOMObject* object, int position, bool preFillOnly);
    // The dataset and record number (from 1) of the object at position; none.
    TDBXOMDataSet* FindDataSetForPosition(int position, int& recordNumber) const;
    // The row position (over all datasets, from 0) of a dataset's record number.
    int RowOf(TDBXOMDataSet* dataSet, int recordNumber) const;
private:
    // AddDataSet; take lets the rows move out of query.
    TDBXOMDataSet* AttachDataSet(TBufDataSet* query, bool take);
    // Runs sortObjects and gives each dataset's live rows the objects' new order, so that every object
    // keeps its row. Objects that would change datasets put the old order back and raise EDatabaseError.
    void SortKeepingRows(const std::function<void()>& sortObjects);
    // Rows of all datasets not recorded as removed.
    int LiveRowCount() const;
    void FreeView();
    // A view object standing for object, with its mark.
    void AddStandIn(TDBXOMObject* object);

    int FMarkedCount = 0;
    bool FFilling = false;
    TDBXOMDataSets* FDataSets;         // owned
    TDBXOMDeleteRanges* FDeleteRanges; // owned
    TDBXOMClass* FView = nullptr;      // owned
    TDBXOMFilterCondition FFilterCondition;
    bool FFiltered = false;
};

class TDBXOMModel : public TXOMModel {
    ZF_CLASS(TDBXOMModel, TXOMModel)
public:
    using TXOMModel::TXOMModel;
};

} // namespace zf

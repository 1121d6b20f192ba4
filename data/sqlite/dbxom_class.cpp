#include "data/sqlite/dbxom_class.h"

#include <algorithm>
#include <unordered_map>

#include "data/sqlite/dbxom_query.h"
#include "framework/flag_scope.h"
#include "helpers/hashes.h"
#include "rtl/memory_stream.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDBXOMClass)
ZF_IMPLEMENT_CLASS(TDBXOMModel)

namespace {

TRequeryHandler GRequeryHandler;

// The class information answers in a few steps what a dynamic cast answers by comparing type names: items
// are asked for by the million.
TDBXOMObject* AsRowObject(TObject* item) {
    return item && item->InheritsFrom(TDBXOMObject::StaticClass()) ? static_cast<TDBXOMObject*>(item) : nullptr;
}


// A row kept across a reordering of its dataset.
struct TBookmarkPoint {
    TDBXOMDataSet* DataSet;
    TBookmark Bookmark;
};

} // namespace

void SetRequeryHandler(TRequeryHandler handler) { GRequeryHandler = std::move(handler); }
const TRequeryHandler& RequeryHandler() { return GRequeryHandler; }

// --- construction -------------------------------------------------------------------------------

TDBXOMClass::TDBXOMClass(TClass itemClass, TPersistent* owner, const std::string& name)
    : TXOMClass(itemClass, owner, name),
      FDataSets(Create<TDBXOMDataSets>(nullptr)),
      FDeleteRanges(Create<TDBXOMDeleteRanges>(nullptr)) {}

TDBXOMClass::~TDBXOMClass() {
    FreeAndNil(FDataSets);
    FreeAndNil(FDeleteRanges);
    try {
        FreeView();
    } catch (...) {
        // The list goes in any case.
    }
    EndUIDIndex();
}

TDBXOMClass* TDBXOMClass::CreateNamed(TClass itemClass, const std::string& name) {
    return Create<TDBXOMClass>(itemClass, nullptr, name);
}

void TDBXOMClass::FreeView() {
    TDBXOMClass* view = FView;
    FView = nullptr;
    if (view) view->Free();
}

void TDBXOMClass::ForgetUIDs() { TXOMClass::ItemChanged(-1, nullptr); }

// --- counts and items ---------------------------------------------------------------------------

int TDBXOMClass::Count() const { return FFiltered && FView ? FView->Count() : CountAll(); }

TDBXOMObject* TDBXOMClass::AllCleanItems(int index) const { return AsRowObject(TXOMClass::Items(index)); }

TDBXOMObject* TDBXOMClass::CleanItems(int index) const {
    if (FFiltered && FView) return AsRowObject(FView->AllCleanItems(index)->Original());
    return AllCleanItems(index);
}

TDBXOMObject* TDBXOMClass::Items(int index) {
    TDBXOMObject* object = CleanItems(index);
    if (object && !object->Enumerated()) {
        if (FFiltered && FView)
            FillItem(object, false);
        else
            FillItemAt(object, index, false);
    }
    return object;
}

TDBXOMObject* TDBXOMClass::UnfilteredItems(int index) {
    TDBXOMObject* object = AllCleanItems(index);
    if (object && !object->Enumerated()) FillItemAt(object, index, false);
    return object;
}

void TDBXOMClass::SetItems(int index, TOMObject* value) {
    if (FFiltered && FView)
        FView->SetItems(index, value);
    else
        TXOMClass::SetItems(index, value);
}

void TDBXOMClass::AddStandIn(TDBXOMObject* object) {
    TDBXOMObject* standIn = FView->Add();
    if (!standIn) return;
    standIn->SetOriginal(object);
    if (object->Marked()) standIn->Mark();
}

TDBXOMObject* TDBXOMClass::Add() {
    auto* object = AsRowObject(TXOMClass::Add());
    if (!object) return nullptr;
    // The base list hands its own mark to new objects; the count follows.
    if (object->Marked()) IncMarked();
    if (FFiltered && FView) AddStandIn(object);
    return object;
}

void TDBXOMClass::Clear() {
    TXOMListLock lock(this);
    TXOMClass::Clear();
    FMarkedCount = 0;
    FDataSets->Clear();
    FDeleteRanges->Clear();
    if (FFiltered) SetFiltered(false);
    EndUIDIndex();
}

// --- rows ---------------------------------------------------------------------------------------

void TDBXOMClass::SetDataSets(TDBXOMDataSets* source) {
    if (!source) return;
    for (int i = 0; i < source->Count(); ++i) {
        TDBXOMDataSet* from = source->Items(i);
        if (from->RecordCount() == 0) continue;
        TDBXOMDataSet* added = AddDataSet(from->DataSet(), true);
        if (added && added->Sql().empty()) {
            added->SetSql(from->Sql());
            added->SetCustomDataSort(from->CustomDataSort());
        }
    }
}

TDBXOMDataSet* TDBXOMClass::AddDataSet(TBufDataSet* query, bool flag) {
    (void)flag;
    return AttachDataSet(query, false);
}

TDBXOMDataSet* TDBXOMClass::TakeDataSet(TBufDataSet* query) { return AttachDataSet(query, true); }

TDBXOMDataSet* TDBXOMClass::AttachDataSet(TBufDataSet* query, bool take) {
    if (!query || !query->Active() || query->IsEmpty()) return nullptr;
    auto* dataSet = static_cast<TDBXOMDataSet*>(FDataSets->Add());
    try {
        if (take) dataSet->TakeFrom(query);
        else dataSet->CopyFrom(query);
    } catch (...) {
        dataSet->Free();
        throw;
    }
    if (auto* client = dynamic_cast<TDBXOMClientDataSet*>(query)) {
        dataSet->SetSql(client->CommandText());
        dataSet->SetCustomDataSort(client->CustomSortText());
    }
    TXOMListLock lock(this);
    int rows = dataSet->RecordCount();
    for (int i = 0; i < rows; ++i)
        if (TDBXOMObject* object = Add()) object->SetBound(true);
    return dataSet;
}

TDBXOMDataSet* TDBXOMClass::AddDBXOMDataSet(TDBXOMDataSet* source) { return FDataSets->AddDBXOMDataset(source); }

void TDBXOMClass::RemoveDataSet(TObject* query) {
    {
        TXOMListLock lock(this);
        for (int i = 0; i < Count(); ++i) CleanItems(i)->SetEnumerated(false);
    }
    TXOMListLock lock(this);
    while (TDBXOMDataSet* dataSet = FDataSets->FindDataSet(query)) {
        int firstRow = RowOf(dataSet, 1);
        int rows = dataSet->RecordCount();
        // The objects of the dataset's live rows, from the last; each one's row leaves with it.
        int first = firstRow - FDeleteRanges->CountBefore(firstRow);
        int end = firstRow + rows - FDeleteRanges->CountBefore(firstRow + rows);
        for (int position = std::min(end, CountAll()) - 1; position >= first; --position)
            AllCleanItems(position)->Free();
        FDeleteRanges->RowsRemoved(firstRow, dataSet->RecordCount());
        dataSet->Free();
    }
}

void TDBXOMClass::Disconnect() {
    if (FDataSets->Count() == 0) return;
    EnumerateAll();
    FDataSets->Clear();
    FDeleteRanges->Clear();
}

bool TDBXOMClass::ReQuery() {
    const TRequeryHandler& handler = RequeryHandler();
    if (!handler || FDataSets->Count() == 0) return false;
    SetFiltered(false);
    DeEnumerateAll();
    bool called = false;
    for (int i = 0; i < FDataSets->Count(); ++i)
        if (!FDataSets->Items(i)->Sql().empty()) {
            handler(FDataSets->Items(i));
            called = true;
        }
    int total = 0;
    for (int i = 0; i < FDataSets->Count(); ++i) total += FDataSets->Items(i)->RecordCount();
    TXOMListLock lock(this);
    // The rows are new: no recorded row and no surplus object's row stands for anything any more.
    FDeleteRanges->Clear();
    while (CountAll() > total) {
        TDBXOMObject* object = AllCleanItems(CountAll() - 1);
        object->SetBound(false);
        object->Free();
    }
    while (CountAll() < total)
        if (TDBXOMObject* object = Add()) object->SetBound(true);
    return called;
}

TDBXOMDataSet* TDBXOMClass::FindDataSetFor(TDBXOMObject* object, int& recordNumber) const {
    recordNumber = 0;
    if (FDataSets->Count() == 0 || !object) return nullptr;
    return FindDataSetForPosition(object->AbsoluteIndex(), recordNumber);
}

TDBXOMDataSet* TDBXOMClass::FindDataSetForPosition(int position, int& recordNumber) const {
    recordNumber = 0;
    if (FDataSets->Count() == 0 || position < 0) return nullptr;
    int target = position + FDeleteRanges->OffsetFor(position) + 1;
    int total = 0;
    for (int i = 0; i < FDataSets->Count(); ++i) {
        TDBXOMDataSet* dataSet = FDataSets->Items(i);
        int rows = dataSet->RecordCount();
        if (total + rows >= target) {
            recordNumber = target - total;
            return dataSet;
        }
        total += rows;
    }
    return nullptr;
}

int TDBXOMClass::RowOf(TDBXOMDataSet* dataSet, int recordNumber) const {
    int total = 0;
    for (int i = 0; i < FDataSets->Count(); ++i) {
        if (FDataSets->Items(i) == dataSet) return total + recordNumber - 1;
        total += FDataSets->Items(i)->RecordCount();
    }
    return -1;
}

TDBXOMObject* TDBXOMClass::ItemForRow(TDBXOMDataSet* dataSet, int recordNumber) const {
    if (FDataSets->Count() == 0) return nullptr;
    int row = RowOf(dataSet, recordNumber);
    if (row < 0 || FDeleteRanges->FindIndex(row)) return nullptr;
    int position = row - FDeleteRanges->CountBefore(row);
    return position < CountAll() ? AllCleanItems(position) : nullptr;
}

// --- filling and values -------------------------------------------------------------------------

void TDBXOMClass::FillItem(TDBXOMObject* object, bool preFillOnly) {
    if (!object || object->Enumerated() || FDataSets->Count() == 0) return;
    FillItemAt(object, object->AbsoluteIndex(), preFillOnly);
}

void TDBXOMClass::FillItemAt(TDBXOMObject* object, int position, bool preFillOnly) {
    if (object->Enumerated() || FDataSets->Count() == 0 || position < 0) return;
    TXOMListLock lock(this);
    TFlagScope filling(FFilling, true);
    std::string guid = OnItemFilled ? object->GUID() : std::string();
    int recordNumber = 0;
    if (TDBXOMDataSet* dataSet = FindDataSetForPosition(position, recordNumber)) {
        dataSet->DataSet()->SetRecNo(recordNumber);
        if (preFillOnly) {
            object->PreFillFromDataSet(dataSet);
            object->SetBound(false);
        } else {
            object->FillFromDataSet(dataSet);
            object->SetBound(true);
        }
    }
    object->SetPreFilled(true);
    object->SetEnumerated(!preFillOnly);
    FireItemFilled(object, guid);
}

void TDBXOMClass::FireItemFilled(TDBXOMObject* object, const std::string& guid) {
    if (OnItemFilled) OnItemFilled(object, guid);
}

void TDBXOMClass::EnumerateAll() {
    if (FDataSets->Count() == 0) return;
    TXOMListLock lock(this);
    bool viewed = FFiltered && FView;
    for (int i = 0; i < Count(); ++i) {
        TDBXOMObject* object = CleanItems(i);
        if (!object || object->Enumerated()) continue;
        if (viewed)
            FillItem(object, false);
        else
            FillItemAt(object, i, false);
    }
}

void TDBXOMClass::DeEnumerateAll() {
    TXOMListLock lock(this);
    for (int i = 0; i < CountAll(); ++i) AllCleanItems(i)->SetEnumerated(false);
}

void TDBXOMClass::LoadAllRows() {
    if (FDataSets->Count() == 0) return;
    TXOMListLock lock(this);
    for (int i = 0; i < CountAll(); ++i)
        if (TDBXOMObject* object = AllCleanItems(i); object && !object->Enumerated()) FillItem(object, false);
}

void TDBXOMClass::PreFillAll() {
    if (FDataSets->Count() == 0) return;
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i) CleanItems(i)->EnsurePreFilled();
}

void TDBXOMClass::StoreDataValue(TDBXOMObject* object, const std::string& fieldName, const Variant& value) {
    if (FFilling || Destroying() || FDataSets->Count() == 0) return;
    TXOMListLock lock(this);
    try {
        int recordNumber = 0;
        TDBXOMDataSet* dataSet = FindDataSetFor(object, recordNumber);
        if (!dataSet) return;
        TBufDataSet* rows = dataSet->DataSet();
        rows->SetRecNo(recordNumber);
        TField* field = rows->FindField(fieldName);
        if (!field) return;
        Variant current = field->Value();
        if (VarType(current) == VarType(value) && current == value) return;
        if (rows->State() != dsEdit) rows->Edit();
        if (field->ReadOnly()) field->SetReadOnly(false);
        TDBXOMDataSet::SetFieldValue(field, value);
    } catch (...) {
        // A value the row cannot take leaves the row as it was.
    }
}

void TDBXOMClass::EnumDataValue(TDBXOMObject* object, const std::string& fieldName, Variant& value) {
    value = Unassigned();
    if (Destroying() || FDataSets->Count() == 0) return;
    TXOMListLock lock(this);
    try {
        int recordNumber = 0;
        TDBXOMDataSet* dataSet = FindDataSetFor(object, recordNumber);
        if (!dataSet) return;
        dataSet->DataSet()->SetRecNo(recordNumber);
        value = dataSet->DataSet()->FieldByName(fieldName)->Value();
    } catch (...) {
        value = Unassigned();
    }
}

// --- searching ----------------------------------------------------------------------------------

TOMObject* TDBXOMClass::FindItem(const std::string& guid) const {
    auto* self = const_cast<TDBXOMClass*>(this);
    TXOMListLock lock(self);
    for (int i = 0; i < Count(); ++i) {
        TDBXOMObject* object = self->Items(i);
        if (object && object->GUID() == guid) return object;
    }
    return nullptr;
}

TDBXOMObject* TDBXOMClass::FindCleanItem(const std::string& guid) const {
    TXOMListLock lock(const_cast<TDBXOMClass*>(this));
    for (int i = 0; i < Count(); ++i)
        if (TDBXOMObject* object = CleanItems(i); object && object->GUID() == guid) return object;
    return nullptr;
}

TDBXOMObject* TDBXOMClass::FindAllCleanItem(const std::string& guid) const {
    TXOMListLock lock(const_cast<TDBXOMClass*>(this));
    for (int i = 0; i < CountAll(); ++i)
        if (TDBXOMObject* object = AllCleanItems(i); object && object->GUID() == guid) return object;
    return nullptr;
}

TDBXOMObject* TDBXOMClass::FindGUIDAll(const std::string& guid) {
    TXOMListLock lock(this);
    for (int i = 0; i < CountAll(); ++i) {
        TDBXOMObject* object = AllCleanItems(i);
        if (!object) continue;
        object->EnsurePreFilled();
        if (object->GUID() == guid) return object;
    }
    return nullptr;
}

TDBXOMObject* TDBXOMClass::FindOriginal(TObject* object) const {
    TXOMListLock lock(const_cast<TDBXOMClass*>(this));
    for (int i = 0; i < Count(); ++i) {
        TDBXOMObject* item = CleanItems(i);
        if (item && item->Original() == object) return item;
    }
    return nullptr;
}

// --- marks --------------------------------------------------------------------------------------

void TDBXOMClass::IncMarked() {
    TXOMListLock lock(this);
    ForgetUIDs();
    ++FMarkedCount;
}

void TDBXOMClass::DecMarked() {
    TXOMListLock lock(this);
    ForgetUIDs();
    --FMarkedCount;
}

int TDBXOMClass::CountMarked() {
    if (FFiltered && FView) return FView->CountMarked();
    return std::clamp(FMarkedCount, 0, Count());
}

int TDBXOMClass::CountUnMarked() {
    if (FFiltered && FView) return FView->CountUnMarked();
    return std::max(0, Count() - FMarkedCount);
}

bool TDBXOMClass::HasMarked(int n) {
    if (FFiltered && FView) return FView->HasMarked(n);
    TXOMListLock lock(this);
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (CleanItems(i)->Marked() && ++count > n) return true;
    return false;
}

bool TDBXOMClass::HasUnMarked(int n) {
    if (FFiltered && FView) return FView->HasUnMarked(n);
    TXOMListLock lock(this);
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (!CleanItems(i)->Marked() && ++count > n) return true;
    return false;
}

void TDBXOMClass::MarkAll() {
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i) CleanItems(i)->Mark();
    FMarkedCount = Count();
}

void TDBXOMClass::UnMarkAll() {
    if (FMarkedCount != 0) {
        TXOMListLock lock(this);
        for (int i = 0; i < Count() && FMarkedCount > 0; ++i) CleanItems(i)->UnMark();
        FMarkedCount = 0;
    } else if (FView) {
        FView->UnMarkAll();
    }
}

// --- filtering ----------------------------------------------------------------------------------

void TDBXOMClass::SetFiltered(bool value) {
    if (value == FFiltered) return;
    bool cancel = false;
    {
        TXOMListLock lock(this);
        ForgetUIDs();
        try {
            FreeView();
        } catch (...) {
            // A view that fails to go is gone all the same.
        }
        if (value) {
            if (OnBeforeFilter) OnBeforeFilter(this, cancel);
            if (!cancel) {
                FView = CreateNamed(ItemClass(), "filter");
                if (FFilterCondition)
                    for (int i = 0; i < Count(); ++i) Filter(Items(i));
            }
            if (OnAfterFilter) OnAfterFilter(this);
        }
    }
    if (!cancel) FFiltered = value;
    if (!FFiltered && OnUnfiltered) OnUnfiltered(this);
}

void TDBXOMClass::Filter(TDBXOMObject* object) {
    try {
        if (FFilterCondition && FFilterCondition(object)) {
            if (FView) AddStandIn(object);
        } else if (object->Marked()) {
            object->UnMark();
        }
    } catch (...) {
        // An object the condition cannot judge stays out of the view.
    }
}

// --- sorting and indexes ------------------------------------------------------------------------

void TDBXOMClass::Sort(const std::vector<std::string>& propNames, TXOMSortDirection direction,
                       TXOMSortOptions options) {
    EnumerateAll();
    SortKeepingRows([&] { TXOMClass::Sort(propNames, direction, options); });
    if (FFiltered && FView) SortViewByOriginal();
}

void TDBXOMClass::SortWith(const TXOMSortCompare& compare, TXOMSortDirection direction,
                           const TXOMListEvent& onAfter, const TXOMListEvent& onBefore) {
    EnumerateAll();
    SortKeepingRows([&] { TXOMClass::SortWith(compare, direction, onAfter, onBefore); });
    if (FFiltered && FView) SortViewByOriginal();
}

void TDBXOMClass::SortKeepingRows(const std::function<void()>& sortObjects) {
    if (FDataSets->Count() == 0) {
        sortObjects();
        return;
    }
    TXOMListLock lock(this);
    struct TRowPlace {
        TDBXOMDataSet* DataSet = nullptr;
        uint64_t Id = 0;
        int Position = 0;
    };
    std::unordered_map<const TOMObject*, TRowPlace> places;
    std::vector<TDBXOMDataSet*> dataSetAt; // the dataset of each position, none past the rows
    for (int i = 0; i < CountAll(); ++i) {
        int recordNumber = 0;
        TDBXOMDataSet* dataSet = FindDataSetForPosition(i, recordNumber);
        uint64_t id = 0;
        if (dataSet) {
            dataSet->DataSet()->SetRecNo(recordNumber);
            id = dataSet->DataSet()->RecordId();
        }
        dataSetAt.push_back(dataSet);
        places[AllCleanItems(i)] = {dataSet, id, i};
    }
    sortObjects();
    for (int i = 0; i < CountAll(); ++i) {
        if (places[AllCleanItems(i)].DataSet == dataSetAt[static_cast<size_t>(i)]) continue;
        TXOMClass::SortWith([&](TXOMObject* a, TXOMObject* b) {
            int x = places[a].Position, y = places[b].Position;
            return x < y ? -1 : x > y ? 1 : 0;
        });
        throw EDatabaseError("The objects of several queries cannot be sorted together; sort their rows "
                             "with DataSort");
    }
    // Each dataset's live rows take the ids in the objects' new order; recorded rows keep their places.
    std::unordered_map<TDBXOMDataSet*, std::vector<uint64_t>> order;
    for (int d = 0; d < FDataSets->Count(); ++d) {
        TDBXOMDataSet* dataSet = FDataSets->Items(d);
        std::vector<uint64_t>& ids = order[dataSet];
        ids.resize(static_cast<size_t>(dataSet->RecordCount()));
        for (int recordNumber = 1; recordNumber <= dataSet->RecordCount(); ++recordNumber)
            if (FDeleteRanges->FindIndex(RowOf(dataSet, recordNumber))) {
                dataSet->DataSet()->SetRecNo(recordNumber);
                ids[static_cast<size_t>(recordNumber - 1)] = dataSet->DataSet()->RecordId();
            }
    }
    for (int i = 0; i < CountAll(); ++i) {
        int recordNumber = 0;
        TDBXOMDataSet* dataSet = FindDataSetForPosition(i, recordNumber);
        if (dataSet) order[dataSet][static_cast<size_t>(recordNumber - 1)] = places[AllCleanItems(i)].Id;
    }
    for (auto& [dataSet, ids] : order) dataSet->DataSet()->ArrangeRecords(ids);
}

int TDBXOMClass::LiveRowCount() const {
    int total = 0;
    for (int i = 0; i < FDataSets->Count(); ++i) total += FDataSets->Items(i)->RecordCount();
    return total - FDeleteRanges->CountBefore(total);
}

void TDBXOMClass::SortViewByOriginal() {
    if (!FView) return;
    FView->TXOMClass::SortWith([](TXOMObject* a, TXOMObject* b) {
        int x = static_cast<TDBXOMObject*>(a)->OriginalIndex();
        int y = static_cast<TDBXOMObject*>(b)->OriginalIndex();
        return x < y ? -1 : x > y ? 1 : 0;
    });
}

void TDBXOMClass::DataSort(const std::string& sortFields) {
    if (FDataSets->Count() == 0 || sortFields.empty()) return;
    TXOMListLock lock(this);
    bool viewed = FFiltered && FView;
    // Marks and recorded rows stay with their rows through the reordering, by bookmark.
    std::vector<TBookmarkPoint> marks;
    if (FMarkedCount > 0)
        for (int i = 0; i < Count(); ++i) {
            TDBXOMObject* object = CleanItems(i);
            if (!object->Marked()) continue;
            int recordNumber = 0;
            TDBXOMDataSet* dataSet = FindDataSetForPosition(viewed ? object->AbsoluteIndex() : i, recordNumber);
            if (!dataSet) continue;
            dataSet->DataSet()->SetRecNo(recordNumber);
            marks.push_back({dataSet, dataSet->DataSet()->GetBookmark()});
        }
    std::vector<TBookmarkPoint> recorded;
    for (int i = 0; i < FDeleteRanges->Count(); ++i)
        for (int row = FDeleteRanges->Items(i)->FromRec(); row <= FDeleteRanges->Items(i)->ToRec(); ++row) {
            int total = 0;
            for (int d = 0; d < FDataSets->Count(); ++d) {
                TDBXOMDataSet* dataSet = FDataSets->Items(d);
                if (row < total + dataSet->RecordCount()) {
                    dataSet->DataSet()->SetRecNo(row - total + 1);
                    recorded.push_back({dataSet, dataSet->DataSet()->GetBookmark()});
                    break;
                }
                total += dataSet->RecordCount();
            }
        }
    DeEnumerateAll();
    for (int i = 0; i < FDataSets->Count(); ++i) FDataSets->Items(i)->CustomSort(sortFields);
    if (!recorded.empty()) {
        FDeleteRanges->Clear();
        for (const TBookmarkPoint& point : recorded) {
            point.DataSet->DataSet()->GotoBookmark(point.Bookmark);
            FDeleteRanges->AddIndex(RowOf(point.DataSet, point.DataSet->DataSet()->RecNo()));
        }
    }
    if (FFiltered) {
        SetFiltered(false);
        SetFiltered(true);
    }
    if (marks.empty()) return;
    UnMarkAll();
    for (const TBookmarkPoint& point : marks) {
        try {
            point.DataSet->DataSet()->GotoBookmark(point.Bookmark);
            if (TDBXOMObject* object = ItemForRow(point.DataSet, point.DataSet->DataSet()->RecNo())) object->Mark();
        } catch (...) {
            // A row that cannot be found again loses its mark.
        }
    }
}

void TDBXOMClass::BeginUIDIndex(bool all) {
    if (all)
        for (int i = 0; i < CountAll(); ++i) UnfilteredItems(i);
    else
        for (int i = 0; i < Count(); ++i) Items(i);
    TXOMClass::BeginUIDIndex();
}

// --- whole-list operations ----------------------------------------------------------------------

void TDBXOMClass::FillGUIDList(TStrings* list) const {
    const_cast<TDBXOMClass*>(this)->EnumerateAll();
    TXOMClass::FillGUIDList(list);
}

std::string TDBXOMClass::QuotedGuidList() {
    EnumerateAll();
    return TXOMClass::QuotedGuidList();
}

std::string TDBXOMClass::BuildUID(bool markedOnly) {
    TDBXOMClass* list = FFiltered && FView ? FView : this;
    auto stream = MakeOwned<TMemoryStream>();
    for (int i = 0; i < list->Count(); ++i) {
        if (markedOnly && !list->CleanItems(i)->Marked()) continue;
        const std::string& guid = list->Items(i)->GUID();
        if (!guid.empty()) stream->WriteBuffer(guid.data(), static_cast<int64_t>(guid.size()));
    }
    return Latin1ToUtf8(HashStringForStream(stream.get(), 32, false, 0, 0));
}

std::string TDBXOMClass::AsString() {
    EnumerateAll();
    return TXOMClass::AsString();
}

void TDBXOMClass::SaveToStream(TStream* stream) {
    EnumerateAll();
    TXOMClass::SaveToStream(stream);
}

void TDBXOMClass::SaveToFile(const std::string& fileName) {
    EnumerateAll();
    TXOMClass::SaveToFile(fileName);
}

void TDBXOMClass::MoveTo(TOMClass* list) {
    auto* target = dynamic_cast<TDBXOMClass*>(list);
    if (!target || target == this) {
        // Objects leaving their rows take their values with them.
        EnumerateAll();
        TXOMClass::MoveTo(list);
        return;
    }
    if (FDataSets->Count() > 0 &&
        (CountAll() != LiveRowCount() || target->CountAll() != target->LiveRowCount())) {
        // Some object stands on no row: rows and objects could not be kept in step in the target.
        Disconnect();
    }
    if (FDataSets->Count() == 0) {
        while (CountAll() > 0) {
            TDBXOMObject* object = Items(0);
            object->MoveTo(target);
            if (CountAll() > 0 && AllCleanItems(0) == object) break; // it would not leave
        }
        return;
    }
    TXOMListLock lock(this);
    TXOMListLock targetLock(target);
    int offset = 0;
    for (int i = 0; i < target->FDataSets->Count(); ++i) offset += target->FDataSets->Items(i)->RecordCount();
    int rows = 0;
    for (int i = 0; i < FDataSets->Count(); ++i) rows += FDataSets->Items(i)->RecordCount();
    for (int row = 0; row < rows; ++row)
        if (FDeleteRanges->FindIndex(row)) target->FDeleteRanges->AddIndex(offset + row);
    std::vector<bool> marks;
    for (int i = 0; i < CountAll(); ++i) marks.push_back(AllCleanItems(i)->Marked());
    while (FDataSets->Count() > 0) FDataSets->Items(0)->MoveTo(target->DataSets());
    for (bool marked : marks)
        if (TDBXOMObject* object = target->Add()) {
            object->SetBound(true);
            if (marked) object->Mark();
        }
    Clear();
}

// --- the item-changed hook ----------------------------------------------------------------------

void TDBXOMClass::ItemChanged(int kind, TOMObject* item) {
    if (item && !Destroying()) {
        auto* object = dynamic_cast<TDBXOMObject*>(item);
        if (object && object->Bound() && FDataSets->Count() > 0) {
            TXOMListLock lock(this);
            int position = object->AbsoluteIndex();
            int row = -1;
            bool deleted = false;
            try {
                int recordNumber = 0;
                if (TDBXOMDataSet* dataSet = FindDataSetForPosition(position, recordNumber)) {
                    row = RowOf(dataSet, recordNumber);
                    dataSet->DataSet()->SetRecNo(recordNumber);
                    dataSet->DataSet()->Delete();
                    deleted = true;
                }
            } catch (...) {
                // The row stays; its place is recorded below.
            }
            if (deleted)
                FDeleteRanges->RowsRemoved(row, 1);
            else if (position >= 0)
                FDeleteRanges->AddIndex(row >= 0 ? row : position + FDeleteRanges->OffsetFor(position));
        }
        if (FFiltered && FView && dynamic_cast<TXOMObject*>(item))
            if (TDBXOMObject* standIn = FView->FindOriginal(item)) standIn->Free();
    }
    TXOMClass::ItemChanged(kind, item);
}

} // namespace zf

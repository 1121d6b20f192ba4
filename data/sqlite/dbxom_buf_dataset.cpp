#include "data/sqlite/dbxom_buf_dataset.h"

#include <random>

#include "framework/stream_classes.h"
#include "helpers/guids.h"
#include "rtl/class_builder.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDBXOMBufDataSet)
ZF_IMPLEMENT_CLASS(TDBXOMBufBlobStream)

// --- the row buffer ---

TDBXOMBufDataSet::TDBXOMBufDataSet(TComponent* owner) : TBufDataSet(owner) {}

TDBXOMBufDataSet::~TDBXOMBufDataSet() = default;

void TDBXOMBufDataSet::InternalClose() {
    TBufDataSet::InternalClose();
    FBlobStore.clear();
}

TDataMemoryStream* TDBXOMBufDataSet::FindBlobDataStream(TField* field) {
    uint64_t id = 0;
    if (FPacketRecord >= 0) {
        if (FPacketRecord < StoredRecordCount())
            id = StoredRecord(FPacketRecord).Id;
    } else if (const TBufRecord* record = ActiveRecord()) {
        id = record->Id;
    }
    if (id == 0)
        return nullptr;
    size_t position = static_cast<size_t>(field->Index());
    if (position >= FBlobStore.size())
        FBlobStore.resize(position + 1);
    Owned<TDataMemoryStream>& stream = FBlobStore[position].Slot(id);
    if (!stream)
        stream.reset(Create<TDataMemoryStream>());
    return stream.get();
}

Owned<TDataMemoryStream>& TDBXOMBufDataSet::TBlobColumn::Slot(uint64_t id) {
    if (Streams.empty()) {
        Base = id;
    } else if (id < Base) {
        std::vector<Owned<TDataMemoryStream>> moved(static_cast<size_t>(Base - id) + Streams.size());
        std::move(Streams.begin(), Streams.end(), moved.begin() + static_cast<std::ptrdiff_t>(Base - id));
        Streams = std::move(moved);
        Base = id;
    }
    size_t index = static_cast<size_t>(id - Base);
    if (index >= Streams.size())
        Streams.resize(index + 1);
    return Streams[index];
}

TStream* TDBXOMBufDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    return Create<TDBXOMBufBlobStream>(field, mode);
}

// --- the blob stream ---

TDBXOMBufBlobStream::TDBXOMBufBlobStream(TField* field, TBlobStreamMode mode) : FField(field) {
    FDataSet = dynamic_cast<TDBXOMBufDataSet*>(field->DataSet());
    if (!FDataSet)
        return;
    FStream = FDataSet->FindBlobDataStream(field);
    if (!FStream)
        return;
    if (mode != bmRead)
        FStream->SetSize(0);
    FStream->SetPosition(0);
}

int64_t TDBXOMBufBlobStream::Read(void* buffer, int64_t count) {
    return FStream ? FStream->Read(buffer, count) : 0;
}

int64_t TDBXOMBufBlobStream::Write(const void* buffer, int64_t count) {
    return FStream ? FStream->Write(buffer, count) : 0;
}

int64_t TDBXOMBufBlobStream::Seek(int64_t offset, TSeekOrigin origin) {
    return FStream ? FStream->Seek(offset, origin) : 0;
}

// --- the packet reader ---

void TDBXOMBinaryDatapacketReader::StoreFieldDefs() {
    TDataPacketReader::StoreFieldDefs();
    FBlobFieldPositions.clear();
    for (int i = 0; i < DataSet()->FieldCount(); ++i)
        if (DataSet()->Fields(i)->DataType() == ftBlob)
            FBlobFieldPositions.push_back(i);
}

void TDBXOMBinaryDatapacketReader::StoreRecord(TBufRecord& record) {
    TDataPacketReader::StoreRecord(record);
    WriteInt32(static_cast<int32_t>(FBlobFieldPositions.size()));
    for (int position : FBlobFieldPositions) {
        TField* field = DataSet()->Fields(position);
        WriteInt32(position);
        Owned<TStream> blob(DataSet()->CreateBlobStream(field, bmRead));
        int64_t size = blob ? blob->Size() : 0;
        WriteInt64(size > 0 ? size : 0);
        if (size > 0) {
            blob->SetPosition(0);
            Stream()->CopyFrom(blob.get(), size);
        }
    }
}

void TDBXOMBinaryDatapacketReader::RestoreRecord() {
    ++FRecordCounter;
    auto* dbxom = dynamic_cast<TDBXOMBufDataSet*>(DataSet());
    if (dbxom)
        dbxom->SetPacketRecord(FRecordCounter);
    try {
        TDataPacketReader::RestoreRecord();
        int32_t count = ReadInt32();
        if (count < 0 || count > DataSet()->FieldCount())
            throw EDatabaseError("The data packet is damaged or incomplete");
        for (int32_t i = 0; i < count; ++i) {
            int32_t index = ReadInt32();
            int64_t length = ReadInt64();
            if (length < 0 || length > Stream()->Size() - Stream()->Position())
                throw EDatabaseError("The data packet is damaged or incomplete");
            TField* field = index >= 0 && index < DataSet()->FieldCount() ? DataSet()->Fields(index) : nullptr;
            if (length == 0)
                continue;
            if (!field || !field->IsBlob()) {
                // Not ours to read: skip the bytes so the next record starts where it should.
                Stream()->Seek(length, soCurrent);
            } else if (dbxom) {
                TDataMemoryStream* blob = dbxom->FindBlobDataStream(field);
                blob->SetSize(0);
                blob->CopyFrom(Stream(), length);
            } else {
                std::string bytes(static_cast<size_t>(length), '\0');
                Stream()->ReadBuffer(bytes.data(), length);
                DataSet()->StoredRecord(FRecordCounter).Values.at(static_cast<size_t>(index)) = bytes;
            }
        }
    } catch (...) {
        if (dbxom)
            dbxom->SetPacketRecord(-1);
        throw;
    }
    if (dbxom)
        dbxom->SetPacketRecord(-1);
}

// --- sorting ---

void TDBXOMDatasetHelper::SortDataSet(TBufDataSet* dataSet, const std::string& sortText) {
    if (!dataSet)
        return;
    std::string current = dataSet->IndexName();
    std::string name = "c_idx" + NewGUID(false);
    std::mt19937 random{std::random_device{}()};
    while (name == current)
        name = "c_idx" + std::to_string(random() % 999999999);
    std::string fields = StringReplace(sortText, ",", ";", {rfReplaceAll});
    TIndexOptions options{ixCaseInsensitive, ixNonMaintained};
    std::string lower = AnsiLowerCase(fields);
    if (lower.find(" desc") != std::string::npos) {
        fields = StringReplace(fields, " descending", "", {rfReplaceAll, rfIgnoreCase});
        fields = StringReplace(fields, " desc", "", {rfReplaceAll, rfIgnoreCase});
        options.Include(ixDescending);
    }
    lower = AnsiLowerCase(fields);
    if (lower.find(" asc") != std::string::npos) {
        fields = StringReplace(fields, " ascending", "", {rfReplaceAll, rfIgnoreCase});
        fields = StringReplace(fields, " asc", "", {rfReplaceAll, rfIgnoreCase});
        options.Exclude(ixDescending);
    }
    try {
        dataSet->AddIndex(name, fields, options);
    } catch (...) {
        return;
    }
    try {
        dataSet->SetIndexName(name);
    } catch (...) {
        dataSet->DeleteIndex(name);
        return;
    }
    // Each sort makes a new index; the one it replaces goes, so repeated sorts never run out of indexes.
    if (current.rfind("c_idx", 0) == 0)
        dataSet->DeleteIndex(current);
}

void InitDBXOMDataLayer() {
    RegisterDatapacketReader([](TBufDataSet* dataSet, TStream* stream) -> std::unique_ptr<TDataPacketReader> {
        return std::make_unique<TDBXOMBinaryDatapacketReader>(dataSet, stream);
    });
}

} // namespace zf

#include "data/sqlite/dbxom_dataset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "data/sqlite/dbxom_query.h"
#include "framework/safe_file.h"
#include "framework/stream_classes.h"
#include "helpers/guids.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDBXOMHashStringList)
ZF_IMPLEMENT_CLASS(TDBXOMDataSet)
ZF_IMPLEMENT_CLASS(TDBXOMDataSets)

namespace {

std::atomic<uint8_t> GDataBufferType{0};
constexpr size_t RecentFieldCount = 64;
std::mutex GObserverLock;
TSwapFileObserver GSwapFileObserver;

void NotifySwapFile(const std::string& path) {
    TSwapFileObserver observer;
    {
        std::lock_guard<std::mutex> lock(GObserverLock);
        observer = GSwapFileObserver;
    }
    if (observer) observer(path);
}

// A swap file "<guid>.~swpdat" created exclusively (mode 0600) in a folder of its own (mode 0700) under
// the temporary folder, so no other user can see, pre-create or replace it. Both go with the object.
class TSwapFile {
public:
    TSwapFile() {
        FFolder = MakePrivateTempFolder("zf-swap-");
        FPath = FFolder + NewGUID(true) + ".~swpdat";
        FHandle = ::open(FPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (FHandle < 0) {
            int error = errno;
            ::rmdir(FFolder.c_str());
            throw EFCreateError("Unable to create file \"" + FPath + "\": " + std::strerror(error));
        }
    }
    ~TSwapFile() {
        ::close(FHandle);
        ::unlink(FPath.c_str());
        ::rmdir(FFolder.c_str());
    }
    TSwapFile(const TSwapFile&) = delete;
    TSwapFile& operator=(const TSwapFile&) = delete;

    int Handle() const { return FHandle; }
    const std::string& Path() const { return FPath; }

private:
    std::string FFolder;
    std::string FPath;
    int FHandle = -1;
};

// A stream on the swap file with one buffer, so the packet's many small reads and writes do not each
// become a system call.
class TSwapStream : public TStream {
public:
    explicit TSwapStream(int handle) : FHandle(handle), FBuffer(BufferSize) {}
    ~TSwapStream() override {
        try {
            Flush();
        } catch (...) {
            // The file is deleted right after; nothing reads what was lost.
        }
    }

    int64_t Write(const void* buffer, int64_t count) override {
        DropReadBuffer();
        auto* bytes = static_cast<const char*>(buffer);
        int64_t done = 0;
        while (done < count) {
            size_t room = FBuffer.size() - FFill;
            size_t part = static_cast<size_t>(std::min<int64_t>(count - done, static_cast<int64_t>(room)));
            std::memcpy(FBuffer.data() + FFill, bytes + done, part);
            FFill += part;
            done += static_cast<int64_t>(part);
            FDirty = true;
            if (FFill == FBuffer.size()) Flush();
        }
        FPosition += count;
        return count;
    }

    int64_t Read(void* buffer, int64_t count) override {
        Flush();
        auto* bytes = static_cast<char*>(buffer);
        int64_t done = 0;
        while (done < count) {
            if (FAt == FFill) {
                ssize_t got = ::read(FHandle, FBuffer.data(), FBuffer.size());
                if (got <= 0) break;
                FFill = static_cast<size_t>(got);
                FAt = 0;
            }
            size_t part = static_cast<size_t>(std::min<int64_t>(count - done, static_cast<int64_t>(FFill - FAt)));
            std::memcpy(bytes + done, FBuffer.data() + FAt, part);
            FAt += part;
            done += static_cast<int64_t>(part);
        }
        FPosition += done;
        return done;
    }

    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        if (origin == soCurrent && offset == 0) return FPosition;
        // A move inside the bytes read ahead stays in the buffer (readers ask for Size and come back).
        if (!FDirty && FFill > 0 && origin != soEnd) {
            int64_t target = origin == soBeginning ? offset : FPosition + offset;
            int64_t start = FPosition - static_cast<int64_t>(FAt);
            if (target >= start && target <= start + static_cast<int64_t>(FFill)) {
                FAt = static_cast<size_t>(target - start);
                FPosition = target;
                return FPosition;
            }
        }
        Flush();
        DropReadBuffer();
        int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
        off_t result = ::lseek(FHandle, origin == soCurrent ? FPosition + offset : offset,
                               origin == soCurrent ? SEEK_SET : whence);
        if (result < 0) return -1;
        FPosition = result;
        return FPosition;
    }

    // The packet reader asks often; the file's size only changes when the buffer is written out.
    int64_t Size() override {
        if (FFileSize < 0) {
            struct stat info {};
            FFileSize = ::fstat(FHandle, &info) == 0 ? info.st_size : 0;
        }
        return FDirty ? std::max(FFileSize, FPosition) : FFileSize;
    }

private:
    static constexpr size_t BufferSize = 1 << 20;

    void Flush() {
        if (!FDirty) return;
        size_t written = 0;
        while (written < FFill) {
            ssize_t n = ::write(FHandle, FBuffer.data() + written, FFill - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw EWriteError("Stream write error");
            written += static_cast<size_t>(n);
        }
        FFill = 0;
        FDirty = false;
        FFileSize = -1;
    }
    // Unread bytes of the buffer are given back, so the file's offset is the stream's position again.
    void DropReadBuffer() {
        if (FDirty || FAt == FFill) {
            if (!FDirty) FAt = FFill = 0;
            return;
        }
        ::lseek(FHandle, FPosition, SEEK_SET);
        FAt = FFill = 0;
    }

    int FHandle;
    std::vector<char> FBuffer;
    size_t FFill = 0; // valid bytes (written and not flushed, or read from the file)
    size_t FAt = 0;   // read position in the buffer
    bool FDirty = false;
    int64_t FPosition = 0;
    int64_t FFileSize = -1; // -1: ask the file
};

} // namespace

// --- TDBXOMDataSet ------------------------------------------------------------------------------

TDBXOMDataSet::TDBXOMDataSet(TCollection* collection)
    : TXOMObject(collection),
      FOwnDataSet(Create<TDBXOMBufDataSet>(nullptr)),
      FDataSet(FOwnDataSet.get()),
      FFieldIndex(Create<TDBXOMHashStringList>(1024, hfTextIndex | hfNameIndex, true)) {
    FOwnDataSet->SetMaxIndexesCount(cMaxIndexesCount);
}

TDBXOMDataSet::~TDBXOMDataSet() = default;

void TDBXOMDataSet::SetDataSet(TBufDataSet* dataSet) {
    FDataSet = dataSet ? dataSet : FOwnDataSet.get();
    ClearFieldIndex();
}

void TDBXOMDataSet::ClearFieldIndex() {
    FFieldIndex->Clear();
    FRecentFields.clear();
    FRecentNext = 0;
    FColumnFields.clear();
    FLastCheckedName.clear();
    FLastCheckResult = false;
}

uint8_t TDBXOMDataSet::DataBufferType() { return GDataBufferType.load(); }
void TDBXOMDataSet::SetDataBufferType(uint8_t value) { GDataBufferType.store(value); }

void TDBXOMDataSet::SetSwapFileObserver(TSwapFileObserver observer) {
    std::lock_guard<std::mutex> lock(GObserverLock);
    GSwapFileObserver = std::move(observer);
}

void TDBXOMDataSet::CopyFrom(TBufDataSet* query) { Transfer(query, false); }

void TDBXOMDataSet::TakeFrom(TBufDataSet* query) { Transfer(query, true); }

void TDBXOMDataSet::Transfer(TBufDataSet* query, bool mayTake) {
    TDBXOMBufDataSet* target = FOwnDataSet.get();
    if (target->Active()) target->Close();
    // The fields are about to be replaced: the index must not hand out the old ones.
    ClearFieldIndex();
    if (!query) return;
    bool wasOpen = query->Active();
    if (!wasOpen) query->Open();
    try {
        const int records = query->RecordCount();
        uint8_t mode = DataBufferType();
        if (mode == 0) mode = records <= MemoryTransferLimit ? 1 : 2;
        // The packet carries no provider flags: the copy takes the query's, so that only the columns
        // changed later are marked for writing.
        std::vector<std::pair<std::string, TProviderFlags>> flags;
        for (int i = 0; i < query->FieldCount(); ++i)
            flags.emplace_back(query->Fields(i)->FieldName(), query->Fields(i)->ProviderFlags());
        auto transfer = [&](TStream* stream, const std::string& swapPath) {
            query->SaveToStream(stream);
            if (!swapPath.empty()) NotifySwapFile(swapPath);
            if (!wasOpen) query->Close();
            stream->SetPosition(0);
            target->ReserveRecords(records);
            target->LoadFromStream(stream);
        };
        if (mode == 2) {
            TSwapFile file;
            TSwapStream stream(file.Handle());
            transfer(&stream, file.Path());
        } else if (!((mayTake || !wasOpen) && target->TakeRowsFrom(*query))) {
            // A packet in memory is seen by nobody: rows it would carry as they are moved over without it.
            auto stream = MakeOwned<TMemoryStream>();
            transfer(stream.get(), std::string());
        }
        for (const auto& [name, providerFlags] : flags)
            if (TField* field = target->FindField(name)) field->SetProviderFlags(providerFlags);
        target->SetTag(ObjectHandle(query));
    } catch (...) {
        if (!wasOpen && query->Active()) query->Close();
        throw;
    }
    if (!wasOpen && query->Active()) query->Close();
}

TField* TDBXOMDataSet::FindField(const std::string& name) {
    if (!FDataSet) return nullptr;
    // Objects fill themselves asking for the same names in the same order row after row.
    if (auto* known = RecentField(name)) return known->second;
    return FindFieldInIndex(name);
}

TField* TDBXOMDataSet::FindFieldNamed(std::string_view name) {
    if (!FDataSet) return nullptr;
    if (auto* known = RecentField(name)) return known->second;
    return FindField(std::string(name));
}

std::pair<std::string, TField*>* TDBXOMDataSet::FindRecentField(std::string_view name) {
    const size_t count = FRecentFields.size();
    for (size_t i = 0, at = FRecentNext; i < count; ++i, ++at) {
        if (at >= count) at = 0;
        auto& entry = FRecentFields[at];
        if (IsNamed(entry, name)) {
            FRecentNext = at + 1;
            return &entry;
        }
    }
    return nullptr;
}

TField* TDBXOMDataSet::FindFieldInIndex(const std::string& name) {
    const size_t recentCount = FRecentFields.size();
    if (FFieldIndex->Count() == 0)
        for (int i = 0; i < FDataSet->FieldCount(); ++i) {
            TField* field = FDataSet->Fields(i);
            FFieldIndex->AddObject(field->FieldName(), field);
        }
    int index = FFieldIndex->IndexOf(name);
    TField* field = index >= 0 ? static_cast<TField*>(FFieldIndex->Objects(index)) : FDataSet->FindField(name);
    // A name the open set lacks is remembered too: a fill asks whether each row has a column of another
    // view (a row's "DateCreated") as often as it asks for its own.
    if ((field || (FDataSet->Active() && FDataSet->FieldCount() > 0)) && recentCount < RecentFieldCount) {
        FRecentFields.emplace_back(name, field);
        FRecentNext = recentCount + 1;
    }
    return field;
}

const std::vector<TField*>& TDBXOMDataSet::FieldsNamed(const TDBXOMColumnNames& columns) {
    TColumnFields* entry = nullptr;
    for (auto& known : FColumnFields)
        if (known.Columns == &columns) {
            if (known.Settled) return known.Fields;
            entry = &known;
            break;
        }
    if (!entry) entry = &FColumnFields.emplace_back(TColumnFields{&columns, false, std::vector<TField*>(columns.Count)});
    // Kept once the set has fields: the answers are forgotten when they are replaced (ClearFieldIndex).
    entry->Settled = FDataSet && FDataSet->Active() && FDataSet->FieldCount() > 0;
    for (size_t i = 0; i < columns.Count; ++i) entry->Fields[i] = FindFieldNamed(columns.Names[i]);
    return entry->Fields;
}

bool TDBXOMDataSet::FieldExists(const std::string& name) {
    if (!FLastCheckedName.empty() && AnsiSameText(FLastCheckedName, name)) return FLastCheckResult;
    FLastCheckResult = FindField(name) != nullptr;
    FLastCheckedName = name;
    return FLastCheckResult;
}

Variant TDBXOMDataSet::FieldValues(const std::string& name) {
    TField* field = FindField(name);
    return field ? field->Value() : Unassigned();
}

void TDBXOMDataSet::SetFieldValues(const std::string& name, const Variant& value) {
    if (TField* field = FindField(name)) SetFieldValue(field, value);
}

bool TDBXOMDataSet::SetFieldValue(TField* field, const Variant& value) {
    Variant current = field->Value();
    if (VarType(current) == VarType(value) && current == value) return false;
    field->SetValue(value);
    TProviderFlags flags = field->ProviderFlags();
    flags.Include(pfInUpdate);
    field->SetProviderFlags(flags);
    return true;
}

int TDBXOMDataSet::RecordCount() const { return FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0; }

void TDBXOMDataSet::ReadBlobFieldToStream(TField* field, TStream* stream) {
    if (!FDataSet || !field || !stream) return;
    int64_t position = stream->Position();
    std::string_view bytes;
    if (FDataSet->BlobBytes(field, bytes)) {
        if (!bytes.empty())
            stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        stream->SetPosition(position);
        return;
    }
    Owned<TStream> blob(FDataSet->CreateBlobStream(field, bmRead));
    if (!blob) return;
    // The size is given: a copy of "everything" would first set up a buffer for the largest chunk.
    int64_t size = blob->Size();
    if (size > 0) {
        blob->SetPosition(0);
        if (auto* data = dynamic_cast<TDataMemoryStream*>(stream))
            data->CopyFrom(blob.get(), size);
        else
            stream->CopyFrom(blob.get(), size);
    }
    stream->SetPosition(position);
}

void TDBXOMDataSet::CustomSort(const std::string& sortText) {
    FCustomDataSort = sortText;
    TDBXOMDatasetHelper::SortDataSet(FDataSet, sortText);
}

// --- TDBXOMDataSets -----------------------------------------------------------------------------

TDBXOMDataSet* TDBXOMDataSets::Items(int index) const {
    return static_cast<TDBXOMDataSet*>(TXOMClass::Items(index));
}

TDBXOMDataSet* TDBXOMDataSets::AddDBXOMDataset(TDBXOMDataSet* source) {
    if (!source) return nullptr;
    auto* dataSet = static_cast<TDBXOMDataSet*>(Add());
    dataSet->SetSql(source->Sql());
    dataSet->SetCustomDataSort(source->CustomDataSort());
    return dataSet;
}

void TDBXOMDataSets::AddDBXOMDatasets(TDBXOMDataSets* source) {
    if (!source) return;
    for (int i = 0; i < source->Count(); ++i) AddDBXOMDataset(source->Items(i));
}

TDBXOMDataSet* TDBXOMDataSets::FindDataSet(TObject* query) const {
    if (!query) return nullptr;
    int64_t handle = ObjectHandle(query);
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->OwnDataSet()->Tag() == handle) return Items(i);
    return nullptr;
}

} // namespace zf

#include "framework/xom_model.h"

#include <exception>
#include <utility>
#include <vector>

#include "framework/component_xml.h"
#include "framework/compressor.h"
#include "framework/filer.h"
#include "framework/named_lock.h"
#include "framework/safe_file.h"
#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "rtl/file_stream.h"
#include "rtl/prop_value.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TModelClass)
ZF_IMPLEMENT_CLASS(TModelClasses)
ZF_PUBLISHED(TXOMModel) {
    c.Property("ResultCode", &TXOMModel::ResultCode, &TXOMModel::SetResultCode);
    c.Property("ResultText", &TXOMModel::ResultText, &TXOMModel::SetResultText);
}

// --- TModelClasses ----------------------------------------------------------------------------------------

TModelClass* TModelClasses::Items(int index) const {
    return static_cast<TModelClass*>(TXOMClass::Items(index));
}

TModelClass* TModelClasses::FindClass(TXOMClass* list) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->RegisteredList() == list) return Items(i);
    return nullptr;
}

void TModelClasses::ClearAll() {
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->RegisteredList()->Clear();
}

void TModelClasses::ResetAll(bool clearFirst) {
    if (clearFirst) ClearAll();
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->RegisteredList()->AfterConstruction();
}

void TModelClasses::SetDestroying(bool value) {
    for (int i = 0; i < Count(); ++i)
        Items(i)->RegisteredList()->SetDestroying(value);
}

// --- TXOMModel: life cycle --------------------------------------------------------------------------------

TXOMModel::TXOMModel(TComponent* owner) : TOMModel(owner) {
    FRegisteredClasses = Create<TModelClasses>(TModelClass::StaticClass(), nullptr, "modelclasses");
}

TXOMModel::~TXOMModel() {
    // The entries go, not the lists they name.
    FreeAndNil(FRegisteredClasses);
}

void TXOMModel::AfterConstruction() {
    if (!FConstructed) {
        FConstructed = true;
        TOMModel::AfterConstruction();
    }
    // Here rather than in the constructor, so that the most derived class registers.
    PropertyRegistry()->RegisterClass(this, false);
}

void TXOMModel::BeforeDestruction() {
    TOMModel::BeforeDestruction();
    NotifyClasses(11, true);
    FDestroying = true;
}

// --- the registry of lists --------------------------------------------------------------------------------

TModelClass* TXOMModel::RegisterClass(TXOMClass* list) {
    if (!FRegisteredClasses) return nullptr;
    TXOMListLock lock(FRegisteredClasses);
    // Once per list: a list that registered again (its set-up run anew) keeps its entry.
    if (TModelClass* entry = FRegisteredClasses->FindClass(list)) return entry;
    auto* entry = static_cast<TModelClass*>(FRegisteredClasses->Add());
    entry->SetRegisteredList(list);
    return entry;
}

void TXOMModel::UnregisterClass(TXOMClass* list) {
    if (FDestroying || !FRegisteredClasses) return;
    TXOMListLock lock(FRegisteredClasses);
    if (TModelClass* entry = FRegisteredClasses->FindClass(list)) {
        if (list && list->ModelEntry() == entry) list->SetModelEntry(nullptr);
        entry->Free();
    }
}

void TXOMModel::NotifyClasses(int kind, bool flag) {
    TXOMListLock lock(FRegisteredClasses);
    for (int i = 0; i < FRegisteredClasses->Count(); ++i) {
        TXOMClass* list = FRegisteredClasses->Items(i)->RegisteredList();
        try {
            list->NotifyPropEvent(nullptr, this, flag, kind, nullptr, list);
        } catch (const std::exception&) {
            // One list's failure must not keep the others from hearing of it.
        }
    }
}

TXOMClass* TXOMModel::FindRegisteredClass(const std::string& name) {
    for (int i = 0; i < FRegisteredClasses->Count(); ++i) {
        TXOMClass* list = FRegisteredClasses->Items(i)->RegisteredList();
        if (SameText(list->Name(), name)) return list;
    }
    return nullptr;
}

void TXOMModel::BroadcastModelEvent(const TXOMModelEvent& event) {
    TXOMListLock lock(FRegisteredClasses);
    for (int i = 0; i < FRegisteredClasses->Count(); ++i)
        FRegisteredClasses->Items(i)->RegisteredList()->HandleModelEvent(event);
}

void TXOMModel::BroadcastModelEvent2(const TXOMModelEvent& event) {
    TXOMListLock lock(FRegisteredClasses);
    for (int i = 0; i < FRegisteredClasses->Count(); ++i) {
        try {
            FRegisteredClasses->Items(i)->RegisteredList()->HandleModelEvent2(event);
        } catch (const std::exception&) {
            // Dropped: the next list still gets the event.
        }
    }
}

TOMProp* TXOMModel::AddPropDefinition(const std::string& name, TPropDataType dataType) {
    TOMProp* prop = PropEngine()->DefineProp(this, name, true, dataType);
    if (prop && prop->IsBaseProperty()) prop->BaseDefinition(); // so that the engine caches it
    return prop;
}

// --- content ----------------------------------------------------------------------------------------------

void TXOMModel::Clear() {
    FRegisteredClasses->ClearAll();
}

void TXOMModel::Reset() {
    Clear();
    SetModified(false);
    AfterConstruction();
}

void TXOMModel::Assign(TPersistent* source) {
    auto* model = dynamic_cast<TXOMModel*>(source);
    if (!model) return;
    auto stream = MakeOwned<TModelStream>();
    model->ToStream(stream.get(), false);
    stream->SetPosition(0);
    FromStream(stream.get(), false);
}

// --- streams and files ------------------------------------------------------------------------------------

void TXOMModel::ToStream(TStream* stream, bool compressed) {
    TOMModel::ToStream(stream);
    if (!compressed) return;
    auto zipped = MakeOwned<TModelStream>();
    auto compressor = MakeOwned<TCompressor>();
    compressor->Compress(stream, zipped.get());
    stream->SetSize(0);
    stream->SetPosition(0);
    stream->CopyFrom(zipped.get(), 0);
}

void TXOMModel::FromStream(TStream* stream, bool compressed) {
    if (!compressed) {
        FromStream(stream);
        return;
    }
    stream->SetPosition(0);
    auto inflated = MakeOwned<TModelStream>();
    auto compressor = MakeOwned<TCompressor>();
    compressor->Decompress(stream, inflated.get());
    FromStream(inflated.get());
}

void TXOMModel::SaveToXMLStream(TStream* stream) {
    auto binary = MakeOwned<TModelStream>();
    ToStream(binary.get(), false);
    binary->SetPosition(0);
    ObjectBinaryToXML(binary.get(), stream);
}

void TXOMModel::LoadFromXMLStream(TStream* stream) {
    // Converted whole first: a text that does not convert reaches no list.
    auto binary = MakeOwned<TModelStream>();
    ObjectXMLToBinary(stream, binary.get());
    FromStream(binary.get(), false);
}

void TXOMModel::LoadFromXML(const std::string& text) {
    auto stream = MakeOwned<TStringStream>(text);
    LoadFromXMLStream(stream.get());
}

void CheckModelStream(TStream* stream, const std::string& rootClassName) {
    stream->SetPosition(0);
    TReader reader(stream);
    reader.ReadSignature();
    TComponentHeader header = reader.ReadComponentHeader();
    if (!rootClassName.empty() && !SameText(header.ClassName, rootClassName)) throw EReadError("Not a " + rootClassName + ": " + header.ClassName);
    while (!reader.EndOfList()) {
        reader.ReadStr();
        reader.SkipValue();
    }
    reader.ReadListEnd();
    if (!reader.EndOfList()) throw EReadError("A " + rootClassName + " stream holds no components");
    stream->SetPosition(0);
}

void TXOMModel::Load(const std::string& fileName, bool compressed) {
    if (!WideFileExists(fileName)) return;
    TXOMModelLock lock(this);
    auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    // Read whole first: the component reader takes a few bytes at a time.
    auto content = MakeOwned<TModelStream>();
    content->LoadFromStream(file.get());
    // Reads with the given compression, else with the other; answers the one that read, or passes the first
    // error on.
    auto readEither = [&](TXOMModel* model) {
        try {
            model->FromStream(content.get(), compressed);
            return compressed;
        } catch (...) {
            std::exception_ptr first = std::current_exception();
            try {
                model->FromStream(content.get(), !compressed);
                return !compressed;
            } catch (...) {
                std::rethrow_exception(first);
            }
        }
    };
    // The file is tried on a fresh model of this class first: one that reads neither way leaves this model as
    // it was, as a half-read model must never be saved over good data.
    bool readAs = compressed;
    Owned<TObject> trial;
    try {
        trial.reset(CreateInstance(ClassType(), nullptr));
    } catch (const Exception&) {
    }
    if (auto* model = dynamic_cast<TXOMModel*>(trial.get())) {
        readAs = readEither(model);
        trial.reset();
        FromStream(content.get(), readAs);
    } else {
        // A class that cannot be made on its own is read in place from a copy of its own state, which is
        // read back when the file reads neither way.
        // The stream leaves out values at their default, so the plain properties are kept aside too.
        auto before = MakeOwned<TModelStream>();
        ToStream(before.get(), false);
        std::vector<std::pair<PPropInfo, Variant>> values;
        for (PPropInfo prop : GetPropList(ClassType()))
            if (prop->Kind != tkClass && prop->Kind != tkMethod && prop->Writable())
                values.emplace_back(prop, GetPropValue(this, prop, false));
        const bool wasModified = Modified();
        try {
            readEither(this);
        } catch (...) {
            before->SetPosition(0);
            FromStream(before.get(), false);
            for (const auto& [prop, value] : values) {
                try {
                    SetPropValue(this, prop, value);
                } catch (const std::exception&) {
                    // the reading's error is the one to report
                }
            }
            SetModified(wasModified);
            throw;
        }
    }
    SetModified(false);
}

void TXOMModel::Save(const std::string& fileName, bool compressed) {
    TXOMModelLock lock(this);
    SafeReplaceFile(fileName, [&](TStream* file) {
        // Made whole in memory first: the component writer puts out a few bytes at a time.
        auto content = MakeOwned<TModelStream>();
        ToStream(content.get(), compressed);
        file->CopyFrom(content.get(), 0);
    });
    SetModified(false);
}

void TXOMModel::LockModel() {
    std::call_once(FLockMade, [this] { FLock.reset(Create<TxomCriticalSection>(ClassName() + ".Lock")); });
    FLock->Acquire();
}

void TXOMModel::UnLockModel() {
    if (FLock) FLock->Release();
}

} // namespace zf

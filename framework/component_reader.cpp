// Reading component records into objects: property paths, value conversion, collections, defined
// properties and the "Error reading" error that a forgiving reader may drop.
#include "framework/filer.h"
#include "framework/global_components.h"
#include "framework/integer_consts.h"
#include "framework/xom_class.h"
#include "rtl/class_cast.h"
#include "rtl/collection.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

namespace {

[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid value for property");
}

// The range of an integer property's type, so that a value that does not fit is refused, not cut.
bool FitsOrdType(int64_t v, TOrdType type) {
    switch (type) {
    case otSByte:
        return v >= INT8_MIN && v <= INT8_MAX;
    case otUByte:
        return v >= 0 && v <= UINT8_MAX;
    case otSWord:
        return v >= INT16_MIN && v <= INT16_MAX;
    case otUWord:
        return v >= 0 && v <= UINT16_MAX;
    case otSLong:
        return v >= INT32_MIN && v <= INT32_MAX;
    case otULong:
        return v >= 0 && v <= UINT32_MAX;
    default:
        return true;
    }
}

// A component of a class named in the stream; anything else is freed again and refused.
TComponent* NewComponent(const std::string& className, TComponent* owner) {
    TObject* obj = CreateInstance(FindClass(className), owner);
    if (auto* component = ClassCast<TComponent>(obj)) return component;
    obj->Free();
    throw EInvalidCast("Invalid type cast");
}

} // namespace

TComponent* ReadComponent(TStream* stream, TComponent* instance) {
    TReader reader(stream);
    return reader.ReadRootComponent(instance);
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    ReadSignature();
    TComponentHeader header = ReadComponentHeader();
    const std::string& name = header.ObjectName;

    Owned<TComponent> created;
    TComponent* result = root;
    if (!result) {
        created.reset(NewComponent(header.ClassName, nullptr));
        result = created.get();
    }
    FRoot = result;
    FLoaded.clear();
    try {
        result->SetLoading(true);
        // The stream's class name is not checked against an existing instance.
        std::string unique = name;
        for (int i = 1; !name.empty() && FindGlobalComponent(unique); ++i)
            unique = name + "_" + std::to_string(i);
        result->SetName(unique);
        FLoaded.push_back(result);
        ReadComponentRecord(result);
        for (TComponent* c : FLoaded) {
            c->Loaded();
            c->SetLoading(false);
        }
        FLoaded.clear();
    } catch (...) {
        for (TComponent* c : FLoaded)
            c->SetLoading(false);
        FLoaded.clear();
        if (!created) result->SetLoading(false);
        throw;
    }
    return created ? created.release() : result;
}

void TReader::ReadComponentRecord(TComponent* component) {
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    while (!EndOfList())
        ReadChildComponent(FRoot);
    ReadListEnd();
}

void TReader::ReadChildComponent(TComponent* owner) {
    TNestingGuard guard(FNesting);
    TComponentHeader header = ReadComponentHeader();
    TComponent* child = NewComponent(header.ClassName, owner);
    child->SetLoading(true);
    FLoaded.push_back(child); // owned by owner from here on, so an error leaves no leak
    child->SetName(header.ObjectName);
    ReadComponentRecord(child);
}

TComponent* TReader::FindReference(const std::string& path) {
    TComponent* current = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!current) {
            // The first name is the root, a component the root owns, or a global component.
            if (FRoot && SameText(FRoot->Name(), part))
                current = FRoot;
            else if (TComponent* owned = FRoot ? FRoot->FindComponent(part) : nullptr)
                current = owned;
            else
                current = FindGlobalComponent(part);
        } else
            current = current->FindComponent(part);
        if (!current) return nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return current;
}

void TReader::PropertyError() {
    SkipValue();
    throw EReadError("Unknown property: \"" + FPropName + "\"");
}

void TReader::ReadProperty(TPersistent* instance) {
    std::string path;
    int64_t valueStart = -1;
    try {
        path = ReadStr();
        valueStart = Position();
        FCanHandleExcepts = true;
        try {
            TPersistent* obj = instance;
            size_t start = 0;
            for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
                FPropName = path.substr(start, dot - start);
                PPropInfo prop = GetPropInfo(obj, FPropName);
                if (!prop) PropertyError();
                auto* next =
                    ClassCast<TPersistent>(prop->Kind == tkClass ? prop->GetObject(obj) : nullptr);
                if (!next) {
                    SkipValue();
                    throw EReadError("Invalid property path");
                }
                obj = next;
            }
            FPropName = path.substr(start);
            if (PPropInfo prop = GetPropInfo(obj, FPropName)) {
                ReadPropValue(obj, prop);
            } else {
                FCanHandleExcepts =
                    false; // errors of a plain defined property's read routine are never forgiven
                CallDefineProperties(obj, this);
                FCanHandleExcepts = true;
                if (!FPropName.empty()) PropertyError();
            }
        } catch (const Exception& e) {
            auto* component = ClassCast<TComponent>(instance);
            std::string name = component ? component->Name() : "";
            if (name.empty()) name = instance->ClassName();
            throw EReadError("Error reading " + name + "." + path + ": " + e.Message());
        }
    } catch (const Exception& e) {
        if (valueStart < 0 || !FCanHandleExcepts || !Error(e.Message())) throw;
        // Go on at the next record, whatever part of the value the failed conversion had taken; a stream
        // that cannot go back cannot be read on.
        FPeeked = -1;
        if (FStream->Seek(valueStart, soBeginning) != valueStart) throw;
        SkipValue();
    }
}

void TReader::ReadPropValue(TPersistent* instance, PPropInfo prop) {
    if (!prop->Writable()) throw EReadError("Property is read-only");
    switch (prop->Kind) {
    case tkInteger: {
        int64_t value;
        if (NextValue() == vaIdent) {
            std::string ident = ReadIdent();
            TIdentToInt toInt = FindIdentToInt(prop->TypeName);
            if (!(toInt && toInt(ident, value)) && !GlobalIdentToInt(ident, value)) InvalidValue();
        } else {
            value = ReadInt64();
        }
        if (!FitsOrdType(value, prop->OrdType)) InvalidValue();
        prop->SetOrd(instance, value);
        break;
    }
    case tkBool:
        prop->SetOrd(instance, ReadBoolean() ? 1 : 0);
        break;
    case tkChar:
        prop->SetOrd(instance, static_cast<uint8_t>(ReadChar()));
        break;
    case tkWChar:
    case tkUChar:
        prop->SetOrd(instance, ReadWideChar());
        break;
    case tkEnumeration: {
        int value = GetEnumValue(*prop->EnumType, ReadIdent());
        if (value < 0) InvalidValue();
        prop->SetOrd(instance, value);
        break;
    }
    case tkFloat:
        prop->SetFloat(instance, ReadFloat());
        break;
    case tkSet:
        CheckValue(vaSet);
        prop->SetOrd(instance, static_cast<int64_t>(ReadSetBody(*prop->EnumType)));
        break;
    case tkMethod:
        if (NextValue() == vaNil) {
            ReadValue();
            prop->SetMethod(instance, std::any());
        } else {
            // Handlers have no names to be found by, so a named handler is passed over, as one that the
            // root does not publish.
            ReadIdent();
        }
        break;
    case tkSString:
    case tkLString:
    case tkAString:
    case tkWString:
    case tkUString:
        prop->SetStr(instance, ReadString());
        break;
    case tkVariant: {
        Variant value;
        ReadVariant(value);
        prop->SetVariant(instance, value);
        break;
    }
    case tkClass:
        switch (NextValue()) {
        case vaNil:
            ReadValue();
            prop->SetObject(instance, nullptr);
            break;
        case vaCollection: {
            ReadValue();
            auto* collection = ClassCast<TCollection>(prop->GetObject(instance));
            if (!collection) InvalidValue();
            ReadCollection(collection);
            break;
        }
        default: {
            TComponent* component = FindReference(ReadIdent());
            if (!component) InvalidValue();
            prop->SetObject(instance, component);
            break;
        }
        }
        break;
    case tkInt64:
    case tkQWord:
        prop->SetOrd(instance, ReadInt64());
        break;
    default:
        throw EReadError("Unknown property type " + std::to_string(static_cast<int>(prop->Kind)));
    }
}

void TReader::ReadCollection(TCollection* collection) {
    TNestingGuard guard(FNesting);
    // A list of the object model is filled under its own lock, so that a thread walking it under that lock
    // never sees it half cleared or half filled; its items come without its count limit, as copies do.
    auto* list = dynamic_cast<TXOMClass*>(collection);
    TXOMListLock lock(list);
    collection->BeginUpdate();
    try {
        // An empty collection value leaves the collection as it was.
        if (!EndOfList()) collection->Clear();
        while (!EndOfList()) {
            if (NextValue() != vaList) ReadInteger(); // an item's order value
            ReadListBegin();
            TCollectionItem* item = list ? list->AddUnchecked() : collection->Add();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
    if (!readData || !SameText(name, FPropName)) return;
    readData(this);
    FPropName.clear();
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&,
                                   bool) {
    if (!readData || !SameText(name, FPropName)) return;
    if (NextValue() != vaBinary) {
        SkipValue();
        FCanHandleExcepts = true;
        InvalidValue();
    }
    Owned<TMemoryStream> data = MakeOwned<TMemoryStream>();
    ReadBinary(data.get());
    data->SetPosition(0);
    FCanHandleExcepts = true;
    readData(data.get());
    FPropName.clear();
}

} // namespace zf

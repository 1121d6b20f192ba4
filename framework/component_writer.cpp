// Writing objects as component records: which published properties are written and how.
#include <cmath>

#include "framework/filer.h"
#include "framework/integer_consts.h"
#include "rtl/class_cast.h"
#include "rtl/collection.h"
#include "rtl/memory_stream.h"
#include "rtl/variant.h"

namespace zf {

void WriteComponent(TStream* stream, TComponent* root) {
    TWriter writer(stream);
    writer.WriteRootComponent(root);
}

// FRoot has to be set before the first property goes out: references are named relative to it, and
// it is passed to GetChildren at every level.
void TWriter::WriteRootComponent(TComponent* root) {
    FRoot = root;
    WriteSignature();
    WriteComponent(root);
}

// A record is the class name, the object name, the properties up to an end marker, then one full
// record per child up to a second end marker. Both markers are needed even for an object without
// properties or children.
void TWriter::WriteComponent(TComponent* component) {
    // No prefix byte: this program writes neither inherited nor inline components nor child positions.
    WriteStr(component->ClassName());
    WriteStr(component->Name());
    WriteProperties(component);
    WriteListEnd();
    component->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
    WriteListEnd();
}

// Published properties come first, then what the instance adds through DefineProperty and
// DefineBinaryProperty. Both go through WritePropName, so the current path prefix applies to them
// alike.
void TWriter::WriteProperties(TPersistent* instance) {
    for (PPropInfo prop : GetPropList(instance->ClassType()))
        if (IsStoredProp(instance, prop)) WriteProperty(instance, prop);
    CallDefineProperties(instance, this);
}

void TWriter::WritePropName(const std::string& name) {
    WriteStr(FPropPath + name);
}

namespace {

// Sets the property path prefix for a scope and restores it at the end.
class TPathScope {
public:
    // The new prefix arrives as a finished value, so it may be built from the old path: the move
    // into FSaved happens only afterwards.
    TPathScope(std::string& path, std::string scoped) : FPath(path), FSaved(std::move(path)) {
        FPath = std::move(scoped);
    }
    ~TPathScope() { FPath = std::move(FSaved); }
    TPathScope(const TPathScope&) = delete;
    TPathScope& operator=(const TPathScope&) = delete;

private:
    std::string& FPath;
    std::string FSaved;
};

bool IsSubComponent(TObject* obj) {
    auto* c = ClassCast<TComponent>(obj);
    return c && c->ComponentStyle().Contains(csSubComponent);
}

} // namespace

void TWriter::WriteProperty(TPersistent* instance, PPropInfo prop) {
    if (!prop->GetOrd && !prop->GetFloat && !prop->GetStr && !prop->GetObject && !prop->GetVariant &&
        !prop->GetMethod)
        return;
    // A property without a setter is left out unless it holds a subcomponent, because there the
    // properties inside it can be written instead of an assignment.
    if (!prop->Writable() && !(prop->Kind == tkClass && IsSubComponent(prop->GetObject(instance)))) return;

    switch (prop->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkWChar:
    case tkBool:
    case tkInt64:
    case tkQWord:
    case tkUChar: {
        int64_t value = prop->GetOrd(instance);
        // A value equal to the declared default is left out. Booleans compare by truth, so a
        // stored 255 equals a default of 1. Without a declared default the value goes out even
        // when it is 0.
        if (prop->Default) {
            bool same =
                prop->Kind == tkBool ? (value != 0) == (*prop->Default != 0) : value == *prop->Default;
            if (same) return;
        }
        WritePropName(prop->Name);
        switch (prop->Kind) {
        case tkInteger: {
            std::string ident;
            TIntToIdent toIdent = FindIntToIdent(prop->TypeName);
            if (toIdent && toIdent(value, ident))
                WriteIdent(ident);
            else
                WriteInteger(value);
            break;
        }
        case tkChar:
            WriteChar(static_cast<char>(value));
            break;
        case tkWChar:
        case tkUChar:
            WriteWideChar(static_cast<char32_t>(value));
            break;
        case tkSet:
            WriteSet(static_cast<uint64_t>(value), *prop->EnumType);
            break;
        case tkEnumeration:
            WriteIdent(GetEnumName(*prop->EnumType, static_cast<int>(value)));
            break;
        case tkBool:
            WriteBoolean(value != 0);
            break;
        case tkQWord:
            WriteUInt64(static_cast<uint64_t>(value));
            break;
        default:
            WriteInteger(value);
            break;
        }
        break;
    }
    case tkFloat: {
        long double value = prop->GetFloat(instance);
        // The default is a float and is compared after widening: a double 0.1 differs from the
        // float 0.1, about 0.10000000149, and is written. NaN equals nothing, so it is written as
        // well.
        std::optional<float> def = FloatDefault(prop);
        if (def && value == static_cast<long double>(*def)) return;
        WritePropName(prop->Name);
        WriteFloat(value);
        break;
    }
    case tkSString:
    case tkLString:
    case tkAString:
    case tkWString:
    case tkUString: {
        std::string value = prop->GetStr(instance);
        if (value.empty()) return;
        WritePropName(prop->Name);
        if (prop->Kind == tkWString)
            WriteWideString(value);
        else if (prop->Kind == tkUString)
            WriteUnicodeString(value);
        else
            WriteString(value);
        break;
    }
    case tkVariant: {
        Variant value;
        prop->GetVariant(instance, value);
        if (VarIsEmpty(value)) return;
        WritePropName(prop->Name);
        WriteVariant(value);
        break;
    }
    case tkMethod:
        // Handlers are std::function values without names: none is a published method of the root, so
        // none is written.
        break;
    case tkClass: {
        TObject* obj = prop->GetObject(instance);
        if (!obj) return;
        if (auto* collection = ClassCast<TCollection>(obj)) {
            // The name needs the old prefix, so it goes out before the scope clears the path.
            WritePropName(prop->Name);
            TPathScope scope(FPropPath, ""); // item paths are relative to the item
            WriteCollection(collection);
        } else if (auto* component = ClassCast<TComponent>(obj);
                   component &&
                   !(IsSubComponent(component) && (component->Owner() == instance || !component->Owner()))) {
            // A reference: the component's name preceded by its owners' names up to the root.
            std::string name;
            // Edit1 owned by Frame1 owned by the root gives Frame1.Edit1. The walk also ends at an
            // owner without a name. The root itself, or a component without a name, gives an empty
            // text and the property is left out.
            for (TComponent* c = component; c && c != FRoot && !c->Name().empty(); c = c->Owner())
                name = name.empty() ? c->Name() : c->Name() + "." + name;
            if (name.empty()) return;
            WritePropName(prop->Name);
            WriteIdent(name);
        } else if (auto* persistent = ClassCast<TPersistent>(obj)) {
            // Reached by plain persistent objects and by subcomponents that the instance owns or
            // that have no owner. They get no record of their own, only their properties under a
            // longer path; nested scopes give paths such as A.B.C.
            TPathScope scope(FPropPath, FPropPath + prop->Name + ".");
            WriteProperties(persistent);
        }
        break;
    }
    default:
        break;
    }
}

void TWriter::WriteCollection(TCollection* collection) {
    WriteValue(vaCollection);
    for (int i = 0; i < collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(collection->Items(i));
        WriteListEnd();
    }
    WriteListEnd();
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
    // The name is out before writeData runs, so writeData has to write exactly one value, or a
    // reader would take what follows for the wrong thing.
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
    if (!hasData || !writeData) return;
    WritePropName(name);
    // The data goes through memory first, since WriteBinary needs the whole block and its size at
    // once.
    Owned<TMemoryStream> data = MakeOwned<TMemoryStream>();
    writeData(data.get());
    WriteBinary(data->Memory(), data->Size());
}

} // namespace zf

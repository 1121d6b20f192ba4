// Snapshots of data objects, lists and models in an element tree, property by property, driven by the
// property engine's definitions and the object's own defined binary properties.
#include "framework/element_tree.h"
#include "framework/prop_engine.h"
#include "framework/stream_classes.h"
#include "framework/xom_reader.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/typinfo.h"

namespace zf {

namespace {

constexpr char StreamClassName[] = "cv__StreamClass";

TStream* NoStream() {
    static TMemoryStream stream;
    return &stream;
}

bool IsStorable(const TOMProp* p) {
    const int kind = p->ClassicTypeKind();
    return kind != 0 && kind != 8 && !p->ReadOnly() && p->Stored();
}

TObject* ReferredObject(const TObject* instance, const TOMProp* p) {
    return p->Info() ? GetObjectProp(instance, p->Info()) : nullptr;
}

TcvElement* ChildFor(TcvElement* element, const std::string& name) {
    TcvElement* child = element->FindProp(name);
    return child ? child : element->AddProp(name, Unassigned());
}

void CheckClass(TcvElement* element, const TObject* target, const char* operation) {
    const Variant name = element->GetProp(StreamClassName);
    if ((VarIsNull(name) || VarIsEmpty(name) ? std::string() : VarToStr(name)) != target->ClassName())
        throw Exception(std::string("TcvElement.") + operation + " received wrong object as input");
}

} // namespace

ZF_IMPLEMENT_CLASS(TXOMReader)

TXOMReader::TXOMReader() : TFiler(NoStream()) {}

void TXOMReader::DefineProperty(const std::string& name, const TReaderProc& readData,
                                const TWriterProc& writeData, bool hasData) {
    if (hasData || FAll) FItems.push_back({name, 0, readData, writeData, {}, {}});
}

void TXOMReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                      const TStreamProc& writeData, bool hasData) {
    if (hasData || FAll) FItems.push_back({name, 1, {}, {}, readData, writeData});
}

void TcvElement::StoreProperties(TObject* object) {
    if (const TOMPropList* props = PropertyRegistry()->GetPropList(object->ClassType())) {
        for (const TOMProp* p : *props) {
            if (!IsStorable(p)) continue;
            TcvElement* child = ChildFor(this, p->PropName());
            if (p->ClassicTypeKind() != 7) {
                child->SetValue(p->GetValue(object, true));
                continue;
            }
            TObject* referred = ReferredObject(object, p);
            if (auto* model = dynamic_cast<TXOMModel*>(referred))
                child->StoreXOMModel(model);
            else if (auto* list = dynamic_cast<TXOMClass*>(referred))
                child->StoreXOMClass(list);
            else if (auto* item = dynamic_cast<TXOMObject*>(referred))
                child->StoreXOMObject(item);
            else if (auto* strings = dynamic_cast<TStrings*>(referred))
                child->SetValue(Variant(strings->Text()));
        }
    }
    auto* persistent = dynamic_cast<TPersistent*>(object);
    if (!persistent) return;
    TXOMReader reader;
    reader.Collect(persistent, false);
    for (const TXOMReaderItem& item : reader.Items()) {
        if (item.Kind != 1) continue;
        TcvElement* child = ChildFor(this, item.Name);
        child->SetIsBinary(true);
        child->BinaryValue()->Clear();
        if (item.WriteBinary) item.WriteBinary(child->BinaryValue());
    }
}

void TcvElement::RestoreProperties(TObject* object) {
    if (const TOMPropList* props = PropertyRegistry()->GetPropList(object->ClassType())) {
        for (TOMProp* p : *props) {
            if (!IsStorable(p)) continue;
            TcvElement* child = FindProp(p->PropName());
            if (!child) continue;
            if (p->ClassicTypeKind() != 7) {
                p->SetValue(nullptr, object, child->Value());
                continue;
            }
            TObject* referred = ReferredObject(object, p);
            if (auto* model = dynamic_cast<TXOMModel*>(referred))
                child->RestoreXOMModel(model);
            else if (auto* list = dynamic_cast<TXOMClass*>(referred))
                child->RestoreXOMClass(list);
            else if (auto* item = dynamic_cast<TXOMObject*>(referred))
                child->RestoreXOMObject(item);
            else if (auto* strings = dynamic_cast<TStrings*>(referred))
                strings->SetText(
                    VarIsNull(child->Value()) || VarIsEmpty(child->Value()) ? "" : VarToStr(child->Value()));
        }
    }
    auto* persistent = dynamic_cast<TPersistent*>(object);
    if (!persistent) return;
    TXOMReader reader;
    reader.Collect(persistent, true);
    for (const TXOMReaderItem& item : reader.Items()) {
        if (item.Kind != 1 || !item.ReadBinary) continue;
        TcvElement* child = FindProp(item.Name);
        if (!child || !child->IsBinary()) continue;
        child->BinaryValue()->SetPosition(0);
        item.ReadBinary(child->BinaryValue());
    }
}

void TcvElement::StoreXOMObject(TXOMObject* object) {
    if (!object) return;
    SetProp(StreamClassName, Variant(object->ClassName()));
    StoreProperties(object);
}

void TcvElement::StoreXOMClass(TXOMClass* list) {
    if (!list) return;
    SetProp(StreamClassName, Variant(list->ClassName()));
    StoreProperties(list);
    TcvElement* data = ChildFor(this, "ClassData");
    data->Elements()->Clear();
    for (int i = 0; i < list->Count(); ++i) {
        TcvElement* item = data->Elements()->Add();
        item->SetName("Item" + std::to_string(i));
        item->StoreXOMObject(list->Items(i));
    }
}

void TcvElement::StoreXOMModel(TXOMModel* model) {
    if (!model) return;
    SetProp(StreamClassName, Variant(model->ClassName()));
    StoreProperties(model);
}

void TcvElement::RestoreXOMObject(TXOMObject* object) {
    if (!object) return;
    CheckClass(this, object, "RestoreXOMObject");
    RestoreProperties(object);
}

void TcvElement::RestoreXOMClass(TXOMClass* list) {
    if (!list) return;
    CheckClass(this, list, "RestoreXOMClass");
    list->Clear();
    RestoreProperties(list);
    TcvElement* data = FindProp("ClassData");
    for (int i = 0; data && i < data->Count(); ++i)
        data->Elements()->Items(i)->RestoreXOMObject(dynamic_cast<TXOMObject*>(list->Add()));
}

void TcvElement::RestoreXOMModel(TXOMModel* model) {
    if (!model) return;
    CheckClass(this, model, "RestoreXOMModel");
    RestoreProperties(model);
}

} // namespace zf

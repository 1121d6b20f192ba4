// 3D objects and component streams: the text of an object with its stored subtree, and the reading of a
// stream into an object where every nested record becomes a child of the record that encloses it.
#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/memory_stream.h"
#include "scene3d/core/object.h"

namespace zf {

namespace {

// Reads a tree for a clone: names are cleared. A stream that cannot be read whole fails whole: the error
// goes to the caller and the objects read so far are freed, so nothing half read is pasted.
class TdxCloneReader : public TReader {
public:
    using TReader::TReader;

    void ReadTree(TdxObject* root) {
        ReadSignature();
        ReadComponentHeader();
        SetRoot(root);
        Track(root);
        try {
            ReadBody(root);
        } catch (...) {
            for (TComponent* component : FLoading) component->SetLoading(false);
            for (size_t i = FLoading.size(); i-- > 1;) FLoading[i]->Free();
            throw;
        }
        for (TComponent* component : FLoading) {
            component->Loaded();
            component->SetLoading(false);
        }
    }

private:
    void Track(TComponent* component) {
        component->SetLoading(true);
        FLoading.push_back(component);
    }

    void ReadBody(TComponent* component) {
        while (!EndOfList()) ReadProperty(component);
        ReadListEnd();
        while (!EndOfList()) {
            TNestingGuard guard(FDepth);
            const TComponentHeader header = ReadComponentHeader();
            TObject* made = CreateInstance(FindClass(header.ClassName), Root());
            auto* child = dynamic_cast<TdxObject*>(made);
            if (!child) {
                made->Free();
                throw EReadError("Not a 3D object: " + header.ClassName);
            }
            // The root owns it from here on, so an error further on leaves no leak.
            Track(child);
            child->SetParentComponent(component);
            ReadBody(child);
        }
        ReadListEnd();
    }

    int FDepth = 0;
    std::vector<TComponent*> FLoading;
};

} // namespace

void TdxObject::SaveToStream(TStream* Stream) {
    const std::string name = Name();
    ChangeName("");
    auto binary = MakeOwned<TMemoryStream>();
    try {
        WriteComponent(binary.get(), this);
    } catch (...) {
        ChangeName(name);
        throw;
    }
    ChangeName(name);
    binary->SetPosition(0);
    ComponentBinaryToText(binary.get(), Stream);
}

void TdxObject::LoadCloneFromBinStream(TStream* Stream) {
    TdxCloneReader reader(Stream);
    reader.ReadTree(this);
}

} // namespace zf

// Scene objects and component streams: writing, reading a tree (every child record becomes a child of
// the object whose record encloses it), cloning, and the kit's creation of objects from streams.
#include "vector/scene/object_streaming.h"

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/class_cast.h"
#include "rtl/memory_stream.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"

namespace zf {

namespace {

// Skips unknown or unreadable properties; optionally clears the names of the components it reads.
class TvxObjectReader : public TReader {
public:
    TvxObjectReader(TStream* stream, bool clearNames, bool skipUnknown = false)
        : TReader(stream), FClearNames(clearNames), FSkipUnknown(skipUnknown) {}

    // The root is supplied by the caller and only filled here; every other component is created on
    // the way. The order is fixed: signature, root header, then the root's record, with Loaded
    // held back until the whole tree exists.
    void ReadInto(TComponent* root) {
        ReadSignature();
        TComponentHeader header = ReadComponentHeader();
        SetRoot(root);
        root->SetLoading(true);
        FLoaded.push_back(root);
        try {
            if (!FClearNames) root->SetName(header.ObjectName);
            ReadRecord(root);
        } catch (...) {
            // Only the loading flags are undone. Nothing is freed, because the components read so
            // far are owned by the root and the root is the caller's to dispose of.
            for (TComponent* c : FLoaded) c->SetLoading(false);
            throw;
        }
        // Parents come before their children: for a root A holding B and D, with C inside B, the
        // order is A, B, C, D.
        for (TComponent* c : FLoaded) {
            c->Loaded();
            c->SetLoading(false);
        }
    }

protected:
    // Returning true reports the error as handled, so reading goes on after the property that
    // failed.
    bool Error(const std::string&) override { return true; }

private:
    // A record's body is two lists, each closed by its own end marker: properties first, then
    // child records. Both markers must be consumed, or the enclosing record would take the
    // leftover one for its own end.
    void ReadRecord(TComponent* component) {
        while (!EndOfList()) ReadProperty(component);
        ReadListEnd();
        while (!EndOfList()) ReadChild(component);
        ReadListEnd();
    }

    void ReadChild(TComponent* parent) {
        // Counts the depth of nested records for as long as this call runs; SkipRecord uses the
        // same counter, so skipped levels add to it too.
        TNestingGuard guard(FDepth);
        TComponentHeader header = ReadComponentHeader();
        // A style part of a class this program does not link is passed over with its subtree.
        if (FSkipUnknown && !GetClass(header.ClassName)) {
            SkipRecord();
            return;
        }
        // Owner and parent differ: the root owns every component of the tree, however deep, while
        // the enclosing record's component becomes the parent below.
        TObject* obj = CreateInstance(FindClass(header.ClassName), Root());
        auto* component = ClassCast<TComponent>(obj);
        if (!component) {
            obj->Free();
            throw EInvalidCast("Invalid type cast");
        }
        // Owned by the root from here on, so an error further on leaves no leak.
        component->SetLoading(true);
        FLoaded.push_back(component);
        if (!FClearNames) component->SetName(header.ObjectName);
        // Attached before its own properties and children are read. A component that is not a
        // TvxObject gets no parent and is merely owned by the root.
        if (auto* child = ClassCast<TvxObject>(component)) child->SetParentComponent(parent);
        ReadRecord(component);
    }

    // Expects the record's header to be consumed already. It walks the same two lists as
    // ReadRecord without creating anything, which leaves the stream at the next sibling.
    void SkipRecord() {
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
        while (!EndOfList()) {
            TNestingGuard guard(FDepth);
            ReadComponentHeader();
            SkipRecord();
        }
        ReadListEnd();
    }

    bool FClearNames;
    bool FSkipUnknown;
    int FDepth = 0;
    std::vector<TComponent*> FLoaded;
};

Owned<TMemoryStream> TextToBinary(TStream* S) {
    auto binary = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(S, binary.get());
    // Writing left the position at the end; the readers start from the signature.
    binary->SetPosition(0);
    return binary;
}

// The class named by the stream's root record, when it is a registered scene object class.
TClass StreamedObjectClass(TStream* S) {
    // Moves S past the signature and the root header, so callers must set the position back before
    // reading the object itself.
    TReader reader(S);
    reader.ReadSignature();
    TClass cls = GetClass(reader.ReadComponentHeader().ClassName);
    return cls && cls->InheritsFrom(TvxObject::StaticClass()) ? cls : nullptr;
}

} // namespace

// --- TvxObject ---

void TvxObject::SaveToBinStream(TStream* S) {
    TWriter writer(S);
    writer.WriteRootComponent(this);
}

void TvxObject::LoadFromBinStream(TStream* S) {
    TvxObjectReader reader(S, false);
    reader.ReadInto(this);
}

void TvxObject::LoadCloneFromBinStream(TStream* S) {
    TvxObjectReader reader(S, true);
    reader.ReadInto(this);
}

void TvxObject::SaveToStream(TStream* S) {
    auto binary = MakeOwned<TMemoryStream>();
    SaveToBinStream(binary.get());
    binary->SetPosition(0);
    ComponentBinaryToText(binary.get(), S);
}

void TvxObject::LoadFromStream(TStream* S) {
    auto binary = TextToBinary(S);
    LoadFromBinStream(binary.get());
}

TvxObject* TvxObject::Clone(TComponent* AOwner) {
    auto binary = MakeOwned<TMemoryStream>();
    std::string name = Name();
    // The name is blank only while the record is written; both the failing and the normal path put
    // it back.
    SetName("");
    try {
        SaveToBinStream(binary.get());
    } catch (...) {
        SetName(name);
        throw;
    }
    SetName(name);
    binary->SetPosition(0);

    auto* copy = static_cast<TvxObject*>(CreateInstance(ClassType(), AOwner));
    // The copy is in design mode only while it is read, unless it already was; the flag is reset
    // on failure as well, before the copy is freed.
    bool wasDesigning = copy->IsDesigning();
    if (!wasDesigning) copy->SetDesigning(true, false);
    try {
        TvxObjectReader reader(binary.get(), true);
        reader.ReadInto(copy);
    } catch (...) {
        if (!wasDesigning) copy->SetDesigning(false, false);
        copy->Free();
        throw;
    }
    if (!wasDesigning) copy->SetDesigning(false, false);
    return copy;
}

void TvxObject::CloneChildFromStream(TStream* S) {
    // The source is owned by this object, so it goes when this one does.
    TvxObject* source = CreateObjectFromStream(this, S);
    // Checked before DeleteChildren, so a stream that can't be read or holds no children leaves
    // the present ones in place.
    if (!source || source->ChildrenCount() == 0) return;
    DeleteChildren();
    // SetParent takes the child out of the source, so index 0 is always the next one: with three
    // children the count goes 3, 2, 1, 0. The moved children are still owned by the source, which
    // therefore must not be freed here.
    while (source->ChildrenCount() > 0) {
        TvxObject* child = source->Children(0);
        if (child->IsVisual()) child->Visual()->SetLocked(true);
        // GetChildren passes over children that aren't stored, so the cloned ones are not written
        // with this object.
        child->SetStored(false);
        child->SetParent(this);
    }
    if (source->IsVisual() && FVisual) {
        // The moved children were laid out for the source's size, so that is recorded as the last
        // size before realigning.
        FVisual->FLastWidth = source->Visual()->Width();
        FVisual->FLastHeight = source->Visual()->Height();
        FVisual->Realign();
    }
}

void TvxObject::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TComponent::GetChildren(Proc, Root);
    TClass content = VxKitClasses().Content;
    // A content object reports no scene children itself, since its parent has already reported
    // them; otherwise they would be written twice.
    if (content && InheritsFrom(content)) return;
    for (TvxObject* child : FChildren) {
        // A control's content writes its children as the control's own.
        if (content && child->InheritsFrom(content))
            for (TvxObject* inner : child->FChildren)
                if (inner->Stored()) Proc(inner);
        if (child->Stored()) Proc(child);
    }
}

// The counterpart of GetChildren: an object inside a content, or one of the other inner containers
// tested here, names the control around it as its parent, not the container.
TComponent* TvxObject::GetParentComponent() const {
    if (!FParent) return FScene ? FScene->GetComponent() : nullptr;
    const TvxKitClasses& kit = VxKitClasses();
    // Kit classes may be unset, and a null class or object simply doesn't match.
    auto is = [](const TObject* obj, TClass cls) { return obj && cls && obj->InheritsFrom(cls); };
    if (is(FParent, kit.Content) || is(FParent, kit.ComboListBox) ||
        (is(FParent, kit.Popup) && is(FParent->Parent(), kit.PopupItem)))
        return FParent->Parent();
    return FParent;
}

void TvxObject::SetParentComponent(TComponent* Value) {
    // Leaves the old parent first; a Value that is neither a scene object nor a scene adds it
    // nowhere.
    if (FParent) FParent->RemoveObject(this);
    if (auto* obj = ClassCast<TvxObject>(Value))
        obj->AddObject(this);
    else if (auto* scene = dynamic_cast<IvxScene*>(Value))
        scene->AddObject(this);
}

// --- the kit's object streaming ---

namespace {

// A new instance of cls read from S; one that fails to read is freed (and so leaves its owner), since the
// caller gets nothing it could free.
TvxObject* ReadNewObject(TClass cls, TComponent* AOwner, TStream* S) {
    auto* obj = static_cast<TvxObject*>(CreateInstance(cls, AOwner));
    try {
        obj->LoadCloneFromBinStream(S);
    } catch (...) {
        obj->Free();
        throw;
    }
    return obj;
}

} // namespace

TvxObject* CreateObjectFromStream(TComponent* AOwner, TStream* S) {
    try {
        auto binary = TextToBinary(S);
        TClass cls = StreamedObjectClass(binary.get());
        if (!cls) return nullptr;
        binary->SetPosition(0);
        return ReadNewObject(cls, AOwner, binary.get());
    } catch (const Exception&) {
        return nullptr;
    }
}

TvxObject* CreateObjectFromBinStream(TComponent* AOwner, TStream* S) {
    try {
        // S need not begin at the object, so the position to return to is the one found on entry,
        // not 0.
        int64_t start = S->Position();
        TClass cls = StreamedObjectClass(S);
        if (!cls) return nullptr;
        S->SetPosition(start);
        return ReadNewObject(cls, AOwner, S);
    } catch (const Exception&) {
        return nullptr;
    }
}

TvxObject* CreateStyleFromBinStream(TComponent* AOwner, TStream* S) {
    try {
        int64_t start = S->Position();
        TClass cls = StreamedObjectClass(S);
        if (!cls) return nullptr;
        S->SetPosition(start);
        auto* obj = static_cast<TvxObject*>(CreateInstance(cls, AOwner));
        try {
            // Reads with skipUnknown set, which LoadCloneFromBinStream doesn't do. Only parts
            // below the root may be unknown; an unregistered root class has already returned null.
            TvxObjectReader reader(S, true, true);
            reader.ReadInto(obj);
        } catch (...) {
            obj->Free();
            throw;
        }
        return obj;
    } catch (const Exception&) {
        return nullptr;
    }
}

TvxObject* LoadObjectFromStream(TvxObject* AObject, TStream* S) {
    if (!AObject) return nullptr;
    try {
        auto binary = TextToBinary(S);
        AObject->LoadCloneFromBinStream(binary.get());
        return AObject;
    } catch (const Exception&) {
        // AObject is not freed on failure. It stays with the caller and may be partly filled.
        return nullptr;
    }
}

} // namespace zf

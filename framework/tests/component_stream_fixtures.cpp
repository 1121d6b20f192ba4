/*
 * Publishes the properties of the classes the component stream tests save and load, and turns
 * stream contents into byte strings and back. Each property table gives names, accessors and
 * defaults, and these decide what a saved stream holds. Sub-objects are created together with
 * their owner, and assigning to one copies values into it instead of replacing the pointer.
 * SaveBinary yields the bytes of a component and StreamOf turns bytes into a stream ready for
 * reading, so the two together make a round trip.
 */
#include "component_stream_fixtures.h"

#include "framework/filer.h"

namespace zf {

ZF_PUBLISHED(TStreamTestItem) {
    c.Property("Caption", &TStreamTestItem::Caption, &TStreamTestItem::Caption);
    c.Property("Value", &TStreamTestItem::Value, &TStreamTestItem::Value).Default(0);
}

ZF_PUBLISHED(TStreamTestSub) {
    c.Property("Width", &TStreamTestSub::Width, &TStreamTestSub::Width).Default(0);
    c.Property("Ratio", &TStreamTestSub::Ratio, &TStreamTestSub::Ratio).Default(0.0);
}

void TStreamTestSub::Assign(TPersistent* source) {
    if (auto* s = dynamic_cast<TStreamTestSub*>(source)) {
        Width = s->Width;
        Ratio = s->Ratio;
        return;
    }
    // A source of another class, or null, fails the cast and is left to the base class; nothing
    // has been copied by then.
    TPersistent::Assign(source);
}

ZF_PUBLISHED(TStreamTestRoot) {
    using T = TStreamTestRoot;
    c.Property("Count", &T::Count, &T::Count).Default(0);
    c.Property("Big", &T::Big, &T::Big).Default(0);
    c.Property("Ratio", &T::Ratio, &T::Ratio);
    c.Property("Scale", &T::Scale, &T::Scale).Default(1.0f);
    c.Property("Precise", &T::Precise, &T::Precise).Default(0.0);
    c.Property("Color", &T::Color, &T::Color).Default(0).TypeName("TStreamColor");
    c.Property("Align", &T::Align, &T::Align).Default(saLeft);
    c.Property("Style", &T::Style, &T::Style).Default(TStreamStyles{});
    c.Property("Enabled", &T::Enabled, &T::Enabled).Default(true);
    c.Property("Letter", &T::Letter, &T::Letter).Default('a');
    c.Property("Caption", &T::Caption, &T::Caption);
    c.Property("Title", &T::Title, &T::Title).Kind(tkWString);
    c.Property("Data", &T::Data, &T::Data);
    c.Property("Link", &T::Link, &T::Link);
    c.Property("Sub", &T::Sub, &T::SetSub);
    c.Property("Items", &T::Items, &T::SetItems);
}

TStreamTestRoot::TStreamTestRoot(TComponent* owner)
    : TComponent(owner), FSub(Create<TStreamTestSub>()),
      FItems(Create<TCollection>(TStreamTestItem::StaticClass())) {}

// The sub-object and the collection have no owning component, so they are released here, while the
// base part still exists.
TStreamTestRoot::~TStreamTestRoot() {
    FItems->Free();
    FSub->Free();
}

TStreamTestItem* TStreamTestRoot::AddItem(const std::string& caption, int value) {
    // The cast holds because the constructor gave the collection TStreamTestItem as its item
    // class.
    auto* item = static_cast<TStreamTestItem*>(FItems->Add());
    item->Caption = caption;
    item->Value = value;
    return item;
}

void TStreamTestRoot::Loaded() {
    ++LoadedCalls;
    // The state is sampled before the inherited call, so it shows what an override sees on entry,
    // whatever the base class changes afterwards.
    WasLoadingInLoaded = ComponentState().Contains(csLoading);
    TComponent::Loaded();
}

ZF_PUBLISHED(TStreamTestRootV2) {
    c.Property("Extra", &TStreamTestRootV2::Extra, &TStreamTestRootV2::Extra).Default(0);
}

ZF_PUBLISHED(TReadOnlyRoot) {
    c.Property("Count", &TReadOnlyRoot::Count, &TReadOnlyRoot::Count).Default(0);
    c.Property("Version", &TReadOnlyRoot::Version);
}

ZF_IMPLEMENT_CLASS(TDefinedSub)

void TDefinedSub::DefineProperties(TFiler* filer) {
    // The last argument tells the filer whether there is anything to write: an empty Extra leaves
    // no entry in the stream.
    filer->DefineProperty(
        "Extra", [this](TReader* reader) { Extra = reader->ReadString(); },
        [this](TWriter* writer) { writer->WriteString(Extra); }, !Extra.empty());
}

ZF_PUBLISHED(TNumbersRoot) {
    using T = TNumbersRoot;
    c.Property("Q", &T::Q, &T::Q).Default(0);
    c.Property("L", &T::L, &T::L).Default(0);
    c.Property("S8", &T::S8, &T::S8).Default(0);
    c.Property("W", &T::W, &T::W).Default(u'a');
    c.Property("Inner", &T::Inner);
}

// The inner root is created with this component as its owner, which is why the class needs no
// destructor to free it.
TNumbersRoot::TNumbersRoot(TComponent* owner) : TComponent(owner), FInner(Create<TStreamTestRoot>(this)) {
    FInner->SetSubComponent(true);
}

ZF_PUBLISHED(TDefinedPropsRoot) {
    c.Property("Count", &TDefinedPropsRoot::Count, &TDefinedPropsRoot::Count).Default(0);
    c.Property("Sub", &TDefinedPropsRoot::Sub, &TDefinedPropsRoot::SetSub);
}

void TDefinedPropsRoot::DefineProperties(TFiler* filer) {
    filer->DefineProperty(
        "Note",
        [this](TReader* reader) {
            // The text is taken from the stream before the error is raised, so a test with
            // FailNote set gets a failure after the value was fully consumed.
            Note = reader->ReadString();
            if (FailNote) throw EReadError("Invalid value for property");
        },
        [this](TWriter* writer) { writer->WriteString(Note); }, !Note.empty());
    filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* stream) {
            // Blob gets its full size first because ReadBuffer fills existing memory. As with
            // Note, the forced failure comes only after the bytes were read.
            Blob.resize(static_cast<size_t>(stream->Size()));
            stream->ReadBuffer(Blob.data(), stream->Size());
            if (FailBlob) throw EReadError("Invalid value for property");
        },
        [this](TStream* stream) { stream->WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
        !Blob.empty());
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Going through unsigned char keeps bytes from 80 hex upwards positive, so the shift gives a
    // valid index: E9 becomes digits 14 and 9.
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    // Takes two digits per byte; a single character left at the end is ignored. Characters that
    // are not hex digits make std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string StreamBytes(TStream* stream) {
    // Takes the whole memory whatever the current position is, so the argument must be a memory
    // stream.
    auto* m = dynamic_cast<TCustomMemoryStream*>(stream);
    return std::string(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

Owned<TMemoryStream> StreamOf(const std::string& bytes) {
    Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
    s->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end; without the rewind a reader would find nothing.
    s->SetPosition(0);
    return s;
}

std::string SaveBinary(TComponent* root) {
    Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
    WriteComponent(s.get(), root);
    return StreamBytes(s.get());
}

} // namespace zf

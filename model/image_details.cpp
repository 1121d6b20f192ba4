/*
 * Keeps one named set of picture metadata as a serialized XMP design and moves it between memory,
 * streams and files. The bytes in FXMPStream are the central state: LoadFromXMP fills them from a
 * live TXMP, and SaveToXMP rebuilds a TXMP from them, running an installed template expander when
 * a picture is given. For storage a detail travels either in a TImageDetailModel envelope or as
 * XML through a TcvElement tree, and LoadFromFile picks the reader from the first characters of
 * the file.
 */
#include "model/image_details.h"

#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/wide_file.h"
#include "model/image_item.h"
#include "model/iptc_tags.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_params.h"

namespace zf {

ZF_PUBLISHED(TImageDetail) {
    using T = TImageDetail;
    c.Property("DetailName", &T::DetailName, &T::SetDetailName).Kind(tkWString);
    c.Property("ImageItem", &T::ImageItem, &T::SetImageItem);
    c.Property("XMP", &T::XMP, &T::SetXMP);
    c.Property("MetaSchema", &T::MetaSchema, &T::SetMetaSchema);
    c.Property("OnlyFilled", &T::OnlyFilled, &T::SetOnlyFilled);
}

ZF_PUBLISHED(TImageDetailModel) {
    c.Property("Details", &TImageDetailModel::Details, &TImageDetailModel::SetDetails);
}

ZF_IMPLEMENT_CLASS(TImageDetails)

namespace {

// The whole content of source into target, from the start.
void CopyWholeStream(TMemoryStream* target, TStream* source) {
    target->Clear();
    source->SetPosition(0);
    if (source->Size() > 0) target->CopyFrom(source, source->Size());
}

} // namespace

// The owned objects are created here, after the inherited step, and live until BeforeDestruction;
// the setters copy into them and don't replace them, so a pointer from a getter stays usable for
// the detail's lifetime.
void TImageDetail::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FImageItem = Create<TImageItem>();
    FImageItem->_FileName("");
    FXMP = Create<TStringList>();
    FIPTCTags = Create<TIPTCTags>();
    FMetaSchema = Create<TStringList>();
    FXMPStream = Create<TMemoryStream>();
    FOnlyFilled = true;
}

void TImageDetail::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FImageItem);
    FreeAndNil(FXMP);
    FreeAndNil(FIPTCTags);
    FreeAndNil(FMetaSchema);
    FreeAndNil(FXMPStream);
}

// The XMP bytes are not among the published properties, so they are stored as an extra entry,
// "XMPStreamData".
void TImageDetail::DefineProperties(TFiler* filer) {
    TCVAObject::DefineProperties(filer);
    DefineMemoryStreamProperty(filer, "XMPStreamData", FXMPStream);
}

// The inherited copy is followed by the two members handled by hand. A source of another class
// gets just the inherited part, and self-assignment must stop here, since clearing the target
// stream would empty the source too.
void TImageDetail::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    auto* other = dynamic_cast<TImageDetail*>(source);
    if (!other || other == this) return;
    CopyWholeStream(FXMPStream, other->FXMPStream);
    FHintText = other->FHintText;
}

// Copies the content; null and the detail's own item are ignored.
void TImageDetail::SetImageItem(TImageItem* value) {
    if (value && value != FImageItem) FImageItem->Assign(value);
}

void TImageDetail::SetXMP(TStringList* value) {
    if (value && value != FXMP) FXMP->Assign(value);
}

void TImageDetail::SetMetaSchema(TStringList* value) {
    if (value && value != FMetaSchema) FMetaSchema->Assign(value);
}

void TImageDetail::Reset() {
    FHintText.clear();
    FXMP->Clear();
    FXMPStream->Clear();
}

// Replaces the stored design with that of xmp; a null xmp leaves the detail as it was.
void TImageDetail::LoadFromXMP(TXMP* xmp, bool clearEditState) {
    if (!xmp) return;
    FHintText.clear();
    auto copy = MakeOwned<TXMP>();
    {
        // The design is duplicated through a temporary stream, so resetting edit states below
        // touches the copy and the caller's xmp keeps its own.
        TMemoryStream tree;
        xmp->XMPDesign()->ToStream(&tree);
        copy->XMPDesign()->FromStream(&tree);
    }
    if (clearEditState) {
        TMacroParams* params = copy->XMPDesign()->Params();
        for (int i = 0; i < params->Count(); ++i)
            params->Items(i)->ChangeEditState({esNone}, esReplace, true);
    }
    FXMP->Clear();
    FXMPStream->Clear();
    copy->XMPDesign()->ToStream(FXMPStream);
}

namespace {

// A function-local static is built on first use, so an expander can be installed even during
// static initialization elsewhere. It is empty until then, which SaveToXMP tests.
TXMPTemplateExpander& TemplateExpander() {
    static TXMPTemplateExpander expander;
    return expander;
}

} // namespace

void SetXMPTemplateExpander(TXMPTemplateExpander expander) {
    TemplateExpander() = std::move(expander);
}

const TXMPTemplateExpander& XMPTemplateExpander() {
    return TemplateExpander();
}

// Overwrites the design of xmp: with nothing stored it ends up cleared, apart from what the
// expander adds.
void TImageDetail::SaveToXMP(TXMP* xmp, TImageItem* item, TObject* options, TObject* renameSets,
                             TStrings* cache, TObject* customScriptObjects) {
    if (!xmp) return;
    xmp->XMPDesign()->Clear();
    if (FXMPStream->Size() > 0) {
        // Writing leaves the stream position at the end, so it is rewound before reading.
        FXMPStream->SetPosition(0);
        xmp->XMPDesign()->FromStream(FXMPStream);
    }
    if (item && !item->FileName().empty() && TemplateExpander())
        TemplateExpander()(xmp, item, options, renameSets, cache, customScriptObjects);
    // Done last, so that a "ccs" parameter is dropped whether it came from the stored bytes or
    // from the expander.
    if (TMacroParam* ccs = xmp->XMPDesign()->FindID("ccs", false)) ccs->Free();
}

void TImageDetail::SaveToStream(TStream* stream) {
    // The model's form of a list of one: a copy of this detail goes into the envelope, so this one stays
    // in its own list at its place whatever the writing does.
    auto model = MakeOwned<TImageDetailModel>();
    model->Details()->Clear();
    auto* copy = static_cast<TImageDetail*>(model->Details()->Add());
    copy->QuickAssign(this);
    copy->Assign(this);
    model->ToStream(stream);
}

// Takes the first detail of the envelope; when the envelope holds none, this detail stays
// unchanged.
void TImageDetail::LoadFromStream(TStream* stream) {
    auto model = MakeOwned<TImageDetailModel>();
    model->Details()->Clear();
    model->FromStream(stream);
    if (model->Details()->Count() > 0) Assign(model->Details()->Items(0));
}

// Writes the envelope form, replacing an existing file; LoadFromFile reads this form as well as
// XML.
void TImageDetail::SaveToFile(const std::string& fileName) {
    auto file = MakeOwned<TFileStream>(fileName, fmCreate);
    SaveToStream(file.get());
}

void TImageDetail::LoadFromFile(const std::string& fileName) {
    if (!WideFileExists(fileName)) return;
    auto file = MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
    char head[20] = {};
    const int64_t read = file->Read(head, sizeof head);
    // The probe has moved the position, so it goes back to the start before either reader runs. A
    // file of 4 bytes fails the length test and goes to the envelope reader.
    file->SetPosition(0);
    if (read >= 5 && AnsiSameText(std::string(head, 5), "<?xml"))
        LoadFromStreamXML(file.get());
    else
        LoadFromStream(file.get());
}

void TImageDetail::SaveToStreamXML(TStream* stream) {
    auto tree = MakeOwned<TcvElement>();
    tree->StoreXOMObject(this);
    std::string text;
    tree->SaveAsXML(text);
    // Appends after whatever the stream already holds, wherever its position was.
    stream->Seek(0, soEnd);
    stream->Write(text.data(), static_cast<int64_t>(text.size()));
}

void TImageDetail::LoadFromStreamXML(TStream* stream) {
    std::string text(static_cast<size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    if (!text.empty()) stream->Read(text.data(), static_cast<int64_t>(text.size()));
    // Files whose declaration is written in capitals are read as well; the parser wants it in lower case.
    if (text.size() >= 5 && AnsiSameText(text.substr(0, 5), "<?xml")) text.replace(0, 5, "<?xml");
    auto tree = MakeOwned<TcvElement>();
    tree->LoadFromXML(text);
    tree->RestoreXOMObject(this);
}

TImageDetails::TImageDetails(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageDetail::StaticClass(), owner, name) {}

// The comparison is case-sensitive, and with duplicate names the first in list order wins; null
// means no match.
TImageDetail* TImageDetails::FindByName(const std::string& name) const {
    for (int i = 0; i < TXOMClass::Count(); ++i)
        if (Items(i)->DetailName() == name) return Items(i);
    return nullptr;
}

TImageDetailModel::TImageDetailModel(TComponent* owner)
    : TXOMModel(owner), FDetails(Create<TImageDetails>(this, "Details")) {}

TImageDetailModel::~TImageDetailModel() {
    FreeAndNil(FDetails);
}

} // namespace zf

// uXMP: XMP packets for scripts (loading and saving them with pictures, sidecars, lists and catalog
// streams, their properties, keywords, GPS stamps and dates), the metadata editor's schema model and the
// unit's routines and file locations. Models the unit or a packet owns are never replaced from a script:
// writing one copies the script's model into the held one, and the unit's global models stay its own.

#include <algorithm>

#include "data/sqlite/dbxom_dataset.h"
#include "framework/element_tree.h"
#include "metadata/tif.h"
#include "platform/script/library.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "xmp/editor/meta_occurrences.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/editor/xmp_unit.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_xml.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/schema/value_formatting.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {
namespace u_xmp_library {

using namespace model_binding;

namespace {

void BindSchema(TatLibrary& lib) {
    TatClass* xomObject = bindlib::ClassOfLibrary("XOM", "TXOMObject");
    TatClass* xomClass = bindlib::ClassOfLibrary("XOM", "TXOMClass");
    using O = TMetaSchemaItemOccurence;
    TatClass* occurrence = lib.BindClass("TMetaSchemaItemOccurence", bindlib::ClassOfLibrary("DBXOM", "TDBXOMObject"),
                                         O::StaticClass());
    Method(occurrence, "FillFromDataSet", [](O* o, TDBXOMDataSet* row) { o->FillFromDataSet(Needed(row, "A dataset")); });
    Method<&O::PrepareSpecialTreatment>(occurrence, "PrepareSpecialTreatment");
    Property<&O::SubOccurrences>(occurrence, "SubOccurrences");
    Property<&O::NumberValue>(occurrence, "NumberValue");
    TatClass* occurrences = BindList<TMetaSchemaItemOccurences, O>(lib, "TMetaSchemaItemOccurences",
                                                                   bindlib::ClassOfLibrary("DBXOM", "TDBXOMClass"));
    Method<&TMetaSchemaItemOccurences::SortAndGroupByCaption>(occurrences, "SortAndGroupByCaption");

    using I = TMetaSchemaItem;
    TatClass* item = lib.BindClass("TMetaSchemaItem", xomObject, I::StaticClass());
    BindOrdinals(item, {"ItemType"});
    // The item's list of occurrences stays its own: writing copies the script's list into it.
    PropOf<I>(item, "Occurrences", [](I* o) { return VarFromObject(o->Occurrences()); },
              [](I* o, const Variant& v) {
                  auto* source = static_cast<TMetaSchemaItemOccurences*>(
                      ValueAsObject(v, TMetaSchemaItemOccurences::StaticClass()));
                  if (source != o->Occurrences()) o->Occurrences()->Assign(source);
              });
    TatClass* items = BindList<TMetaSchemaItems, I>(lib, "TMetaSchemaItems", xomClass);
    Method<&TMetaSchemaItems::FindParamCommand>(items, "FindParamCommand");
    Method<&TMetaSchemaItems::FindMetaProperty>(items, "FindMetaProperty");

    TatClass* group = lib.BindClass("TMetaSchemaGroup", xomObject, TMetaSchemaGroup::StaticClass());
    Method(group, "HasXMPContent", [](TMetaSchemaGroup* o, TXMP* xmp, bool editedOnly) {
        return xmp && o->HasXMPContent(xmp, editedOnly);
    });
    TatClass* groups = BindList<TMetaSchemaGroups, TMetaSchemaGroup>(lib, "TMetaSchemaGroups", xomClass);
    Method<&TMetaSchemaGroups::FindParamCommand>(groups, "FindParamCommand");
    Method<&TMetaSchemaGroups::FindMetaProperty>(groups, "FindMetaProperty");

    using M = TMetaSchemaModel;
    TatClass* model = lib.BindClass("TMetaSchemaModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), M::StaticClass());
    bindlib::BindSetUp(model);
    Method<&M::Initialize>(model, "Initialize");
    Method<&M::ResetAll>(model, "ResetAll");
    Method<&M::ResetEditStates>(model, "ResetEditStates");
    Method<&M::ResetMappedParams>(model, "ResetMappedParams");
    Method<&M::FindParamCommand>(model, "FindParamCommand");
    Method<&M::UpdateMacroItems>(model, "UpdateMacroItems");
    model->BindProperty("MacroItems", [](TObject* o) { return VarFromObject(static_cast<M*>(o)->MacroItems()); },
                        nullptr);
    Method(model, "MapEditsToDesign", [](M* o, TXMP* xmp, TMetaSchemaGroup* group) {
        o->MapEditsToDesign(Needed(xmp, "A packet"), group);
    });
}

bool Written(TXMPWriteOutcome outcome) {
    return outcome == TXMPWriteOutcome::Written;
}

// Reads the four stamp values from the script's variables, lets the packet fill them and writes them back,
// the time as a date, whatever the packet answered.
template <bool (TXMP::*Get)(double&, double&, double&, double&)>
void StampReader(TatClass* c, const char* name) {
    c->BindMethod(name, 4, true, [](VM& vm) {
        double latitude = vm.ArgValue(0).AsDouble();
        double longitude = vm.ArgValue(1).AsDouble();
        double altitude = vm.ArgValue(2).AsDouble();
        double time = vm.ArgValue(3).AsDouble();
        vm.SetResult(Variant((Self<TXMP>(vm)->*Get)(latitude, longitude, altitude, time)));
        vm.WriteBackArg(0, Variant(latitude));
        vm.WriteBackArg(1, Variant(longitude));
        vm.WriteBackArg(2, Variant(altitude));
        vm.WriteBackArg(3, VarFromDateTime(time));
    }).SetByRefArgs({0, 1, 2, 3});
}

void BindPacketFiles(TatClass* c) {
    using X = TXMP;
    // Create(Flag) on TXMP or a bound descendant makes an object of the class it was called on.
    c->DefineConstructor("Create", 1, [](VM& vm) {
        (void)vm.ArgValue(0).AsBoolean();
        vm.SetResult(VarFromObject(CreateInstance(bindlib::RtlClassOf(vm.MachineClass()))));
    });
    bindlib::BindSetUpTearDown(c);
    Method<&X::Reset>(c, "Reset");
    Method(c, "IsValidXMP", [](X*, TStrings* lines) { return X::IsValidXMP(Needed(lines, "A string list")); });
    Method<&X::Load>(c, "Load");
    Method(c, "Save", [](X* o, const std::string& name, const std::string& image, bool pushTags) {
        return Written(o->Save(name, image, pushTags));
    });
    Method<&X::LoadFromImage>(c, "LoadFromImage");
    Method(c, "SaveToImage", [](X* o, const std::string& image, bool pushTags) { return Written(o->SaveToImage(image, pushTags)); });
    Method<&X::LoadFromFile>(c, "LoadFromFile");
    Method(c, "SaveToFile", [](X* o, const std::string& name, const std::string& image) {
        return Written(o->SaveToFile(name, image));
    });
    Method(c, "LoadFromStrings", [](X* o, TStrings* lines, const std::string& filter) {
        return o->LoadFromStrings(Needed(lines, "A string list"), filter);
    });
    Method(c, "SaveToStrings", [](X* o, TStrings* lines, bool flag) { return o->SaveToStrings(Needed(lines, "A string list"), flag); });
    Method(c, "LoadFromResourceStream", [](X* o, TStream* s, const std::string& filter) {
        o->LoadFromResourceStream(Needed(s, "A stream"), filter);
    });
    Method(c, "SaveToResourceStream", [](X* o, TStream* s) { o->SaveToResourceStream(Needed(s, "A stream")); });
    Method(c, "ImportFromFile", [](X* o, const std::string& name, bool skipEmpty) { return o->ImportFromFile(name, skipEmpty, false); });
    Method(c, "ImportFromStrings", [](X* o, TStrings* lines, bool skipEmpty) {
        return o->ImportFromStrings(Needed(lines, "A string list"), skipEmpty, false);
    });
    Method(c, "ImportFromXMP", [](X* o, X* other, bool skipEmpty, bool useEditStates) {
        return o->ImportFromXMP(Needed(other, "A packet"), skipEmpty, useEditStates);
    });
    Method<&X::ImportMeta>(c, "ImportMeta");
    Method(c, "ImportParams", NotNil<&X::ImportParams>());
    // txusAddNew completes the packet: only what it lacks is taken from the tags.
    Method(c, "InitializeFromTif", [](X* o, TTif* tif, bool basic, bool technical, bool iptc, bool final, int32_t style) {
        o->InitializeFromTif(Needed(tif, "A metadata container"), basic, technical, iptc, final, style == 1);
    });
    Method<&X::InitializeFromTifFile>(c, "InitializeFromTifFile");
    Method(c, "PushToTif", NotNil<&X::PushToTif>());
    Method(c, "PostLoad", [](X* o, const std::string& image, int32_t style) { o->PostLoad(image, style == 1); });
}

// One node of the packet's document as an element: its name, its attributes, and its text as the value
// when it holds text only; otherwise its children in order, text among them as "#text" elements.
void CopyXMLNode(const TXMPXmlNode& node, TcvElement* element) {
    element->SetName(node.Name());
    element->SetAllowDuplicates(true);
    for (const auto& [name, value] : node.Attributes()) element->SetAttr(name, Variant(value));
    const auto& children = node.Children();
    const bool textOnly = std::all_of(children.begin(), children.end(), [](const auto& child) { return child->IsText(); });
    if (textOnly) {
        if (!children.empty()) element->SetValue(Variant(node.TextContent()));
        return;
    }
    for (const auto& child : children) {
        auto* copy = static_cast<TcvElement*>(element->Elements()->Add());
        if (child->IsText()) {
            copy->SetName("#text");
            copy->SetValue(Variant(child->Value()));
        } else {
            CopyXMLNode(*child, copy);
        }
    }
}

// The document's root element with everything below it; nullptr for an empty document.
TcvElement* XMLElementTree(const TXMPXmlDocument& document) {
    if (!document.Root()) return nullptr;
    auto* root = Create<TcvElement>(nullptr);
    CopyXMLNode(*document.Root(), root);
    return root;
}

void BindPacketProperties(TatClass* c) {
    using X = TXMP;
    Method(c, "XMLValueFromContent", NotNil<&X::XMLValueFromContent>());
    Method(c, "ContentFromXMLValue", NotNil<&X::ContentFromXMLValue>());
    Method<&X::AddPropertyToDesign>(c, "AddPropertyToDesign");
    Method(c, "AddParamToDesign", NotNil<&X::AddParamToDesign>());
    Method<&X::QuickSetProperty>(c, "QuickSetProperty");
    Method<&X::QuickGetProperty>(c, "QuickGetProperty");
    Method<&X::QuickRemoveProperty>(c, "QuickRemoveProperty");
    Method(c, "FindProperty", [](X*, TMacroParamModel* model, const std::string& ns, const std::string& name) {
        return X::FindProperty(Needed(model, "A parameter model"), ns, name);
    });
    Method<&X::FindModelProperty>(c, "FindModelProperty");
    Method<&X::FindDesignProperty>(c, "FindDesignProperty");
    Method(c, "RemoveParamCommands", NotNil<&X::RemoveParamCommands>());
    Method<&X::RemoveParam>(c, "RemoveParam");
    Method<&X::ChangeEditStateForFilled>(c, "ChangeEditStateForFilled");
    Method(c, "AddKeywords", NotNil<&X::AddKeywords>());
    Method(c, "EnumKeywords", NotNil<&X::EnumKeywords>());
    Method<&X::RemoveTechnical>(c, "RemoveTechnical");
    Method<&X::RemoveNonCascadable>(c, "RemoveNonCascadable");
    Method<&X::HasTechnical>(c, "HasTechnical");
    Method<&X::RemoveRecipe>(c, "RemoveRecipe");
    Method<&X::DeleteRecipe>(c, "DeleteRecipe");
    Method<&X::AddGPSStamp>(c, "AddGPSStamp");
    StampReader<&X::GetGPSStamp>(c, "GetGPSStamp");
    Method<&X::SetGPSGMTStamp>(c, "SetGPSGMTStamp");
    StampReader<&X::GetGPSGMTStamp>(c, "GetGPSGMTStamp");
    Method<&X::RemoveGPS>(c, "RemoveGPS");
    Method(c, "GEOReverseLookup", [](X* o, double latitude, double longitude) { o->GEOReverseLookup(latitude, longitude); });
    // The date as stored: the photo's time-zone offset is not taken off.
    Method(c, "PhotoDate", [](X* o) { return VarFromDateTime(o->PhotoDate(false)); });
    Method(c, "PhotoDateOriginal", [](X* o) { return VarFromDateTime(o->PhotoDateOriginal()); });
    Method(c, "PhotoDateDigitized", [](X* o) { return VarFromDateTime(o->PhotoDateDigitized()); });

    Field<&X::FileName>(c, "FileName");
    // The packet keeps its own design tree: writing copies the script's model into it.
    PropOf<X>(c, "XMPDesign", [](X* o) { return VarFromObject(o->XMPDesign()); },
              [](X* o, const Variant& v) {
                  auto* source = static_cast<TMacroParamModel*>(ValueAsObject(v, TMacroParamModel::StaticClass()));
                  if (source != o->XMPDesign()) o->XMPDesign()->Assign(source);
              });
    // The packet's XML as an element tree the script owns: a new copy each read, so nothing a script does
    // to it reaches the packet (the document is rebuilt from XMPDesign when the packet is written).
    c->BindProperty("XMLDocument", [](TObject* o) { return bindlib::ScriptOwned(XMLElementTree(static_cast<X*>(o)->XMLDocument())); },
                    nullptr);
    c->BindProperty("HasXMP", [](TObject* o) { return Variant(static_cast<X*>(o)->HasXMP()); }, nullptr);
    c->BindProperty("HasGPS", [](TObject* o) { return Variant(static_cast<X*>(o)->HasGPS()); }, nullptr);
    c->BindProperty("HasRecipe", [](TObject* o) { return Variant(static_cast<X*>(o)->HasRecipe()); }, nullptr);
    Field<&X::Changed>(c, "Changed");
    Field<&X::AutoCheckIPTC>(c, "AutoCheckIPTC");
    Field<&X::AdditiveArrayMode>(c, "AdditiveArrayMode");
    c->BindProperty("HashKey", [](TObject* o) { return Variant(static_cast<X*>(o)->HashKey()); }, nullptr);
    Field<&X::StoredHashKey>(c, "StoredHashKey");
    Field<&X::CleanRead>(c, "CleanRead");
    Field<&X::_MapFromIPTCOnlyWhenNoTechnical>(c, "_MapFromIPTCOnlyWhenNoTechnical");
}

void BindUnit(TatLibrary& lib) {
    Routine(lib, "InitializeXMPModel", [](TMacroParamModel* model, bool allowFile) {
        InitializeXMPModel(Needed(model, "A parameter model"), allowFile);
    });
    Routine<&FormatRationalToDecimal>(lib, "FormatRationalToDecimal");
    Routine<&FormatRationalNormalized>(lib, "FormatRationalNormalized");
    Routine<&FormatNumberString>(lib, "FormatNumberString");
    Routine<&DoInitialize>(lib, "DoInitialize");
    TextVariable(lib, "MetaSchemaModelFile", MetaSchemaModelFile);
    TextVariable(lib, "MetaSchemaEditFile", MetaSchemaEditFile);
    TextVariable(lib, "EditorSchemaFolder", EditorSchemaFolder);
    TextVariable(lib, "LocalEditorSchemaFolder", LocalEditorSchemaFolder);
    ProgramObjectVariable<TMacroParamModel>(lib, "XMPModel", [] { return XMPModel; });
    ProgramObjectVariable<TMetaSchemaModel>(lib, "MetaSchemaModel", [] { return MetaSchemaModel; });
    lib.BindConstant("txusAll", 0);
    lib.BindConstant("txusAddNew", 1);
    lib.BindConstant("mitXMP", 0);
    lib.BindConstant("mitMacro", 1);
    lib.BindConstant("ParserVersion", std::string("3.0.0.8"));
}

void InitUXMP(TatLibrary& lib) {
    BindSchema(lib);
    TatClass* xmp = lib.BindClass("TXMP", nullptr, TXMP::StaticClass());
    BindPacketFiles(xmp);
    BindPacketProperties(xmp);
    BindUnit(lib);
}

} // namespace
} // namespace u_xmp_library

void RegisterUXMPLibrary() {
    RegisterBindingLibrary("uXMP", &u_xmp_library::InitUXMP);
}

} // namespace zf

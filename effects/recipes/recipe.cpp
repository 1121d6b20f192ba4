/*
 * Holds a recipe, an ordered list of editing steps with a name, an on/off state and a version, and
 * moves it between live effect objects, component streams, files and XMP. A step is a tree of
 * named values: StoreObject fills it from an object's properties and RestoreObject writes it back,
 * each calling itself for nested objects. Both loaders read into a separate recipe and hand the
 * result over through TakeContentOf, so the target changes only after a complete read. Beside its
 * steps a recipe can keep the pixels of one bitmap in a stream, in memory or in a file named after
 * its GUID. StoreOffsetBitmap creates that stream on first use, and the recipe's destruction frees
 * it.
 */
#include "effects/recipes/recipe.h"

#include <atomic>
#include <charconv>
#include <cstdio>

#include "effects/effect_object.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/recipe_steps.h"
#include "framework/filer.h"
#include "framework/prop_engine.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/app_folders.h"
#include "helpers/base64.h"
#include "helpers/guids.h"
#include "helpers/settings_access.h"
#include "imaging/bitmap32.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp.h"

namespace zf {

ZF_PUBLISHED(TRecipeItem) {
    c.Property("Enabled", &TRecipeItem::Enabled, &TRecipeItem::SetEnabled);
}

ZF_PUBLISHED(TRecipe) {
    using T = TRecipe;
    c.Property("RecipeName", &T::RecipeName, &T::SetRecipeName).Kind(tkWString);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("VersionNr", &T::VersionNr, &T::SetVersionNr);
}

// A list in a component stream carries only its items, so the recipe's own values travel as the model's,
// after the list (reading the list clears the recipe, which enables it).
ZF_PUBLISHED(TRecipeModel) {
    using T = TRecipeModel;
    c.Property("Recipe", &T::Recipe, &T::SetRecipe);
    c.Property(
         "RecipeName", [](const T& m) { return m.Recipe()->RecipeName(); },
         [](T& m, const std::string& v) { m.Recipe()->SetRecipeName(v); })
        .Kind(tkWString);
    c.Property(
        "RecipeEnabled", [](const T& m) { return m.Recipe()->Enabled(); },
        [](T& m, bool v) { m.Recipe()->SetEnabled(v); });
    c.Property(
        "RecipeVersionNr", [](const T& m) { return m.Recipe()->VersionNr(); },
        [](T& m, float v) { m.Recipe()->SetVersionNr(v); });
}

namespace {

// Any value from 0 up overrides the stored setting; -1 means that no override was made.
std::atomic<int> OffsetBitmapTypeOverride{-1};

// A number written with "." whatever the locale; false for anything else.
bool ParseNumber(const std::string& text, double& value) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    const char* first = t.data();
    if (*first == '+') ++first;
    // from_chars ignores the locale but takes no leading plus sign, hence the skip above. It also
    // stops quietly at the first character that does not fit, so the end is compared as well:
    // "1.5" passes and "1.5x" fails.
    auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

// Whether a value is the number 1 (as a number, a Boolean or a text that reads as one).
bool IsNumberOne(const Variant& value) {
    if (VarIsBool(value)) return static_cast<bool>(value);
    if (VarIsNumeric(value)) return static_cast<double>(value) == 1.0;
    double number = 0;
    return ParseNumber(VarToStr(value), number) && number == 1.0;
}

// A step's element name: coded when it is no XML name, and also when it is the name of one of the recipe's
// own properties beside the steps, which the reader would take for that property.
std::string StepElementName(const std::string& name) {
    std::string coded = EncodeXMLName(name);
    // The comparison ignores case because ReadXMP's does. Only the first character is coded, which
    // is enough to tell the names apart: "RecipeName" becomes "_x0052_ecipeName", and
    // DecodeXMLName turns it back on reading.
    if (SameText(coded, "IsEnabled") || SameText(coded, "RecipeName")) {
        char first[16];
        std::snprintf(first, sizeof first, "_x%04X_", static_cast<unsigned>(coded[0]));
        coded = first + coded.substr(1);
    }
    return coded;
}

// Takes the part after the first colon, so "cles:IsEnabled" gives "IsEnabled"; a name without a
// prefix comes back whole.
std::string AfterColon(const std::string& command) {
    size_t colon = command.find(':');
    return colon == std::string::npos ? command : command.substr(colon + 1);
}

// A new child even when one of that name exists (AddProp would reuse it).
TcvElement* NewChild(TcvElement* parent, const std::string& name) {
    TcvElement* child = parent->Elements()->Add();
    child->SetName(name);
    // The child follows its parent's setting, so that a whole branch is written in one form.
    child->SetTypedXML(parent->TypedXML());
    return child;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so replacing "&" by "&&" does not meet its own
    // result again. The text to find must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// --- TRecipeItem ---------------------------------------------------------------------------------------------

void TRecipeItem::AfterConstruction() {
    TcvElement::AfterConstruction();
    SetName("RecipeItem");
    // A step starts enabled, so one read from XMP without a RecipeEnabled field stays on.
    FEnabled = true;
}

void TRecipeItem::Assign(TOMObject* source) {
    TcvElement::Assign(source);
    // Only another step carries an enabled state; with any other source the present one is kept.
    if (auto* item = dynamic_cast<TRecipeItem*>(source)) FEnabled = item->FEnabled;
}

std::string TRecipeItem::FriendlyName() {
    // The stored FriendlyName wins and the plain Name stands in when it is empty. An escaped
    // ampersand is undone and then each one is doubled, as caption text needs where a single "&"
    // marks a shortcut key: "Black &amp; White" gives "Black && White".
    std::string name = VarToStr(GetAttr("FriendlyName"));
    if (name.empty()) name = VarToStr(GetAttr("Name"));
    name = ReplaceAll(name, "&amp;", "&");
    return ReplaceAll(name, "&", "&&");
}

namespace {

void StoreObject(TcvElement* target, TXOMObject* source);

// Writes one property into its child element. An object property is stored by what it holds: a
// list as one "Item" child for each entry, a nested object as its own properties, text lines as
// children named "0", "1" and so on, a stream as Base64 text. A null object, or one of another
// class, leaves the child with the null value it was created with. RestoreValue must mirror each
// form written here.
void StoreValue(TcvElement* child, TOMProp* prop, TXOMObject* source) {
    if (prop->ClassicTypeKind() == 7 && prop->Info()) {
        TObject* value = GetObjectProp(source, prop->Info());
        if (auto* list = dynamic_cast<TXOMClass*>(value)) {
            for (int i = 0; i < list->Count(); ++i)
                if (auto* item = dynamic_cast<TXOMObject*>(list->Items(i)))
                    StoreObject(NewChild(child, "Item"), item);
        } else if (auto* object = dynamic_cast<TXOMObject*>(value)) {
            StoreObject(child, object);
        } else if (auto* lines = dynamic_cast<TStrings*>(value)) {
            for (int i = 0; i < lines->Count(); ++i)
                child->AddProperty(std::to_string(i), Variant(lines->Strings(i)));
        } else if (auto* stream = dynamic_cast<TStream*>(value)) {
            // The stream is encoded from its start, wherever its last user left the position; that
            // position is not put back afterwards.
            stream->SetPosition(0);
            child->SetValue(Variant(Base64EncodeStream(stream)));
        }
        return;
    }
    child->SetValue(prop->GetValue(source, false));
}

void StoreObject(TcvElement* target, TXOMObject* source) {
    for (int i = 0; i < source->PropCount(); ++i) {
        TOMProp* prop = source->Props(i);
        // RestoreObject skips by the same test, so the two sides agree on which properties travel.
        if (prop->ReadOnly() || !prop->Stored()) continue;
        StoreValue(target->AddProperty(prop->PropName(), Null()), prop, source);
    }
}

void RestoreObject(TcvElement* source, TXOMObject* target);

// The counterpart of StoreValue. The class of the object that the target already holds decides how
// the child is read, so a null object there takes nothing.
void RestoreValue(TcvElement* child, TOMProp* prop, TXOMObject* target) {
    if (prop->ClassicTypeKind() == 7 && prop->Info()) {
        TObject* value = GetObjectProp(target, prop->Info());
        if (auto* list = dynamic_cast<TXOMClass*>(value)) {
            // The list is rebuilt instead of merged: old entries go, and each child in turn fills
            // a newly added one. The names of the children play no part here.
            list->Clear();
            for (int i = 0; i < child->Count(); ++i)
                if (auto* item = dynamic_cast<TXOMObject*>(list->Add()))
                    RestoreObject(child->Elements()->Items(i), item);
        } else if (auto* object = dynamic_cast<TXOMObject*>(value)) {
            RestoreObject(child, object);
        } else if (auto* lines = dynamic_cast<TStrings*>(value)) {
            lines->Clear();
            for (int i = 0; i < child->Count(); ++i)
                lines->Add(VarToStr(child->Elements()->Items(i)->Value()));
        } else if (auto* stream = dynamic_cast<TStream*>(value)) {
            // Emptied first, so that shorter new data leaves no tail of the old.
            stream->SetSize(0);
            Base64DecodeStream(VarToStr(child->Value()), stream, false);
        }
        return;
    }
    const Variant& v = child->Value();
    // Of the numbers only 1 means true, so 0 and 2 both give false. A text must be exactly "True",
    // in that case. A value that is neither, such as null, leaves the property alone.
    if (prop->DataType() == dtBoolean || prop->TypeKind() == tkBool) {
        if (VarIsNumeric(v) || VarIsBool(v))
            prop->SetValue(target, target, Variant(IsNumberOne(v)));
        else if (VarIsStr(v))
            prop->SetValue(target, target, Variant(VarToStr(v) == "True"));
        return;
    }
    // An enumeration takes its ordinal, as a number or as a text that reads as one. With a range
    // of 0 to 3, "2" sets 2, while 5 or a text that is no number leaves the property as it was.
    // The range check matters because SetOrd is handed the bare index.
    if (prop->TypeKind() == tkEnumeration && prop->Info() && prop->Info()->EnumType) {
        double ordinal = 0;
        if (VarIsNumeric(v))
            ordinal = static_cast<double>(v);
        else if (!ParseNumber(VarToStr(v), ordinal))
            return;
        const TEnumTypeInfo& type = *prop->Info()->EnumType;
        int index = static_cast<int>(ordinal);
        if (index >= type.MinValue && index <= type.MaxValue()) prop->Info()->SetOrd(target, index);
        return;
    }
    prop->SetValue(target, target, v);
}

void RestoreObject(TcvElement* source, TXOMObject* target) {
    // The target's properties lead, not the stored children. A child that the target does not know
    // is ignored, and a property without a child keeps its present value, so a step stored with
    // fewer properties can still be loaded.
    for (int i = 0; i < target->PropCount(); ++i) {
        TOMProp* prop = target->Props(i);
        if (prop->ReadOnly() || !prop->Stored()) continue;
        if (TcvElement* child = source->FindProp(prop->PropName())) RestoreValue(child, prop, target);
    }
}

} // namespace

void TRecipeItem::LoadFromObject(TXOMObject* source) {
    // Values from an earlier object must not mix with the new ones. With a null source the step is
    // left cleared.
    Clear();
    if (source) StoreObject(this, source);
}

void TRecipeItem::SaveToObject(TXOMObject* target) {
    if (target) RestoreObject(this, target);
}

// --- TRecipe -------------------------------------------------------------------------------------------------

TRecipe::TRecipe(TPersistent* owner, const std::string& name) : TXOMClass(TRecipeItem::StaticClass(), owner, name) {}

void TRecipe::AfterConstruction() {
    TXOMClass::AfterConstruction();
    FRecipeName = TranslateText("Recipe");
    // OffsetBitmapFileName builds on this GUID, which gives each recipe a bitmap file of its own.
    FRecipeGUID = NewGUID(true);
    FEnabled = true;
    FVersionNr = 0;
    SetName(TranslateText("Recipe"));
}

void TRecipe::BeforeDestruction() {
    TXOMClass::BeforeDestruction();
    // The stream has to go before the file is deleted, since it may hold that file open. The file
    // is looked for when this recipe used one, and also whenever the setting is other than memory
    // only.
    if (FOffsetStream) FOffsetStream->Free();
    FOffsetStream = nullptr;
    if (FOffsetInFile || RecipeOffsetBitmapType() != 1) {
        try {
            std::string file = OffsetBitmapFileName();
            if (WideFileExists(file)) WideDeleteFile(file);
        } catch (...) {
            // A left-over file in the private folder goes with the folder.
        }
    }
}

void TRecipe::Clear() {
    TXOMClass::Clear();
    // Clearing also switches the recipe on again, while its name and version stay. Code that
    // copies an enabled state must therefore set it after the call, as TakeContentOf and SetRecipe
    // do.
    FEnabled = true;
}

TRecipeItem* TRecipe::Items(int index) const {
    TObject* item = TXOMClass::Items(index);
    // A null entry is passed on as null; only an object of a wrong class raises the error.
    if (item && !dynamic_cast<TRecipeItem*>(item)) throw EInvalidCast("Invalid class typecast");
    return static_cast<TRecipeItem*>(item);
}

void TRecipe::SaveToStream(TStream* stream) {
    auto model = MakeOwned<TRecipeModel>();
    // The model is lent this recipe for the time of writing, which saves a copy. Since the model's
    // destructor frees whatever recipe it holds, its own must be swapped back on both ways out, or
    // this recipe would be destroyed with the model.
    TRecipe* own = model->ExchangeRecipe(this);
    try {
        model->ToStream(stream, false);
    } catch (...) {
        model->ExchangeRecipe(own);
        throw;
    }
    model->ExchangeRecipe(own);
}

void TRecipe::LoadFromStream(TStream* stream) {
    CheckModelStream(stream, TRecipeModel::StaticClass()->ClassName);
    // Read into a recipe of its own first, so that a stream that fails half way loses nothing here.
    auto model = MakeOwned<TRecipeModel>();
    model->FromStream(stream, false);
    TakeContentOf(model->Recipe());
}

void TRecipe::SaveToFile(const std::string& fileName) {
    SafeReplaceFile(fileName, [this](TStream* stream) { SaveToStream(stream); }, false);
}

void TRecipe::LoadFromFile(const std::string& fileName) {
    // A missing file is no error: the recipe simply stays as it is.
    if (!WideFileExists(fileName)) return;
    auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyNone);
    // The size is checked before anything is read, so a file that is too large raises an error and
    // leaves the recipe unchanged.
    if (file->Size() > MaxRecipeFileSize) throw EReadError("Recipe file too large: " + fileName);
    LoadFromStream(file.get());
}

// --- XMP -----------------------------------------------------------------------------------------------------

void TRecipe::SaveToXMP(TXMP* xmp) {
    if (!xmp) return;
    TMacroParamModel* model = xmp->XMPDesign();
    // An earlier recipe node is removed first, so that saving again replaces it instead of adding
    // a second one.
    if (TMacroParam* old = model->FindID("cles", false)) old->Free();
    const auto dt = TMacroParamDataType::dtString;
    TMacroParam* schema = model->Params()->AddParam("Corvanta Lossless Editing Schema", "cles",
                                                    Variant(std::string(RecipeNamespace)), ptGroup, "cles", dt,
                                                    etDefault);
    TMacroParams* steps = schema->SubParams();
    // The recipe's own values sit on the same level as the steps and are told apart by name alone,
    // which is why StepElementName codes a step that bears one of these names. The version number
    // is not written.
    steps->AddParam("IsEnabled", "cles:IsEnabled", Variant(std::string(FEnabled ? "1" : "0")), ptVariable, "cles",
                    dt, etDefault);
    steps->AddParam("RecipeName", "cles:RecipeName", Variant(FRecipeName), ptVariable, "cles", dt, etDefault);
    for (int i = 0; i < Count(); ++i) {
        TRecipeItem* step = Items(i);
        // Names become element names and prefixes: encoded, so that any name reads back (a name that is an XML
        // name already stays as it was).
        std::string name = StepElementName(VarToStr(step->GetAttr("Name")));
        // Each step gets a namespace and a prefix made from its coded name: a step "Crop" uses the
        // prefix "clesCrop" and an address ending in "sType/clesCrop#".
        std::string ns = std::string(RecipeNamespace) + "sType/cles" + name + "#";
        TMacroParam* node = steps->AddParam(name, "cles:" + name, Variant(ns), ptStructure, "cles" + name, dt,
                                            etDefault);
        std::string prefix = "cles" + name + ":";
        node->AddCustomParam("RecipeEnabled", prefix + "RecipeEnabled", Variant(int32_t(step->Enabled() ? 1 : 0)),
                             ptVariable, dt, etDefault);
        std::string friendly = VarToStr(step->GetAttr("FriendlyName"));
        if (friendly.empty()) friendly = VarToStr(step->GetAttr("Name"));
        node->AddCustomParam("FriendlyName", prefix + "FriendlyName", Variant(ReplaceAll(friendly, "&amp;", "&")),
                             ptVariable, dt, etDefault);
        for (int c = 0; c < step->Count(); ++c) {
            TcvElement* child = step->Elements()->Items(c);
            const std::string field = EncodeXMLName(child->Name());
            // A child's value goes under its own name and its children into a bag with "Data"
            // added: "Curve" is followed by "CurveData". The value must come first, even when it
            // is null, because ReadXMP hangs the bag's entries on the property that this field has
            // created.
            node->AddCustomParam(child->Name(), prefix + field, child->Value(), ptVariable, dt, etDefault);
            if (child->Count() == 0) continue;
            TMacroParam* bag = node->AddCustomParam(child->Name(), prefix + field + "Data", Null(), ptBag,
                                                    dt, etDefault);
            for (int g = 0; g < child->Count(); ++g) {
                TcvElement* grandChild = child->Elements()->Items(g);
                // Each entry is a piece of XML kept as text inside the bag, not a document of its
                // own, so it goes without a header. The setting stays off on the element after
                // saving.
                grandChild->SetSaveWithHeader(false);
                std::string xml;
                grandChild->SaveAsXML(xml);
                bag->AddArrayElement(Variant(xml));
            }
        }
    }
}

void TRecipe::LoadFromXMP(TXMP* xmp) {
    if (!xmp) return;
    // Read into a recipe of its own first: a bag that does not read loses nothing here.
    auto read = MakeOwned<TRecipe>();
    read->ReadXMP(xmp);
    // A packet without a recipe node is not an error: this recipe then ends up empty, with the
    // values of a newly made one. The version also returns to 0, as XMP does not carry it.
    TakeContentOf(read.get());
}

void TRecipe::TakeContentOf(TRecipe* source) {
    // Clear comes first because it resets the enabled state, which is then taken from the source.
    // The source must be another recipe, since this one is emptied here. The GUID and the offset
    // bitmap stay with their owners.
    Clear();
    FRecipeName = source->FRecipeName;
    FEnabled = source->FEnabled;
    FVersionNr = source->FVersionNr;
    // Each move takes the first step out of the source, so the loop ends when it is empty and the
    // order is kept.
    while (source->Count() > 0)
        static_cast<TXOMObject*>(source->Items(0))->MoveTo(this, true);
}

void TRecipe::ReadXMP(TXMP* xmp) {
    Clear();
    TMacroParam* schema = xmp->XMPDesign()->FindID("cles", false);
    if (!schema || !schema->HasSubParams()) return;
    TMacroParams* params = schema->SubParams();
    for (int i = 0; i < params->Count(); ++i) {
        TMacroParam* p = params->Items(i);
        if (SameText(p->ParamCommand(), "cles:IsEnabled")) {
            std::string text = VarToStr(p->Content());
            // An empty value counts as enabled; otherwise only the number 1 does, so "1" and "1.0"
            // switch the recipe on and "0" or "no" switch it off.
            FEnabled = text.empty() || IsNumberOne(p->Content());
        } else if (SameText(p->ParamCommand(), "cles:RecipeName")) {
            std::string text = VarToStr(p->Content());
            FRecipeName = text.empty() ? TranslateText("Default Recipe") : text;
        } else {
            TRecipeItem* step = Add();
            // Whatever is not one of the two recipe values is a step, and the order of the nodes
            // becomes the order of the steps. Decoding undoes StepElementName.
            step->SetAttr("Name", Variant(DecodeXMLName(AfterColon(p->ParamCommand()))));
            if (!p->HasCustomParams()) continue;
            TMacroParams* fields = p->CustomParams();
            for (int f = 0; f < fields->Count(); ++f) {
                TMacroParam* field = fields->Items(f);
                std::string key = AfterColon(field->ParamCommand());
                if (SameText(key, "RecipeEnabled")) {
                    step->SetEnabled(IsNumberOne(field->Content()));
                } else if (SameText(key, "FriendlyName")) {
                    step->SetAttr("FriendlyName", field->Content());
                } else if (key.size() >= 4 && SameText(key.substr(key.size() - 4), "Data")) {
                    // The last four characters are cut off to find the owner: "CurveData" leads to
                    // "Curve". That property must already have been read from its own field;
                    // without it the bag is skipped.
                    TcvElement* target = step->FindProp(DecodeXMLName(key.substr(0, key.size() - 4)));
                    if (!target || !field->HasArrayContent()) continue;
                    TMacroParams* items = field->ArrayContent();
                    for (int a = 0; a < items->Count(); ++a) {
                        TcvElement* child = NewChild(target, "");
                        child->LoadFromXML(VarToStr(items->Items(a)->Content()));
                    }
                } else {
                    step->SetProp(DecodeXMLName(key), field->Content());
                }
            }
        }
    }
}

// True only when there was a recipe node to remove.
bool TRecipe::RemoveFromXMP(TXMP* xmp) {
    if (!xmp) return false;
    TMacroParam* node = xmp->XMPDesign()->FindID("cles", false);
    if (!node) return false;
    node->Free();
    return true;
}

// --- steps ---------------------------------------------------------------------------------------------------

void TRecipe::AppendRecipe(TRecipe* source) {
    // Adds copies behind the steps already here, each with a new GUID so that it does not share
    // the identity of its original. Name, enabled state and version are not copied. The source
    // must be another recipe, as appending one to itself would lengthen the list that the loop is
    // counting.
    if (!source) return;
    for (int i = 0; i < source->Count(); ++i)
        if (TXOMObject* copy = static_cast<TXOMObject*>(source->Items(i))->CopyTo(this, true)) copy->GetNewGUID();
}

TRecipeItem* TRecipe::AddEffect(TObject* effectObject) {
    auto* step = dynamic_cast<TEffectObject*>(effectObject);
    // Anything but an effect object, null included, adds no step and returns null.
    if (!step) return nullptr;
    TRecipeItem* item = Add();
    StoreToRecipeItem(step, item);
    return item;
}

TRecipeItem* TRecipe::FindStep(const std::string& name) const {
    // Gives the first match, ignoring case; the same name may occur more than once.
    for (int i = 0; i < Count(); ++i)
        if (SameText(VarToStr(Items(i)->GetAttr("Name")), name)) return Items(i);
    return nullptr;
}

bool TRecipe::RemoveSteps(const std::string& nameList) {
    auto names = MakeOwned<TStringList>();
    names->SetDelimiter(',');
    names->SetQuoteChar('"');
    // Only commas separate names, so spaces inside one survive: "Red Eye, Crop" gives "Red Eye"
    // and " Crop", and the trim below removes the leading space. A name that contains a comma
    // needs the quotes.
    names->SetStrictDelimiter(true);
    names->SetDelimitedText(nameList);
    bool removed = false;
    for (int i = 0; i < names->Count(); ++i) {
        std::string name = Trim(names->Strings(i));
        // Searches again after each removal, so that all steps of that name go, not just the
        // first. This relies on Free taking the step out of the list.
        while (TRecipeItem* step = FindStep(name)) {
            step->Free();
            removed = true;
        }
    }
    return removed;
}

// --- offset bitmap -------------------------------------------------------------------------------------------

std::string TRecipe::OffsetBitmapFileName() const { return UndoStepFolder() + FRecipeGUID + ".~cva"; }

void TRecipe::CreateOffsetStream(TvxBitmap32* bitmap) {
    // The place is chosen once: a stream that exists is used again, even if the setting or the
    // picture size has changed since.
    if (FOffsetStream) return;
    bool inFile = false;
    switch (RecipeOffsetBitmapType()) {
    case 1:
        break;
    case 2:
        inFile = true;
        break;
    default:
        // Large pictures go to a file, and so does one of unknown size. 3000 x 2000 is 6,000,000
        // pixels and stays in memory; 3000 x 3000 reaches the limit of 9,000,000 and goes to the
        // file. The 64-bit product keeps very large sizes from overflowing.
        inFile = !bitmap || int64_t(bitmap->Width()) * bitmap->Height() >= 9000000;
        break;
    }
    if (inFile)
        FOffsetStream = Create<TTntFileStream>(OffsetBitmapFileName(), fmCreate);
    else
        FOffsetStream = Create<TMemoryStream>();
    FOffsetInFile = inFile;
}

void TRecipe::StoreOffsetBitmap(TvxBitmap32* bitmap) {
    CreateOffsetStream(bitmap);
    // Old pixels are dropped before writing, so a smaller picture leaves no remains behind it.
    // With a null bitmap the stream stays empty and HasOffsetBitmap answers false.
    ClearOffsetBitmap();
    if (bitmap) bitmap->SavePixelsToStream(FOffsetStream);
}

void TRecipe::RestoreOffsetBitmap(TvxBitmap32* bitmap) {
    if (!FOffsetStream || !bitmap || !HasOffsetBitmap()) return;
    // Storing leaves the position behind the last pixel, so reading has to start over from the
    // beginning.
    FOffsetStream->SetPosition(0);
    bitmap->LoadPixelsFromStream(FOffsetStream);
}

void TRecipe::ClearOffsetBitmap() {
    // Only the content goes; the stream itself is kept for the next bitmap.
    if (FOffsetStream) FOffsetStream->SetSize(0);
}

bool TRecipe::HasOffsetBitmap() const { return FOffsetStream && FOffsetStream->Size() > 0; }

// --- TRecipeModel --------------------------------------------------------------------------------------------

TRecipeModel::TRecipeModel(TComponent* owner) : TXOMModel(owner), FRecipe(Create<TRecipe>(nullptr, "")) {}

// The model owns the recipe it holds at this moment, which matters to anyone using ExchangeRecipe.
TRecipeModel::~TRecipeModel() { FreeAndNil(FRecipe); }

void TRecipeModel::SetRecipe(TRecipe* value) {
    // Takes copies, so the given recipe stays with its caller and is not changed. A null value
    // only clears: the steps go and the recipe is enabled, while its name and version remain.
    FRecipe->Clear();
    if (!value) return;
    FRecipe->AppendRecipe(value);
    FRecipe->SetRecipeName(value->RecipeName());
    FRecipe->SetEnabled(value->Enabled());
    FRecipe->SetVersionNr(value->VersionNr());
}

// Swaps without copying or freeing. The caller becomes responsible for the recipe it gets back,
// and the model for the one it is given.
TRecipe* TRecipeModel::ExchangeRecipe(TRecipe* value) {
    TRecipe* old = FRecipe;
    FRecipe = value;
    return old;
}

// --- settings ------------------------------------------------------------------------------------------------

std::string RecipesFolder() {
    // Worked out on the first call and kept for the rest of the run.
    static const std::string folder = WideIncludeTrailingPathDelimiter(DefaultAppDataDir()) + "Recipes/";
    return folder;
}

uint8_t RecipeOffsetBitmapType() {
    int forced = OffsetBitmapTypeOverride.load();
    if (forced >= 0) return static_cast<uint8_t>(forced);
    // The stored setting is read once, on the first call that finds no override, so a later change
    // to it has no effect in this run.
    static const uint8_t type = [] {
        Variant v = ReadFromRegistry("Recipes", "OffsetBitmapType", Variant(int32_t(1)));
        double number = 1;
        if (VarIsNumeric(v)) number = static_cast<double>(v);
        else ParseNumber(VarToStr(v), number);
        // A number outside 0 to 2 falls back to 1, and a fraction is cut off, so 1.5 also gives 1.
        return static_cast<uint8_t>(number >= 0 && number <= 2 ? number : 1);
    }();
    return type;
}

// An override cannot be withdrawn, since the unsigned value can never be -1; 0 is an override too
// and means choosing by picture size. Recipes that already have a stream keep it.
void SetRecipeOffsetBitmapType(uint8_t value) { OffsetBitmapTypeOverride.store(value); }

} // namespace zf

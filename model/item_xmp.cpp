// The picture item's XMP: its mapped properties into and out of the packet, single values and the tests
// for a packet.
#include <cmath>

#include "framework/wide_file.h"
#include "helpers/number_texts.h"
#include "metadata/tif.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "rtl/file_stream.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/typinfo.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_params.h"
#include "xmp/schema/meta_mappings.h"

namespace zf {

namespace {

// Hands Tif to DeInitExif when the scope ends, so the early returns and the caught exceptions
// below give back what InitExif opened without cleanup of their own.
struct TXmpReader {
    TTif* Tif = nullptr;
    ~TXmpReader() { TImageItem::DeInitExif(Tif); }
};

// The parameter whose command is name, in any letter case.
TMacroParam* FindCommandAnyCase(TMacroParams* params, const std::string& name) {
    // Depth first: a parameter is tested before its sub-parameters, and these before its next
    // sibling, so the first match in packet order wins. A null list finds nothing.
    for (int i = 0; params && i < params->Count(); ++i) {
        TMacroParam* param = params->Items(i);
        if (AnsiSameText(param->ParamCommand(), name)) return param;
        if (param->HasSubParams())
            if (TMacroParam* found = FindCommandAnyCase(param->SubParams(), name)) return found;
    }
    return nullptr;
}

bool IsSidecarFile(const std::string& name) {
    return AnsiSameText(WideExtractFileExt(name), ".xmp") && WideFileExists(name);
}

// Loads the item's packet as it stands (nothing built from tags, no merging) into xmp and finds name in it.
TMacroParam* FindRawXMPParam(TImageItem* item, TXMP* xmp, const std::string& name) {
    // Has to be set before Load, which is the call that reads the packet.
    xmp->CleanRead = true;
    xmp->Load(item->XMPFileName(), item->ExifFileName(), false);
    // The any-case search runs only when FindCommand finds nothing. The parameter returned lives
    // in xmp's design, so callers take its content while xmp still exists.
    TMacroParam* param = xmp->XMPDesign()->FindCommand(name);
    return param ? param : FindCommandAnyCase(xmp->XMPDesign()->Params(), name);
}

} // namespace

// An empty nameSpace matches every mapping's namespace. The loop doesn't stop at the first match,
// so one field can fill several properties of the item; mappings to a property the item doesn't
// publish are passed over.
void TImageItem::MapFromXMPValue(const std::string& nameSpace, const std::string& metaField,
                                 const std::string& value, bool onlyIfEmpty) {
    for (int i = 0; ImageXMPMapping && i < ImageXMPMapping->Count(); ++i) {
        TImageMetaMapping* mapping = ImageXMPMapping->Items(i);
        if (!nameSpace.empty() && !AnsiSameText(mapping->NameSpace(), nameSpace)) continue;
        if (!AnsiSameText(mapping->MetaField(), metaField)) continue;
        if (!IsPublishedProp(this, mapping->ImageField())) continue;
        // Read afresh for each mapping: when two of them lead to the same property, the second
        // finds it filled and leaves it alone.
        if (onlyIfEmpty && !GetStrProp(this, mapping->ImageField()).empty()) continue;
        SetPropValue(this, mapping->ImageField(), Variant(value));
    }
}

void TImageItem::MapFromXMP(TXMP* xmp, bool flag, bool withRatingAndLabel) {
    (void)flag;
    if (!xmp) return;
    // A property absent from the packet leaves the item's value as it was. A found one is handed
    // on under its own command without a namespace, so it overwrites the property of each mapping
    // with that field name.
    for (int i = 0; ImageXMPMapping && i < ImageXMPMapping->Count(); ++i) {
        TImageMetaMapping* mapping = ImageXMPMapping->Items(i);
        if (TMacroParam* found = xmp->FindDesignProperty(mapping->NameSpace(), mapping->MetaField()))
            MapFromXMPValue("", found->ParamCommand(), found->StrContent(), false);
    }
    if (!withRatingAndLabel) return;
    // Unlike the mapped properties, a missing label clears the item's label.
    const Variant label = xmp->QuickGetProperty(xmpns::Xap, "xap:Label");
    _Label(VarIsNull(label) ? std::string() : VarToStr(label));
    const Variant rating = xmp->QuickGetProperty(xmpns::Xap, "xap:Rating");
    // A missing or empty rating counts as 0, and fractions round to the nearest whole number:
    // "3.6" gives 4, "2.5" gives 3. Text that is no number leaves the rating unchanged.
    const std::string text = VarIsNull(rating) || VarToStr(rating).empty() ? "0" : VarToStr(rating);
    if (IsValidNumberString(text, false)) _Rating(static_cast<int32_t>(std::lround(StrToFloat(text))));
}

void TImageItem::ReadFromXMP(bool flag) {
    auto xmp = MakeOwned<TXMP>();
    xmp->SetMapped(false);
    xmp->Load(XMPFileName(), ExifFileName(), false);
    MapFromXMP(xmp.get(), flag, true);
}

void TImageItem::MapToXMP(TXMP* xmp, bool skipEmpty) {
    if (!xmp) return;
    for (int i = 0; ImageXMPMapping && i < ImageXMPMapping->Count(); ++i) {
        TImageMetaMapping* mapping = ImageXMPMapping->Items(i);
        if (!IsPublishedProp(this, mapping->ImageField())) continue;
        // Any published property maps: numbers and enumerations go as their text.
        const std::string text = VarToStr(GetPropValue(this, mapping->ImageField()));
        // Without skipEmpty an empty property is written too and replaces what the packet held;
        // with it the packet keeps its own value.
        if (skipEmpty && text.empty()) continue;
        xmp->QuickSetProperty(mapping->NameSpace(), mapping->MetaField(), Variant(text));
    }
}

bool TImageItem::WriteXMP() {
    if (!MediumLoaded()) return false;
    auto xmp = MakeOwned<TXMP>();
    xmp->SetMapped(false);
    // The existing packet is loaded first and the mapped values are set on top of it. When it
    // can't be loaded, nothing is written.
    if (!xmp->Load(XMPFileName(), ExifFileName(), false)) return false;
    MapToXMP(xmp.get(), false);
    const std::string target = XMPFileNameSave();
    if (target.empty()) return false;
    return xmp->Save(target, ExifFileName(), true) == TXMPWriteOutcome::Written;
}

// An unknown name gives empty text, the same as a property without content; XMPValueRaw returns
// the parameter's content as a Variant instead of text.
void TImageItem::XMPValue(const std::string& name, std::string& result) {
    result.clear();
    auto xmp = MakeOwned<TXMP>();
    if (TMacroParam* param = FindRawXMPParam(this, xmp.get(), name)) result = param->StrContent();
}

void TImageItem::XMPValueRaw(const std::string& name, Variant& result) {
    result = Variant();
    auto xmp = MakeOwned<TXMP>();
    if (TMacroParam* param = FindRawXMPParam(this, xmp.get(), name)) result = param->Content();
}

bool TImageItem::HasXMP() {
    if (!MediumLoaded()) return false;
    // A sidecar settles the answer without opening the picture.
    if (IsSidecarFile(XMPFileName())) return true;
    TXmpReader reader;
    try {
        InitExif(reader.Tif, -1, 1, false, {700});
        return reader.Tif->HasXMP();
    } catch (const Exception&) {
        return false;
    }
}

// Differs from HasXMP in not asking for a loaded medium and in passing InitExif no tag list.
bool TImageItem::_HasXMP() {
    if (IsSidecarFile(XMPFileName())) return true;
    TXmpReader reader;
    try {
        InitExif(reader.Tif, -1, 1, false);
        return reader.Tif->HasXMP();
    } catch (const Exception&) {
        return false;
    }
}

// The sidecar goes before the packet inside the picture. With null strings this only tests for a
// packet. An exception from InitExif means false, while one from reading the sidecar reaches the
// caller.
bool TImageItem::_LoadRawXMP(TStrings* strings) {
    const std::string sidecar = XMPFileName();
    if (IsSidecarFile(sidecar)) {
        if (strings) {
            auto stream = MakeOwned<TFileStream>(sidecar, fmOpenRead | fmShareDenyNone);
            strings->LoadFromStream(stream.get());
        }
        return true;
    }
    TXmpReader reader;
    try {
        InitExif(reader.Tif, -1, 1, false);
    } catch (const Exception&) {
        return false;
    }
    const bool result = reader.Tif->HasXMP();
    if (result && strings) strings->Assign(reader.Tif->XMPData());
    return result;
}

} // namespace zf

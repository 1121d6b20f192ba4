/*
 * Holds a picture's IPTC data sets as items of number, name and text, and moves them between the
 * file's IPTC record, this list and the picture item's published properties. Reading and writing
 * both go through the IPTC table, so data sets it does not know never enter the list and stay in
 * the record untouched. Writing makes the record match the list and drops the known data sets the
 * list lacks. The picture item's single-value edits therefore read the whole record first, change
 * one item and write everything back. ImageIPTCMapping ties property names to data set names for
 * the two mapping methods and for keeping twin fields equal.
 */
#include "model/iptc_tags.h"

#include <cmath>
#include <filesystem>

#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "helpers/time_zones.h"
#include "metadata/tag_table_rows.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "rtl/date_format.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/typinfo.h"
#include "xmp/packet/xmp.h"
#include "xmp/schema/meta_mappings.h"

namespace zf {

ZF_PUBLISHED(TIPTCTag) {
    using T = TIPTCTag;
    c.Property("IPTCTagNumber", &T::IPTCTagNumber, &T::SetIPTCTagNumber);
    c.Property("IPTCTagName", &T::IPTCTagName, &T::SetIPTCTagName);
    c.Property("IPTCTagValue", &T::IPTCTagValue, &T::SetIPTCTagValue);
    c.Property("IPTCTagDescription", &T::IPTCTagDescription, &T::SetIPTCTagDescription);
}

ZF_IMPLEMENT_CLASS(TIPTCTags)

namespace {

// The text of a tag as the IPTC set holds it; "error" when it cannot be read.
std::string IptcTagText(TTifTag* tag) {
    // A value that cannot be turned into text must not stop the reading of the others. WriteToFile
    // recognises the word returned here and leaves such a tag's bytes alone.
    try {
        return VarToStr(tag->Value());
    } catch (const Exception&) {
        return "error";
    }
}

// "+hh:mm" or "-hh:mm" of the zone offset in hours; no offset is "+00:00".
std::string IptcZoneText(double offset) {
    // Rounding to whole minutes comes before the split into hours and minutes, so the minutes part
    // cannot reach 60: 5.5 gives 330 and "+05:30", -3.5 gives 210 and "-03:30".
    const int minutes = static_cast<int>(std::lround(std::fabs(offset) * 60));
    const std::string sign = offset < 0 ? "-" : "+";
    return sign + (minutes / 60 < 10 ? "0" : "") + std::to_string(minutes / 60) + ":" +
           (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

} // namespace

void TIPTCTag::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FIPTCTagNumber = 0;
    FIPTCTagName.clear();
    FIPTCTagValue.clear();
    FIPTCTagDescription.clear();
}

TIPTCTags::TIPTCTags(TPersistent* owner, const std::string& name)
    : TCVAClass(TIPTCTag::StaticClass(), owner, name) {}

TIPTCTag* TIPTCTags::FindTag(const std::string& name) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->IPTCTagName(), name)) return Items(i);
    return nullptr;
}

TIPTCTag* TIPTCTags::FindTag2(int32_t number) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IPTCTagNumber() == number) return Items(i);
    return nullptr;
}

TIPTCTag* TIPTCTags::AddIPTCValue(const std::string& name, const std::string& value) {
    TTagEntry entry;
    // A name outside the table adds nothing, so callers that go on to use the result need a known
    // name.
    if (name.empty() || !FindIptcTag(name, entry)) return nullptr;
    TIPTCTag* tag = FindTag(name);
    // Number, table value and description are filled only for a new item; an existing one gets
    // just the new text. The name is kept in the caller's spelling, which later lookups still find
    // because FindTag ignores case.
    if (!tag) {
        tag = static_cast<TIPTCTag*>(Add());
        tag->SetIPTCTagNumber(entry.Tag);
        tag->SetIPTCTagName(name);
        tag->SetTableValue(entry.Size);
        tag->SetIPTCTagDescription(entry.Desc);
    }
    tag->SetIPTCTagValue(value);
    return tag;
}

void TIPTCTags::UpdateIPTCValue(const std::string& name, const std::string& value) {
    TIPTCTag* tag = name.empty() ? nullptr : FindTag(name);
    // This test also ends the recursion below. With A and B tied to one property, setting A calls
    // for B, B calls for A again, and A already holds the value and returns. The value must
    // therefore be set before the loop starts.
    if (!tag || tag->IPTCTagValue() == value) return;
    tag->SetIPTCTagValue(value);
    if (!ImageIPTCMapping) return;
    for (int a = 0; a < ImageIPTCMapping->Count(); ++a) {
        TImageMetaMapping* first = ImageIPTCMapping->Items(a);
        if (!AnsiSameText(first->MetaField(), name)) continue;
        for (int b = 0; b < ImageIPTCMapping->Count(); ++b) {
            TImageMetaMapping* twin = ImageIPTCMapping->Items(b);
            if (b != a && twin->ImageField() == first->ImageField())
                UpdateIPTCValue(twin->MetaField(), value);
        }
    }
}

void TIPTCTags::UpdateIPTCValuesFromTags(TIPTCTags* source, bool onlyFilled) {
    for (int i = 0; source && i < source->Count(); ++i) {
        TIPTCTag* tag = source->Items(i);
        // Values are trimmed first, so one of blanks only counts as empty. Without onlyFilled such
        // a value overwrites the text held here.
        const std::string value = Trim(tag->IPTCTagValue());
        if (!onlyFilled || !value.empty()) AddIPTCValue(tag->IPTCTagName(), value);
    }
}

void TIPTCTags::TagsToList(TStrings* strings, bool onlyMarked) {
    for (int i = 0; strings && i < Count(); ++i) {
        TIPTCTag* tag = Items(i);
        if (onlyMarked && !tag->Marked()) continue;
        if (strings->IndexOf(tag->IPTCTagName()) < 0) strings->Add(tag->IPTCTagName());
    }
}

void TIPTCTags::ReadEmptyIPTCSet() {
    auto names = MakeOwned<TStringList>();
    // The table's names are collected first; the FindTag test then keeps AddIPTCValue from
    // blanking a value the list already has.
    EnumIptcTagTable(names.get());
    for (int i = 0; i < names->Count(); ++i)
        if (!FindTag(names->Strings(i))) AddIPTCValue(names->Strings(i), "");
}

bool TIPTCTags::ReadFromFile(const std::string& fileName, bool onlyPresent) {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(fileName);
    tif->Load(true, false);
    // The empty items have to be there before the loop, which finds them by number and fills them
    // in instead of adding second ones. Items already in the list are not cleared by a read.
    if (!onlyPresent) ReadEmptyIPTCSet();
    TTifTags* tags = tif->IPTC()->Tags();
    for (int i = 0; i < tags->Count(); ++i) {
        TTifTag* tag = tags->Items(i);
        TTagEntry entry;
        if (!FindIptcTagEntry(tag->TagNumber(), entry)) continue;
        TIPTCTag* item = FindTag2(tag->TagNumber());
        if (!item) {
            item = static_cast<TIPTCTag*>(Add());
            item->SetIPTCTagNumber(tag->TagNumber());
            item->SetIPTCTagName(entry.Name);
        }
        // A data set that repeats is read as one tag holding all its values.
        item->SetIPTCTagValue(IptcTagText(tag));
        item->SetTableValue(entry.Size);
        item->SetIPTCTagDescription(entry.Desc);
    }
    return true;
}

bool TIPTCTags::WriteToFile(const std::string& fileName) {
    // A temporary picture item decides whether the file may be updated and which file carries its
    // metadata; that target can differ from fileName.
    auto picture = MakeOwned<TImageItem>();
    picture->_FileName(fileName);
    picture->UpdateFileInfoBase();
    if (!picture->CanUpdateExif()) return false;
    const std::string target = picture->ExifFileName();
    // Taken before anything is written: without an EXIF date GetPhotoDate falls back on the file's
    // time stamp, which saving would move.
    const TDateTime photoDate = picture->GetPhotoDate();
    if (target.empty() || !WideFileExists(target) || WideFileIsReadOnly(target)) return false;
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(target, error);
    // Puts the last-write time back on every way out from here, exceptions included. It is
    // declared before tif and so destroyed after it, when the reader is done with the file. If the
    // stamp could not be read, nothing is set.
    struct TStampBack {
        const std::string& Target;
        const std::filesystem::file_time_type& Stamp;
        bool Known;
        ~TStampBack() {
            std::error_code ignored;
            if (Known) std::filesystem::last_write_time(Target, Stamp, ignored);
        }
    } stampBack{target, stamp, !error};

    auto tif = MakeOwned<TTif>();
    tif->SetFileName(target);
    tif->Load(false, false);
    TTifIFD* iptc = tif->IPTC();
    // The data sets the list no longer holds leave the record; those the table does not know stay as read.
    for (int i = iptc->Tags()->Count() - 1; i >= 0; --i) {
        TTifTag* tag = iptc->Tags()->Items(i);
        TTagEntry entry;
        if (!FindIptcTagEntry(tag->TagNumber(), entry)) continue;
        TIPTCTag* item = FindTag2(tag->TagNumber());
        // An empty text counts as absent, so setting a value to "" is a way to delete the data set
        // from the file.
        if (!item || item->IPTCTagValue().empty()) tag->Free();
    }
    // Puts one value into both the list and the record. Inside the loop below the item already
    // exists, so AddIPTCValue does not lengthen the list being walked.
    auto writeValue = [&](const std::string& name, const std::string& value) {
        TTagEntry entry;
        if (!FindIptcTag(name, entry)) return;
        TIPTCTag* item = AddIPTCValue(name, value);
        TTifTag* tag = iptc->FindTag(item->IPTCTagNumber());
        // A value that did not change keeps its bytes, also one that could not be read.
        if (tag && (value == "error" || IptcTagText(tag) == value)) return;
        if (!tag) {
            tag = iptc->AddTag(item->IPTCTagNumber(), tdfAsciiString);
            tag->SetOwnerIFD(iptc);
        }
        tag->SetValue(Variant(value));
    };
    for (int i = 0; i < Count(); ++i) {
        TIPTCTag* item = Items(i);
        if (!item->IPTCTagValue().empty()) writeValue(item->IPTCTagName(), item->IPTCTagValue());
    }
    // A zero date means none is known, and the date fields stay as the loop wrote them. Otherwise
    // the photo date replaces the list's own values: 14:05:09 at two hours ahead becomes
    // "14:05:09+02:00".
    if (photoDate != 0) {
        writeValue("DateCreated", FormatDateTime("yyyy-mm-dd", photoDate));
        writeValue("TimeCreated",
                   FormatDateTime("hh:nn:ss", photoDate) + IptcZoneText(GMTOffsetForDate(photoDate)));
    }
    writeValue("OriginatingProgram", xomProductName);
    writeValue("ProgramVersion", xomProductVersion);
    // The packet starts from the file's present XMP and then takes values from tif, so this has to
    // follow the IPTC changes and come before UpdateTags saves both.
    auto xmp = MakeOwned<TXMP>();
    xmp->LoadFromStrings(tif->XMPData());
    xmp->InitializeFromTif(tif.get(), false, false, true, false, false);
    tif->XMPData()->Clear();
    xmp->SaveToStrings(tif->XMPData());
    tif->UpdateTags();
    return true;
}

} // namespace zf

namespace zf {

bool TImageItem::AddIPTCValue(const std::string& name, const std::string& value) {
    if (!CanUpdateExif() || !MediumLoaded()) return false;
    const std::string target = ExifFileName();
    if (target.empty() || !WideFileExists(target) || WideFileIsReadOnly(target)) return false;
    auto tags = MakeOwned<TIPTCTags>();
    // The full set is read before the change because WriteToFile removes known data sets that the
    // list does not hold.
    if (!tags->ReadFromFile(target, true)) return false;
    tags->AddIPTCValue(name, value);
    return tags->WriteToFile(target);
}

bool TImageItem::RemoveIPTCValue(const std::string& name) {
    if (!CanUpdateExif()) return false;
    auto tags = MakeOwned<TIPTCTags>();
    const std::string target = ExifFileName();
    if (!tags->ReadFromFile(target, true)) return false;
    TIPTCTag* tag = tags->FindTag(name);
    if (!tag) return false;
    // Freeing the item takes it out of the list, and its absence is what makes WriteToFile delete
    // the data set.
    tag->Free();
    return tags->WriteToFile(target);
}

bool TImageItem::ReadFromIPTC(bool onlyIfEmpty) {
    auto tags = MakeOwned<TIPTCTags>();
    if (!tags->ReadFromFile(ExifFileName(), true)) return false;
    MapFromIPTC(tags.get(), onlyIfEmpty);
    return true;
}

void TImageItem::MapFromIPTC(TIPTCTags* tags, bool onlyIfEmpty) {
    if (!tags || !ImageIPTCMapping) return;
    for (int i = 0; i < ImageIPTCMapping->Count(); ++i) {
        TImageMetaMapping* mapping = ImageIPTCMapping->Items(i);
        TIPTCTag* tag = tags->FindTag(mapping->MetaField());
        if (!tag || !IsPublishedProp(this, mapping->ImageField())) continue;
        // When two fields map to one property, onlyIfEmpty lets the first filled one win: with "x"
        // and then "y" the property keeps "x". Without it the last one found wins, and an empty
        // tag blanks the property.
        if (!onlyIfEmpty || GetStrProp(this, mapping->ImageField()).empty())
            SetPropValue(this, mapping->ImageField(), Variant(tag->IPTCTagValue()));
    }
}

// Changes only the list; the file follows with WriteToFile. With skipEmpty false an empty property
// puts an empty text in the list, which WriteToFile treats as a removal. Without a mapping just
// the two program fields are set.
void TImageItem::MapToIPTC(TIPTCTags* tags, bool skipEmpty) {
    if (!tags) return;
    tags->AddIPTCValue("OriginatingProgram", xomProductName);
    tags->AddIPTCValue("ProgramVersion", xomProductVersion);
    for (int i = 0; ImageIPTCMapping && i < ImageIPTCMapping->Count(); ++i) {
        TImageMetaMapping* mapping = ImageIPTCMapping->Items(i);
        if (!IsPublishedProp(this, mapping->ImageField())) continue;
        const std::string text = GetStrProp(this, mapping->ImageField());
        if (!skipEmpty || !text.empty()) tags->AddIPTCValue(mapping->MetaField(), text);
    }
}

} // namespace zf
